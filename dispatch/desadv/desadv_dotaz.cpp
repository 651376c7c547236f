/*
 * Builds the text of the one SELECT that reads a delivery note's DESADV header: the Odette IDs,
 * dates, weights, handling units, the contract head's places and carrier, and the customer,
 * supplier, destination and forwarder columns. The switches in DESADVDotazVolby change single
 * pieces, such as where the Odette IDs and MURN come from, which date is the realization date and
 * how handling units are counted. Each piece becomes one CR-separated line, and a piece that a
 * switch turns off is empty and drops out. The two shared fragments are reused in several APPLYs.
 */
#include "dispatch/desadv/desadv_dotaz.h"

#include <initializer_list>

namespace lessar {

namespace {

// Joins with CR like plg::SpojCR, but leaves out the pieces that a switch emptied.
std::string spojCR(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (p.empty()) continue;  // a piece left out by its switch
        // The CR goes only between two kept pieces, so the text never starts or ends with one,
        // even when the first piece is empty. For example, {"A","","B"} gives "A\rB".
        if (!first) out += '\r';
        out += p;
        first = false;
    }
    return out;
}

// The active call-off of each line of the note (the fine one when DokladPrikazu is -1), or the
// one its DokladPrikazu names.
const char* const kOdvolavkyRadku =
    "FROM TabPohybyZbozi pzO INNER JOIN TabOdvolavky o1 on o1.IDPolKontraktu=pzO.IDPrikaz AND pzO.TypVyrobnihoDokladu IN (7,8) "
    "AND (ISNULL(pzO.DokladPrikazu,0)<=0 AND o1.aktivni=1 AND o1.Jemna=CASE WHEN pzO.DokladPrikazu=-1 THEN 1 ELSE 0 END OR o1.ID=pzO.DokladPrikazu) "
    "LEFT JOIN TabOdvolavky_EXT o1E on o1E.ID=o1.ID WHERE pzO.IDDoklad=dz.ID";

// The contract head of a contract document: itself for a contract (11), else the one head that
// all its non-packaging lines point to.
const char* const kHlavaKontraktu =
    "INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) "
    "THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ2 LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ2.IDPrikaz AND PZ2.TypVyrobnihoDokladu IN (7,8)) "
    "WHERE PZ2.IDDoklad=dzK.ID AND PZ2.JeObal=0) END";

// Emits one party's column group, each column named with prefix p and read from alias a or its ext
// table a+"E". That ext table must be joined in the query, as coOdbE, coDodE, coMuE and coFFWE
// are. All columns but Identifikator fall back to '' when the party row is missing. The leading
// comma lets the group follow the previous column, e.g. strana("Dod","coDod",false,false) starts
// ",DodIdentifikator=coDod.CisloOrg,DodJmeno=ISNULL(coDod.Firma,'')".
std::string strana(const std::string& p, const std::string& a, bool druhyNazev, bool generacniStatus) {
    std::string s = "," + p + "Identifikator=" + a + ".CisloOrg," + p + "Jmeno=ISNULL(" + a + ".Firma,'')";
    if (druhyNazev) s += "," + p + "DruhyNazev=ISNULL(" + a + ".DruhyNazev,'')";
    s += "," + p + "Ulice=ISNULL(" + a + ".UliceSCisly,'')," + p + "Mesto=ISNULL(" + a + ".Misto,'')," + p +
         "PSC=ISNULL(" + a + ".PSC,'')," + p + "ICO=ISNULL(" + a + ".ICO,'')," + p + "DIC=ISNULL(" + a +
         ".DIC,'')," + p + "zeme=ISNULL(" + a + ".IdZeme,'')," + p + "_Lessar_DUNS=ISNULL(" + a +
         "E._Lessar_DUNS,'')," + p + "CarovyKodEAN=ISNULL(" + a + ".CarovyKodEAN,'')";
    // Only the customer's group asks for this, and a missing ext value reads as 0.
    if (generacniStatus) s += "," + p + "GenerationStatus=ISNULL(" + a + "E._Lessar_PIA,0)";
    return s;
}

}  // namespace

// The note ID is pasted in as a number, and the WHERE keeps only notes of DruhPohybuZbo 2 or 4, so
// the result is one row or none.
std::string SqlDokumentDESADV(int idDoklad, const DESADVDotazVolby& v) {
    // With the switch on, a call-off's own ID wins, and the org ID chosen by the
    // _EDIOddeteIDZPrijemce or _EDIOddeteIDZMU flags is the fallback. Otherwise only that org ID
    // is used, and '' means none at all.
    const std::string odetteOdb =
        v.ExistujeOdetteIDOdvolavky ? "OdetteIDOdb=ISNULL(ISNULL(odvolavka._EDIOddeteIDOdb, OddeteID.IDOdb),'')"
                                    : "OdetteIDOdb=ISNULL(OddeteID.IDOdb,'')";
    // Same choice for the supplier ID, with a leading comma because it follows the customer
    // column.
    const std::string odetteDod =
        v.ExistujeOdetteIDOdvolavky ? ",OdetteIDDod=ISNULL(ISNULL(odvolavka._EDIOddeteIDDod, OddeteID.IDDod),'')"
                                    : ",OdetteIDDod=ISNULL(OddeteID.IDDod,'')";
    // Takes the largest non-blank ID over the call-offs of all lines. Blank values become NULL in
    // the CASE, so the ISNULL above falls back to the org ID. With the switch off, the piece is
    // empty and drops out together with the odvolavka columns.
    const std::string odvolavkaApply =
        v.ExistujeOdetteIDOdvolavky
            ? std::string("OUTER APPLY (SELECT _EDIOddeteIDOdb=MAX(CASE WHEN RTRIM(ISNULL(o1E._EDIOddeteIDOdb,''))<>'' THEN o1E._EDIOddeteIDOdb END), "
                          "_EDIOddeteIDDod=MAX(CASE WHEN RTRIM(ISNULL(o1E._EDIOddeteIDDod,''))<>'' THEN o1E._EDIOddeteIDDod END) ") +
                  kOdvolavkyRadku + ") odvolavka"
            : std::string();
    // MAX('') keeps the select valid without the MURN column. With HAVING COUNT(*)>0, _MURN is
    // NULL for a note that has no call-off lines.
    const std::string murn = v.ExistujeMURN ? "MAX(ISNULL(o1E._MURN,''))" : "MAX('')";
    // Either date falls back to the current time when the note has none.
    const std::string datumRealizace = v.NahraditDatRealDatPor
                                           ? ",DatumRealizace=ISNULL(dz.DatPorizeni_X, GETDATE())"
                                           : ",DatumRealizace=ISNULL(dz.DatRealizace, GETDATE())";
    // With Virek, the units are the picking's labels of types MASTER, VL or MIXED. Otherwise they
    // are the M pallets, plus G pallets counted once per label range through the MAX per
    // StitekPrvni/StitekPosledni group, plus S packages with no earlier M or G row in the same
    // movement. StdHandlingUnits always uses that second count. For example, 2 M, 3 G rows over
    // one range with quantity 1, and 4 S give 2+1+4=7.
    const std::string handlingUnits =
        v.Virek ? ",HandlingUnits=ISNULL((SELECT COUNT(*) FROM Ombre_Vydej_Etikety et WHERE et.IDPicking=dz.ParovaciZnak AND et.LabelType IN ('MASTER','VL','MIXED')),0)"
                : ",HandlingUnits=ISNULL(HomogeniPalety.mnozstvi,0.0)+ISNULL(HeterogeniPalety.mnozstvi,0.0)+ISNULL(SimpleBaliky.mnozstvi,0.0)";

    // The pieces go out in SQL order, so an APPLY must come after the aliases it reads.
    // HrubaHmotnost adds the packaging weight (kzO.hmotnost times quantity) to the netto of the
    // contract lines: 100 kg netto plus 2 pallets of 25 kg gives 150. JedenKontrakt is NULL
    // without contract lines, 1 when all their heads share one ExtMistoUrceni and 0 otherwise.
    return spojCR({
        "SELECT " + odetteOdb,
        odetteDod,
        ",OdbId=ISNULL(coOdb.ID,0),ParovaciZnak=dz.ParovaciZnak,_DatumExpEDI=dzEXT._DatumExpEDI,IDDoklad=dz.ID,PopisDodavky=dz.PopisDodavky",
        ",LinMax=ISNULL((SELECT MAX(pzL.Poradi) FROM TabPohybyZbozi pzL WHERE pzL.IDDoklad=dz.ID),1)",
        ",DatumAkt=GETDATE()",
        datumRealizace,
        ",DatumDodani=ISNULL(dz.Splatnost, ISNULL(dz.DatRealizace, GETDATE()))",
        ",DatumVystaveni=ISNULL(dz.DatPovinnostiFa, ISNULL(dz.DatPorizeni, GETDATE()))",
        ",HmotnostNetto=ISNULL(netto.hmotnost,0.0)",
        ",HrubaHmotnost=ISNULL(netto.hmotnost,0.0)+ISNULL(hmotnostObaly.hmotnost,0.0)",
        handlingUnits,
        ",StdHandlingUnits=ISNULL(HomogeniPalety.mnozstvi,0.0)+ISNULL(HeterogeniPalety.mnozstvi,0.0)+ISNULL(SimpleBaliky.mnozstvi,0.0)",
        ",Objem=0.0",
        ",ExtMistoUrceni=ISNULL(kontraktHlavicka.ExtMistoUrceni,''),ExtCisloVlastOrg=ISNULL(kontraktHlavicka.ExtCisloVlastOrg,''),ExtCisloOrg=ISNULL(kontraktHlavicka.ExtCisloOrg,'')",
        ",TestJedenKontraktNaDokladu=ISNULL(kontraktHlavicka.JedenKontrakt,0),JedenKontrakt=kontraktHlavicka.JedenKontrakt,testKontrakt=testKontrakt.existujeKontrakt",
        ",FreightForwarder=COALESCE(NULLIF(dzEXT._LessarExp_Carrier,''),NULLIF(kontraktHlavicka._LessarExp_Carrier,''),'')",
        ",FreightForwarderID=COALESCE(NULLIF(dzEXT._EDIFreightForwarderID,''),NULLIF(kontraktHlavicka._EDIFreightForwarderID,''),'')",
        ",_DESADVModeOfTransport=ISNULL(FD_E._DESADVModeOfTransport,''),_DESADVTermsOfDelivery=ISNULL(FD_E._DESADVTermsOfDelivery,'')",
        ",_LessarCarrierReference=ISNULL(dzEXT._LessarCarrierReference, kontraktHlavicka._LessarCarrierReference)",
        ",_EDIDESADV_EQD=ISNULL(dzEXT._EDIDESADV_EQD,'')",
        ",CisloUctu=COALESCE(bs.CisloUctu, bsOdb.CisloUctu, '')",
        strana("Odb", "coOdb", true, true),
        strana("Dod", "coDod", false, false),
        strana("Mu", "coMu", false, false),
        strana("FFW", "coFFW", false, false),
        ",JmenoVlastniOrg=coDod.Nazev",
        ",_MURN=odvolavkaMurn._MURN",
        ",_VDA4987_TestovacipProvoz=CASE WHEN coOdbE._VDA4987_TestovacipProvoz=1 THEN 1 ELSE 0 END",
        ",_VDA4987_PocetDesMistHmt=ISNULL(coOdbE._VDA4987_PocetDesMistHmt,0.0)",
        "FROM TabDokladyZbozi dz",
        "LEFT JOIN TabDokladyZbozi_EXT dzEXT on dzEXT.ID=dz.ID",
        "LEFT JOIN TabBankSpojeni bs on bs.ID=dz.IDBankSpoj",
        "LEFT JOIN TabFormaDopravy FD on FD.FormaDopravy=dz.FormaDopravy",
        "LEFT JOIN TabFormaDopravy_Ext FD_E on FD_E.ID=FD.ID",
        "LEFT JOIN TabCisOrg coOdb on coOdb.CisloOrg=dz.CisloOrg",
        "LEFT JOIN TabCisOrg_Ext coOdbE on coOdbE.ID=coOdb.ID",
        "LEFT JOIN TabCisOrg coPri on coPri.CisloOrg=dz.Prijemce",
        "LEFT JOIN TabCisOrg_Ext coPriE on coPriE.ID=coPri.ID",
        "LEFT JOIN TabBankSpojeni bsOdb on bsOdb.ID=(SELECT MAX(b.ID) FROM TabBankSpojeni b WHERE b.IDOrg=coOdb.ID AND b.Prednastaveno=1)",
        "LEFT JOIN TabCisOrg coDod on coDod.CisloOrg=0",
        "LEFT JOIN TabCisOrg_Ext coDodE on coDodE.ID=coDod.ID",
        "LEFT JOIN TabCisOrg coMu on coMu.CisloOrg=ISNULL(dz.MistoUrceni, dz.CisloOrg)",
        "LEFT JOIN TabCisOrg_Ext coMuE on coMuE.ID=coMu.ID",
        "OUTER APPLY (SELECT IDOdb=CASE WHEN coOdbE._EDIOddeteIDZPrijemce=1 THEN coPriE._EDIOddeteIDOdb WHEN coOdbE._EDIOddeteIDZMU=1 THEN coMuE._EDIOddeteIDOdb ELSE coOdbE._EDIOddeteIDOdb END",
        ",IDDod=CASE WHEN coOdbE._EDIOddeteIDZPrijemce=1 THEN coPriE._EDIOddeteIDDod WHEN coOdbE._EDIOddeteIDZMU=1 THEN coMuE._EDIOddeteIDDod ELSE coOdbE._EDIOddeteIDDod END) OddeteID",
        "OUTER APPLY (SELECT hmotnost=SUM(kzO.hmotnost*o.mnozstvi) FROM hvw_ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pzH on pzH.ID=o.IDPohybyZbozi INNER JOIN TabKmenZbozi kzO on kzO.ID=o.IDObalu WHERE pzH.IDDoklad=dz.ID) hmotnostObaly",
        "OUTER APPLY (SELECT hmotnost=SUM(pzN.hmotnost) FROM TabPohybyZbozi pzN WHERE pzN.IDDoklad=dz.ID AND pzN.TypVyrobnihoDokladu=7 AND EXISTS(SELECT * FROM TabPohybyZbozi pzNK WHERE pzNK.ID=pzN.IDPrikaz)) netto",
        "OUTER APPLY (SELECT JedenKontrakt=CASE WHEN COUNT(*)=0 THEN NULL WHEN MIN(ISNULL(parK.ExtMistoUrceni,''))=MAX(ISNULL(parK.ExtMistoUrceni,'')) THEN 1 ELSE 0 END",
        ",ExtMistoUrceni=MAX(parK.ExtMistoUrceni),ExtCisloVlastOrg=MAX(parK.ExtCisloVlastOrg),ExtCisloOrg=MAX(parK.ExtCisloOrg)",
        ",_LessarExp_Carrier=MAX(dzKEXT._LessarExp_Carrier),_EDIFreightForwarderID=MAX(dzKEXT._EDIFreightForwarderID)",
        ",_EDIFreightForwarderOrg=MAX(dzKEXT._EDIFreightForwarderOrg),_LessarCarrierReference=MAX(dzKEXT._LessarCarrierReference)",
        "FROM TabPohybyZbozi pz INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzK.IDDoklad",
        "LEFT JOIN TabDokladyZbozi_EXT dzKEXT on dzKEXT.ID=dzK.ID",
        kHlavaKontraktu,
        "WHERE pz.IDDoklad=dz.ID AND pz.TypVyrobnihoDokladu=7) kontraktHlavicka",
        odvolavkaApply,
        std::string("OUTER APPLY (SELECT _MURN=") + murn + " " + kOdvolavkyRadku + " HAVING COUNT(*)>0) odvolavkaMurn",
        "LEFT JOIN TabCisOrg coFFW on coFFW.CisloOrg=ISNULL(dzEXT._EDIFreightForwarderOrg, kontraktHlavicka._EDIFreightForwarderOrg)",
        "LEFT JOIN TabCisOrg_Ext coFFWE on coFFWE.ID=coFFW.ID",
        "OUTER APPLY (SELECT existujeKontrakt=CASE WHEN EXISTS(SELECT * FROM TabPohybyZbozi pz INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzK.IDDoklad",
        kHlavaKontraktu,
        "WHERE pz.IDDoklad=dz.ID AND pz.TypVyrobnihoDokladu=7) THEN 1 ELSE 0 END) testKontrakt",
        "OUTER APPLY (SELECT mnozstvi=SUM(o.Mnozstvi) FROM hvw_ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pzP on pzP.ID=o.IDPohybyZbozi WHERE pzP.IDDoklad=dz.ID AND o.Lessar_715_13_LabelIndicator='M') HomogeniPalety",
        "OUTER APPLY (SELECT mnozstvi=SUM(g.mnozstvi) FROM (SELECT mnozstvi=MAX(o.Mnozstvi) FROM hvw_ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pzG on pzG.ID=o.IDPohybyZbozi",
        "WHERE pzG.IDDoklad=dz.ID AND o.Lessar_715_13_LabelIndicator='G' GROUP BY o.StitekPrvni, o.StitekPosledni) g) HeterogeniPalety",
        "OUTER APPLY (SELECT mnozstvi=SUM(o.Mnozstvi) FROM hvw_ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pzS on pzS.ID=o.IDPohybyZbozi WHERE pzS.IDDoklad=dz.ID AND o.Lessar_715_13_LabelIndicator='S'",
        "AND NOT EXISTS(SELECT * FROM hvw_ExtTabObalyPZ o2 WHERE o2.IDPohybyZbozi=o.IDPohybyZbozi AND o2.Poradi<o.Poradi AND o2.Lessar_715_13_LabelIndicator IN ('M','G'))) SimpleBaliky",
        "WHERE dz.DruhPohybuZbo in (2,4) AND dz.ID = /*in (select id from #OznaceneDoklady)*/" + std::to_string(idDoklad),
    });
}

}  // namespace lessar

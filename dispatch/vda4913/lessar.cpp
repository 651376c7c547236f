/*
 * Exports a delivery note as a VDA 4913 transmission file, or as one file per contract external
 * number when the split mode is on. A single header query yields one row per message. For each
 * row, ExportujZpravu runs the checks, asks for or looks up the output folder, builds the next
 * message number and the file name, and writes records 711, 712 and 719 itself; ZapisSkupiny adds
 * the records in between. The item-and-package structure and the chosen folder are carried from
 * one message to the next. The Obnova guard refreshes the host browse however the export ends.
 */
#include "dispatch/vda4913/lessar.h"

#include <cmath>
#include <stdexcept>

#include "dispatch/structure/struktura_polozek_virek.h"
#include "dispatch/vda4913/lessar_hodnoty.h"
#include "dispatch/vda4913/vda4913_vety.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/sql_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace lessar {

using platform::Variant;
using vda4913::Hodnota;

using namespace vda4913_hodnoty;
using platform::utf8::trim;

namespace {

// A whole number of kilograms, rounded up; the weight to 6 decimals first, so that a sum held
// in binary just above a whole number does not gain a kilogram.
double nahoru(double kg) { return std::ceil(plg::ZaokrouhliNaPresne(kg, 6)); }

// A date stored as 0 reads back as 1900-01-01: no date either.
bool jeDatum(const Variant& v) { return !plg::JePrazdneDatum(v); }

// Refreshes the host browse on every way out of the export.
class Obnova {
public:
    // Holds a reference only, so the host object must outlive the guard; ExportEDI builds it from
    // its own FHelios member.
    explicit Obnova(const host::Helios& h) : h_(h) {}
    // Destructors also run during stack unwinding after a failed message. An exception escaping
    // here would then call std::terminate, so any failure of the refresh is swallowed.
    ~Obnova() {
        try {
            h_.ObnovPrehled(-1);
        } catch (...) {
        }
    }

private:
    const host::Helios& h_;
};

}  // namespace

// ---- statements ------------------------------------------------------------------------------

std::string TLessar::SqlHlavicka(int idDoklad, bool povolitNerealizovany, bool jmenoDleMU,
                                 int datumProEDI, bool rozdeleni, const std::string& icoVlastni) {
    // Picks whose organisation extension supplies the file prefix and suffix: the contract's
    // destination place (HK_MU_Ext) or the contract's organisation (HK_CO_Ext).
    const std::string ext = jmenoDleMU ? "HK_MU_Ext" : "HK_CO_Ext";
    // For kind 13 rows the date comes from the source document through the old row. When
    // unrealized issue is allowed, a missing date falls back to the purchase date cut to midnight,
    // or to today.
    const std::string realizace =
        povolitNerealizovany
            ? "MAX(isnull(CASE WHEN DZ.DruhPohybuZbo=13 then DZ_Old.DatRealizace else DZ.DatRealizace end,DateAdd(day,0,DateDiff(day,0,isnull((DZ.DatPorizeni),GetDate())))))"
            : "MAX(CASE WHEN DZ.DruhPohybuZbo=13 then DZ_Old.DatRealizace else DZ.DatRealizace end)";
    // ExportujZpravu reads these columns partly by position. With the six unnamed ones first,
    // index 9 is the folder, 10 the contract's CisloOrg, 13 HK_CO.ID, 20 the realization date, 21
    // DobaPrepravy and 22 the payment key. Inserting a column before the last of these shifts
    // every reader. Test001 counts rows with no call-off or contract organisation. Test002 flags
    // more than one contract organisation or external number. TEST004 flags kind 13 rows whose
    // source note is not realized.
    return plg::SpojCR({
        "SELECT MAX(DZ.parovaciznak), MAX(convert(int,DZ.realizovano)), MAX(DZ.druhPohybuZbo), MAX(ISNULL(DZ.FormaDopravy,'')), SUM(PZ.Hmotnost), DZ.ID ",
        ",PocetBaleni=ISNULL((SELECT SUM(o2.Mnozstvi) FROM TabPohybyZbozi pz2 INNER JOIN ExtTabObalyPZ o2 ON o2.IDPohybyZbozi=pz2.ID WHERE pz2.IDDoklad=DZ.ID AND o2.mnozstviVObalu>0.001),0) ",
        ",Test001=SUM(CASE WHEN OD.ID IS NULL OR HK.CisloOrg IS NULL THEN 1 ELSE 0 END) ",
        ",Test002=CASE WHEN MIN(ISNULL(HK.CisloOrg,-1))<>MAX(ISNULL(HK.CisloOrg,-1)) OR MIN(ISNULL(ParHK.ExtCisloOrg,''))<>MAX(ISNULL(ParHK.ExtCisloOrg,'')) OR MIN(ISNULL(ParHK.ExtCisloVlastOrg,''))<>MAX(ISNULL(ParHK.ExtCisloVlastOrg,'')) THEN 1 ELSE 0 END ",
        ",MAX(ISNULL(HK_CO_Ext._Lessar_DirectoryMsg,'')), MAX(ISNULL(HK.CisloOrg,-1)), MAX(ISNULL(ParHK.ExtCisloOrg,'')), MAX(ISNULL(ParHK.ExtCisloVlastOrg,'')), MAX(HK_CO.ID) ",
        ",MAX(ISNULL(convert(int,HK_CO_Ext._Lessar_VynechatObal),0)), MAX(ISNULL(convert(int,HK_CO_Ext._Lessar_VynechatSarzi),0)) ",
        ",MAX(ISNULL(FD_E._Lessar_MeansOfTransport,'')), MAX(ISNULL(FD_E._Lessar_DispatchType,'')), MAX(ISNULL(DZ.PopisDodavky,'')) ",
        ",MAX(ISNULL(convert(int,HK_CO_Ext._Lessar_VynechatMezeru714_03),0)) ",
        "," + realizace + " ",
        ",MAX(ISNULL(ParHK.DobaPrepravy,0)), MAX(ISNULL(HK_E._Lessar_PaymentOfChargesKey,'01')) ",
        ",MAX(DZ.CisloOrg), MAX(DZ.MistoUrceni), MAX(HK.ID), COUNT(PZ.ID) ",
        ",TEST004=CASE WHEN NOT EXISTS(SELECT * FROM TabPohybyZbozi pzFak INNER JOIN TabPohybyZbozi pzDod ON pzDod.ID=pzFak.IDOldPolozka INNER JOIN TabDokladyZbozi dzDod ON dzDod.ID=pzDod.IDDoklad WHERE pzFak.IDDoklad=DZ.ID AND pzFak.DruhPohybuZbo=13 AND ISNULL(dzDod.Realizovano,0)=0) THEN 0 ELSE 1 END ",
        ",PrefixSouboru=MAX(ISNULL(" + ext + "._LessarExp_PrefixSouboru,'')), PriponaSouboru=MAX(ISNULL(" + ext + "._LessarExp_PriponaSouboru,'')) ",
        ",PrefixSouboruKontrakt=MAX(ISNULL(HK_E._LessarExp_PrefixSouboru,'')) ",
        ",Lessar_PlantSuplier_712004=MAX(isnull(isnull( case when ltrim(OD_EXT._Lessar_PlantSuplier_712004)='' then null else OD_EXT._Lessar_PlantSuplier_712004 end,HK_E._Lessar_PlantSuplier_712004 ),'') ) ",
        ",Carrier=MAX(ISNULL( (CASE WHEN isnull(DZEE._LessarExp_Carrier,'')='' THEN HK_E._LessarExp_Carrier ELSE DZEE._LessarExp_Carrier END ),'')) ",
        // A mixed pallet has a packaging row on every line it carries: its own weight counts
        // once (its first row), as it is one pallet.
        ",HmotnostObalu=isnull(( SELECT SUM(kz1.hmotnost*o1.mnozstvi) FROM TabPohybyZbozi pz1 inner join hvw_ExtTabObalyPZ o1 on o1.IDPohybyZbozi=pz1.ID inner join TabKmenZbozi kz1 on kz1.id=o1.IDObalu WHERE pz1.IDDoklad=DZ.ID "
        "AND NOT EXISTS(SELECT * FROM TabPohybyZbozi pz3 inner join hvw_ExtTabObalyPZ o3 on o3.IDPohybyZbozi=pz3.ID WHERE pz3.IDDoklad=DZ.ID AND o1.Lessar_715_13_LabelIndicator=N'G' AND o3.Lessar_715_13_LabelIndicator=N'G' AND o3.StitekPrvni=o1.StitekPrvni AND o3.ID<o1.ID)) ,0.0) ",
        std::string(",Datum=") + (datumProEDI == 0 ? "GetDate()" : "isnull(max(DZ.DatPorizeni),GetDate())") + " ",
        ",TargetArrivalTime=isnull(max(dod_E._Lessar_712_19_TargetArrivalTime),'') ",
        ",_NasobitelRadku=isnull(max(CASE WHEN dod_E._NasobitelRadku=0.0 THEN 1 ELSE dod_E._NasobitelRadku END),1) ",
        ",_Lessar_UpresneniExportu=max(ISNULL(HK_CO_Ext._Lessar_UpresneniExportu,0)) ",
        ",_DatumEDITargetArrival=max(DZEE._DatumEDITargetArrival) ",
        ",_Lessar_717_Content=MAX(CASE WHEN ISNULL(DZEE._Lessar_717_Content,'') <> '' THEN DZEE._Lessar_717_Content ELSE ISNULL(HK_E._Lessar_717_Content,'') END ) ",
        ",_Lessar_716_Code=MAX(CASE WHEN ISNULL(DZEE._Lessar_716_Code,'') <> '' THEN DZEE._Lessar_716_Code ELSE ISNULL(HK_E._Lessar_716_Code,'') END ) ",
        std::string(",ExtCisloKontraktu=") + (rozdeleni ? "ISNULL(ParHK.ExtCisloKontraktu, '')" : "''") + " ",
        std::string(",_TransportOrderNum=") +
            (icoVlastni == "81527346" ? "MAX(ISNULL(HK_E._TransportOrderNum,''))" : "''") + " ",
        "FROM TabDokladyZbozi DZ",
        "LEFT JOIN TabDokladyZbozi_Ext DZEE on DZEE.ID=DZ.ID",
        "LEFT OUTER JOIN TabCisOrg dod ON (dod.CisloOrg=DZ.CisloOrg)",
        "LEFT OUTER JOIN TabCisOrg_Ext dod_E ON (dod_E.ID=dod.ID)",
        "LEFT OUTER JOIN TabCisOrg MU ON (MU.CisloOrg=DZ.MistoUrceni)",
        "LEFT OUTER JOIN TabCisOrg_Ext MU_E ON (MU_E.ID=MU.ID)",
        "LEFT OUTER JOIN TabFormaDopravy FD ON (FD.FormaDopravy=DZ.FormaDopravy)",
        "LEFT OUTER JOIN TabFormaDopravy_Ext FD_E ON (FD_E.ID=FD.ID)",
        "LEFT OUTER JOIN TabPohybyZbozi PZ ON (PZ.IDDoklad=DZ.ID AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7)",
        "LEFT OUTER JOIN TabPohybyZbozi PZ_Old ON (PZ.IDOldPolozka=PZ_Old.ID)",
        "LEFT OUTER JOIN TabDokladyZbozi DZ_Old ON (PZ_Old.IDDoklad=DZ_Old.ID)",
        "LEFT OUTER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7 AND PK.ID=PZ.IDPrikaz )",
        "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)",
        "LEFT OUTER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)",
        "LEFT OUTER JOIN TabDokladyZbozi_Ext HK_E ON (HK_E.ID=HK.ID)",
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=HK.ID)",
        "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg)",
        "LEFT OUTER JOIN TabCisOrg_Ext HK_CO_Ext ON (HK_CO_Ext.ID=HK_CO.ID)",
        "LEFT OUTER JOIN TabCisOrg HK_MU ON (HK_MU.CisloOrg=HK.MistoUrceni)",
        "LEFT OUTER JOIN TabCisOrg_Ext HK_MU_Ext ON (HK_MU_Ext.ID=HK_MU.ID)",
        "LEFT OUTER JOIN TabOdvolavky OD ON PZ.TypVyrobnihoDokladu=7",
        std::string(povolitNerealizovany
                 ? "AND OD.ID=(SELECT MAX(o1.id) FROM TabOdvolavky o1 WHERE o1.IDKontrakt=HK.ID AND o1.Jemna=0 AND o1.Archivni=0 AND o1.Aktivni=1)"
                 : "AND OD.ID=isnull(PZ.DokladPrikazu,PZ_Old.DokladPrikazu)"),
        "LEFT OUTER JOIN TabOdvolavky_EXT OD_EXT ON OD_EXT.ID=OD.ID",
        "WHERE DZ.ID = " + std::to_string(idDoklad),
        std::string("GROUP BY DZ.ID ") + (rozdeleni ? ",ISNULL(ParHK.ExtCisloKontraktu, '') " : ""),
    });
}

// The kontrakt filter is present only in split mode; when set, only lines of that contract number
// are counted.
std::string TLessar::SqlPocetBaleni(int idDoklad, const std::optional<std::string>& kontrakt,
                                    bool vynechatSarze) {
    // SqlNText writes the contract number as a string literal, so it is not spliced in raw.
    std::string filtr;
    if (kontrakt) filtr += "AND ParHK.ExtCisloKontraktu=" + plg::SqlNText(*kontrakt) + " ";
    // With batches only the packaging rows of the line's batches are written (715): only
    // those count.
    if (!vynechatSarze)
        filtr += "AND (NOT EXISTS(SELECT * FROM TabVyrCP cp WHERE cp.IDPolozkaDokladu=PZ2.ID) OR EXISTS(SELECT * FROM TabVyrCP cp WHERE cp.IDPolozkaDokladu=PZ2.ID AND cp.IDVyrCis=O.IDVyrCS)) ";
    // A T-SQL batch that walks the packaging rows item by item in Poradi order and returns a
    // single total. Every row of an item counts until its first G or M row; that row also counts,
    // and later unlabelled rows of the item do not. For example, rows ('',2), ('M',1), ('',4) give
    // 3. A G row with a quantity above zero counts once per package-number range across the whole
    // note, tracked in #GStitky.
    return plg::SpojCR({
        "DECLARE @IDDoklad INT=" + std::to_string(idDoklad) +
            ", @IDPolozka INT, @IDPolozkaOld Int=0, @ScitatSLabel bit,  @Mnozstvi Numeric(19,6), @Label NVarchar(10), @PackageNumberFrom INT, @PackageNumberTo INT, @CelkemBalicichJednotek Numeric(19,6)=0",
        "",
        "IF OBJECT_ID('tempdb..#GStitky') IS NOT NULL DROP TABLE #GStitky",
        "CREATE TABLE #GStitky(NumFrom int, NumTo int)",
        "",
        "DECLARE cCur CURSOR LOCAL FAST_FORWARD FOR",
        "SELECT PZ2.ID, O.Mnozstvi, ISNULL(o.Lessar_715_13_LabelIndicator,'')",
        ",ISNULL((SELECT MIN(convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),0)",
        ",ISNULL((SELECT MAX(convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),0)",
        "FROM TabPohybyZbozi PZ2",
        "INNER JOIN ExtTabObalyPZ O ON (O.IDPohybyZbozi=PZ2.ID)",
        "LEFT OUTER JOIN TabPohybyZbozi PK ON (PZ2.TypVyrobnihoDokladu=7 AND PK.ID=PZ2.IDPrikaz )",
        "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)",
        "LEFT OUTER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)",
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=HK.ID)",
        "WHERE PZ2.IDDoklad=@IDDoklad AND PZ2.JeObal=0 AND PZ2.TypVyrobnihoDokladu=7 " + filtr,
        "ORDER BY pz2.ID, o.Poradi asc",
        "OPEN cCur",
        "FETCH NEXT FROM cCur INTO @IDPolozka, @Mnozstvi, @Label, @PackageNumberFrom, @PackageNumberTo",
        "WHILE @@FETCH_STATUS=0",
        "BEGIN",
        "  IF @IDPolozka<>@IDPolozkaOld SET @ScitatSLabel=1",
        "  SET @IDPolozkaOld=@IDPolozka",
        "  IF CHARINDEX(N'G',@Label)>0 OR CHARINDEX(N'M',@Label)>0 OR @ScitatSLabel=1",
        "  BEGIN",
        "    IF CHARINDEX(N'G',@Label)>0 AND @Mnozstvi>0",
        "    BEGIN",
        "      IF NOT EXISTS(SELECT * FROM #GStitky WHERE NumFrom=@PackageNumberFrom AND NumTo=@PackageNumberTo)",
        "      BEGIN",
        "        INSERT INTO #GStitky(NumFrom, NumTo) VALUES(@PackageNumberFrom, @PackageNumberTo)",
        "        SET @CelkemBalicichJednotek=@CelkemBalicichJednotek+@Mnozstvi",
        "      END",
        "    END",
        "    ELSE SET @CelkemBalicichJednotek=@CelkemBalicichJednotek+@Mnozstvi",
        "  END",
        "  IF CHARINDEX(N'G',@Label)>0 OR CHARINDEX(N'M',@Label)>0 SET @ScitatSLabel=0",
        "  FETCH NEXT FROM cCur INTO @IDPolozka, @Mnozstvi, @Label, @PackageNumberFrom, @PackageNumberTo",
        "END",
        "CLOSE cCur",
        "DEALLOCATE cCur",
        "IF OBJECT_ID('tempdb..#GStitky') IS NOT NULL DROP TABLE #GStitky",
        "SELECT @CelkemBalicichJednotek",
    });
}

// The last message number is kept on the extension row of the contract organisation;
// ExportujZpravu passes HK_CO.ID (header index 13).
std::string TLessar::SqlCisloZpravy(int idOrg) {
    return "SELECT _Lessar_NumMsg FROM TabCisOrg_Ext WHERE ID=" + std::to_string(idOrg);
}

// ---- the export ------------------------------------------------------------------------------

void TLessar::ExportEDI() {
    // Built before the header query, so a failing query still refreshes the browse.
    Obnova obnova(FHelios);
    // Split mode needs both this own registration number and an export type other than 26; it also
    // adds the contract number to the header's GROUP BY.
    const bool rozdeleni = ICOVlastni == kICORozdeleni && TypExport != 26;
    host::HeQuery h = FHelios.OtevriSQL(SqlHlavicka(IDDoklad, INI_PovolitNerealizovanyVydej,
                                                    INI_JmenoSouboruDleMU, INI_DatumProEDI, rozdeleni,
                                                    ICOVlastni));
    // The folder and the note's structure last across the messages of one call.
    std::string adresar;
    // Lives for the whole call, so the structure loaded by the first message is reused by the
    // later ones for the same note.
    SdilenaStruktura struktura;
    // One message per header row. An exception from any message stops the loop, and the files of
    // earlier messages stay written.
    h.Prvni();
    while (!h.JeKonec()) {
        ExportujZpravu(h, rozdeleni, adresar, struktura);
        h.Dalsi();
    }
}

// adresar and struktura belong to the caller and are both read and updated here, so later messages
// see what earlier ones chose.
void TLessar::ExportujZpravu(const host::HeQuery& h, bool rozdeleni, std::string& adresar,
                             SdilenaStruktura& struktura) {
    Zprava z;
    // Index 5 is DZ.ID, the header's GROUP BY key.
    const int idDoklad = celeCislo(h.HodnotaPodleIndexu(5));
    // Left empty outside split mode, which keeps SqlPocetBaleni from filtering by contract.
    if (rozdeleni) z.kontrakt = text(h.HodnotaPodleJmena("ExtCisloKontraktu"));
    // Each omission applies when either the contract organisation's flag or the INI setting asks
    // for it.
    z.vynechatObal = celeCislo(h.HodnotaPodleIndexu(14)) == 1 || INI_Par_VynechatObal;
    z.vynechatSarze = celeCislo(h.HodnotaPodleIndexu(15)) == 1 || INI_Par_VynechatSarzi;
    z.vynechatMezeru = celeCislo(h.HodnotaPodleIndexu(19)) == 1 || INI_Par_VynechatMezeru714_03;

    // 1. The structure of the note, nothing of it written yet: loaded at the note's first
    // message (a failing load fails the export there) and lent to its later messages. 715 form A
    // writes 0 packages for a row already used, so the marks an earlier message left go: every
    // message starts as from a fresh load.
    if (!struktura.struktura || struktura.idDoklad != idDoklad || ReloadStructureEachMessage) {
        // Resetting releases the previous note's structure and clears pouzite and palety with it.
        struktura = SdilenaStruktura{};
        // The organisation with TStrukturaPolozekVirek::kICO gets that variant; every other
        // organisation gets TStrukturaPolozek.
        if (ICOVlastni == TStrukturaPolozekVirek::kICO)
            struktura.struktura = TStrukturaPolozekVirek::Create(FHelios, idDoklad, 0);
        else
            struktura.struktura = TStrukturaPolozek::Create(FHelios, idDoklad, 0);
        struktura.idDoklad = idDoklad;
        // A fresh load starts with every package unmarked.
        for (auto& b : struktura.struktura->Baleni) b->Pouzito = false;
    }
    // Only the rows listed in pouzite are unmarked, which restores the state of a fresh load
    // without walking the whole package list.
    for (TBaleni* b : struktura.pouzite) b->Pouzito = false;
    struktura.pouzite.clear();
    // A raw pointer into the caller's object, which outlives z.
    z.struktura = &struktura;

    // 2. The package units of the shipment.
    const double baliciJednotky =
        cislo(FHelios.OtevriSQL(SqlPocetBaleni(idDoklad, z.kontrakt, z.vynechatSarze)).HodnotaPodleIndexu(0));

    // 3. Checks.
    const int druh = celeCislo(h.HodnotaPodleIndexu(2));
    // Set once the user has accepted an unrealized note. It then decides that the folder is chosen
    // by a dialog instead of being looked up.
    bool pokracovani = false;
    // Kind 13 is a note built from rows of other documents; TEST004 says one of those documents is
    // not realized.
    if (druh == 13 && celeCislo(h.HodnotaPodleJmena("TEST004")) == 1) {
        const char* zprava = "Položka nepochází z realizovaného dokladu.";
        // Fails at once without the INI permission; otherwise the user decides, and "No" fails the
        // export.
        if (!INI_PovolitNerealizovanyVydej ||
            !FHelios.DotazAnoNe("Některá položka nepochází z realizovaného dokladu. Pokračovat?", true))
            throw std::runtime_error(zprava);
        pokracovani = true;
    }
    // Index 1 is realizovano.
    if (druh != 13 && celeCislo(h.HodnotaPodleIndexu(1)) == 0) {
        if (!INI_PovolitNerealizovanyVydej) throw std::runtime_error("Doklad není realizovaný.");
        // In split mode the question is asked only until some message has set a folder; later
        // messages continue without asking.
        if (!(rozdeleni && !adresar.empty()) &&
            !FHelios.DotazAnoNe("Doklad není realizovaný. Pokračovat?", true))
            throw std::runtime_error("Doklad není realizovaný.");
        pokracovani = true;
    }
    // These checks run after the unrealized questions, so the user may confirm first and still be
    // refused here.
    if (druh != 2 && druh != 4 && druh != 13) throw std::runtime_error("Nejedná se o dodací list.");
    if (cislo(h.HodnotaPodleJmena("Test001")) > 0)
        throw std::runtime_error(
            "Nejedná se o dodací list pro EDI komunikaci. Pravděpodobný důvod je ten, že nebyl generován z termínů odvolávek.");
    if (cislo(h.HodnotaPodleJmena("Test002")) > 0)
        throw std::runtime_error(
            "Dodací list se skládá z několika neslučitelných kontraktů (číslo organizace, ext. číslo organizace).");

    // 4. Output folder.
    if (pokracovani) {
        // In split mode a folder chosen by an earlier message is reused. A cancelled dialog leaves
        // the folder empty, and the export fails below.
        if (!(rozdeleni && !adresar.empty())) {
            adresar.clear();
            if (std::optional<std::string> slozka = platform::dialogs().chooseFolder("", ""))
                adresar = platform::withTrailingSlash(*slozka);
        }
    } else {
        // Lookup order: the external action's Parameters text, kept only if that folder exists;
        // then the contract organisation's folder (index 9), which is not checked for existence;
        // then INI_AdresarOUT.
        adresar.clear();
        host::HeQuery k = FHelios.OtevriSQL("SELECT Parametry FROM TabExtKom WHERE ID=" +
                                            std::to_string(FHelios.VratIDExterniAkce()));
        if (!k.JeKonec()) {
            adresar = trim(text(k.HodnotaPodleIndexu(0)));
            if (!adresar.empty() && !platform::folderExists(adresar)) adresar.clear();
        }
        if (adresar.empty()) adresar = trim(text(h.HodnotaPodleIndexu(9)));
        adresar = platform::withTrailingSlash(adresar);
        if (adresar.empty()) adresar = INI_AdresarOUT;
    }
    // Both paths can end here, through a cancelled dialog or no configured folder.
    if (adresar.empty()) throw std::runtime_error("Výstupní adresář není specifikován.");

    // 6. File name parts.
    PrefixSouboru = trim(text(h.HodnotaPodleJmena("PrefixSouboruKontrakt")));
    if (PrefixSouboru.empty()) PrefixSouboru = trim(text(h.HodnotaPodleJmena("PrefixSouboru")));
    if (PrefixSouboru.empty()) PrefixSouboru = INI_PrefixSouboru;
    PriponaSouboru = trim(text(h.HodnotaPodleJmena("PriponaSouboru")));
    // Exactly one leading dot is removed, so ".txt" and "txt" give the same name.
    if (!PriponaSouboru.empty() && PriponaSouboru[0] == '.') PriponaSouboru.erase(0, 1);
    if (PriponaSouboru.empty()) PriponaSouboru = INI_PriponaSouboru;

    // 7. Message number: read afresh for every message.
    const int idOrg = celeCislo(h.HodnotaPodleIndexu(13));
    host::HeQuery c = FHelios.OtevriSQL(SqlCisloZpravy(idOrg));
    // No extension row reads as 0, so the first message is number 1.
    const int predchozi = c.JeKonec() ? 0 : celeCislo(c.HodnotaPodleIndexu(0));
    int cisloZpravy = predchozi + 1;
    // The number wraps to five digits: a previous 99999 gives 100000, which becomes 1.
    if (cisloZpravy > 99999) cisloZpravy = 1;

    // 8. File name, a plain name whatever the data hold.
    const std::string parovaciZnak = text(h.HodnotaPodleIndexu(0));
    // Example: prefix "LS", CisloOrg 1234, number 42, pairing mark "DL7" and suffix "txt" give
    // "LS1234_00042_DL7.txt". If no suffix is configured, "lessar" is used.
    FFileOut = PrefixSouboru + std::to_string(celeCislo(h.HodnotaPodleIndexu(10))) + "_" +
               plg::DoplnVlevo(std::to_string(cisloZpravy), 5, U'0') + "_" + parovaciZnak + "." +
               (PriponaSouboru.empty() ? std::string("lessar") : PriponaSouboru);
    // The folder is set before CestaSouboru is read.
    SetAdresarOut(adresar);
    const std::string cesta = CestaSouboru();

    // 9. Records 711 and 712.
    z.datum = h.HodnotaPodleJmena("Datum").toDateTime();
    // These values are kept in z for the group, item and packaging records that ZapisSkupiny
    // writes.
    z.typOrg = celeCislo(h.HodnotaPodleJmena("_Lessar_UpresneniExportu"));
    z.nasobitel = cislo(h.HodnotaPodleJmena("_NasobitelRadku"));
    z.druhExpedice = text(h.HodnotaPodleIndexu(17));
    z.extCisloVlastOrg = text(h.HodnotaPodleIndexu(12));
    z.vety.push_back(vda4913::Vytvor(vda4913::k711, {
        text(h.HodnotaPodleIndexu(11)),         //  6 ExtCisloOrg
        text(h.HodnotaPodleIndexu(12)),         // 15 ExtCisloVlastOrg
        std::int64_t(predchozi),                // 24 previous message number
        std::int64_t(cisloZpravy),              // 29 this message's number
        z.datum,                                // 34 transmission date
    }));

    // Index 4 is the summed weight of the non-packaging type 7 lines.
    const double netto = cislo(h.HodnotaPodleIndexu(4));
    // With packaging omitted, gross equals net before rounding.
    const double obaly = z.vynechatObal ? 0.0 : cislo(h.HodnotaPodleJmena("HmotnostObalu"));
    const Variant prijezd = h.HodnotaPodleJmena("_DatumEDITargetArrival");
    const platform::DateTime realizace = h.HodnotaPodleIndexu(20).toDateTime();
    platform::DateTime datumPrijezdu;
    std::string casPrijezduText;
    // A date stored on the note wins; its time is written too.
    if (jeDatum(prijezd)) {
        datumPrijezdu = prijezd.toDateTime();
        casPrijezduText = vda4913::Cas(datumPrijezdu);
    } else {
        // Otherwise the arrival date is the realization day plus the contract's transport days
        // (index 21); for example, day D with DobaPrepravy 2 gives D+2. The time comes from the
        // supplier's TargetArrivalTime, else from the realization time.
        datumPrijezdu = platform::DateTime{realizace.days + cislo(h.HodnotaPodleIndexu(21))};
        casPrijezduText = text(h.HodnotaPodleJmena("TargetArrivalTime"));
        if (casPrijezduText.empty()) casPrijezduText = vda4913::Cas(realizace);
    }
    // Only this organisation with export type 31 sends its transport order number in field 78;
    // everyone else sends the delivery description (index 18).
    const bool transportOrder = ICOVlastni == "81527346" && TypExport == 31;
    // Gross is rounded up from the sum, not from the rounded parts: net 10.2 with packaging 3.5
    // gives 14 gross and 11 net.
    z.vety.push_back(vda4913::Vytvor(vda4913::k712, {
        posledni(parovaciZnak, 8),                                       //   6 shipment number
        text(h.HodnotaPodleJmena("Lessar_PlantSuplier_712004")),         //  14 plant
        text(h.HodnotaPodleIndexu(3)),                                   //  17 form of transport
        z.datum,                                                         //  31 date
        z.datum,                                                         //  37 time
        nahoru(netto + obaly),                                           //  41 gross weight
        nahoru(netto),                                                   //  48 net weight
        text(h.HodnotaPodleIndexu(22)),                                  //  55 payment key
        baliciJednotky,                                                  //  58 package units
        text(h.HodnotaPodleJmena("Carrier")),                            //  62 carrier
        text(h.HodnotaPodleIndexu(16)),                                  //  76 means of transport
        transportOrder ? text(h.HodnotaPodleJmena("_TransportOrderNum"))  //  78
                       : text(h.HodnotaPodleIndexu(18)),
        text(h.HodnotaPodleJmena("_Lessar_716_Code")),                   // 103
        text(h.HodnotaPodleJmena("_Lessar_717_Content")),                // 104
        datumPrijezdu,                                                   // 112 arrival date
        casPrijezduText,                                                 // 118 arrival time
    }));

    // 10. Groups, items and packaging.
    ZapisSkupiny(z);

    // 11. Trailer.
    z.vety.push_back(vda4913::Vytvor(vda4913::k719, {
        std::int64_t(z.pocet713), std::int64_t(z.pocet714), std::int64_t(z.pocet715)}));

    // 12. The file: the records with no line break at all, or one record a line.
    const std::string obsah = vda4913::Spoj(z.vety, INI_OdradkovatVety);
    // These members are set only after every record is built, so a failure while building leaves
    // them as the previous message left them.
    CisloZpravy = cisloZpravy;
    IDOrg = idOrg;
    UlozText(cesta, obsah);

    // 13. The number and the export time; only then does the file take its name.
    LogujExport();
    // Logged against the note's ID, once for each message written.
    ZapisLogExportu(FHelios, idDoklad);
}

}  // namespace lessar

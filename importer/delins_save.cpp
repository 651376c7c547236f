/*
 * Builds the DELINS save batch and the standalone lookups the DELINS reader sends.
 * SaveDelinsLineSql declares and assigns the line's variables. With firm it may replace the
 * delivery note number with one found through an invoice. It then updates the quantity of the
 * matching row or inserts a new one, and with firm it may clear the contract's last delivery.
 * ContractDocumentsJoin and InvoiceLookup are fragments used only by that batch. Values become
 * literals through SqlText, SqlLikeContains and the date and float helpers, and lines are joined
 * by a bare CR.
 */
#include "importer/delins_save.h"

#include "importer/radek_odvolavky.h"
#include "importer/services.h"

namespace tamrok {

namespace {

const std::string kCr = "\r";

// The documents of the contract @Kontrakt_ExtCislo with their items, stock records and the
// organisation found by `organisationColumn` (a column or expression of DZ).
std::string ContractDocumentsJoin(const std::string& organisationColumn, const std::string& flag)
{
    // Used only inside IF EXISTS / IF NOT EXISTS, so SELECT * just tests existence.
    // organisationColumn and flag are pasted as SQL text, and both shown calls pass fixed names.
    return "SELECT * FROM TabDokladyZbozi DZ" + kCr +
           "  INNER JOIN TabPohybyZbozi PZ ON PZ.IDDoklad=DZ.ID" + kCr +
           "  INNER JOIN TabParPolKontr ParPK ON ParPK.IDPolozka=PZ.ID" + kCr +
           "  INNER JOIN TabStavSkladu SS ON SS.ID=PZ.IDZboSklad" + kCr +
           "  INNER JOIN TabParKontr ParK ON ParK.IDDoklad=DZ.ID AND ParK.ExtCisloKontraktu=@Kontrakt_ExtCislo" + kCr +
           "  INNER JOIN TabCisOrg CO ON CO.CisloOrg=" + organisationColumn + kCr +
           "  INNER JOIN TabCisOrg_Ext COE ON COE.ID=CO.ID AND COE." + flag + "=1";
}

// The delivery note of the invoice @DodListPoslDodavky_cislo through its items' successors
// (successor true) or predecessors.
std::string InvoiceLookup(bool successor)
{
    // Runs only while @DodList is NULL, so the successor lookup, emitted first, wins and the
    // predecessor lookup is a fallback. A NULL @Zbozi_ExtCislo compares as '' and a NULL @Zbozi_ID
    // as -1. The fragment ends with a CR, so two can be concatenated.
    return "IF @DodList IS NULL" + kCr +
           "SELECT TOP 1 @DodList=DZ_D.parovaciznak FROM TabDokladyZbozi DZ_F" + kCr +
           "  INNER JOIN TabPohybyZbozi PZ_F ON PZ_F.IDDoklad=DZ_F.ID" + kCr +
           "  INNER JOIN TabPohybyZbozi PZ_D ON " +
           (successor ? "PZ_D.IDOldPolozka=PZ_F.ID" : "PZ_D.ID=PZ_F.IDOldPolozka") +
           " AND PZ_D.druhpohybuzbo IN (2,4)" + kCr +
           "  INNER JOIN TabDokladyZbozi DZ_D ON DZ_D.ID=PZ_D.IDDoklad" + kCr +
           "  INNER JOIN TabPohybyZbozi PZ_K ON PZ_K.ID=PZ_D.IDPrikaz" + kCr +
           "  INNER JOIN TabStavSkladu SS ON SS.ID=PZ_K.IDZboSklad" + kCr +
           "  INNER JOIN TabParPolKontr ParPK ON ParPK.IDPolozka=PZ_K.ID" + kCr +
           "  INNER JOIN TabParKontr ParK ON ParK.IDDoklad=PZ_K.IDDoklad AND ParK.ExtCisloKontraktu=@Kontrakt_ExtCislo" + kCr +
           "  WHERE DZ_F.druhpohybuzbo=13 AND DZ_F.parovaciznak=@DodListPoslDodavky_cislo AND PZ_F.TypVyrobnihoDokladu=7" + kCr +
           "  AND (ParPK.ExtCisloZbozi=isnull(@Zbozi_ExtCislo,'') OR isnull(@Zbozi_ID,-1)=SS.IDKmenZbozi)" + kCr;
}

}  // namespace

bool DelinsLineIsSaved(const TRadekOdvolavky& r, int goodsId, bool generovat)
{
    // All four conditions must hold: a start date, a call-off number unless generated, a part
    // given by text or goodsId, and a contract number.
    if (r.PlanDodaniOd <= 0)
        return false;
    if (r.CisloOdv <= 0 && !generovat)
        return false;
    if (r.Zbozi_ExtCislo.empty() && goodsId == -1)
        return false;
    return !r.Kontrakt_ExtCislo.empty();
}

std::string SaveDelinsLineSql(const TRadekOdvolavky& r, int goodsId, bool firm, bool generovat)
{
    std::string sql;
    sql += "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(30), "
           "@Zbozi_ExtCislo varchar(40), @MistoVykladky varchar(35), @MistoUrceni varchar(35), "
           "@DodListPoslDodavky_cislo varchar(20), @CisloOdv int, @DatumOdv datetime, "
           "@DatumPoslDodavky datetime, @PlanDodaniOd datetime, @PlanDodaniDo datetime, "
           "@MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), @Mnozstvi numeric(19,6), "
           "@MistoUrceni_ExtCislo varchar(20), @Zbozi_ID INT" + kCr;
    // An empty part number and a goodsId of -1 both become NULL; MistoUrceni_ExtCislo is taken
    // from the row itself.
    sql += "SELECT @Kontrakt_ExtCislo=" + SqlText(r.Kontrakt_ExtCislo) +
           ", @Organizace_ExtCislo=" + SqlText(r.Organizace_ExtCislo) +
           ", @Zbozi_ExtCislo=" + (r.Zbozi_ExtCislo.empty() ? std::string("NULL") : SqlText(r.Zbozi_ExtCislo)) +
           ", @MistoVykladky=" + SqlText(r.MistoVykladky) +
           ", @MistoUrceni=" + SqlText(r.MistoUrceni) +
           ", @DodListPoslDodavky_cislo=" +
           (r.DodListPoslDodavky_cislo.empty() ? std::string("NULL") : SqlText(r.DodListPoslDodavky_cislo)) +
           ", @CisloOdv=" + (generovat ? std::string("NULL") : std::to_string(r.CisloOdv)) +
           ", @DatumOdv=" + DateToSqlOrNull(r.DatumOdv) +
           ", @DatumPoslDodavky=" + DateToSqlOrNull(r.DatumPoslDodavky) +
           ", @PlanDodaniOd='" + DateToSqlText(r.PlanDodaniOd) + "'" +
           ", @PlanDodaniDo=" + DateToSqlOrNull(r.PlanDodaniDo) +
           ", @MnozstviPoslDodavky=" + FloatToSqlText(r.MnozstviPoslDodavky) +
           ", @CelkemDodano=" + FloatToSqlText(r.CelkemDodano) +
           ", @Mnozstvi=" + FloatToSqlText(r.Mnozstvi) +
           ", @MistoUrceni_ExtCislo=" + SqlText(r.MistoUrceni_ExtCislo) +
           ", @Zbozi_ID=" + (goodsId == -1 ? std::string("NULL") : std::to_string(goodsId)) + kCr;
    // Only if the contract has a document whose organisation carries _TamrokNacitatDodListZFak
    // does the invoice number get replaced. It becomes the delivery note found through the invoice
    // or, failing that, "FAK_" followed by the number.
    if (firm) {
        sql += "-- cislo faktury misto dodaku" + kCr;
        sql += "IF EXISTS(" + ContractDocumentsJoin("DZ.CisloOrg", "_TamrokNacitatDodListZFak") + ")" + kCr;
        // A variable declared inside BEGIN…END is visible for the rest of the batch, since T-SQL
        // scopes variables to the batch.
        sql += "BEGIN" + kCr + "DECLARE @DodList nvarchar(20)" + kCr;
        sql += InvoiceLookup(true) + InvoiceLookup(false);
        sql += "SET @DodListPoslDodavky_cislo=ISNULL(@DodList, N'FAK_'+@DodListPoslDodavky_cislo)" + kCr;
        sql += "END" + kCr;
    }
    // The destination key compared here, and stored by the INSERT, is @MistoUrceni in both
    // statements. A NULL @Zbozi_ExtCislo or @CisloOdv never matches, so such lines always insert.
    sql += "UPDATE TabOdvolavkyImp SET mnozstvi=@Mnozstvi WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo "
           "AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni "
           "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv AND PlanDodaniOd=@PlanDodaniOd" + kCr;
    // @@rowcount refers to the UPDATE just before; any statement placed between them would change
    // it.
    sql += "IF @@rowcount=0" + kCr;
    sql += "  INSERT INTO TabOdvolavkyImp(Kontrakt_ExtCislo, Organizace_ExtCislo, MistoUrceni_ExtCislo, "
           "Zbozi_ExtCislo, MistoVykladky, MistoUrceni, DodListPoslDodavky_cislo, CisloOdv, DatumOdv, "
           "DatumPoslDodavky, PlanDodaniOd, PlanDodaniDo, MnozstviPoslDodavky, CelkemDodano, Mnozstvi, Zbozi_ID) "
           "VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni, @Zbozi_ExtCislo, @MistoVykladky, "
           "@MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, @DatumOdv, @DatumPoslDodavky, @PlanDodaniOd, "
           "@PlanDodaniDo, @MnozstviPoslDodavky, @CelkemDodano, @Mnozstvi, @Zbozi_ID)" + kCr;
    if (firm) {
        // When no document of the contract is flagged _TamrokNacitatDodList through its
        // destination (or, without one, its organisation), every row of the contract loses its
        // last delivery, whatever its part or call-off number.
        sql += "IF NOT EXISTS(" + ContractDocumentsJoin("ISNULL(DZ.MistoUrceni, DZ.CisloOrg)", "_TamrokNacitatDodList") +
               ")" + kCr;
        sql += "UPDATE TabOdvolavkyImp SET DodListPoslDodavky_cislo='', DatumPoslDodavky=NULL, "
               "MnozstviPoslDodavky=0.0 WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo" + kCr;
    }
    return sql;
}

std::string FindGoodsByNameSql(const std::string& text)
{
    // The same condition is used for both the count and the SELECT, so the returned ID is the one
    // that was counted.
    const std::string condition = "\tWHERE KZ.Nazev1 LIKE " + SqlLikeContains(text);
    // Either branch returns one column named ID. The ID is returned only when exactly one goods
    // name contains the text; none or several give '-1' as text.
    return "IF(" + kCr + "/*  */" + kCr + "\tSELECT count(*) " + kCr + "\tFROM TabKmenZbozi KZ" + kCr +
           condition + kCr + "\t) = 1 " + kCr + "\tBEGIN" + kCr + "\t\tSELECT KZ.ID" + kCr +
           "\t\tFROM TabKmenZbozi KZ" + kCr + "\t" + condition + kCr + "\tEND" + kCr + "ELSE " + kCr +
           "/* zbozi nenalezeno nebo nejednoznacne */" + kCr + "\tSELECT ID='-1'\t";
}

std::string ContractItemSql(const std::string& contract, int goodsId)
{
    // The contract header is either on the document itself (DruhPohybuzbo 11) or on the single
    // document its items' IDPrikaz point to. MIN and MAX differing yield NULL, so no match. ISNULL
    // turns "none found" into 0.
    return "SELECT ISNULL((SELECT pz.ID FROM TabParPolKontr pk" + kCr +
           "  INNER JOIN TabPohybyZbozi pz ON pz.ID=pk.IDPolozka" + kCr +
           "  INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad" + kCr +
           "  INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad AND ss.IDKmenZbozi=" + std::to_string(goodsId) + kCr +
           "  INNER JOIN TabParKontr pkd ON pkd.IDDoklad=CASE WHEN dz.DruhPohybuZbo=11 THEN dz.ID ELSE" + kCr +
           "    (SELECT CASE WHEN MIN(po.IDDoklad)=MAX(po.IDDoklad) THEN MIN(po.IDDoklad) END" + kCr +
           "     FROM TabPohybyZbozi pd INNER JOIN TabPohybyZbozi po ON po.ID=pd.IDPrikaz" + kCr +
           "     WHERE pd.IDDoklad=dz.ID AND pd.TypVyrobnihoDokladu IN (7,8)) END" + kCr +
           "  WHERE isNull(pkd.ExtCisloKontraktu,'-1')=" + SqlText(contract) + "),0)";
}

std::string UpdateContractItemGoodsNumberSql(int itemId, const std::string& goodsText)
{
    return "update TabParPolKontr set ExtCisloZbozi=" + SqlText(goodsText) + " Where IDPolozka=" +
           std::to_string(itemId);
}

std::string DelinsInvoiceDeliveryNoteSql(const std::string& number, const std::string& part,
                                         const std::string& contract)
{
    // The same chain as InvoiceLookup in the predecessor direction, with literals instead of
    // variables; the part must match ExtCisloZbozi exactly, with no goods-ID alternative.
    return "SELECT TOP 1 DZ_D.parovaciznak" + kCr + "  FROM TabDokladyZbozi DZ_F" + kCr +
           "   INNER JOIN TabPohybyZbozi PZ_F ON PZ_F.IDDoklad=DZ_F.ID" + kCr +
           "   INNER JOIN TabPohybyZbozi PZ_D ON (PZ_D.ID=PZ_F.IDOldPolozka AND PZ_D.druhpohybuzbo IN (2,4) "
           "AND PZ_D.TypVyrobnihoDokladu=7)" + kCr +
           "   INNER JOIN TabDokladyZbozi DZ_D ON DZ_D.ID=PZ_D.IDDoklad" + kCr +
           "   INNER JOIN TabPohybyZbozi PZ_K ON PZ_K.ID=PZ_D.IDPrikaz" + kCr +
           "   INNER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PZ_K.ID AND ParPK.ExtCisloZbozi=" +
           SqlText(part) + ") " + kCr +
           "   INNER JOIN TabParKontr ParK ON (ParK.IDDoklad=PZ_K.IDDoklad AND ParK.ExtCisloKontraktu=" +
           SqlText(contract) + ") " + kCr + "  WHERE DZ_F.druhpohybuzbo=13 AND DZ_F.parovaciznak=" +
           SqlText(number) + " ";
}

std::string OwnNumberInContractSql(const std::string& organisation, const std::string& destination)
{
    // TOP 1 with no ORDER BY: when several contracts match, the row returned is not fixed.
    return "SELECT TOP 1" + kCr + " PK.ExtCisloVlastOrg" + kCr + " FROM TabParKontr PK " + kCr + "WHERE" +
           kCr + " PK.ExtCisloOrg=" + SqlText(organisation) + kCr +
           "AND PK.ExtMistoUrceni=" + SqlText(destination);
}

}  // namespace tamrok

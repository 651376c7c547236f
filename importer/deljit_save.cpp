/*
 * Builds the save batches for DELJIT lines in the D96A and D97A forms, and picks the destination
 * as each form stores it. Both batches declare the same variables (varchar in D96A, nvarchar in
 * D97A) and assign them with one shared SELECT. Both insert a TabOdvolavkyImp row with Jemna=1 and
 * then append the extension step. D96A always inserts and first moves a start that collides with
 * an earlier fine row. D97A adds the quantity onto a row with the same key and start, and inserts
 * only when no such row exists. Lines are joined by a bare CR.
 */
#include "importer/deljit_save.h"

#include "framework/core/general/sql_literals.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

const std::string kCr = "\r";

// 0 stands for "no date" and becomes NULL; any other value becomes quoted ISO text.
std::string IsoOrNull(double dateTime)
{
    return dateTime == 0 ? std::string("NULL") : "'" + DateToIsoText(dateTime) + "'";
}

// The one SELECT that assigns the line's variables (the D96A and D97A forms are the same).
std::string AssignVariables(const TRadekOdvolavky& r, bool generovat)
{
    // The start is always quoted ISO text; the end goes through IsoOrNull, while the other dates
    // use DateToSqlOrNull.
    return "SELECT @Kontrakt_ExtCislo=" + SqlText(r.Kontrakt_ExtCislo) +
           ", @Organizace_ExtCislo=" + SqlText(r.Organizace_ExtCislo) +
           ", @Zbozi_ExtCislo=" + SqlText(r.Zbozi_ExtCislo) +
           ", @MistoVykladky=" + SqlText(r.MistoVykladky) +
           ", @MistoUrceni=" + SqlText(r.MistoUrceni) +
           ", @DodListPoslDodavky_cislo=" +
           (r.DodListPoslDodavky_cislo.empty() ? std::string("NULL") : SqlText(r.DodListPoslDodavky_cislo)) +
           ", @CisloOdv=" + (generovat ? std::string("NULL") : std::to_string(r.CisloOdv)) +
           ", @DatumOdv=" + DateToSqlOrNull(r.DatumOdv) +
           ", @DatumPoslDodavky=" + DateToSqlOrNull(r.DatumPoslDodavky) +
           ", @PlanDodaniOd='" + DateToIsoText(r.PlanDodaniOd) + "'" +
           ", @PlanDodaniDo=" + IsoOrNull(r.PlanDodaniDo) +
           ", @MnozstviPoslDodavky=" + FloatToSqlText(r.MnozstviPoslDodavky) +
           ", @CelkemDodano=" + FloatToSqlText(r.CelkemDodano) +
           ", @Mnozstvi=" + FloatToSqlText(r.Mnozstvi) +
           ", @MistoUrceni_ExtCislo=" + SqlText(r.MistoUrceni_ExtCislo) +
           ", @poznamka=" + plg::SqlNText(r.Poznamka);
}

// The column order must match both VALUES lists below; Jemna is last and both batches pass 1.
const char* const kInsertColumns =
    "  INSERT INTO TabOdvolavkyImp(Kontrakt_ExtCislo, Organizace_ExtCislo, MistoUrceni_ExtCislo, "
    "Zbozi_ExtCislo, MistoVykladky, MistoUrceni, DodListPoslDodavky_cislo, CisloOdv, DatumOdv, "
    "DatumPoslDodavky, PlanDodaniOd, PlanDodaniDo, MnozstviPoslDodavky, CelkemDodano, Mnozstvi, "
    "poznamka, Jemna) ";

}  // namespace

std::string SaveDeljitD96ALineSql(const TRadekOdvolavky& r, bool generovat)
{
    std::string sql;
    sql += "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
           "@Zbozi_ExtCislo varchar(40), @MistoVykladky varchar(35), @MistoUrceni varchar(35), "
           "@DodListPoslDodavky_cislo varchar(20), @poznamka nvarchar(4000), @CisloOdv int, "
           "@DatumOdv datetime, @DatumPoslDodavky datetime, @PlanDodaniOd datetime, "
           "@PlanDodaniDo datetime, @MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), "
           "@Mnozstvi numeric(19,6), @MistoUrceni_ExtCislo varchar(20), @IDTamrok INT" + kCr;
    sql += AssignVariables(r, generovat) + kCr;
    // Equal starts of one line are moved apart: 3 ms after the latest fine row of the second.
    sql += "SET @PlanDodaniOd=" + kCr + "ISNULL(" + kCr + "(" + kCr +
           "SELECT DATEADD(millisecond, 3, MAX(PlanDodaniOd) ) " + kCr + "FROM TabOdvolavkyImp" + kCr +
           "WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo "
           "AND MistoUrceni_ExtCislo= @MistoUrceni " + kCr +
           "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv " + kCr +
           "AND CAST(PlanDodaniOd AS DATETIME2(0))=CAST(@PlanDodaniOd AS DATETIME2(0))  " + kCr +
           "AND Jemna=1" + kCr + ")" + kCr + ", @PlanDodaniOd " + kCr + ")" + kCr;
    // Keeps the end from falling before the moved start; a NULL end fails the comparison and stays
    // NULL.
    sql += "IF @PlanDodaniOd > @PlanDodaniDo SET @PlanDodaniDo = @PlanDodaniOd " + kCr;
    sql += std::string(kInsertColumns) +
           "VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni, @Zbozi_ExtCislo, "
           "@MistoVykladky, @MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, @DatumOdv, "
           "@DatumPoslDodavky, @PlanDodaniOd, @PlanDodaniDo, @MnozstviPoslDodavky, @CelkemDodano, "
           "@Mnozstvi, @poznamka, 1)" + kCr;
    sql += "SET @IDTamrok=SCOPE_IDENTITY()" + kCr;
    ExtensionLookup lookup;
    // D96A stores @MistoUrceni in MistoUrceni_ExtCislo, so the extension lookup has to use that
    // variable.
    lookup.destinationVariable = "@MistoUrceni";
    sql += ExtensionStepSql({{"_VDA_StockLocation", r.MistoSkladu},
                             {"_MURN", r.MURN},
                             {"_Lessar_CustomerStorageLoc_713015", r.MistoSkladu}},
                            lookup, kCr);
    return sql;
}

std::string SaveDeljitD97ALineSql(const TRadekOdvolavky& r, bool generovat)
{
    std::string sql;
    sql += "DECLARE @Kontrakt_ExtCislo nvarchar(30), @Organizace_ExtCislo nvarchar(20), "
           "@Zbozi_ExtCislo nvarchar(40), @MistoVykladky nvarchar(35), @MistoUrceni nvarchar(35), "
           "@DodListPoslDodavky_cislo nvarchar(20), @poznamka nvarchar(4000), @CisloOdv int, "
           "@DatumOdv datetime, @DatumPoslDodavky datetime, @PlanDodaniOd datetime, "
           "@PlanDodaniDo datetime, @MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), "
           "@Mnozstvi numeric(19,6), @MistoUrceni_ExtCislo nvarchar(20), @IDTamrok INT" + kCr;
    sql += AssignVariables(r, generovat) + kCr;
    // Stays NULL when the quantity is added to an existing row, so the extension step then gets no
    // new row ID.
    sql += "SET @IDTamrok=NULL" + kCr;
    // Equal lines of one start add up (also with the rows of a file delivered again).
    sql += "UPDATE TabOdvolavkyImp SET mnozstvi=mnozstvi+@Mnozstvi WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo "
           "AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo "
           "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv AND PlanDodaniOd=@PlanDodaniOd" + kCr;
    sql += "IF @@rowcount=0" + kCr + "BEGIN" + kCr;
    sql += std::string(kInsertColumns) +
           "VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni_ExtCislo, @Zbozi_ExtCislo, "
           "@MistoVykladky, @MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, @DatumOdv, "
           "@DatumPoslDodavky, @PlanDodaniOd, @PlanDodaniDo, @MnozstviPoslDodavky, @CelkemDodano, "
           "@Mnozstvi, @poznamka, 1)" + kCr;
    sql += "SET @IDTamrok=SCOPE_IDENTITY()" + kCr + "END" + kCr;
    sql += ExtensionStepSql({{"_VDA_StockLocation", r.MistoSkladu}}, ExtensionLookup{}, kCr);
    return sql;
}

std::string DeljitStoredDestination(const TRadekOdvolavky& r, DeljitDirectory directory)
{
    // The widths, 35 and 20 UTF-8 characters, are those of the variables each form stores the
    // destination in; any directory other than D96A takes the D97A branch.
    if (directory == DeljitDirectory::D96A)
        return platform::utf8::left(r.MistoUrceni, 35);
    return platform::utf8::left(r.MistoUrceni_ExtCislo, 20);
}

}  // namespace tamrok

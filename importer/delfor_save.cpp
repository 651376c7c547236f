/*
 * Builds the SQL text the DELFOR reader sends. It decides whether a schedule line is skipped and
 * why, and builds the batch that inserts one TabOdvolavkyImp row plus its extension step. It also
 * builds updates that write the note or the last delivery onto every row of a line, a query
 * choosing among candidate delivery notes, and the padded delivery note number. Every value
 * becomes a literal through SqlText, plg::SqlNText, the date helpers or FloatToSqlText before
 * concatenation. LineVariablesSql declares and assigns the key variables, and kLineRows selects
 * rows by them; UpdateLineNoteSql and UpdateLastDeliverySql both use that pair.
 */
#include "importer/delfor_save.h"

#include <initializer_list>
#include <string_view>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {
// A std::string, not a literal, so it can start a + chain with string literals.
const std::string kCr = "\r";
}

// Checks run in order and only the first failing reason is returned; a line with no start date and
// no part number reports only the date.
std::string DelforLineSkipReason(const TRadekOdvolavky& r, bool generovat)
{
    if (r.PlanDodaniOd <= 0)
        return "chybí datum dodání";
    if (r.Zbozi_ExtCislo.empty())
        return "chybí externí číslo zboží";
    // With generovat the call-off number is not needed, because SaveDelforLineSql writes NULL for
    // @CisloOdv.
    if (r.CisloOdv <= 0 && !generovat)
        return "chybí číslo odvolávky";
    return {};
}

std::string DelforLineSkippedLogLine(const TRadekOdvolavky& r, const std::string& reason)
{
    // The quantity is formatted by FloatToSqlText, the same form the save batch uses.
    return "Řádek nebyl uložen (" + reason + "): zboží " + r.Zbozi_ExtCislo + ", kontrakt " +
           r.Kontrakt_ExtCislo + ", číslo odvolávky " + std::to_string(r.CisloOdv) + ", množství " +
           FloatToSqlText(r.Mnozstvi);
}

std::string SaveDelforLineSql(const TRadekOdvolavky& r, bool generovat, const std::string& destination,
                              bool updateEarlierLastDelivery)
{
    std::string sql;
    sql.reserve(5000);
    // The parts are string_views; temporaries such as SqlText results live until the end of each
    // add(...) statement, so the list must not be kept beyond it.
    auto add = [&sql](std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts)
            sql.append(p);
    };
    // T-SQL cuts over-long strings silently when they are assigned to these variables; for
    // example, destination is stored as at most 20 characters in @MistoUrceni_ExtCislo.
    sql.append("DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
               "@Zbozi_ExtCislo varchar(40), @MistoVykladky varchar(35), @MistoUrceni varchar(35), "
               "@DodListPoslDodavky_cislo varchar(20), @poznamka nvarchar(4000), @CisloOdv int, "
               "@DatumOdv datetime, @DatumPoslDodavky datetime, @PlanDodaniOd datetime, "
               "@PlanDodaniDo datetime, @MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), "
               "@Mnozstvi numeric(19,6), @MistoUrceni_ExtCislo varchar(20), @IDTamrok INT\r");
    add({"SELECT @Kontrakt_ExtCislo=", SqlText(r.Kontrakt_ExtCislo)});
    add({", @Organizace_ExtCislo=", SqlText(r.Organizace_ExtCislo)});
    // The part number is trimmed in SQL; DelforLineSkipReason only checks in C++ that it is not
    // empty.
    add({", @Zbozi_ExtCislo=RTRIM(LTRIM(", SqlText(r.Zbozi_ExtCislo), "))"});
    add({", @MistoVykladky=", SqlText(r.MistoVykladky)});
    add({", @MistoUrceni=", SqlText(r.MistoUrceni)});
    // An empty delivery note number becomes NULL, not ''.
    add({", @DodListPoslDodavky_cislo=",
         r.DodListPoslDodavky_cislo.empty() ? std::string("NULL") : SqlText(r.DodListPoslDodavky_cislo)});
    add({", @CisloOdv=", generovat ? std::string("NULL") : std::to_string(r.CisloOdv)});
    add({", @DatumOdv=", DateToSqlOrNull(r.DatumOdv)});
    add({", @DatumPoslDodavky=", DateToSqlOrNull(r.DatumPoslDodavky)});
    // Always quoted, never NULL; DelforLineSkipReason requires PlanDodaniOd above 0.
    add({", @PlanDodaniOd='", DateToSqlText(r.PlanDodaniOd), "'"});
    add({", @PlanDodaniDo=", DateToSqlOrNull(r.PlanDodaniDo)});
    add({", @MnozstviPoslDodavky=", FloatToSqlText(r.MnozstviPoslDodavky)});
    add({", @CelkemDodano=", FloatToSqlText(r.CelkemDodano)});
    add({", @Mnozstvi=", FloatToSqlText(r.Mnozstvi)});
    // The key destination comes from the parameter, not from the row's own MistoUrceni_ExtCislo.
    add({", @MistoUrceni_ExtCislo=", SqlText(destination)});
    add({", @poznamka=", plg::SqlNText(r.Poznamka)});
    // Appending ".e0" keeps only plain digit strings: "123" gives "123.e0", which is numeric and
    // is kept, while "1.5" or "12A" become ''. Under the default null concatenation, NULL becomes
    // '' as well.
    sql.append("\rSELECT @DodListPoslDodavky_cislo=CASE WHEN ISNUMERIC(@DodListPoslDodavky_cislo+'.e0')=1 "
               "THEN @DodListPoslDodavky_cislo ELSE '' END ");
    sql.append("\r  INSERT INTO TabOdvolavkyImp(Kontrakt_ExtCislo, Organizace_ExtCislo, "
               "MistoUrceni_ExtCislo, Zbozi_ExtCislo, MistoVykladky, MistoUrceni, "
               "DodListPoslDodavky_cislo, CisloOdv, DatumOdv, DatumPoslDodavky, PlanDodaniOd, "
               "PlanDodaniDo, MnozstviPoslDodavky, CelkemDodano, Mnozstvi, poznamka) "
               "VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni_ExtCislo, "
               "@Zbozi_ExtCislo, @MistoVykladky, @MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, "
               "@DatumOdv, @DatumPoslDodavky, @PlanDodaniOd, @PlanDodaniDo, @MnozstviPoslDodavky, "
               "@CelkemDodano, @Mnozstvi, @poznamka)");
    // The extension row belongs to this row, whatever older rows share its key and date.
    sql.append("\rSET @IDTamrok=SCOPE_IDENTITY()\r");
    // Decided in C++ from the row's original number. isnull(…,-1) lets NULL call-off numbers, as
    // saved with generovat, match each other.
    if (updateEarlierLastDelivery && !r.DodListPoslDodavky_cislo.empty()) {
        sql.append("UPDATE TabOdvolavkyImp SET DodListPoslDodavky_cislo=@DodListPoslDodavky_cislo, "
                   "DatumPoslDodavky = @DatumPoslDodavky, MnozstviPoslDodavky=@MnozstviPoslDodavky\r"
                   " WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo "
                   "AND MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo AND Zbozi_ExtCislo=@Zbozi_ExtCislo "
                   "AND isnull(CisloOdv,-1)=isnull(@CisloOdv,-1) AND isnull(DodListPoslDodavky_cislo,'') = '' ");
    }
    sql.append(kCr);
    // Both stock-location columns take MistoSkladu; the step is appended after @IDTamrok is set,
    // so it refers to the row just inserted.
    sql.append(ExtensionStepSql({{"_VDA_StockLocation", r.MistoSkladu},
                                 {"_Lessar_CustomerStorageLoc_713015", r.MistoSkladu},
                                 {"_ConsumptionPoint", r.ConsumptionPoint},
                                 {"_DisponentJmeno", r.DisponentJmeno},
                                 {"_DisponentMail", r.DisponentMail},
                                 {"_EDIOddeteIDOdb", r.EDIOddeteIDOdb},
                                 {"_EDIOddeteIDDod", r.EDIOddeteIDDod}},
                                ExtensionLookup{}, kCr));
    return sql;
}

namespace {

// The variables of the line's rows: contract, organisation, part, destination, call-off number
// and note.
std::string LineVariablesSql(const TRadekOdvolavky& r, const std::string& destination)
{
    // @MistoUrceni here is varchar(20) and carries destination, the width the save stores in
    // MistoUrceni_ExtCislo, so kLineRows compares like with like.
    std::string sql =
        "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
        "@Zbozi_ExtCislo varchar(40),  @MistoUrceni varchar(20), @poznamka nvarchar(4000), " + kCr +
        "        @CisloOdv int " + kCr;
    // CisloOdv goes in as a number, never NULL; both callers return early unless it is above 0.
    sql += "SELECT @Kontrakt_ExtCislo=" + SqlText(r.Kontrakt_ExtCislo) +
           ", @Organizace_ExtCislo=" + SqlText(r.Organizace_ExtCislo) +
           ", @Zbozi_ExtCislo=" + SqlText(r.Zbozi_ExtCislo) + ", @MistoUrceni=" + SqlText(destination) +
           ", " + kCr + "       @CisloOdv=" + std::to_string(r.CisloOdv) +
           ",  @poznamka=" + plg::SqlNText(r.Poznamka) + " " + kCr;
    return sql;
}

// Plain equality on CisloOdv, so rows saved with a NULL call-off number are never touched. The
// leading space lets it follow a SET list directly.
const char* const kLineRows =
    " WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo "
    "AND MistoUrceni_ExtCislo=@MistoUrceni AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv ";

}  // namespace

std::string UpdateLineNoteSql(const TRadekOdvolavky& r, const std::string& destination)
{
    // An empty string means there is nothing to send.
    if (r.CisloOdv <= 0 || r.Zbozi_ExtCislo.empty())
        return {};
    return LineVariablesSql(r, destination) + "UPDATE TabOdvolavkyImp SET poznamka=@poznamka" + kLineRows;
}

std::string UpdateLastDeliverySql(const TRadekOdvolavky& r, const std::string& destination,
                                  const std::string& number, double quantity, double date)
{
    if (r.CisloOdv <= 0 || r.Zbozi_ExtCislo.empty())
        return {};
    return LineVariablesSql(r, destination) + "UPDATE TabOdvolavkyImp SET DodListPoslDodavky_cislo=" +
           SqlText(number) + ", DatumPoslDodavky = " + DateToSqlOrNull(date) +
           ", MnozstviPoslDodavky=" + FloatToSqlText(quantity) + kCr + kLineRows;
}

std::string DeliveryNoteCandidatesSql(const std::vector<std::string>& candidates)
{
    std::string sql = "SELECT TOP 1 dz.ParovaciZnak" + kCr +
                      "FROM TabDokladyZbozi dz with(nolock) where dz.ParovaciZnak in (";
    // Candidates are joined as N-literals separated by " ,"; the newest by DatRealizace, then
    // DatPorizeni, wins.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0)
            sql += " ,";
        sql += plg::SqlNText(candidates[i]);
    }
    sql += ") ORDER BY dz.DatRealizace desc,dz.DatPorizeni desc";
    return sql;
}

// Lengths are counted in UTF-8 characters. Example: prefix "AB", number "123" gives "0000123" and
// then "AB0000123". With dynamicPrefix, prefix "ABCDEFGH" and number "12" get no padding; the
// prefix is cut to "ABCDEFG", giving "ABCDEFG12". Without dynamicPrefix the result is
// "ABCDEFGH12".
std::string DeliveryNoteNumber(const std::string& prefix, const std::string& number, bool dynamicPrefix)
{
    namespace u = platform::utf8;
    std::string p = prefix;
    std::string r = number;
    const std::size_t lp = u::length(p);
    const std::size_t ln = u::length(number);
    // An empty prefix never pads, so a short number is returned as it is.
    if (!p.empty() && lp + ln < 9)
        r = std::string(9 - lp - ln, '0') + number;
    const std::size_t lr = u::length(r);
    // lr is measured after padding, so a padded number always leaves lp+lr at 9 and the cut
    // applies only when no padding happened.
    if (dynamicPrefix && lp + lr > 9 && lr < 9)
        p = u::left(p, 9 - lr);
    return lr < 9 ? p + r : r;
}

}  // namespace tamrok

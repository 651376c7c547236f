/*
 * Builds SQL text and runs it through a host context. It wraps statements in one TRY/CATCH unit,
 * fills and drops a temp table of record IDs, runs small existence and name queries and writes
 * journal entries. KontrolaBlokovani looks a catalogue table up in a fixed list, runs that
 * catalogue's query for a condition, and warns or asks about blocked, forbidden or flagged
 * records. Statements are joined with carriage returns. Failures of host calls are not caught
 * here, except in the destructor of TTempTabulkaID.
 */
#include "framework/core/sql_helpers.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/plugin_konfig.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// Any error inside the TRY rolls back whatever transaction is open and is re-raised by THROW. With
// OfTheUnit the statements also run in their own transaction, which is committed at the end.
std::string SqlAsOneUnit(const std::string& statements, UnitTransaction transaction)
{
    const bool ofTheUnit = transaction == UnitTransaction::OfTheUnit;
    return std::string(ofTheUnit ? "BEGIN TRY BEGIN TRANSACTION\r" : "BEGIN TRY\r") + statements
         + (ofTheUnit ? "\rCOMMIT END TRY" : "\rEND TRY")
         + " BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH";
}

// Lines are joined with a single carriage return between them and none at the end. An empty list
// gives an empty string.
std::string SpojCR(std::initializer_list<std::string> lines)
{
    std::string out;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first)
            out += '\r';
        out += line;
        first = false;
    }
    return out;
}

platform::Variant SloupecNVL(const host::HeQuery& query, const char* column, const platform::Variant& fallback)
{
    return NVL(query.HodnotaPodleJmena(column), fallback);
}

void NaplnTempTabulkuID(const host::Helios& helios, std::string_view ids, const std::string& table)
{
    // Every item is checked before anything runs, so a bad list leaves the table untouched.
    std::vector<std::int32_t> values;
    std::size_t start = 0;
    // The loop runs while start <= size, so the empty item after a trailing comma is visited too.
    // Blank items are skipped, e.g. " 5,,7 " gives 5 and 7.
    while (start <= ids.size()) {
        std::size_t comma = ids.find(',', start);
        if (comma == std::string_view::npos)
            comma = ids.size();
        const std::string item = utf8::trim(ids.substr(start, comma - start));
        if (!item.empty()) {
            const auto value = platform::parseInt32(item);
            if (!value)
                throw std::runtime_error("Seznam ID záznamů obsahuje hodnotu, která není celé číslo: \""
                                         + item + "\".");
            values.push_back(*value);
        }
        start = comma + 1;
    }

    // The table is created with one ID column when tempdb has no table of that name; otherwise it
    // is emptied. A refill therefore never keeps the IDs of an earlier list.
    helios.ProvedSQL("IF OBJECT_ID('tempdb.." + table + "')IS NULL CREATE TABLE " + table
                     + "(ID INT NOT NULL) ELSE TRUNCATE TABLE " + table);

    std::string batch;
    int inBatch = 0;
    for (std::int32_t value : values) {
        batch += "INSERT " + table + "(ID) VALUES(" + std::to_string(value) + ")\r";
        // Inserts are sent in batches of 25 statements, e.g. 60 IDs give batches of 25, 25 and 10.
        if (++inBatch == 25) {
            helios.ProvedSQL(batch);
            batch.clear();
            inBatch = 0;
        }
    }
    if (!batch.empty())
        helios.ProvedSQL(batch);
}

void ZrusTempTabulku(const host::Helios& helios, const std::string& table)
{
    helios.ProvedSQL("IF OBJECT_ID('tempdb.." + table + "') IS NOT NULL DROP TABLE " + table);
}

TTempTabulkaID::TTempTabulkaID(const host::Helios& helios, std::string table)
    : helios_(helios), table_(std::move(table))
{
}

// A destructor must not throw, and an exception thrown during unwinding would end the program, so
// a failed drop is ignored.
TTempTabulkaID::~TTempTabulkaID()
{
    try {
        Zrus();
    } catch (...) {
        // Leaving by a failure: that failure is what the user must see.
    }
}

void TTempTabulkaID::Napln(std::string_view ids)
{
    NaplnTempTabulkuID(helios_, ids, table_);
}

// Clearing aktivni_ before the drop means each object issues at most one DROP, even when Zrus is
// called explicitly and the destructor calls it again.
void TTempTabulkaID::Zrus()
{
    if (!aktivni_)
        return;
    aktivni_ = false;
    ZrusTempTabulku(helios_, table_);
}

std::int32_t AktualniIDCislo(const host::Helios& helios)
{
    const platform::Variant id = helios.VratAktualniID();
    return id.isNullOrEmpty() ? 0 : id.toInt();
}

std::string OznaceneNeboAktualniID(const host::Helios& helios)
{
    // When nothing is marked, only the current record's ID is returned, or "0" when there is no
    // current record.
    std::string ids = helios.VratOznaceneID();
    if (ids.empty())
        ids = std::to_string(AktualniIDCislo(helios));
    return ids;
}

namespace {

// The first column of the first row as an integer; 0 for a result without rows or Null.
std::int32_t prvniCislo(const host::HeQuery& q)
{
    if (q.JeKonec())
        return 0;
    const platform::Variant v = q.HodnotaPodleIndexu(0);
    return v.isNullOrEmpty() ? 0 : v.toInt();
}

}  // namespace

bool NeexistujeZaznam(const host::Helios& helios, const std::string& table, const std::string& condition)
{
    // A blank condition tests whether the table has any row at all. A non-blank condition is
    // inserted as SQL text exactly as given.
    std::string sql = "IF EXISTS(SELECT * FROM " + table;
    if (!utf8::trim(condition).empty())
        sql += " WHERE " + condition;
    sql += ") SELECT 1 ELSE SELECT 0";
    return prvniCislo(helios.OtevriSQL(sql)) == 0;
}

std::string NazevDatabaze(const host::Helios& helios)
{
    const host::HeQuery q = helios.OtevriSQL("SELECT DB_NAME()");
    if (q.JeKonec())
        return {};
    const platform::Variant v = q.HodnotaPodleIndexu(0);
    return v.isNullOrEmpty() ? std::string() : v.toString();
}

bool ExistujeSloupec(const host::Helios& helios, const std::string& table, const std::string& column)
{
    // COLUMNPROPERTY with AllowsNull returns NULL when the table or the column does not exist,
    // which turns it into an existence test. Both names are passed as N'' literals through
    // SqlNText.
    const std::string sql = "IF COLUMNPROPERTY(OBJECT_ID(" + SqlNText(table) + ",N'U')," + SqlNText(column)
                          + ",N'AllowsNull')IS NOT NULL SELECT 1 ELSE SELECT 0";
    return prvniCislo(helios.OtevriSQL(sql)) == 1;
}

void ZapisDoZurnaluSJmenem(const host::Helios& helios, const std::string& systemName,
                           std::uint8_t kind, std::int32_t number, const std::string& text)
{
    // The system name and the text together are cut to 255 characters by utf8::left before they go
    // to hp_ZapisDoZurnalu.
    const std::string entry = utf8::left(systemName + " - " + text, 255);
    helios.ProvedSQL("EXEC dbo.hp_ZapisDoZurnalu " + std::to_string(kind) + "," + std::to_string(number)
                     + "," + SqlNText(entry));
}

void ZapisDoZurnalu(const host::Helios& helios, std::uint8_t kind, std::int32_t number, const std::string& text)
{
    ZapisDoZurnaluSJmenem(helios, PluginKonfig().PluginSystemoveJmeno(), kind, number, text);
}

// ---- KontrolaBlokovani ---------------------------------------------------------------------

namespace {

// Each entry is one catalogue the check knows. Its query returns the record's label, the blocked
// flag, the forbidden flag and a warning text, in that order, for the rows matching the condition.
struct BlokovanyCiselnik {
    const char* table;
    const char* query;       // %s / %0:s the condition, %1:d the period ID
    const char* blocked;
    const char* forbidden;   // nullptr: the catalogue has no such state
};

#define C1 "\x01"

const std::array<BlokovanyCiselnik, 16> ciselniky = {{
    {"TabKmenZbozi",
     "SELECT X.SkupZbo+N' '+X.RegCis+N' '+X.Nazev1, X.Blokovano, 0, X.Upozorneni FROM TabKmenZbozi X WHERE %s",
     "Vybraná položka kmene zboží je blokovaná.", nullptr},
    {"TabUmisteni",
     "SELECT X.Kod+N' '+X.Nazev, X.Blokovano, 0, NULL FROM TabUmisteni X WHERE %s",
     "Vybrané umístění je blokované.", nullptr},
    {"TabZakazka",
     "SELECT X.CisloZakazky+N' '+X.nazev, CASE WHEN X.Ukonceno=2 THEN 1 ELSE 0 END, "
     "CASE WHEN X.Ukonceno=1 THEN 1 ELSE 0 END, X.Upozorneni FROM TabZakazka X WHERE %s",
     "Vybraná zakázka je blokovaná.", "Vybraná zakázka je uzavřená."},
    {"TabCisOrg",
     "SELECT convert(nvarchar(20),X.CisloOrg)+N' '+ISNULL(X.Firma,''), CASE WHEN X.Stav=1 THEN 1 ELSE 0 END, "
     "CASE WHEN X.Stav=2 THEN 1 ELSE 0 END, X.Upozorneni FROM TabCisOrg X WHERE %s",
     "Vybraná organizace je blokovaná.", "Vybraná organizace je zakázána."},
    {"TabStrom",
     "SELECT X.Cislo+N' '+X.Nazev, convert(int,D.Blokovano), convert(int,D.Zakazano), NULL FROM TabStrom X "
     "INNER JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     "Vybrané středisko je blokované.", "Vybrané středisko je zakázáno."},
    {"TabDruhDokZbo",
     "SELECT X.RadaDokladu+N' '+X.nazev, convert(int,D.Blokovano), 0, NULL FROM TabDruhDokZbo X "
     "INNER JOIN TabDruhDokZboDef D ON (D.IdDruhDZ=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     "Vybraná dokladová řada je blokovaná.", nullptr},
    {"TabCisOPN",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisOPN X WHERE %0:s",
     "Vybraný OPN je blokován.", nullptr},
    {"TabCisStroju",
     "SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisStroju X WHERE %0:s",
     "Vybraný stroj je blokován.", nullptr},
    {"TabVyrPerZdroje",
     "SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabVyrPerZdroje X WHERE %0:s",
     "Vybraný výrobní personální zdroj je " C1 "blokován" C1 ".", nullptr},
    {"TabCKoop",
     "SELECT RTRIM(X.rada)+N' '+X.kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCKoop X WHERE %0:s",
     "Vybraná kooperace je blokovaná.", nullptr},
    {"TabCPraco",
     "SELECT X.IDTabStrom+N' '+X.Pracoviste+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabCPraco X WHERE %0:s",
     "Vybrané pracoviště je blokované.", nullptr},
    {"TabVyrProfese",
     "SELECT X.Profese+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabVyrProfese X WHERE %0:s",
     "Vybraná výrobní profese je blokovaná.", nullptr},
    {"TabCZavad",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCZavad X WHERE %0:s",
     "Vybraný typ závady je blokován.", nullptr},
    {"TabCSmeny",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCSmeny X WHERE %0:s",
     "Vybraná směna je blokovaná.", nullptr},
    {"TabTarH",
     "SELECT RTRIM(X.Tarif)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabTarH X WHERE %0:s",
     "Vybraný tarif je blokován.", nullptr},
    {"TabZakazModif",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabZakazModif X WHERE %0:s",
     "Vybraná zakázková modifikace je blokovaná.", nullptr},
}};

#undef C1

// Fills "%s" / "%0:s" with the condition and "%1:d" with the period ID, in one pass over the
// template (inserted text is never scanned again).
std::string dotaz(std::string_view tmpl, const std::string& condition, std::int32_t periodId)
{
    // std::string_view::compare clamps the length near the end of the template, so a '%' close to
    // the end is copied as it is. For example, "WHERE %0:s" with the condition "X.ID=7" gives
    // "WHERE X.ID=7".
    std::string out;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl.compare(i, 2, "%s") == 0) {
            out += condition;
            i += 1;
        } else if (tmpl.compare(i, 4, "%0:s") == 0) {
            out += condition;
            i += 3;
        } else if (tmpl.compare(i, 4, "%1:d") == 0) {
            out += std::to_string(periodId);
            i += 3;
        } else {
            out.push_back(tmpl[i]);
        }
    }
    return out;
}

std::string textNeboPrazdny(const platform::Variant& v)
{
    return v.isNullOrEmpty() ? std::string() : utf8::trim(v.toString());
}

// A state flag; Null counts as 0 and a Boolean true as 1.
int priznak(const platform::Variant& v)
{
    if (v.isNullOrEmpty())
        return 0;
    // A Boolean maps to 0 or 1, and any other value goes through toInt. The caller counts a flag
    // as set when it is above 0.
    if (v.type() == platform::Variant::Type::Boolean)
        return v.toBool() ? 1 : 0;
    return v.toInt();
}

struct Seznam {
    int pocet = 0;
    std::string radky;

    void pridej(const std::string& radek)
    {
        // Every record is counted, but only the first five keep their text, and a single "..."
        // line stands for the sixth onwards. For example, 8 records give five lines, "..." and a
        // total of 8.
        ++pocet;
        if (pocet <= 5)
            radky += radek;
        else if (pocet == 6)
            radky += "...\r";
    }
    std::string text() const
    {
        std::string t = radky;
        if (pocet > 1)
            t += "(Celkový počet záznamů: " + std::to_string(pocet) + ")\r";
        return t;
    }
};

}  // namespace

int KontrolaBlokovani(const host::Helios& helios, const std::string& table, const std::string& condition,
                      bool ask, const ZaostreniPrvku& control, std::int32_t periodId)
{
    // Table names match regardless of case. A table not in the list is not checked and gives 0.
    const BlokovanyCiselnik* ciselnik = nullptr;
    for (const auto& c : ciselniky)
        if (utf8::equalsIgnoreCase(table, c.table))
            ciselnik = &c;
    if (!ciselnik)
        return 0;

    host::HeQuery q = helios.OtevriSQL(dotaz(ciselnik->query, condition, periodId));
    Seznam blokovane;
    Seznam zakazane;
    std::string radek;
    std::string upozorneni;
    int radku = 0;
    // Every row updates the counters, but radek and upozorneni keep only the last row's values.
    // Both are cleared when more than one row came back, so a label and a warning appear only for
    // a single record.
    while (!q.JeKonec()) {
        ++radku;
        radek = textNeboPrazdny(q.HodnotaPodleIndexu(0)) + "\r";
        if (priznak(q.HodnotaPodleIndexu(1)) > 0)
            blokovane.pridej(radek);
        if (priznak(q.HodnotaPodleIndexu(2)) > 0)
            zakazane.pridej(radek);
        upozorneni = textNeboPrazdny(q.HodnotaPodleIndexu(3));
        q.Dalsi();
    }
    if (radku > 1) {
        radek.clear();
        upozorneni.clear();
    }

    // The result is 0 for none, 1 for blocked and 2 for forbidden. Forbidden overrides blocked in
    // both the header and the lines when the catalogue has that state, e.g. a TabZakazka row with
    // Ukonceno=1 gives 2.
    int vysledek = 0;
    std::string hlavicka;
    if (blokovane.pocet > 0) {
        hlavicka = ciselnik->blocked;
        radek = blokovane.text();
        vysledek = 1;
    }
    if (zakazane.pocet > 0 && ciselnik->forbidden) {
        hlavicka = ciselnik->forbidden;
        radek = zakazane.text();
        vysledek = 2;
    }
    // A warning with nothing blocked or forbidden is still shown, but the result stays 0.
    if (!upozorneni.empty())
        hlavicka = hlavicka.empty() ? upozorneni : hlavicka + "\r\r" + upozorneni;
    if (hlavicka.empty())
        return vysledek;

    const std::string text = "\x01\x03Upozornění\x03\x01\r\r" + radek + "\r" + hlavicka;
    // Only a blocked result with ask set asks the user, and answering no turns it into 2. Every
    // other message is only shown. A result of 2 then calls control when one is set.
    if (vysledek == 1 && ask) {
        if (!helios.DotazAnoNe(text + "\r\rPřesto vybrat ?", false))
            vysledek = 2;
    } else {
        helios.ZobrazInformaci(text);
    }
    if (vysledek == 2 && control)
        control();
    return vysledek;
}

int KontrolaBlokovaniID(const host::Helios& helios, const std::string& table, std::int32_t id,
                        bool ask, const ZaostreniPrvku& control, std::int32_t periodId)
{
    // The condition uses the alias X, which every catalogue query gives its table.
    return KontrolaBlokovani(helios, table, "X.ID=" + std::to_string(id), ask, control, periodId);
}

}  // namespace plg

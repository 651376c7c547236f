#include "importer/services.h"

#include <cmath>
#include <cstdio>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "platform/utf8.h"
#include "platform/variant.h"

namespace tamrok {

namespace utf8 = platform::utf8;

// ---- text tests -----------------------------------------------------------------------------

std::string SearchableText(const std::vector<std::string>& lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += ',';
        const std::string& line = lines[i];
        bool quote = false;
        for (unsigned char c : line)
            if (c <= ' ' || c == ',' || c == '"') {
                quote = true;
                break;
            }
        if (quote) {
            joined += '"';
            for (char c : line) {
                joined += c;
                if (c == '"')
                    joined += '"';
            }
            joined += '"';
        } else {
            joined += line;
        }
    }
    return SearchForm(joined);
}

bool FileContainsText(const std::vector<std::string>& lines, std::string_view text)
{
    if (text.empty())
        return false;
    return SearchableText(lines).find(text) != std::string::npos;
}

std::string SearchForm(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ',' && c != ' ')
            out += c;
    return out;
}

bool FileContainsForbiddenText(const std::vector<std::string>& lines, std::string_view list,
                               std::string_view separator)
{
    if (utf8::trim(list).empty())
        return false;
    const std::string searchable = SearchableText(lines);
    auto test = [&](std::string_view item) {
        const std::string form = SearchForm(item);
        return !utf8::trim(form).empty() && searchable.find(form) != std::string::npos;
    };
    if (separator.empty())
        return test(list);
    std::size_t start = 0;
    while (true) {
        const std::size_t at = list.find(separator, start);
        const std::string_view item =
            list.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (test(item))
            return true;
        if (at == std::string_view::npos)
            return false;
        start = at + separator.size();
    }
}

std::string FileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

namespace {
bool BeginsWith(const std::vector<std::string>& lines, std::string_view start)
{
    // The first three characters of the joined text; "511" cannot span a line break, so it is
    // enough to look at the text's beginning.
    return FileText(lines).compare(0, start.size(), start) == 0;
}
}  // namespace

bool IsDelforD97A(const std::vector<std::string>& l) { return FileContainsText(l, "DELFOR:D:97A"); }
bool IsDelforD96A(const std::vector<std::string>& l) { return FileContainsText(l, "DELFOR:D:96A"); }
bool IsDelforD04A(const std::vector<std::string>& l) { return FileContainsText(l, "DELFOR:D:04A"); }
bool IsDeljitD96A(const std::vector<std::string>& l) { return FileContainsText(l, "DELJIT:D:96A"); }
bool IsDeljitD97A(const std::vector<std::string>& l) { return FileContainsText(l, "DELJIT:D:97A"); }
bool IsDelinsV3(const std::vector<std::string>& l) { return FileContainsText(l, "DELINS:3"); }
bool IsVda4905(const std::vector<std::string>& l) { return BeginsWith(l, "511"); }
bool IsVda4915(const std::vector<std::string>& l) { return BeginsWith(l, "551"); }
bool IsX12(const std::vector<std::string>& l) { return BeginsWith(l, "ISA"); }

// ---- values of the current line -------------------------------------------------------------

std::string AdjustDestination(const TRadekOdvolavky& radek, int mode, RunLog& log)
{
    std::string result;
    switch (mode) {
    case 1: result = radek.MistoUrceni_ExtCislo + radek.MistoVykladky; break;
    case 2: result = radek.MistoVykladky; break;
    default: return radek.MistoUrceni_ExtCislo;
    }
    log.WriteLog("Uprava ext. mista určení. Nové místo určení=" + result);
    return result;
}

std::string ConvertCallOffNumber(std::string_view text, TRadekOdvolavky& radek, int konverze)
{
    radek.CisloOdvolavky_Original = std::string(text);
    if (konverze != 1)
        return std::string(text);
    std::u32string chars = utf8::toU32(text);
    for (char32_t& c : chars) {
        if (c >= U'0' && c <= U'9')
            continue;
        switch (c) {
        case U'*': c = U'9'; break;
        case U'A': c = U'4'; break;
        case U'C': c = U'5'; break;
        case U'H': c = U'3'; break;
        case U'M': c = U'6'; break;
        case U'N': c = U'2'; break;
        case U'P': c = U'1'; break;
        case U'S': c = U'8'; break;
        case U'Z': c = U'7'; break;
        default: c = U'0'; break;
        }
    }
    return utf8::fromU32(chars);
}

std::string UpdateCallOffNoteSql(const TRadekOdvolavky& radek, const std::string& destination,
                                 bool generovatCisloOdvolavkyHeliosem)
{
    if (radek.CisloOdv <= 0 || radek.Zbozi_ExtCislo.empty())
        return {};
    std::string sql =
        "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
        "@Zbozi_ExtCislo varchar(40), @MistoUrceni varchar(35), @poznamka nvarchar(4000), "
        "@CisloOdv int\r\n";
    sql += "SELECT @Kontrakt_ExtCislo=" + SqlText(radek.Kontrakt_ExtCislo) +
           ", @Organizace_ExtCislo=" + SqlText(radek.Organizace_ExtCislo) +
           ", @Zbozi_ExtCislo=" + SqlText(radek.Zbozi_ExtCislo) +
           ", @MistoUrceni=" + SqlText(destination) +
           ", @CisloOdv=" + std::to_string(radek.CisloOdv) +
           ", @poznamka=" + plg::SqlNText(radek.PoznamkaOdvolavky) + "\r\n";
    sql += "UPDATE TabOdvolavkyImp SET poznamka=@poznamka WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo "
           "AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni "
           "AND Zbozi_ExtCislo=@Zbozi_ExtCislo";
    if (!generovatCisloOdvolavkyHeliosem)
        sql += " AND CisloOdv=@CisloOdv";
    return sql;
}

// ---- fixed records --------------------------------------------------------------------------

std::vector<std::string> SplitFixedRecords(const std::vector<std::string>& lines, int length)
{
    std::u32string all;
    for (const std::string& line : lines)
        for (char32_t c : utf8::toU32(line))
            if (c != U'\r' && c != U'\n')
                all += c;
    std::vector<std::string> records;
    if (length <= 0)
        return records;
    for (std::size_t at = 0; at < all.size(); at += length)
        records.push_back(utf8::fromU32(all.substr(at, length)));
    return records;
}

std::string FixedField(std::string_view text, int position, int length, bool stripZeros)
{
    std::u32string chars = utf8::toU32(text);
    std::u32string field;
    if (position >= 1 && length > 0 && static_cast<std::size_t>(position - 1) < chars.size())
        field = chars.substr(position - 1, length);
    std::string out = utf8::trim(utf8::fromU32(field));
    return stripZeros ? StripLeadingZeros(out) : out;
}

double FixedDecimal(std::string_view text, int position, int length, int decimals,
                    std::string_view defaultText)
{
    std::string field = FixedField(text, position, length, false);
    if (decimals > 0 && !field.empty()) {
        std::string sign;
        if (field[0] == '-' || field[0] == '+') {
            sign = field.substr(0, 1);
            field.erase(0, 1);
        }
        if (static_cast<int>(field.size()) <= decimals)
            field.insert(0, decimals + 1 - field.size(), '0');
        field.insert(field.size() - decimals, ".");
        field = sign + field;
    }
    double value = 0;
    TryParseFloat(field, value, defaultText);
    return value;
}

double FixedDateYYMMDD(std::string_view text, int position)
{
    const std::string field = FixedField(text, position, 6, false);
    int yy = 0, mm = 0, dd = 0;
    if (!TryParseInt(field.substr(0, 2), yy, "") ||
        !TryParseInt(field.size() > 2 ? field.substr(2, 2) : "", mm, "") ||
        !TryParseInt(field.size() > 4 ? field.substr(4, 2) : "", dd, ""))
        return 0;
    if (yy < 0 || yy > 99)
        return 0;
    return DateOf(yy <= 50 ? 2000 + yy : 1900 + yy, mm, dd);
}

// ---- numbers --------------------------------------------------------------------------------

bool TryParseInt(std::string_view text, int& value, std::string_view defaultText)
{
    std::int32_t v = 0;
    const bool ok = plg::TextNaInt(text, v, defaultText);
    value = ok ? v : 0;
    return ok;
}

bool TryParseFloat(std::string_view text, double& value, std::string_view defaultText)
{
    auto points = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c == ',')
                c = '.';
        return out;
    };
    double v = 0;
    const bool ok = plg::TextNaFloat(points(text), v, points(defaultText));
    value = ok ? v : 0;
    return ok;
}

std::string StripLeadingZeros(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string KeepChars(std::string_view set, std::string_view text)
{
    std::string out;
    for (char c : text)
        if (set.find(c) != std::string_view::npos)
            out += c;
    return out;
}

// ---- dates ----------------------------------------------------------------------------------

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

double DateOf(int year, int month, int day)
{
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month))
        return 0;
    return platform::DateTime::fromDate(year, month, day).days;
}

double IsoWeekStart(int year, int week)
{
    const double jan1 = platform::DateTime::fromDate(year, 1, 1).days;
    // 1899-12-30 was a Saturday; 0 = Monday ... 6 = Sunday.
    const int weekday = ((static_cast<int>(std::floor(jan1)) + 5) % 7 + 7) % 7;
    const int offset = weekday <= 3 ? -weekday : 7 - weekday;
    return jan1 + offset + 7.0 * (week - 1);
}

std::string ShortDateText(double date)
{
    const platform::CivilDateTime c = platform::DateTime{date}.civil();
    return std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year);
}

// ---- SQL text forms -------------------------------------------------------------------------

std::string QuoteSql(std::string_view text) { return plg::UvozovkyText(text); }

std::string SqlText(std::string_view text) { return "'" + QuoteSql(text) + "'"; }

std::string SqlLikeContains(std::string_view text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '[') {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    pattern += '%';
    return SqlText(pattern);
}

std::string FloatToSqlText(double value) { return plg::FloatNaTextTecka(value); }

std::string DateToSqlText(double date)
{
    const platform::CivilDateTime c = platform::DateTime{date}.civil();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
    return buf;
}

std::string DateToIsoText(double dateTime)
{
    const platform::CivilDateTime c = platform::DateTime{dateTime}.civil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

std::string DateToSqlOrNull(double date)
{
    return date == 0 ? std::string("NULL") : "'" + DateToSqlText(date) + "'";
}

}  // namespace tamrok

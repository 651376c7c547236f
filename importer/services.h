#pragma once
// The importer's small shared routines: text tests on a loaded file and the message-type
// detectors, the destination adjustment, the call-off number conversion and note update, fixed
// record splitting and field readers, tolerant numbers, ISO weeks, and the SQL text forms.
//
// Texts are UTF-8; positions and lengths count characters (code points). Dates are days since
// 1899-12-30 (0 = none). None of the readers of fields raises on bad input.
//
// SQL literals: the quoting itself is plg::UvozovkyText / plg::SqlNText (framework general
// helpers); the forms here build on them.

#include <string>
#include <string_view>
#include <vector>

namespace tamrok {

struct TRadekOdvolavky;
class RunLog;

// ---- text tests on the loaded file ----------------------------------------------------------

// The file's lines as comma-separated text (a line with a character at or below the blank, a
// comma or a double quote in double quotes, inner double quotes doubled), then every comma and
// every blank removed.
std::string SearchableText(const std::vector<std::string>& lines);
// The text occurs in the searchable text; an empty text never occurs.
bool FileContainsText(const std::vector<std::string>& lines, std::string_view text);
// A text in the form of the searchable text: every comma and every blank removed. The run
// compares the identifier and the forbidden texts in this form, so that one written with a
// blank or a comma can still match.
std::string SearchForm(std::string_view text);
// The first list item (split only at the separator, each item in its SearchForm) that occurs
// and is not empty; false for an empty list.
bool FileContainsForbiddenText(const std::vector<std::string>& lines, std::string_view list,
                               std::string_view separator);
// The file's lines joined by CR LF.
std::string FileText(const std::vector<std::string>& lines);

bool IsDelforD97A(const std::vector<std::string>& lines);
bool IsDelforD96A(const std::vector<std::string>& lines);
bool IsDelforD04A(const std::vector<std::string>& lines);
bool IsDeljitD96A(const std::vector<std::string>& lines);
bool IsDeljitD97A(const std::vector<std::string>& lines);
bool IsDelinsV3(const std::vector<std::string>& lines);
bool IsVda4905(const std::vector<std::string>& lines);   // the file's text begins with "511"
bool IsVda4915(const std::vector<std::string>& lines);   // "551"
bool IsX12(const std::vector<std::string>& lines);       // "ISA"

// ---- values of the current line -------------------------------------------------------------

// The destination number for MistoUrceni_ExtCislo and every key that names the destination.
// mode (UpravaExtMistaUrceni) 1: MistoUrceni_ExtCislo + MistoVykladky, 2: MistoVykladky, else
// MistoUrceni_ExtCislo. Modes 1 and 2 log the new destination at every call.
std::string AdjustDestination(const TRadekOdvolavky& radek, int mode, RunLog& log);

// Keeps the text in radek.CisloOdvolavky_Original; with konverze 1 replaces every non-digit by
// the conversion table ("*" 9, A 4, C 5, H 3, M 6, N 2, P 1, S 8, Z 7, anything else 0).
std::string ConvertCallOffNumber(std::string_view text, TRadekOdvolavky& radek, int konverze);

// The note update batch; empty when CisloOdv is not above 0 or Zbozi_ExtCislo is empty.
// destination is the result of AdjustDestination.
std::string UpdateCallOffNoteSql(const TRadekOdvolavky& radek, const std::string& destination,
                                 bool generovatCisloOdvolavkyHeliosem);

// ---- fixed records --------------------------------------------------------------------------

// Every CR and LF removed, the rest cut into pieces of length characters (the last may be
// shorter).
std::vector<std::string> SplitFixedRecords(const std::vector<std::string>& lines, int length);

// The characters from position (1-based) for length, trimmed; with stripZeros leading "0"s go.
std::string FixedField(std::string_view text, int position, int length, bool stripZeros = false);
// The field read as a number with that many implied decimals; 0 when it is not a number. A field
// written with blanks instead of leading zeros keeps its scale ("   5" with 3 decimals: 0.005).
double FixedDecimal(std::string_view text, int position, int length, int decimals,
                    std::string_view defaultText);
// Six characters YYMMDD (YY up to 50: 20YY, else 19YY); 0 when not a valid date.
double FixedDateYYMMDD(std::string_view text, int position);

// ---- numbers --------------------------------------------------------------------------------

// The trimmed text (or the default text when empty) as a whole decimal number; value 0 and
// false when it does not convert.
bool TryParseInt(std::string_view text, int& value, std::string_view defaultText);
// The same for decimals; every "," and "." counts as the decimal point.
bool TryParseFloat(std::string_view text, double& value, std::string_view defaultText);
std::string StripLeadingZeros(std::string_view text);
// Only the characters of the set (ASCII), in order.
std::string KeepChars(std::string_view set, std::string_view text);
inline constexpr std::string_view kDigits = "0123456789";

// ---- dates ----------------------------------------------------------------------------------

// The date of year, month, day; 0 when there is no such date.
double DateOf(int year, int month, int day);
// The Monday of ISO week `week` of `year`.
double IsoWeekStart(int year, int week);
// The last day of the month.
int DaysInMonth(int year, int month);
// The short date form of the log: d.M.yyyy.
std::string ShortDateText(double date);

// ---- SQL text forms -------------------------------------------------------------------------

// Apostrophes doubled, nothing around (plg::UvozovkyText).
std::string QuoteSql(std::string_view text);
// A plain text literal: the text in apostrophes, apostrophes inside doubled.
std::string SqlText(std::string_view text);
// A plain literal of a LIKE pattern "%text%" whose own "%", "_" and "[" match only themselves.
std::string SqlLikeContains(std::string_view text);
// General format of up to 15 significant digits with "." (plg::FloatNaTextTecka).
std::string FloatToSqlText(double value);
std::string DateToSqlText(double date);     // yyyymmdd
std::string DateToIsoText(double dateTime); // yyyy-mm-ddThh:nn:ss
std::string DateToSqlOrNull(double date);   // 'yyyymmdd' or NULL for 0

}  // namespace tamrok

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

#include <array>
#include <deque>
#include <optional>
#include <span>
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

// The loaded file as the text tests see it: its lines, and its searchable text, built at the first
// test that needs it and shared by the tests after it (the run tests the forbidden texts, the
// identifier and the detectors on one). The lines must outlive it and stay unchanged.
class LoadedFile {
public:
    explicit LoadedFile(const std::vector<std::string>& lines) : lines_(lines) {}
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& searchable() const;
    // The first characters of the file's text (its lines joined by CR LF) are the text.
    bool beginsWith(std::string_view text) const;

private:
    const std::vector<std::string>& lines_;
    mutable std::optional<std::string> searchable_;
};

// The text occurs in the searchable text; an empty text never occurs.
bool FileContainsText(const LoadedFile& file, std::string_view text);
bool FileContainsText(const std::vector<std::string>& lines, std::string_view text);
// A text in the form of the searchable text: every comma and every blank removed. The run
// compares the identifier and the forbidden texts in this form, so that one written with a
// blank or a comma can still match.
std::string SearchForm(std::string_view text);
// The first list item (split only at the separator, each item in its SearchForm) that occurs
// and is not empty; false for an empty list.
bool FileContainsForbiddenText(const LoadedFile& file, std::string_view list,
                               std::string_view separator);
bool FileContainsForbiddenText(const std::vector<std::string>& lines, std::string_view list,
                               std::string_view separator);

bool IsDelforD97A(const LoadedFile& file);
bool IsDelforD96A(const LoadedFile& file);
bool IsDelforD04A(const LoadedFile& file);
bool IsDeljitD96A(const LoadedFile& file);
bool IsDeljitD97A(const LoadedFile& file);
bool IsDelinsV3(const LoadedFile& file);
bool IsVda4905(const LoadedFile& file);   // the file's text begins with "511"
bool IsVda4915(const LoadedFile& file);   // "551"
bool IsX12(const LoadedFile& file);       // "ISA"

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

// One record of a fixed-record file, a view of its text, and the readers of its fields
// (positions count characters from 1). A record of ASCII characters only is cut by byte offsets;
// any other is decoded, a malformed byte reading as U+FFFD.
class FixedRecord {
public:
    FixedRecord() = default;
    explicit FixedRecord(std::string_view text);   // looks at every byte
    FixedRecord(std::string_view text, bool ascii) : text_(text), ascii_(ascii) {}

    std::string_view text() const { return text_; }
    bool empty() const { return text_.empty(); }
    // Without leading and trailing blanks and control characters (every byte up to ' ').
    FixedRecord Trimmed() const;
    // The record type: the first three characters (fewer when the record is shorter).
    std::string Type() const { return Field(1, 3); }
    // The characters from position for length (fewer at the end), trimmed; with stripZeros
    // leading "0"s go (FixedField).
    std::string Field(int position, int length, bool stripZeros = false) const;
    // The field read as a number with that many implied decimals (FixedDecimal).
    double Decimal(int position, int length, int decimals, std::string_view defaultText) const;
    // The same for a quantity field: false (value 0) when the field holds anything but a
    // quantity (ReadQuantity), the field as written and with its decimals put in.
    bool Quantity(int position, int length, int decimals, std::string_view defaultText,
                  double& value) const;
    // Six characters YYMMDD (FixedDateYYMMDD).
    double DateYYMMDD(int position) const;

private:
    std::string_view text_;
    bool ascii_ = false;
};

// The records of a fixed-record file (SplitFixedRecords). Each is a view of the file's lines, or of
// a copy of its own where it runs over a line break: the lines must outlive the records and stay
// unchanged.
class FixedRecords {
public:
    FixedRecords() = default;
    FixedRecords(FixedRecords&&) = default;
    FixedRecords& operator=(FixedRecords&&) = default;
    FixedRecords(const FixedRecords&) = delete;   // its views would still see this one's copies
    FixedRecords& operator=(const FixedRecords&) = delete;

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    FixedRecord operator[](std::size_t index) const { return records_[index].record; }
    // The line of the file (from 1) where the record begins.
    std::size_t lineOf(std::size_t index) const { return records_[index].line; }

private:
    friend FixedRecords SplitFixedRecords(const std::vector<std::string>&, int,
                                          std::span<const std::string_view>);
    struct Entry {
        FixedRecord record;
        std::size_t line;
    };
    std::vector<Entry> records_;
    std::deque<std::string> joined_;   // the records that run over a line break
};

// Every CR and LF removed, the rest cut into pieces of length characters (the last may be
// shorter). With record types given, every piece after the first that is not blank must begin
// with one of them: a record cut short or longer than the length (a UTF-8 file without
// byte-order mark read in the ANSI code page, whose letters then take two characters) shifts
// every later record, and such a file is refused with std::runtime_error naming the record.
// The types are listed in ascending order.
FixedRecords SplitFixedRecords(const std::vector<std::string>& lines, int length,
                               std::span<const std::string_view> recordTypes = {});
// Lines that are a temporary are gone at the end of the call's statement while its records still
// view them: such a call does not compile.
FixedRecords SplitFixedRecords(const std::vector<std::string>&& lines, int length,
                               std::span<const std::string_view> recordTypes = {}) = delete;

// The record types of a VDA 4915 fine call-off (those of VDA 4905: vda4905::kRecordTypes).
inline constexpr std::array<std::string_view, 9> kVda4915RecordTypes{
    "551", "552", "553", "554", "555", "556", "557", "558", "559"};

// A quantity field of record `index` of the file, as FixedRecord::Quantity reads it from `record`
// (that record, trimmed). A field that is not a quantity refuses the file with
// std::runtime_error naming the record, the field (by `fieldName` and its positions) and its text.
double FixedQuantity(const FixedRecords& records, std::size_t index, const FixedRecord& record,
                     std::string_view fieldName, int position, int length, int decimals,
                     std::string_view defaultText);

// How a VDA transmission is framed: the record type of its header (511, 551), that of its trailer
// (519, 559), and the last position that the trailer's counts (seven digits each from position 6)
// reach at least.
struct VdaFrame {
    std::string_view header;
    std::string_view trailer;
    int countsEnd;
};
// A file cut while it was written or uploaded is refused with std::runtime_error naming what is
// missing: a transmission (from a header record) that no trailer record closes, or a last record
// shorter than `length`. A trailer whose counts are all there counts as whole, because editors
// strip trailing blanks: it reads as padded with blanks. A final piece that is empty once trimmed
// (a DOS end-of-file mark) is no record.
void CheckVdaTransmissions(const FixedRecords& records, int length, const VdaFrame& frame);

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
// The text as TryParseInt reads it with the default "0"; 0 when it does not convert.
int ParseIntOrZero(std::string_view text);
// The same for decimals; every "," and "." counts as the decimal point.
bool TryParseFloat(std::string_view text, double& value, std::string_view defaultText);
// A quantity of a file as TryParseFloat reads it, where a text that is not a number must not pass
// as 0: blanks around, at most one leading sign, digits and at most one decimal sign ("," or ".")
// and nothing else, with a finite value. A blank text is read as TryParseFloat reads it (the
// default text, 0 without one). False (value 0) for anything else: "12A", "1E400", "NaN", "inf".
bool ReadQuantity(std::string_view text, std::string_view defaultText, double& value);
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

/*
 * Tests and converts the text of call-off files and builds the SQL fragments the importer sends. A
 * loaded file's lines are turned once into a searchable text that has no blanks or commas, and
 * LoadedFile keeps it. The format tests and the forbidden-text check search in that text.
 * SplitFixedRecords cuts fixed-record files into records of a set number of characters.
 * FixedRecord reads fields, decimals, quantities and dates by character position, and
 * CheckVdaTransmissions refuses a file whose last record or transmission is cut short. The number,
 * date and SQL helpers at the end serve every reader.
 */
#include "importer/services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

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
    // Built in one pass: the commas between the lines and every blank and comma inside them are
    // removed anyway, so only the double quotes of the comma-separated form remain. The text
    // between two such characters is copied at once.
    std::size_t size = 0;
    // Two bytes per line are reserved for the quotes that may wrap it.
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        // A line is wrapped in double quotes when it holds any blank or control byte, a comma or a
        // double quote; the wrapping quotes stay in the text.
        bool quote = false;
        for (unsigned char c : line)
            if (c <= ' ' || c == ',' || c == '"') {
                quote = true;
                break;
            }
        if (quote)
            text += '"';
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // Spaces and commas are dropped and each double quote is doubled, so the line a b"c
            // becomes "ab""c". Tabs and other control bytes only cause the wrapping and are kept.
            if (c == ' ' || c == ',' || c == '"') {
                text.append(line, start, i - start);
                if (c == '"')
                    text += "\"\"";
                start = i + 1;
            }
        }
        // Copies what follows the last dropped or doubled character.
        text.append(line, start);
        if (quote)
            text += '"';
    }
    return text;
}

// Built on the first call and kept, so every test of the same file searches one text.
const std::string& LoadedFile::searchable() const
{
    if (!searchable_)
        searchable_ = SearchableText(lines_);
    return *searchable_;
}

bool LoadedFile::beginsWith(std::string_view start) const
{
    // The lines joined by CR LF, only as far as the text to compare.
    std::string head;
    // Stops once the joined text is as long as start, and each line adds at most start.size()
    // bytes, so a long line is not copied whole. The CR LF counts: lines "55" and "1x" tested
    // against "551" give "55", CR LF, "1x", which does not match.
    for (std::size_t i = 0; i < lines_.size() && head.size() < start.size(); ++i) {
        if (i > 0)
            head += "\r\n";
        head.append(lines_[i], 0, start.size());
    }
    // A joined text shorter than start never matches.
    return head.compare(0, start.size(), start) == 0;
}

bool FileContainsText(const LoadedFile& file, std::string_view text)
{
    // An empty text counts as not found, though find would report it at 0.
    if (text.empty())
        return false;
    return file.searchable().find(text) != std::string::npos;
}

// The LoadedFile lives for this call only, so its searchable text is built each time.
bool FileContainsText(const std::vector<std::string>& lines, std::string_view text)
{
    return FileContainsText(LoadedFile(lines), text);
}

// Gives an item the form it needs to match the searchable text: commas and spaces removed, every
// other character kept.
std::string SearchForm(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ',' && c != ' ')
            out += c;
    return out;
}

bool FileContainsForbiddenText(const LoadedFile& file, std::string_view list,
                               std::string_view separator)
{
    // A blank list forbids nothing.
    if (utf8::trim(list).empty())
        return false;
    auto test = [&](std::string_view item) {
        const std::string form = SearchForm(item);
        // Blank items, such as the empty one after a trailing separator, match nothing.
        return !utf8::trim(form).empty() && file.searchable().find(form) != std::string::npos;
    };
    // Without a separator the whole list is a single item.
    if (separator.empty())
        return test(list);
    std::size_t start = 0;
    while (true) {
        // Splits at each separator, and the text after the last one is the final item: "AB;C D"
        // with ";" tests "AB", then "CD".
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

bool FileContainsForbiddenText(const std::vector<std::string>& lines, std::string_view list,
                               std::string_view separator)
{
    return FileContainsForbiddenText(LoadedFile(lines), list, separator);
}

// The EDIFACT kinds are told by their message identifier anywhere in the searchable text; the VDA
// and X12 kinds by the first bytes of the lines joined by CR LF.
bool IsDelforD97A(const LoadedFile& f) { return FileContainsText(f, "DELFOR:D:97A"); }
bool IsDelforD96A(const LoadedFile& f) { return FileContainsText(f, "DELFOR:D:96A"); }
bool IsDelforD04A(const LoadedFile& f) { return FileContainsText(f, "DELFOR:D:04A"); }
bool IsDeljitD96A(const LoadedFile& f) { return FileContainsText(f, "DELJIT:D:96A"); }
bool IsDeljitD97A(const LoadedFile& f) { return FileContainsText(f, "DELJIT:D:97A"); }
bool IsDelinsV3(const LoadedFile& f) { return FileContainsText(f, "DELINS:3"); }
bool IsVda4905(const LoadedFile& f) { return f.beginsWith("511"); }
bool IsVda4915(const LoadedFile& f) { return f.beginsWith("551"); }
bool IsX12(const LoadedFile& f) { return f.beginsWith("ISA"); }

// ---- values of the current line -------------------------------------------------------------

std::string AdjustDestination(const TRadekOdvolavky& radek, int mode, RunLog& log)
{
    // Mode 1 appends the unloading place to the destination's external number and mode 2 keeps the
    // unloading place alone, and both are logged. Any other mode returns the number unchanged and
    // logs nothing.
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
    // The text as read is kept on the row whatever the mode.
    radek.CisloOdvolavky_Original = std::string(text);
    if (konverze != 1)
        return std::string(text);
    // Works on code points, so a character of several bytes becomes one digit. Digits stay, the
    // listed capitals map to digits, and everything else, lower case included, becomes 0: "A1-*"
    // gives "4109".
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
    // A row with no call-off number above zero, or with no goods number, gets no statement: the
    // result is empty.
    if (radek.CisloOdv <= 0 || radek.Zbozi_ExtCislo.empty())
        return {};
    // The values are set once into variables that the UPDATE compares with; the note goes as
    // Unicode text through plg::SqlNText, the keys as plain quoted text.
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
    // With the flag set, CisloOdv is left out of the condition, so every row with the same
    // contract, organization, destination and goods gets the note.
    if (!generovatCisloOdvolavkyHeliosem)
        sql += " AND CisloOdv=@CisloOdv";
    return sql;
}

// ---- fixed records --------------------------------------------------------------------------

namespace {

// ORs all bytes together; the result is below 0x80 only when no byte has its top bit set.
bool IsAscii(std::string_view text)
{
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The field with a "." put before its last `decimals` characters (after its sign), filled up
// with "0" on the left to have a digit before the point; a blank field stays blank.
std::string WithDecimals(std::string field, int decimals)
{
    // No decimals, or an empty field, leave the text as it is.
    if (decimals <= 0 || field.empty())
        return field;
    std::string sign;
    if (field[0] == '-' || field[0] == '+') {
        sign = field.substr(0, 1);
        field.erase(0, 1);
    }
    // With 2 decimals "5" becomes "005", then "0.05"; "-5" keeps its sign and gives "-0.05";
    // "12345" gives "123.45".
    if (static_cast<int>(field.size()) <= decimals)
        field.insert(0, decimals + 1 - field.size(), '0');
    field.insert(field.size() - decimals, ".");
    return sign + field;
}

// Where a record stands in the file, for messages: "Věta č. 3 (na řádku 3 souboru)", with its
// type "Věta č. 3 typu 513 (na řádku 3 souboru)".
std::string RecordPlace(const FixedRecords& records, std::size_t index, const std::string& type = {})
{
    // The record number counts from 1; the line is records.lineOf, the line where the record
    // begins.
    return "Věta č. " + std::to_string(index + 1) + (type.empty() ? "" : " typu " + type) +
           " (na řádku " + std::to_string(records.lineOf(index)) + " souboru)";
}

const char* const kIncompleteFile =
    ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.";

// The cut-short or shifted record of a fixed-record file.
[[noreturn]] void RefuseShiftedRecord(const FixedRecords& records, std::size_t index, int length,
                                      std::span<const std::string_view> types)
{
    // The record's beginning as it stands, blanks included; a malformed byte shows as U+FFFD.
    const std::string start = utf8::fromU32(utf8::toU32(utf8::left(records[index].text(), 12)));
    // The message gives the first and last of the accepted types as a range and quotes the
    // record's first 12 characters.
    throw std::runtime_error(
        RecordPlace(records, index) + " nezačíná typem věty " +
        std::string(types.front()) + " až " + std::string(types.back()) + ", ale textem \"" + start +
        "\". Věty souboru nemají přesně " +
        std::to_string(length) +
        " znaků (zkrácená věta, nebo soubor v UTF-8 bez BOM). Soubor nelze načíst.");
}

}  // namespace

// The ASCII flag lets Field cut by bytes instead of decoding.
FixedRecord::FixedRecord(std::string_view text) : text_(text), ascii_(IsAscii(text)) {}

FixedRecord FixedRecord::Trimmed() const
{
    std::size_t b = 0, e = text_.size();
    while (b < e && static_cast<unsigned char>(text_[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text_[e - 1]) <= ' ')
        --e;
    // The trimmed text keeps the record's ASCII flag, since a part of an ASCII text is ASCII too.
    return FixedRecord(text_.substr(b, e - b), ascii_);
}

std::string FixedRecord::Field(int position, int length, bool stripZeros) const
{
    std::string out;
    // position counts characters from 1 and length counts characters; a position below 1 or a
    // length of 0 or less gives an empty field.
    if (position >= 1 && length > 0) {
        if (ascii_) {
            // substr stops at the text's end, so a field running past it is cut short and one
            // starting past it is empty.
            if (static_cast<std::size_t>(position - 1) < text_.size())
                out = utf8::trim(text_.substr(position - 1, length));
        } else {
            // Decoded and encoded again, so that a malformed byte reads as U+FFFD.
            std::size_t at = 0;
            // Characters are skipped and copied one decoded character at a time, so position and
            // length count characters, not bytes.
            for (int skip = position - 1; skip > 0 && at < text_.size(); --skip)
                utf8::decodeNext(text_, at);
            std::string field;
            for (int n = length; n > 0 && at < text_.size(); --n)
                utf8::append(field, utf8::decodeNext(text_, at));
            out = utf8::trim(field);
        }
    }
    // Zeros are stripped after trimming: " 0012 " gives "12", and a field of zeros only gives an
    // empty text.
    return stripZeros ? StripLeadingZeros(out) : out;
}

double FixedRecord::Decimal(int position, int length, int decimals,
                            std::string_view defaultText) const
{
    double value = 0;
    // The field is read without stripping zeros and with its implied decimals in place; text that
    // does not read leaves the 0 that TryParseFloat sets.
    TryParseFloat(WithDecimals(Field(position, length, false), decimals), value, defaultText);
    return value;
}

bool FixedRecord::Quantity(int position, int length, int decimals, std::string_view defaultText,
                           double& value) const
{
    // The field as written ("-" alone is no quantity, though with its decimals put in it would
    // read as one), then with its decimals ("1.5" with implied decimals holds two points).
    const std::string field = Field(position, length, false);
    // Both reads must succeed, and value ends as the second read gives it, with the decimals in
    // place.
    return ReadQuantity(field, defaultText, value) &&
           ReadQuantity(WithDecimals(field, decimals), defaultText, value);
}

double FixedRecord::DateYYMMDD(int position) const
{
    const std::string field = Field(position, 6, false);
    int yy = 0, mm = 0, dd = 0;
    // A field shorter than six characters gives empty parts, which TryParseInt reads with an empty
    // default.
    if (!TryParseInt(field.substr(0, 2), yy, "") ||
        !TryParseInt(field.size() > 2 ? field.substr(2, 2) : "", mm, "") ||
        !TryParseInt(field.size() > 4 ? field.substr(4, 2) : "", dd, ""))
        return 0;
    if (yy < 0 || yy > 99)
        return 0;
    // Two-digit years up to 50 fall in the 2000s and the others in the 1900s, so 25 gives 2025 and
    // 51 gives 1951. DateOf returns 0 for a month or day that does not exist, such as month 13.
    return DateOf(yy <= 50 ? 2000 + yy : 1900 + yy, mm, dd);
}

FixedRecords SplitFixedRecords(const std::vector<std::string>& lines, int length,
                               std::span<const std::string_view> types)
{
    FixedRecords out;
    // A length of zero or less yields no records.
    if (length <= 0)
        return out;
    const std::size_t width = static_cast<std::size_t>(length);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    out.records_.reserve(bytes / width + 1);   // enough unless records run over line breaks

    // A record that runs over a line break is copied together, character by character.
    std::string joined;
    std::size_t joinedChars = 0, joinedLine = 0;
    bool joinedAscii = true;
    // Stores the finished joined text in out.joined_, records it at the line where it began, and
    // starts an empty one.
    auto finishJoined = [&] {
        out.joined_.push_back(std::move(joined));
        out.records_.push_back({FixedRecord(out.joined_.back(), joinedAscii), joinedLine});
        joined.clear();
        joinedChars = 0;
        joinedAscii = true;
    };

    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const std::string_view line = lines[lineIndex];
        std::size_t pieceStart = 0;
        // A line may hold several pieces separated by CR or LF, and the separators belong to no
        // record. An empty line gives one empty piece and no record.
        while (pieceStart <= line.size()) {
            // The line's text up to the next CR or LF.
            std::size_t pieceEnd = pieceStart;
            while (pieceEnd < line.size() && line[pieceEnd] != '\r' && line[pieceEnd] != '\n')
                ++pieceEnd;
            const std::string_view piece = line.substr(pieceStart, pieceEnd - pieceStart);
            std::size_t at = 0;
            while (at < piece.size()) {
                // A record begun in an earlier piece or line takes characters until it has width
                // of them, then is finished, without the CR or LF between. Width 128 and a line of
                // 200 ASCII characters give one record of 128 and a start of 72, which the next
                // line fills with 56.
                if (joinedChars > 0) {
                    while (joinedChars < width && at < piece.size()) {
                        const char32_t c = utf8::decodeNext(piece, at);
                        utf8::append(joined, c);
                        joinedAscii = joinedAscii && c < 0x80;
                        ++joinedChars;
                    }
                    if (joinedChars == width)
                        finishJoined();
                    continue;
                }
                // A whole record within the piece: a view of the line.
                const std::string_view rest = piece.substr(at);
                // width ASCII bytes are width characters, so the record is a view of the line
                // without decoding.
                if (rest.size() >= width && IsAscii(rest.substr(0, width))) {
                    out.records_.push_back({FixedRecord(rest.substr(0, width), true), lineIndex + 1});
                    at += width;
                    continue;
                }
                // Otherwise width characters are counted by decoding; when the piece holds them
                // all, the record is a view of those bytes.
                std::size_t end = at, chars = 0;
                while (chars < width && end < piece.size()) {
                    utf8::decodeNext(piece, end);
                    ++chars;
                }
                if (chars == width) {
                    out.records_.push_back(
                        {FixedRecord(piece.substr(at, end - at)), lineIndex + 1});
                    at = end;
                    continue;
                }
                // Too few characters are left, so they begin a joined record marked with this
                // line.
                joinedLine = lineIndex + 1;
                while (at < piece.size()) {
                    const char32_t c = utf8::decodeNext(piece, at);
                    utf8::append(joined, c);
                    joinedAscii = joinedAscii && c < 0x80;
                    ++joinedChars;
                }
            }
            // This was the line's last piece; otherwise the next piece starts after the CR or LF.
            if (pieceEnd == line.size())
                break;
            pieceStart = pieceEnd + 1;
        }
    }
    // A joined record still short at the end of the file is kept shorter than width;
    // CheckVdaTransmissions may refuse it.
    if (joinedChars > 0)
        finishJoined();

    if (!types.empty()) {
        // The first record is not checked and blank records are skipped. Each other record's first
        // three bytes, blanks not trimmed, must be one of types, or the split refuses the file,
        // since records of a wrong length move the types out of place.
        for (std::size_t i = 1; i < out.size(); ++i) {
            const FixedRecord record = out[i];
            if (record.Trimmed().empty())
                continue;
            const std::string_view start = record.text().substr(0, 3);
            if (std::find(types.begin(), types.end(), start) == types.end())
                RefuseShiftedRecord(out, i, length, types);
        }
    }
    return out;
}

double FixedQuantity(const FixedRecords& records, std::size_t index, const FixedRecord& record,
                     std::string_view fieldName, int position, int length, int decimals,
                     std::string_view defaultText)
{
    double value = 0;
    if (record.Quantity(position, length, decimals, defaultText, value))
        return value;
    // The message gives the field's positions from position to position + length - 1: position 10
    // with length 5 gives "pozice 10 až 14".
    throw std::runtime_error(RecordPlace(records, index, record.Type()) + ", pole " +
                             std::string(fieldName) + " (pozice " + std::to_string(position) +
                             " až " + std::to_string(position + length - 1) + "): \"" +
                             record.Field(position, length) +
                             "\" není číslo. Soubor nelze načíst.");
}

void CheckVdaTransmissions(const FixedRecords& records, int length, const VdaFrame& frame)
{
    // The last record: the last piece that holds anything once trimmed.
    std::size_t last = records.size();
    // Blank records at the end, such as an empty last line, do not count as the last record.
    while (last > 0 && records[last - 1].Trimmed().empty())
        --last;
    if (last == 0)
        return;
    const FixedRecord lastRecord = records[last - 1];
    const std::size_t chars = utf8::length(lastRecord.text());
    // The length counts characters, as the split does.
    if (chars < static_cast<std::size_t>(length)) {
        // A trailer whose counts are all there lost only blanks.
        const FixedRecord t = lastRecord.Trimmed();
        const std::string text(t.text());
        // A short last record passes only as a trailer. Trimmed, it must be at least
        // frame.countsEnd bytes long, its length minus 5 must be a multiple of 7, and every byte
        // from the sixth on must be a digit. So 19 bytes can pass and 18 cannot.
        bool whole = t.Type() == frame.trailer && text.size() >= static_cast<std::size_t>(frame.countsEnd) &&
                     (text.size() - 5) % 7 == 0;
        for (std::size_t i = 5; whole && i < text.size(); ++i)
            whole = text[i] >= '0' && text[i] <= '9';
        if (!whole)
            throw std::runtime_error(RecordPlace(records, last - 1) + " je kratší než " +
                                     std::to_string(length) + " znaků (délka " +
                                     std::to_string(chars) + ")" + kIncompleteFile);
    }
    // Every transmission from its header to its trailer.
    std::optional<std::size_t> open;
    auto refuseOpen = [&] {
        throw std::runtime_error("Chybí závěrečná věta " + std::string(frame.trailer) +
                                 " přenosu, který začíná větou č. " + std::to_string(*open + 1) +
                                 " (na řádku " + std::to_string(records.lineOf(*open)) +
                                 " souboru)" + kIncompleteFile);
    };
    // Headers and trailers must alternate: a header while one is open, or one still open at the
    // end, refuses the file. A trailer with no open header just leaves none open.
    for (std::size_t i = 0; i < last; ++i) {
        const std::string type = records[i].Trimmed().Type();
        if (type == frame.header) {
            if (open)
                refuseOpen();
            open = i;
        } else if (type == frame.trailer) {
            open.reset();
        }
    }
    if (open)
        refuseOpen();
}

// The text is wrapped in a new FixedRecord on each call, so its ASCII test runs each time.
std::string FixedField(std::string_view text, int position, int length, bool stripZeros)
{
    return FixedRecord(text).Field(position, length, stripZeros);
}

double FixedDecimal(std::string_view text, int position, int length, int decimals,
                    std::string_view defaultText)
{
    return FixedRecord(text).Decimal(position, length, decimals, defaultText);
}

double FixedDateYYMMDD(std::string_view text, int position)
{
    return FixedRecord(text).DateYYMMDD(position);
}

// ---- numbers --------------------------------------------------------------------------------

namespace {

// The text without leading and trailing blanks and control characters, as utf8::trim.
std::string_view TrimmedView(std::string_view text)
{
    // Bytes up to the space, control characters included, are cut from both ends, and the result
    // is a view, not a copy.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

// The value of a text of one to nine decimal digits, the usual field; -1 for any other text.
int PlainDigits(std::string_view text)
{
    // Nine digits always fit an int (at most 999999999); longer texts go to the general parser.
    if (text.empty() || text.size() > 9)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool TryParseInt(std::string_view text, int& value, std::string_view defaultText)
{
    // Plain digits are read here; everything else (signs, blanks only, the default) as always.
    const int plain = PlainDigits(TrimmedView(text));
    if (plain >= 0) {
        value = plain;
        return true;
    }
    // When plg::TextNaInt fails, value is set to 0 as well as the result being false.
    std::int32_t v = 0;
    const bool ok = plg::TextNaInt(text, v, defaultText);
    value = ok ? v : 0;
    return ok;
}

// A text that does not read, even with the default "0", still gives 0.
int ParseIntOrZero(std::string_view text)
{
    int value = 0;
    TryParseInt(text, value, "0");
    return value;
}

bool TryParseFloat(std::string_view text, double& value, std::string_view defaultText)
{
    const int plain = PlainDigits(TrimmedView(text));
    if (plain >= 0) {
        value = plain;
        return true;
    }
    // Commas become points in both the text and the default before plg::TextNaFloat, so "1,5"
    // reads as 1.5.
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

bool ReadQuantity(std::string_view text, std::string_view defaultText, double& value)
{
    value = 0;
    const std::string_view t = TrimmedView(text);
    // A blank text takes the default's value and always counts as a quantity, even when the
    // default does not read.
    if (t.empty()) {
        TryParseFloat(text, value, defaultText);
        return true;
    }
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    int digits = 0, points = 0;
    // Accepted: an optional sign, digits and at most one point or comma; "-" alone has no digit
    // and "1.2.3" has two points, so both fail.
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c != '.' && c != ',') || ++points > 1)
            return false;
    }
    // Too many digits for a double (a value beyond its range) do not convert.
    return digits > 0 && TryParseFloat(t, value, defaultText) && std::isfinite(value);
}

// "0012" gives "12"; "000" and "" give an empty text. Only '0' is stripped, so a leading blank
// stops it.
std::string StripLeadingZeros(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Keeps each byte of text that occurs in set, in order; a multi-byte character is tested byte by
// byte.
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
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

double DateOf(int year, int month, int day)
{
    // A month out of range gives DaysInMonth 0, so every day fails and the result is 0, as it is
    // for a year outside 1 to 9999.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month))
        return 0;
    return platform::DateTime::fromDate(year, month, day).days;
}

double IsoWeekStart(int year, int week)
{
    // The days are platform::DateTime's serial count; the double modulo keeps the weekday in 0 to
    // 6 for days before 1899-12-30 as well.
    const double jan1 = platform::DateTime::fromDate(year, 1, 1).days;
    // 1899-12-30 was a Saturday; 0 = Monday ... 6 = Sunday.
    const int weekday = ((static_cast<int>(std::floor(jan1)) + 5) % 7 + 7) % 7;
    // Week 1 is the week that holds the year's first Thursday. A January 1 from Monday to Thursday
    // steps back to its Monday, and one from Friday to Sunday steps forward to the next. A Friday
    // (weekday 4) gets offset 3, which lands on a Monday.
    const int offset = weekday <= 3 ? -weekday : 7 - weekday;
    return jan1 + offset + 7.0 * (week - 1);
}

// Day and month have no leading zeros, in the d.M.yyyy form of the log.
std::string ShortDateText(double date)
{
    const platform::CivilDateTime c = platform::DateTime{date}.civil();
    return std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year);
}

// ---- SQL text forms -------------------------------------------------------------------------

std::string QuoteSql(std::string_view text) { return plg::UvozovkyText(text); }

// QuoteSql works on the text first, then the single quotes are put around it.
std::string SqlText(std::string_view text) { return "'" + QuoteSql(text) + "'"; }

std::string SqlLikeContains(std::string_view text)
{
    std::string pattern = "%";
    for (char c : text) {
        // The LIKE wildcards and "[" go in brackets so that they match themselves: "5_%" gives
        // '%5[_][%]%'.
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

// yyyymmdd, zero-padded and without separators.
std::string DateToSqlText(double date)
{
    const platform::CivilDateTime c = platform::DateTime{date}.civil();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
    return buf;
}

// ISO form, with the time to the second.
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
    // 0, the value DateOf and DateYYMMDD give for no date, becomes NULL; any other date becomes
    // the quoted yyyymmdd text.
    return date == 0 ? std::string("NULL") : "'" + DateToSqlText(date) + "'";
}

}  // namespace tamrok

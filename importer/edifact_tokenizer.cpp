#include "importer/edifact_tokenizer.h"

#include <algorithm>
#include <initializer_list>

#include "importer/run_log.h"
#include "importer/services.h"
#include "platform/utf8.h"

namespace tamrok::edifact {

const Syntax kDelfor{'\'', '+', ':', Release::KeepDoubled, "\"", true, DateForm::Delfor, true};
const Syntax kX12{'~', '*', '\0', Release::SeparatorOnly, "\"", true, DateForm::Delfor, false, true};
const Syntax kDeljit{'\'', '+', ':', Release::KeepDoubled, "\"", true, DateForm::Deljit, true};
const Syntax kDelins{'\'', '+', ':', Release::KeepDoubled, "", false, DateForm::Delins, true};

namespace {

// "UNA" and its six service characters, the last of them the segment terminator.
constexpr std::size_t kUnaLength = 9;

// Calls piece(begin, end-of-text-so-far) for each piece: the callback receives the piece's text
// with the release sequences of this separator resolved. Stops early when piece returns false.
template <class F>
void ForEachPiece(const Syntax& syntax, std::string_view text, char separator, F&& piece)
{
    std::string current;
    const std::size_t n = text.size();
    std::size_t runStart = 0;  // start of the plain characters not yet copied into current
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '?' && syntax.release != Release::None && i + 1 < n) {
            const char d = text[i + 1];
            if (d == '?' && syntax.release == Release::KeepDoubled) {
                i += 2;  // stays "??"
                continue;
            }
            if (d == separator) {
                current.append(text.substr(runStart, i - runStart));
                current += separator;
                i += 2;
                runStart = i;
                continue;
            }
        }
        if (c == separator) {
            current.append(text.substr(runStart, i - runStart));
            if (!piece(current))
                return;
            current.clear();
            ++i;
            runStart = i;
            continue;
        }
        ++i;
    }
    current.append(text.substr(runStart));
    if (!current.empty())
        piece(current);
}

// Piece n (from 1) of the text, or "".
std::string PieceAt(const Syntax& syntax, std::string_view text, char separator, int n)
{
    std::string result;
    if (n < 1)
        return result;
    int index = 0;
    ForEachPiece(syntax, text, separator, [&](std::string& p) {
        if (++index == n) {
            result = std::move(p);
            return false;
        }
        return true;
    });
    return result;
}

std::string CollapseDoubled(std::string value)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        value[out++] = value[i];
        if (value[i] == '?' && i + 1 < value.size() && value[i + 1] == '?')
            ++i;
    }
    value.resize(out);
    return value;
}

// Characters pos (from 1) to pos + len - 1 of the value, counted in code points.
std::string Chars(std::string_view value, std::size_t pos, std::size_t len)
{
    const bool ascii = std::all_of(value.begin(), value.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return pos - 1 < value.size() ? std::string(value.substr(pos - 1, len)) : std::string();
    const std::u32string u = platform::utf8::toU32(value);
    return pos - 1 < u.size() ? platform::utf8::fromU32(std::u32string_view(u).substr(pos - 1, len))
                              : std::string();
}

bool ParseYearWeek(std::string_view piece, int& year, int& week)
{
    return TryParseInt(Chars(piece, 1, 4), year, "") && TryParseInt(Chars(piece, 5, 2), week, "") &&
           year >= 1 && year <= 9999 && week >= 1 && week <= 53;
}

// yyyymmdd of the value: false (and 0) when a part is not a number; raises for a date that
// does not exist.
bool ParseYmd(std::string_view value, double& date)
{
    int y = 0, m = 0, d = 0;
    date = 0;
    if (!TryParseInt(Chars(value, 1, 4), y, "") || !TryParseInt(Chars(value, 5, 2), m, "") ||
        !TryParseInt(Chars(value, 7, 2), d, ""))
        return false;
    date = DateOf(y, m, d);
    if (date == 0)
        throw InvalidDateError("Neplatné datum: \"" + std::string(value) + "\"");
    return true;
}

void DecodeWeekRange(const Syntax& syntax, std::string_view value, double& start, double& end)
{
    std::vector<std::string> pieces;
    SplitEdifact(syntax, value, '-', pieces);
    if (pieces.size() != 2)
        return;
    int y1 = 0, w1 = 0;
    if (!ParseYearWeek(pieces[0], y1, w1))
        return;
    start = IsoWeekStart(y1, w1);
    int y2 = 0, w2 = 0;
    if (!ParseYearWeek(pieces[1], y2, w2))
        return;
    // The second week is in the next year only when the range names the same year (or an
    // earlier one) on both ends and the week is earlier.
    const int endYear = (w2 < w1 && y2 <= y1) ? y2 + 1 : y2;
    if (endYear > 9999)
        return;
    end = IsoWeekStart(endYear, w2) + 6;
}

}  // namespace

void SplitEdifact(const Syntax& syntax, std::string_view text, char separator,
                  std::vector<std::string>& list)
{
    ForEachPiece(syntax, text, separator, [&](std::string& p) {
        list.push_back(std::move(p));
        return true;
    });
}

Syntax SplitSegments(const Syntax& syntax, std::vector<std::string>& lines)
{
    std::size_t total = 0;
    for (const std::string& line : lines)
        total += line.size();
    std::string text;
    text.reserve(total);
    for (const std::string& line : lines)
        for (char c : line)
            if (c != '\r' && c != '\n' && syntax.removedBeforeSplit.find(c) == std::string_view::npos)
                text += c;
    lines.clear();
    lines.shrink_to_fit();
    Syntax file = syntax;
    // The service string advice names the release character itself ("UNA:+.? '"): its "?" is no
    // release, also where the reserved blank is missing and the terminator follows it directly.
    std::string_view rest = text;
    if (syntax.release != Release::None && rest.substr(0, 3) == "UNA") {
        const std::size_t end = rest.find(syntax.segmentTerminator, 3);
        if (end != std::string_view::npos && end <= kUnaLength - 1) {
            // A UNA that names another release character, or a blank one (none), says that "?"
            // is an ordinary character in this file.
            if (syntax.release == Release::KeepDoubled && end > kUnaLength - 3 && rest[kUnaLength - 3] != '?') {
                file.release = Release::None;
                file.collapseDoubledRelease = false;
            }
            lines.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
    }
    SplitEdifact(file, rest, file.segmentTerminator, lines);
    return file;
}

std::string SegmentTag(const Syntax& syntax, std::string_view segment)
{
    if (segment.empty() && syntax.emptySegmentIsError)
        throw EmptySegmentError("Soubor obsahuje prázdný segment (dva oddělovače segmentů za sebou).");
    return PieceAt(syntax, segment, syntax.elementSeparator, 1);
}

std::string GetElement(const Syntax& syntax, std::string_view segment, int n)
{
    return PieceAt(syntax, segment, syntax.elementSeparator, n);
}

std::string GetComponent(const Syntax& syntax, std::string_view element, int m)
{
    if (syntax.componentSeparator == '\0')
        return std::string(element);
    return PieceAt(syntax, element, syntax.componentSeparator, m);
}

std::string GetElementComponent(const Syntax& syntax, std::string_view segment, int n, int m)
{
    std::string value = GetComponent(syntax, GetElement(syntax, segment, n), m);
    return syntax.collapseDoubledRelease ? CollapseDoubled(std::move(value)) : value;
}

std::string StripTrailingColons(std::string_view text)
{
    while (!text.empty() && text.back() == ':')
        text.remove_suffix(1);
    return std::string(text);
}

std::string EdifactText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != ',' && c != '"')
            out += c;
    return out;
}

std::string ElementText(const Syntax& syntax, std::string_view segment, int n, int m)
{
    return EdifactText(GetElementComponent(syntax, segment, n, m));
}

double ElementQuantity(const Syntax& syntax, std::string_view segment, int n, int m,
                       std::string_view defaultText)
{
    return SegmentQuantity(segment, GetElementComponent(syntax, segment, n, m), n, m, defaultText);
}

double SegmentQuantity(std::string_view segment, std::string_view value, int n, int m,
                       std::string_view defaultText)
{
    double quantity = 0;
    if (!ReadQuantity(value, defaultText, quantity))
        throw std::runtime_error("Segment \"" + std::string(segment) + "\", množství (prvek " +
                                 std::to_string(n) + ", složka " + std::to_string(m) + "): \"" +
                                 std::string(value) + "\" není číslo. Soubor nelze načíst.");
    return quantity;
}

namespace {

enum class Level { Message, Group, Interchange };

// What a file's envelopes are, by their opening and closing tags.
struct EnvelopeKind {
    std::string_view open, close;
    Level level;
    bool x12;
    int referenceElement;   // of the opening segment (component 1); the closing one: element 3
    const char* what;       // "zprávu" ...
    const char* countName;  // what the closing segment's element 2 counts
    const char* whole;      // "zpráva" ...
};
const EnvelopeKind kKinds[] = {
    {"UNH", "UNT", Level::Message, false, 2, "zprávu", "počet segmentů", "zpráva"},
    {"UNG", "UNE", Level::Group, false, 6, "skupinu zpráv", "počet zpráv", "skupina"},
    {"UNB", "UNZ", Level::Interchange, false, 6, "výměnu dat", "počet zpráv", "výměna"},
    {"ST", "SE", Level::Message, true, 3, "zprávu", "počet segmentů", "zpráva"},
    {"GS", "GE", Level::Group, true, 7, "skupinu zpráv", "počet zpráv", "skupina"},
    {"ISA", "IEA", Level::Interchange, true, 14, "výměnu dat", "počet zpráv", "výměna"},
};

// The segment's tag is the text: the segment begins with it and its element separator follows
// (or nothing).
bool HasTag(const Syntax& syntax, std::string_view segment, std::string_view tag)
{
    return segment.substr(0, tag.size()) == tag &&
           (segment.size() == tag.size() || segment[tag.size()] == syntax.elementSeparator);
}

// Two references are the same when they read the same, leading zeros of a number aside.
bool SameReference(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const bool numbers = !a.empty() && !b.empty() && KeepChars(kDigits, a) == a && KeepChars(kDigits, b) == b;
    return numbers && StripLeadingZeros(a) == StripLeadingZeros(b);
}

// The open envelopes are a stack: a closing segment closes the innermost envelope, which must be
// of its own kind. X12 and EDIFACT envelopes may lie inside one another at any level (a partner
// wraps a whole EDIFACT interchange in its X12 group, or a message in an X12 transaction set);
// within one framing an envelope lies only inside one of a higher level.
class EnvelopeCheck {
public:
    EnvelopeCheck(const Syntax& syntax, const std::vector<std::string>& segments)
        : syntax_(syntax), segments_(segments)
    {
    }

    void Run()
    {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const std::string& seg = segments_[i];
            if (seg.empty()) {
                SegmentTag(syntax_, seg);   // raises where an empty segment is an error
                continue;
            }
            for (Envelope& e : open_)
                ++e.segments;
            if (const EnvelopeKind* kind = Kind(seg, &EnvelopeKind::open))
                Open(*kind, seg, i);
            else if (const EnvelopeKind* kind = Kind(seg, &EnvelopeKind::close))
                Close(*kind, seg);
        }
        if (!open_.empty())
            Missing(open_.back());
    }

private:
    struct Envelope {
        const EnvelopeKind* kind;
        std::string reference;
        std::size_t index;      // of the opening segment
        int segments = 1;       // from the opening segment to the current one
        int children = 0;       // envelopes closed directly inside
        int groups = 0;         // groups closed directly inside
        int messages = 0;       // messages closed inside at any depth, not counting one inside another
    };

    // The kind whose opening (or closing) tag the segment has; X12 kinds in X12 framing only.
    const EnvelopeKind* Kind(const std::string& seg, std::string_view EnvelopeKind::*tag) const
    {
        for (const EnvelopeKind& kind : kKinds)
            if ((!kind.x12 || syntax_.x12Envelopes) && HasTag(syntax_, seg, kind.*tag))
                return &kind;
        return nullptr;
    }

    void Open(const EnvelopeKind& kind, const std::string& seg, std::size_t index)
    {
        // A message, group or interchange opened where one of the same framing and not of a
        // higher level is open: that one was never closed.
        for (auto e = open_.rbegin(); e != open_.rend(); ++e) {
            if (e->kind->x12 != kind.x12)
                continue;
            if (e->kind->level <= kind.level)
                Missing(*e);
            break;
        }
        open_.push_back(Envelope{&kind, Value(seg, kind.referenceElement), index});
    }

    void Close(const EnvelopeKind& kind, const std::string& seg)
    {
        const auto own = std::find_if(open_.rbegin(), open_.rend(),
                                      [&](const Envelope& e) { return e.kind == &kind; });
        if (own == open_.rend())
            return;   // a closing segment without its opening one is left to the reader
        if (own != open_.rbegin())
            Missing(open_.back());   // an envelope inside it is not closed
        const Envelope e = open_.back();
        open_.pop_back();
        switch (kind.level) {
        case Level::Message:
            Compare(e, seg, {e.segments});
            break;
        case Level::Group:
            // A group wrapping an interchange of the other framing may count it as one or count
            // the messages in it.
            Compare(e, seg, {e.messages, e.children});
            break;
        case Level::Interchange:
            if (e.groups > 0)
                Compare(e, seg, {e.groups}, "počet skupin zpráv");
            else
                Compare(e, seg, {e.messages, e.children});
            break;
        }
        if (!open_.empty()) {
            ++open_.back().children;
            if (kind.level == Level::Group)
                ++open_.back().groups;
        }
        if (kind.level == Level::Message &&
            std::none_of(open_.begin(), open_.end(),
                         [](const Envelope& o) { return o.kind->level == Level::Message; }))
            for (Envelope& o : open_)
                ++o.messages;
    }

    std::string Value(const std::string& seg, int element) const
    {
        return platform::utf8::trim(GetElementComponent(syntax_, seg, element, 1));
    }

    // "zprávu \"1\" (segment UNH č. 2 souboru)"
    std::string Named(const Envelope& e) const
    {
        return std::string(e.kind->what) + " \"" + e.reference + "\" (segment " +
               std::string(e.kind->open) + " č. " + std::to_string(e.index + 1) + " souboru)";
    }

    [[noreturn]] void Missing(const Envelope& e) const
    {
        throw std::runtime_error("Chybí segment " + std::string(e.kind->close) + ", který má uzavřít " +
                                 Named(e) +
                                 ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.");
    }

    // The closing segment's count (element 2) must be one of the counts (the first is the one
    // named in the message) and its reference (element 3) the opening one's.
    void Compare(const Envelope& e, const std::string& seg, std::initializer_list<int> counts,
                 const char* countName = nullptr) const
    {
        const std::string written = Value(seg, 2);
        const char* name = countName ? countName : e.kind->countName;
        int value = -1;
        if (!TryParseInt(written, value, "") || std::find(counts.begin(), counts.end(), value) == counts.end())
            throw std::runtime_error("Segment " + std::string(e.kind->close) + ", který uzavírá " + Named(e) +
                                     ", uvádí " + name + " \"" + written + "\", " + e.kind->whole +
                                     " jich má " + std::to_string(*counts.begin()) + Damaged);
        const std::string reference = Value(seg, 3);
        if (!SameReference(reference, e.reference))
            throw std::runtime_error("Segment " + std::string(e.kind->close) + ", který uzavírá " + Named(e) +
                                     ", uvádí referenci \"" + reference + "\"" + Damaged);
    }

    static constexpr const char* Damaged = ": soubor je neúplný nebo poškozený. Soubor nelze načíst.";

    const Syntax& syntax_;
    const std::vector<std::string>& segments_;
    std::vector<Envelope> open_;   // innermost last
};

}  // namespace

void CheckEnvelopes(const Syntax& syntax, const std::vector<std::string>& segments)
{
    EnvelopeCheck(syntax, segments).Run();
}

void RequireMessage(const Syntax& syntax, const std::vector<std::string>& segments)
{
    if (std::none_of(segments.begin(), segments.end(),
                     [&](const std::string& seg) { return HasTag(syntax, seg, "UNH"); }))
        throw std::runtime_error("Soubor neobsahuje žádnou zprávu (segment UNH), nic z něj nebylo načteno.");
}

void DecodeDtmSegment(const Syntax& syntax, std::string_view segment, double& start, double& end,
                      RunLog& log)
{
    DecodeDtmDate(syntax, ElementText(syntax, segment, 2, 2), ElementText(syntax, segment, 2, 3), start, end,
                  log);
}

const std::string& GroupSegment(const std::vector<std::string>& segments, std::size_t i)
{
    if (i >= segments.size())
        throw std::runtime_error(
            "Soubor končí uprostřed skupiny segmentů (chybí segment za posledním segmentem \"" +
            (segments.empty() ? std::string() : segments.back()) + "\").");
    return segments[i];
}

void DecodeDtmDate(const Syntax& syntax, std::string_view value, std::string_view format,
                   double& start, double& end, RunLog& log)
{
    start = 0;
    end = 0;
    const std::string f = platform::utf8::trim(format);
    if (f == "102" || f == "203") {
        double date = 0;
        if (!ParseYmd(value, date))
            return;
        if (syntax.dateForm == DateForm::Deljit && platform::utf8::length(value) == 12) {
            int h = 0, mi = 0;
            if (TryParseInt(Chars(value, 9, 2), h, "") && TryParseInt(Chars(value, 11, 2), mi, "") &&
                h >= 0 && h < 24 && mi >= 0 && mi < 60)
                date += (h * 60 + mi) / 1440.0;
        }
        start = date;
        return;
    }
    if (f == "616" && syntax.dateForm == DateForm::Delfor) {
        std::vector<std::string> pieces;
        SplitEdifact(syntax, value, '-', pieces);
        int y = 0, w = 0;
        if ((pieces.size() != 1 && pieces.size() != 2) || !ParseYearWeek(pieces[0], y, w))
            return;
        const double monday = IsoWeekStart(y, w);
        start = monday;
        end = pieces.size() == 2 ? monday : monday + 6;
        return;
    }
    if (f == "716") {
        DecodeWeekRange(syntax, value, start, end);
        return;
    }
    log.WriteLog("Neznámý formát data." + std::string(format));
}

double DecodeDelinsDate(std::string_view value, std::string_view format)
{
    if (platform::utf8::trim(format) != "6")
        return 0;
    int y = 0, m = 0, d = 0;
    if (!TryParseInt(Chars(value, 1, 2), y, "") || !TryParseInt(Chars(value, 3, 2), m, "") ||
        !TryParseInt(Chars(value, 5, 2), d, ""))
        return 0;
    const double date = DateOf(2000 + y, m, d);
    if (date == 0)
        throw InvalidDateError("Nemohu rozpoznat datum : \"" + std::string(value) + "\"");
    return date;
}

}  // namespace tamrok::edifact

#pragma once
// The segment tokenizer of the separator-based call-off formats (DELFOR, DELFOR in X12 framing,
// DELJIT, DELINS) and their date decoders.
//
// One implementation serves every reader; what differs between the readers is data (a Syntax):
// the separators, how far the release character "?" is honoured, what is removed from the file
// before the split, whether an empty segment is an error, and the date routine. The separators
// are fixed per reader: a service string advice UNA is an ordinary segment and never changes
// them (the "?" it declares releases nothing, so "UNA:+.?'" without the reserved blank still
// ends at its own terminator). Only its release character counts: a UNA that names another one,
// or a blank one (none), makes "?" an ordinary character of that file.
//
// Positions count from 1: element 1 of a segment is its tag, component 1 the first piece of an
// element. A position past the last piece gives an empty text, never an error.
//
// Splitting a text at a separator (SplitEdifact): with release mode KeepDoubled, "??" stays "??"
// and "?" before the separator releases it ("?+" in an element text is "+" in the element);
// a "?" before any other character stays. SeparatorOnly releases "?" + separator without
// protecting "??"; None makes "?" an ordinary character. A text that ends with the separator
// gives no trailing empty piece; two separators in a row give an empty piece.
//
// GetElement and GetComponent keep the release sequences of the levels below them (so that the
// next split still sees them). GetElementComponent gives the value itself: with a syntax that
// collapses the doubled release character, its "??" is the one character "?".
//
// Commas stay in the data: "1,5" is a decimal number (TryParseFloat reads it as 1.5). Readers
// take text values through EdifactText, which drops commas and double quotes as texts always
// lost them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamrok {

class RunLog;

namespace edifact {

enum class Release { KeepDoubled, SeparatorOnly, None };
enum class DateForm { Delfor, Deljit, Delins };

struct Syntax {
    char segmentTerminator;
    char elementSeparator;
    char componentSeparator;          // '\0': no components; GetElementComponent gives element n
    Release release;
    std::string_view removedBeforeSplit;  // characters removed from the file's text (CR, LF always)
    bool emptySegmentIsError;         // SegmentTag of an empty segment raises EmptySegmentError
    DateForm dateForm;
    bool collapseDoubledRelease;      // GetElementComponent: "??" -> "?"
    bool x12Envelopes = false;        // ISA/IEA, GS/GE and ST/SE frame the file besides UNB/UNZ,
                                      // UNG/UNE and UNH/UNT
};

// DELFOR D96A, D97A, D04A.
extern const Syntax kDelfor;
// DELFOR in X12 framing: "~", "*", no components, only "?" + separator released.
extern const Syntax kX12;
// DELJIT D96A and D97A: the release character as in DELFOR.
extern const Syntax kDeljit;
// DELINS: the release character as in DELFOR, double quotes left for the reader, an empty
// segment has an empty tag.
extern const Syntax kDelins;

// Raised by SegmentTag for an empty segment (two terminators in a row) where that is an error.
class EmptySegmentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Raised by the "102"/"203" dates for a date that does not exist (month 13, day 32).
class InvalidDateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the pieces of the text split at the separator to the list (never clears it).
void SplitEdifact(const Syntax& syntax, std::string_view text, char separator,
                  std::vector<std::string>& list);

// The file's lines replaced by its segments, in file order, without the terminator: the lines
// joined without separator, the removed characters (and every CR and LF) dropped, then split at
// the segment terminator. Returns the syntax the file's segments are read with: the set's own,
// but without a release character where the file's UNA names a blank one or another than "?"
// (then "?" is an ordinary character of that file).
Syntax SplitSegments(const Syntax& syntax, std::vector<std::string>& lines);

// Element 1. An empty segment raises EmptySegmentError where the syntax says so (else "").
std::string SegmentTag(const Syntax& syntax, std::string_view segment);
// Element n of the segment (release sequences of the component level kept).
std::string GetElement(const Syntax& syntax, std::string_view segment, int n);
// Component m of an element text (a doubled release character kept).
std::string GetComponent(const Syntax& syntax, std::string_view element, int m);
// The value of component m of element n.
std::string GetElementComponent(const Syntax& syntax, std::string_view segment, int n, int m);

// The text without the colons at its end.
std::string StripTrailingColons(std::string_view text);

// A text value as the readers store it: commas and double quotes removed.
std::string EdifactText(std::string_view value);

// ---- the readers' field reads -------------------------------------------------------------

// The text value of component m of element n (EdifactText of GetElementComponent).
std::string ElementText(const Syntax& syntax, std::string_view segment, int n, int m);
// The quantity in component m of element n as ReadQuantity reads it with the default text (a
// decimal comma is the decimal point). A value that is not a quantity ("12A", "1E400", "NaN")
// fails the file with std::runtime_error naming the segment, the element and the value.
double ElementQuantity(const Syntax& syntax, std::string_view segment, int n, int m,
                       std::string_view defaultText);
// The same for a value the reader has taken from component m of element n itself.
double SegmentQuantity(std::string_view segment, std::string_view value, int n, int m,
                       std::string_view defaultText);

// The envelopes of a file's segments, checked before anything of the file is read: every
// message opened by UNH (ST) is closed by its UNT (SE) with the message's segment count and
// reference, every group opened by UNG (GS) by its UNE (GE) with the count of its messages, every
// interchange opened by UNB (ISA) by its UNZ (IEA) with the count of its groups, or of its
// messages when it has none, and its reference. The open envelopes are a stack: each closing
// segment must close the innermost one. In X12 framing the X12 and the EDIFACT envelopes may
// lie inside one another (ISA, GS, UNB, UNH ... UNT, UNZ, GE, IEA; ST, UNH ... UNT, SE); a group
// or interchange holding one of the other framing may count it as one or count its messages.
// A file cut while it was written or uploaded fails with std::runtime_error naming what is
// missing. A file without envelopes, segments outside every envelope and a closing segment
// without its opening one are left to the reader. Empty segments are not counted.
void CheckEnvelopes(const Syntax& syntax, const std::vector<std::string>& segments);
// A file in which the reader finds no message (no UNH: written with other separators, or no
// EDIFACT at all) fails with std::runtime_error instead of being archived with nothing read.
void RequireMessage(const Syntax& syntax, const std::vector<std::string>& segments);
// The DTM segment's date (element 2: the value in component 2 by the format in component 3)
// decoded by DecodeDtmDate into start and end, which may be the same variable.
void DecodeDtmSegment(const Syntax& syntax, std::string_view segment, double& start, double& end,
                      RunLog& log);
// The segment at index i of a reader's segments; past the end the file ends inside a group of
// segments, which raises std::runtime_error naming the last segment.
const std::string& GroupSegment(const std::vector<std::string>& segments, std::size_t i);

// A DTM value decoded by its format code into start and end (both 0 first; start and end may be
// the same variable). The syntax's date form decides (Delfor or Deljit). An unknown format
// writes "Neznámý formát data." followed by the format to the log.
//  "102", "203": yyyymmdd (Deljit form: a 12-character value adds hhmm); start only.
//  "616" (Delfor form only): yyyyww -> start the Monday, end the Sunday; two pieces joined by
//        "-": start and end the Monday of the first.
//  "716": yyyyww-yyyyww -> start the first Monday, end the last Sunday; the second week lies in
//        the year after the one written when it is earlier than the first week of the same
//        year, else in the year written.
// A week outside 1 to 53 or a year outside 1 to 9999 counts as a number that did not convert.
void DecodeDtmDate(const Syntax& syntax, std::string_view value, std::string_view format,
                   double& start, double& end, RunLog& log);

// DELINS: format "6" is yymmdd in 2000 + yy; anything else 0. A date that does not exist raises
// "Nemohu rozpoznat datum : " and the value in double quotes.
double DecodeDelinsDate(std::string_view value, std::string_view format);

}  // namespace edifact
}  // namespace tamrok

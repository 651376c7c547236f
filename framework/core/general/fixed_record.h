#pragma once
// Fields of fixed-width records (the VDA transmissions): text and number fields, their fill
// rules and the failure of a value that a field cannot hold. Host-free; the VDA 4905 layout
// (call-off export and importer) and the VDA 4913 layout (dispatch advice) both build on it.
//
// Texts are UTF-8; widths and positions count characters (code points).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fixedrec {

// A value that a record cannot hold: the message names the record, the field and the value.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field's name as the messages show it: "Číslo přenosu" (pozice 29-33).
std::string FieldName(std::string_view name, int position, int width);

// Text (A/T): control characters (CR, LF, tab and the rest) become blanks, cut to the width,
// blanks on the right.
std::string FormatText(std::string_view text, int width);

// Number (N): right-aligned with "0" on the left. A negative value or one with more digits than
// the field raises RecordError naming the record, the field and the value; nothing is cut.
std::string FormatNumber(std::int64_t value, int width, std::string_view record, std::string_view field);
// scale multiplies the value (1000 for thousandths); the product is taken to 6 decimals before
// its fraction is dropped, so that 1.001 * 1000 gives 1001 and not 1000. A value that is not a
// number raises too.
std::string FormatNumber(double value, int width, std::string_view record, std::string_view field,
                         int scale = 1);
// A number that arrives as text (a code or a label number): trimmed, then filled with "0" on
// the left; a text longer than the field or one that begins with "-" raises.
std::string FormatNumberText(std::string_view text, int width, std::string_view record,
                             std::string_view field);

// A record of fixed length filled field by field; starts as blanks.
class RecordBuffer {
public:
    explicit RecordBuffer(int length);
    // Puts the text at the field's place (position from 1), cut or filled with blanks to the
    // width. A field outside the record is a fault of the layout (std::logic_error).
    void put(int position, int width, std::string_view text);
    std::string str() const;

private:
    std::u32string chars_;
};

}  // namespace fixedrec

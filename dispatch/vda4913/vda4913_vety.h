#pragma once
// The VDA 4913 transmission as the dispatch-advice writer produces it: records 711 to 716 and
// 719 of 128 characters, each a table of its fields (position, width, kind) in the order of
// the documented layout, and one formatter that fills a record from its values. Host-free.
//
// Kinds: a literal is written as it stands; T is text (control characters as blanks, cut, blanks
// on the right); N a whole number filled with "0" on the left, never cut (a value that does not
// fit, or a negative one, fails naming record, field and value); NB a number field that is
// blank when the value is missing; B blanks; D a date "YYMMDD"; H a time "HHNN".

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/core/general/fixed_record.h"
#include "platform/variant.h"

namespace vda4913 {

inline constexpr int kDelkaVety = 128;

using fixedrec::RecordError;

enum class Druh { Literal, T, N, NB, B, D, H };

struct Pole {
    int pozice;             // from 1
    int sirka;
    Druh druh;
    std::string_view text;  // the literal, or the field's name in messages
};

struct Veta {
    std::string_view typ;   // "711" ... (for messages)
    std::span<const Pole> pole;
};

extern const Veta k711, k712, k713, k714, k715A, k715B, k716, k719;

// A goods quantity: written in thousandths (times 1000, fraction dropped).
struct Tisiciny {
    double mnozstvi;
};

// The value of one field. N takes a whole number, a decimal (fraction dropped), thousandths or
// a text of digits; NB the same or nothing (blanks); T a text; D and H a date and time.
using Hodnota = std::variant<std::monostate, std::string, std::int64_t, double, Tisiciny, platform::DateTime>;

// The record from its values, one per field that is neither a literal nor blanks, in the order
// of the table. A value of the wrong kind or a wrong number of values is a fault of the caller
// (std::logic_error); a value the field cannot hold raises RecordError.
std::string Vytvor(const Veta& veta, std::initializer_list<Hodnota> hodnoty);

// The records of one file: one after another with no line break at all, or each (the last
// too) followed by CR LF.
std::string Spoj(const std::vector<std::string>& vety, bool odradkovat);

// "YYMMDD" and "HHNN".
std::string Datum(platform::DateTime d);
std::string Cas(platform::DateTime d);

}  // namespace vda4913

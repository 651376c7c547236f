#pragma once
// One value type for everything read from or written to the database and the host:
// Empty, Null, Boolean, 32/64-bit integer, double, text (UTF-8), date-time and bytes.
//
// Date-time values are days since 1899-12-30 as a double (the fraction is the time of day),
// the way the host and its database layer hand them over.
//
// Conversions follow the host's variant rules: Empty converts to 0 / "" / false, Null to
// nothing (a conversion of Null to a number, text or date raises VariantError), text to a
// number only when the whole trimmed text is a number written with "." as decimal
// separator (no hex, no "inf"/"nan", no locale forms).
//
// Details of the conversions:
// - Boolean -> number: True is -1, False 0 (the host's rule); Boolean -> text "True"/"False".
// - number -> Boolean: non-zero is True; text -> Boolean: "True"/"False" in any letter case or
//   a number (non-zero is True).
// - Double -> integer: rounded half to even; a value outside the integer type raises.
// - text -> integer: a whole integer, else a whole number rounded half to even.
// - Double -> text: platform::formatFloat15 (number_text.h), e.g. "1.5", "1E15".
// - date-time -> text: "yyyy-mm-dd" when the time of day is 0, else "yyyy-mm-dd hh:nn:ss"
//   (rounded to the millisecond, the milliseconds then dropped). Text -> date-time accepts
//   "yyyy-mm-dd", "yyyy-mm-dd hh:nn", "yyyy-mm-dd hh:nn:ss" and "yyyy-mm-dd hh:nn:ss.zzz"
//   ("T" in place of the blank too). Date-time <-> number: the days as a double; a number
//   outside the calendar's years 1 to 9999 raises (overflow), as the host does.
// - Bytes convert only to Bytes (and Empty to no bytes); text to Bytes gives its UTF-8 bytes.
// - Conversion failures raise VariantError, e.g.
//   "Could not convert variant of type (Null) into type (Integer)".

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// A calendar date and time of day (proleptic Gregorian calendar).
struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const CivilDateTime&) const = default;
};

struct DateTime {
    double days = 0.0;  // since 1899-12-30 00:00
    bool operator==(const DateTime&) const = default;

    // From a calendar date and time; raises VariantError for an impossible date or time or a
    // year outside 1 to 9999.
    static DateTime fromCivil(const CivilDateTime& c);
    static DateTime fromDate(int year, int month, int day) { return fromCivil({year, month, day}); }
    // The calendar date and time, rounded to the millisecond. For days before 1899-12-30 the
    // fraction is the time of day as well (the host's rule: -1.25 is 1899-12-29 06:00).
    // A day outside 0001-01-01 to 9999-12-31 (or not a number) raises VariantError
    // "'<days>' is not a valid date and time".
    CivilDateTime civil() const;
    // "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss" (see the conversions above), and the accepted forms
    // back (nothing when the text is not one of them or not a valid date and time).
    std::string toText() const;
    static std::optional<DateTime> parse(std::string_view text);
};

class VariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Int32, Int64, Double, Text, DateTime, Bytes };

    Variant() = default;  // Empty
    Variant(bool v) : v_(v) {}
    Variant(std::int32_t v) : v_(v) {}
    Variant(std::int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(DateTime v) : v_(v) {}
    Variant(Bytes v) : v_(std::move(v)) {}

    static Variant null() { Variant r; r.v_ = NullTag{}; return r; }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNullOrEmpty() const { return isEmpty() || isNull(); }
    bool isNumeric() const;  // Int32, Int64, Double

    // Conversions; each raises VariantError when the value cannot be converted.
    bool toBool() const;
    std::int32_t toInt() const;      // doubles are rounded half to even, as the host does
    std::int64_t toInt64() const;
    double toDouble() const;
    std::string toString() const;    // numbers with "." as decimal separator
    DateTime toDateTime() const;
    Bytes toBytes() const;

    // Same type and value; Empty == Empty, Null == Null; numbers of different kinds compare by value.
    bool operator==(const Variant& other) const;

    // Name of the type for messages ("Null", "Integer", "String", ...).
    static const char* typeName(Type t);

private:
    struct EmptyTag { bool operator==(const EmptyTag&) const = default; };
    struct NullTag { bool operator==(const NullTag&) const = default; };
    std::variant<EmptyTag, NullTag, bool, std::int32_t, std::int64_t, double, std::string, DateTime, Bytes> v_;
};

}  // namespace platform

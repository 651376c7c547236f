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

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

struct DateTime {
    double days = 0.0;  // since 1899-12-30 00:00
    bool operator==(const DateTime&) const = default;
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

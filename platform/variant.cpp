#include "platform/variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/number_text.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kDaysFrom1970To1899 = 25569;  // 1899-12-30 is 25569 days before 1970-01-01
// The host's calendar: the years 1 to 9999, i.e. the whole days from 0001-01-01 to 9999-12-31.
constexpr int kMinYear = 1, kMaxYear = 9999;
// Day counts of 0001-01-01 and 9999-12-31 from 1899-12-30, as the tests check through fromDate.
constexpr double kMinDay = -693593.0, kMaxDay = 2958465.0;

bool dayInRange(double days) {
    // Only the whole part is bounded, so any time on the last day passes, e.g. 2958465.75; the
    // carry check in civil covers a fraction that rounds up to a whole day.
    return std::isfinite(days) && std::trunc(days) >= kMinDay && std::trunc(days) <= kMaxDay;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so the leap day ends the year; January and February belong to
    // the year before.
    y -= m <= 2;
    // An era is 400 years, 146097 days; subtracting 399 makes the division round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the count from the era base 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    // The inverse of daysFromCivil: shift to the 0000-03-01 base, split into 400-year eras, then
    // find the year of the era, the day of the year and the month counted from March.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February of the next year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

[[noreturn]] void cannotConvert(Variant::Type from, const char* to) {
    throw VariantError(std::string("Could not convert variant of type (") + Variant::typeName(from) +
                       ") into type (" + to + ")");
}

[[noreturn]] void overflow(Variant::Type from, const char* to) {
    throw VariantError(std::string("Overflow while converting variant of type (") + Variant::typeName(from) +
                       ") into type (" + to + ")");
}

// Rounds half to even into the range [lo, hi]; nothing when outside.
std::optional<std::int64_t> roundedInRange(double v, long double lo, long double hi) {
    if (!std::isfinite(v)) return std::nullopt;
    double r = roundHalfEven(v);
    if (static_cast<long double>(r) < lo || static_cast<long double>(r) > hi) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// Reads a fixed number of digits at pos.
bool digits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
    // Fails before reading when fewer than count characters remain; a sign or blank is not a
    // digit.
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

}  // namespace

// --- DateTime ---

DateTime DateTime::fromCivil(const CivilDateTime& c) {
    // Every field is checked, the day against the month's length in that year, so 2023-02-29 and
    // hour 24 throw here.
    if (c.year < kMinYear || c.year > kMaxYear || c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month) || c.hour < 0 ||
        c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59 || c.millisecond < 0 ||
        c.millisecond > 999)
        throw VariantError("Invalid date or time");
    const std::int64_t serial = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) +
                                kDaysFrom1970To1899;
    const std::int64_t ms = ((c.hour * 60 + c.minute) * 60 + c.second) * 1000LL + c.millisecond;
    const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    // Before 1899-12-30 the time is subtracted, matching civil: day -1 at 06:00 gives -1.25.
    return DateTime{serial >= 0 ? static_cast<double>(serial) + time : static_cast<double>(serial) - time};
}

CivilDateTime DateTime::civil() const {
    // Outside the calendar the day count does not even fit the integer arithmetic below.
    auto invalid = [this] { return VariantError("'" + formatFloat15(days) + "' is not a valid date and time"); };
    if (!dayInRange(days)) throw invalid();
    double whole = std::trunc(days);
    // The fraction is a positive distance from the whole day, so -1.25 is day -1 plus 0.25 of a
    // day, 06:00.
    double frac = std::fabs(days - whole);
    std::int64_t day = static_cast<std::int64_t>(whole);
    // Rounding to the millisecond can reach a full day, e.g. 1 - 1e-10 gives 86400000 ms; it
    // carries into the next day instead of 24:00, and past 9999-12-31 it fails.
    std::int64_t ms = std::llround(frac * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += 1;
        if (day > static_cast<std::int64_t>(kMaxDay)) throw invalid();
    }
    CivilDateTime c;
    civilFromDays(day - kDaysFrom1970To1899, c.year, c.month, c.day);
    c.hour = static_cast<int>(ms / 3600000);
    c.minute = static_cast<int>(ms / 60000 % 60);
    c.second = static_cast<int>(ms / 1000 % 60);
    c.millisecond = static_cast<int>(ms % 1000);
    return c;
}

std::string DateTime::toText() const {
    CivilDateTime c = civil();
    char buf[48];
    // Milliseconds are not printed, but a non-zero millisecond still makes the time appear.
    if (c.hour == 0 && c.minute == 0 && c.second == 0 && c.millisecond == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                      c.second);
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    std::string t = utf8::trim(text);
    std::string_view s = t;
    CivilDateTime c;
    std::size_t pos = 0;
    // Exactly four, two and two digits joined by hyphens, e.g. 2024-02-29; 2024-2-29 fails at the
    // month.
    if (!digits(s, pos, 4, c.year) || pos >= s.size() || s[pos++] != '-' || !digits(s, pos, 2, c.month) ||
        pos >= s.size() || s[pos++] != '-' || !digits(s, pos, 2, c.day))
        return std::nullopt;
    c.hour = c.minute = c.second = c.millisecond = 0;
    if (pos < s.size()) {
        // A time may follow a space or T; anything else after the date fails.
        if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
        ++pos;
        if (!digits(s, pos, 2, c.hour) || pos >= s.size() || s[pos++] != ':' || !digits(s, pos, 2, c.minute))
            return std::nullopt;
        if (pos < s.size()) {
            if (s[pos++] != ':' || !digits(s, pos, 2, c.second)) return std::nullopt;
            if (pos < s.size()) {
                if (s[pos++] != '.') return std::nullopt;
                // The fraction runs to the end of the text: one to three digits, scaled to
                // milliseconds, so .5 is 500 and .05 is 50.
                std::size_t count = s.size() - pos;
                if (count < 1 || count > 3 || !digits(s, pos, count, c.millisecond)) return std::nullopt;
                for (std::size_t i = count; i < 3; ++i) c.millisecond *= 10;
            }
        }
    }
    // Range and calendar checks live in fromCivil; here their error becomes an empty result.
    try {
        return fromCivil(c);
    } catch (const VariantError&) {
        return std::nullopt;
    }
}

// --- Variant ---

const char* Variant::typeName(Type t) {
    // These names fill the error messages, e.g. Null and Integer in the message for toInt on Null.
    switch (t) {
    case Type::Empty: return "Empty";
    case Type::Null: return "Null";
    case Type::Boolean: return "Boolean";
    case Type::Int32: return "Integer";
    case Type::Int64: return "Int64";
    case Type::Double: return "Double";
    case Type::Text: return "String";
    case Type::DateTime: return "Date";
    case Type::Bytes: return "Array of Byte";
    }
    return "Unknown";
}

bool Variant::isNumeric() const {
    Type t = type();
    return t == Type::Int32 || t == Type::Int64 || t == Type::Double;
}

bool Variant::toBool() const {
    switch (type()) {
    case Type::Empty: return false;
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Int32: return std::get<std::int32_t>(v_) != 0;
    case Type::Int64: return std::get<std::int64_t>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    case Type::DateTime: return std::get<DateTime>(v_).days != 0.0;
    case Type::Text: {
        // Text is trimmed and matched to True or False without case, otherwise read as a number
        // where non-zero is true; other text throws.
        const std::string t = utf8::trim(std::get<std::string>(v_));
        if (utf8::equalsIgnoreCase(t, "True")) return true;
        if (utf8::equalsIgnoreCase(t, "False")) return false;
        if (auto d = parseDouble(t)) return *d != 0.0;
        break;
    }
    default: break;
    }
    cannotConvert(type(), "Boolean");
}

std::int64_t Variant::toInt64() const {
    constexpr long double lo = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Type::Int32: return std::get<std::int32_t>(v_);
    case Type::Int64: return std::get<std::int64_t>(v_);
    case Type::Double:
    case Type::DateTime: {
        double d = type() == Type::Double ? std::get<double>(v_) : std::get<DateTime>(v_).days;
        // 2^63 itself is not an int64; the comparison against hi (rounded up to 2^63) needs care.
        if (auto r = roundedInRange(d, lo, hi); r && roundHalfEven(d) < 9223372036854775808.0) return *r;
        overflow(type(), "Int64");
    }
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        // Integer text is read exactly first, so values near the int64 limits keep every digit;
        // only then is it read as a floating number and rounded, e.g. 2.5 to 2.
        if (auto i = parseInt64(s)) return *i;
        if (auto d = parseDouble(s)) {
            if (auto r = roundedInRange(*d, lo, hi); r && roundHalfEven(*d) < 9223372036854775808.0) return *r;
            // Text that is a number but outside int64 is an overflow; text that is no number falls
            // through to cannotConvert.
            overflow(type(), "Int64");
        }
        break;
    }
    default: break;
    }
    cannotConvert(type(), "Int64");
}

std::int32_t Variant::toInt() const {
    std::int64_t v;
    // toInt64 does the conversion; its error is thrown again naming Integer, as an overflow for
    // doubles, dates and numeric text and as cannot-convert otherwise.
    try {
        v = toInt64();
    } catch (const VariantError&) {
        // Name the requested type in the message.
        if (type() == Type::Double || type() == Type::DateTime) overflow(type(), "Integer");
        if (type() == Type::Text && parseDouble(std::get<std::string>(v_))) overflow(type(), "Integer");
        cannotConvert(type(), "Integer");
    }
    // Example: Int64 2147483648 passes toInt64 and is rejected here.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        overflow(type(), "Integer");
    return static_cast<std::int32_t>(v);
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty: return 0.0;
    case Type::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Type::Int32: return std::get<std::int32_t>(v_);
    // Above 2^53 an int64 may not be held exactly.
    case Type::Int64: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::DateTime: return std::get<DateTime>(v_).days;
    case Type::Text:
        if (auto d = parseDouble(std::get<std::string>(v_))) return *d;
        break;
    default: break;
    }
    cannotConvert(type(), "Double");
}

std::string Variant::toString() const {
    switch (type()) {
    case Type::Empty: return {};
    case Type::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case Type::Int32: return std::to_string(std::get<std::int32_t>(v_));
    case Type::Int64: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return formatFloat15(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    case Type::DateTime: return std::get<DateTime>(v_).toText();
    default: break;
    }
    cannotConvert(type(), "String");
}

DateTime Variant::toDateTime() const {
    switch (type()) {
    case Type::Empty: return DateTime{};
    case Type::Int32:
    case Type::Int64:
    case Type::Double: {
        const double d = toDouble();
        if (!std::isfinite(d)) break;
        if (!dayInRange(d)) overflow(type(), "Date");
        return DateTime{d};
    }
    case Type::DateTime: return std::get<DateTime>(v_);
    case Type::Text:
        // Text must be a date in the form parse reads; a number in text is not taken as a day
        // count.
        if (auto d = DateTime::parse(std::get<std::string>(v_))) return *d;
        break;
    default: break;
    }
    cannotConvert(type(), "Date");
}

Bytes Variant::toBytes() const {
    switch (type()) {
    case Type::Empty: return {};
    case Type::Bytes: return std::get<Bytes>(v_);
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        return Bytes(s.begin(), s.end());
    }
    default: break;
    }
    cannotConvert(type(), "Array of Byte");
}

bool Variant::operator==(const Variant& other) const {
    // Same type: compared by the stored value, so text is compared byte by byte and Empty equals
    // Empty but not Null.
    if (type() == other.type()) return v_ == other.v_;
    // Different numeric types compare as long double values, so Int32 3 equals Double 3.0; Boolean
    // is not numeric, so true never equals -1, and text never equals a number.
    if (isNumeric() && other.isNumeric()) {
        auto asLong = [](const Variant& v) -> long double {
            switch (v.type()) {
            case Type::Int32: return std::get<std::int32_t>(v.v_);
            case Type::Int64: return static_cast<long double>(std::get<std::int64_t>(v.v_));
            default: return std::get<double>(v.v_);
            }
        };
        return asLong(*this) == asLong(other);
    }
    return false;
}

}  // namespace platform

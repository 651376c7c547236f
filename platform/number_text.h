#pragma once
// Numbers to text and back, independent of any locale: "." is always the decimal separator,
// there is never a thousands separator.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// General format with at most 15 significant digits (the value is rounded to 15 digits first),
// no trailing zeros, no grouping, "." as decimal separator.
// Fixed notation while the rounded value has at most 15 digits before the decimal point and is
// at least 0.0001 in magnitude; otherwise scientific notation: the significant digits with "."
// after the first one (when there are more), "E", a "-" for a negative exponent (never "+") and
// the exponent without leading zeros.
//   0 -> "0", 1.5 -> "1.5", -0.25 -> "-0.25", 0.0001 -> "0.0001", 0.00001 -> "1E-5",
//   0.0000015 -> "1.5E-6", 999999999999999 -> "999999999999999", 1e15 -> "1E15",
//   0.1 + 0.2 -> "0.3", 1.0 / 3 -> "0.333333333333333", 1.5e300 -> "1.5E300".
// Negative zero gives "0"; NaN gives "NAN", infinities "INF" and "-INF".
std::string formatFloat15(double value);

// Strict parsing. The text is trimmed (characters up to and including the blank); what is left
// must be a number as a whole: an optional sign, decimal digits, for doubles an optional "."
// with digits (".5" and "5." are accepted) and an optional exponent ("1E5", "1.5e-6").
// Refused (nothing returned): an empty text, a comma as separator, grouping, hexadecimal,
// "inf"/"nan", anything after the number, and a value outside the type's range (for doubles
// also a non-zero value too small to be represented).
std::optional<double> parseDouble(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
// The same as parseInt64 and then within the range of a 32-bit integer.
std::optional<std::int32_t> parseInt32(std::string_view text);

// Rounds half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), independent of the FPU rounding mode.
double roundHalfEven(double value);

}  // namespace platform

#pragma once
// Small stateless helpers shared by the plug-ins and the importer: conditional values, null
// replacement, padding, quoting, tolerant number reading, rounding and removal of diacritics.
//
// Texts are UTF-8; widths and cuts count characters (code points), never bytes.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace plg {

// ---- values --------------------------------------------------------------------------------

// A when the condition holds, else B.
platform::Variant IIfVariant(bool condition, const platform::Variant& a, const platform::Variant& b);
std::string IIfText(bool condition, const std::string& a, const std::string& b);

// A unless it is Null or Empty, else B.
platform::Variant NVL(const platform::Variant& a, const platform::Variant& b);

// V is Null or Empty.
bool JePrazdny(const platform::Variant& v);

// The date stands for no date: day 0 (1899-12-30, a date never set) or 1900-01-01 00:00, which
// SQL Server answers for ISNULL(column,0) of a datetime column and for a datetime stored as 0.
// The Variant form also takes Null and Empty as no date; a value that is no date raises.
bool JePrazdneDatum(platform::DateTime d);
bool JePrazdneDatum(const platform::Variant& v);

// ---- texts ---------------------------------------------------------------------------------

// The character repeated count times; empty for a count of 0 or less.
std::string ZnakyText(int count, char32_t character);

// The text with every occurrence of the character doubled.
std::string ZdvojZnak(std::string_view text, char32_t character);

// Apostrophes doubled, nothing put around the text.
std::string UvozovkyText(std::string_view text);

// Every CR LF pair, then every remaining CR, replaced by the replacement; a lone LF stays.
std::string NahradKonceRadku(std::string_view text, std::string_view replacement);

// The first n characters of the text, padded on the right (DoplnVpravo) or on the left
// (DoplnVlevo) with the fill character to exactly n characters. A longer text loses its end
// in both cases. n of 0 or less gives an empty text.
std::string DoplnVpravo(std::string_view text, int n, char32_t fill);
std::string DoplnVlevo(std::string_view text, int n, char32_t fill);

// The format with its placeholders "%s", "%d", "%u" and "%x" replaced, in order, by the given
// texts (the caller converts numbers); "%%" stands for "%". As in Delphi's Format, a placeholder
// may name its argument by index ("%2:s", counted from 0), and a plain placeholder after it takes
// the argument after that one ("%2:s,%s" gives arguments 2 and 3). Inserted texts are never
// scanned again; placeholders beyond the given texts stay as they are.
std::string FormatujText(std::string_view format, std::initializer_list<std::string_view> values);
std::string FormatujText(std::string_view format, const std::vector<std::string>& values);

// A + separator + B when both are non-blank after trimming, else A + B (untrimmed).
std::string SpojTexty(std::string_view a, std::string_view b, std::string_view separator);

// Czech and Slovak accented letters replaced one for one by their plain letters (exactly
// Á Ä É Ě Í Ĺ Ň Ô Ö Ŕ Ř Š Ť Ú Ü Ů Ý Ž Č Ď and their lower-case forms); everything else,
// Ó ó Ľ ľ included, stays.
std::string BezDiakritiky(std::string_view text);

// ---- numbers -------------------------------------------------------------------------------

// General format with up to 15 significant digits, "." as decimal separator, no grouping,
// an exponent only where the general format needs one.
std::string FloatNaTextTecka(double value);

// Reads an integer. The text is trimmed; an empty text is replaced by the default text as it
// stands. Only optional sign and decimal digits are accepted (no hex, no blanks inside, no
// locale forms); the value must fit 32 bits. Returns whether the whole text converted; on
// failure value is 0. An empty text with an empty default gives 0 and false.
bool TextNaInt(std::string_view text, std::int32_t& value, std::string_view defaultText = {});

// Reads a decimal number. Same trimming and default as TextNaInt; the first comma becomes a
// full stop, then the text is read with "." as decimal separator (no "inf", "nan", hex or
// locale forms). Returns whether the whole text converted; on failure value is 0.
bool TextNaFloat(std::string_view text, double& value, std::string_view defaultText = {});

// The value of the forms above; 0 when the text does not convert.
std::int32_t TextNaIntDef(std::string_view text, std::string_view defaultText);
double TextNaFloatDef(std::string_view text, std::string_view defaultText);

// sign(value) * trunc(|value| * 10^decimals + 0.5) / 10^decimals, without the 0.5 when
// truncating: half away from zero, truncation toward zero. Worked in extended precision.
double ZaokrouhliNa(double value, int decimals, bool truncate = false);

// ZaokrouhliNa of the value taken to 6 decimals first, for quantities and weights that were
// multiplied or summed: their binary form must not move the result by one unit (10.005 to 2
// decimals gives 10.01, 1.001 * 1000 truncated gives 1001). More than 6 decimals: ZaokrouhliNa.
double ZaokrouhliNaPresne(double value, int decimals, bool truncate = false);

// Base64 (RFC 4648, "+" and "/", padded with "=") of the bytes, on one line.
std::string Base64(const std::string& bytes);
// The bytes of a Base64 text; blanks and line breaks are skipped. Nothing when the text holds
// another character or ends in the middle of a group.
std::optional<std::string> Base64Dekoduj(std::string_view text);

}  // namespace plg

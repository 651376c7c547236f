#pragma once
// SQL literal builders. Every value that comes from a file, a user, a setting or the database
// enters SQL text only through these (or as a parsed integer).

#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace plg {

// "N" + the text in apostrophes with inner apostrophes doubled (a T-SQL Unicode literal).
std::string SqlNText(std::string_view text);
std::string SqlNText(const std::string& text);
std::string SqlNText(const char* text);
// The value's text first; Null and Empty give N''. Never throws.
std::string SqlNText(const platform::Variant& value);

// The same as SqlNText.
std::string NQuotedText(std::string_view text);

// 'yyyymmdd'; NULL for the zero date.
std::string SqlDatum(platform::DateTime date);

// yyyymmdd hh:nn:ss.zzz, in apostrophes when asked; NULL for the zero value.
std::string SqlDatumCas(bool quote, platform::DateTime dateTime);

// The number formatted by a Delphi-style mask with one float argument in fixed notation ("%f"
// or "%n", with optional "-", width and precision, 2 decimals by default; literal text around
// it kept; rounded half away from zero on the number's 18 significant digits), with "." as
// decimal separator, then every blank and comma removed. Another conversion or more than one
// conversion throws std::invalid_argument.
std::string SqlCislo(std::string_view mask, double number);

// "0x" + two upper-case hexadecimal digits per byte.
std::string SqlBinarniLiteral(const platform::Bytes& bytes);

// The text without the given characters.
std::string OdstranZnaky(std::string_view text, std::u32string_view characters);

// An object name as it may stand in SQL text: unchanged when it is a plain identifier (an ASCII
// letter or "_", then ASCII letters, digits and "_"), else in brackets with every "]" doubled.
std::string SqlIdentifikator(std::string_view name);

// The GUID text without "-", "{" and "}".
std::string GuidBezZnaku(std::string_view guid);

// Every "name=value" line turned round into "value=name" (split at the first "="); a line
// without "=" becomes the line followed by "=".
std::vector<std::string> SeznamNazevHodnota(const std::vector<std::string>& lines);

}  // namespace plg

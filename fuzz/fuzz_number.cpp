// Number and date parsing: the strict platform parsers and the general format, the variant
// conversions from text and from any double, dates from text and from day counts, and the
// tolerant field readers of the importer.
// Checks: a parsed number formats and parses back (to 15 digits), an integer reads the same as
// 32 and 64 bits, a parsed date writes and parses back to itself; everything else either works
// or fails with its documented error (VariantError), never with undefined behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "fuzz/fuzz_support.h"
#include "importer/services.h"
#include "platform/number_text.h"
#include "platform/variant.h"

namespace {

using platform::Variant;
using platform::VariantError;

template <class F>
void quietly(F&& f) {
    try {
        f();
    } catch (const VariantError&) {
    }
}

void fromText(const std::string& t) {
    if (const auto d = platform::parseDouble(t)) {
        HELIOS_FUZZ_CHECK(std::isfinite(*d), t);
        const std::string formatted = platform::formatFloat15(*d);
        const auto back = platform::parseDouble(formatted);
        HELIOS_FUZZ_CHECK(back.has_value(), t + " -> " + formatted);
        HELIOS_FUZZ_CHECK(std::fabs(*back - *d) <= std::fabs(*d) * 1e-14 ||
                              std::fabs(*back - *d) <= std::numeric_limits<double>::denorm_min(),
                          t + " -> " + formatted);
    }
    if (const auto i = platform::parseInt64(t)) {
        HELIOS_FUZZ_CHECK(platform::parseInt64(std::to_string(*i)) == i, t);
        const auto i32 = platform::parseInt32(t);
        const bool fits = *i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max();
        HELIOS_FUZZ_CHECK(i32.has_value() == fits && (!fits || *i32 == *i), t);
    } else {
        HELIOS_FUZZ_CHECK(!platform::parseInt32(t).has_value(), t);
    }

    const Variant v(t);
    quietly([&] { v.toInt(); });
    quietly([&] { v.toInt64(); });
    quietly([&] { v.toDouble(); });
    quietly([&] { v.toBool(); });
    quietly([&] { v.toDateTime(); });
    if (const auto date = platform::DateTime::parse(t)) {
        const std::string text = date->toText();
        const auto again = platform::DateTime::parse(text);
        HELIOS_FUZZ_CHECK(again.has_value() && again->toText() == text, t + " -> " + text);
        plg::SqlDatum(*date);
        plg::SqlDatumCas(true, *date);
    }

    std::int32_t i = 0;
    double d = 0;
    plg::TextNaInt(t, i, "0");
    plg::TextNaFloat(t, d, "");
    int ti = 0;
    tamrok::TryParseInt(t, ti, "");
    tamrok::TryParseFloat(t, d, "0");
    tamrok::FixedDecimal(t, 1, 12, 3, "0");
    // A quantity that passes is a finite number that also passes the tolerant reading.
    double q = 0;
    if (tamrok::ReadQuantity(t, "0", q)) {
        double again = 0;
        HELIOS_FUZZ_CHECK(std::isfinite(q) && tamrok::TryParseFloat(t, again, "0") && again == q, t);
    }
    if (tamrok::FixedRecord(t).Quantity(1, 12, 3, "0", q))
        HELIOS_FUZZ_CHECK(std::isfinite(q) && q == tamrok::FixedDecimal(t, 1, 12, 3, "0"), t);
    tamrok::FixedDateYYMMDD(t, 1);
    tamrok::FixedDateYYMMDD(t, 4);
}

void fromDouble(double x, int decimals) {
    platform::formatFloat15(x);
    plg::FloatNaTextTecka(x);
    platform::roundHalfEven(x);
    plg::ZaokrouhliNa(x, decimals, false);
    plg::ZaokrouhliNa(x, decimals, true);
    const Variant v(x);
    quietly([&] { v.toInt(); });
    quietly([&] { v.toInt64(); });
    quietly([&] { v.toString(); });
    v.toBool();
    quietly([&] {
        const platform::DateTime date = v.toDateTime();
        date.civil();  // a day count the conversion accepted is a calendar day
        date.toText();
    });
    // What the SQL and text forms of a stored day count do with it.
    quietly([&] { plg::SqlDatum(platform::DateTime{x}); });
    quietly([&] { plg::SqlDatumCas(false, platform::DateTime{x}); });
    quietly([&] { tamrok::ShortDateText(x); });
    quietly([&] { tamrok::DateToSqlOrNull(x); });
    quietly([&] { tamrok::DateToIsoText(x); });
    quietly([&] { tamrok::IsoWeekStart(static_cast<int>(decimals) * 100, decimals); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fromText(std::string(reinterpret_cast<const char*>(data), size));
    if (size >= 9) {
        double x;
        std::memcpy(&x, data, sizeof x);
        fromDouble(x, static_cast<std::int8_t>(data[8]));
    }
    return 0;
}

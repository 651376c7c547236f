/*
 * Reads the host's global code settings from TabHGlob once into a process-wide THGlob and uses
 * them to normalise typed codes. ZarovnejHodnotu trims the text, then clamps numbers to a range,
 * or cuts and pads position codes, operation numbers and registration numbers according to those
 * settings.
 */
#include "framework/core/hglob.h"

#include <cmath>
#include <limits>

#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

void THGlob::NactiHGlob(const host::Helios& helios)
{
    // A second call, or a call without a context, changes nothing, so settings once read stay for
    // the process until Reset.
    if (FNacteno || !helios)
        return;
    const host::HeQuery q = helios.OtevriSQL("SELECT * FROM TabHGlob");
    DelkaPoziceKV = q.HodnotaPodleJmena("DelkaPoziceKV").toInt();
    ZarovnaniPoziceKV = q.HodnotaPodleJmena("ZarovnaniPoziceKV").toInt();
    DelkaRegCislaZbozi = q.HodnotaPodleJmena("DelkaRegCislaZbozi").toInt();
    ZarovnaniRegCislaZbozi = q.HodnotaPodleJmena("ZarovnaniRegCislaZbozi").toInt();
    // ZarovnaniOperaceTechPos is read only when the column exists; otherwise it keeps 0, which
    // means blanks.
    if (q.NajdiSloupec("ZarovnaniOperaceTechPos"))
        ZarovnaniOperaceTechPos = q.HodnotaPodleJmena("ZarovnaniOperaceTechPos").toInt();
    FNacteno = true;
}

THGlob& HGlob()
{
    static THGlob instance;
    return instance;
}

namespace {

// The text is read as a number with "0" as the default, cut toward zero and clamped: "3.9" gives
// "3", and "300" as a byte gives "255".
std::string cislo(const std::string& text, double min, double max)
{
    double v = std::trunc(TextNaFloatDef(text, "0"));
    if (v < min)
        v = min;
    if (v > max)
        v = max;
    return std::to_string(static_cast<long long>(v));
}

int delka(std::int32_t n)
{
    // A negative configured length becomes 0, so the left cut yields an empty code.
    return n < 0 ? 0 : n;
}

}  // namespace

std::string ZarovnejHodnotu(TZarovnani kind, std::string_view text)
{
    // zrNic is handled before trimming, so its text keeps its blanks.
    if (kind == TZarovnani::zrNic)
        return std::string(text);
    const std::string t = utf8::trim(text);
    if (t.empty())
        return t;
    const THGlob& g = HGlob();
    switch (kind) {
    case TZarovnani::zrNic:
    case TZarovnani::zrTrimOnly:
        return t;
    case TZarovnani::zrNumber:
        return cislo(t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case TZarovnani::zrByte:
        return cislo(t, 0, 255);
    case TZarovnani::zrPoziceKVazby: {
        // Without loaded settings a position code is only trimmed. Any alignment value other than
        // 1 or 2 leaves the cut text unpadded.
        if (!g.JeNacten())
            return t;
        const int n = delka(g.DelkaPoziceKV);
        const std::string cut = utf8::left(t, static_cast<std::size_t>(n));
        if (g.ZarovnaniPoziceKV == 1)
            return DoplnVlevo(cut, n, U' ');
        if (g.ZarovnaniPoziceKV == 2)
            return DoplnVlevo(cut, n, U'0');
        return cut;
    }
    case TZarovnani::zrOperace:
        // The operation number is padded to 4 characters even when the settings are not loaded;
        // then the field is 0 and blanks are used.
        return DoplnVlevo(t, 4, g.ZarovnaniOperaceTechPos == 1 ? U'0' : U' ');
    case TZarovnani::zrRegCis: {
        if (!g.JeNacten())
            return t;
        const int n = delka(g.DelkaRegCislaZbozi);
        const std::string cut = utf8::left(t, static_cast<std::size_t>(n));
        if (g.ZarovnaniRegCislaZbozi == 2)
            return DoplnVlevo(cut, n, U'0');
        if (g.ZarovnaniRegCislaZbozi == 3)
            return DoplnVpravo(cut, n, U'0');
        return cut;
    }
    }
    return t;
}

}  // namespace plg

#include "framework/core/general/zaokrouhleni.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plg {

namespace {

using Ext = long double;  // the extended type of the host's arithmetic

// The fixed format with three decimals ("%.3f"), as the host writes numbers for cutting.
std::string pevnyText(Ext x)
{
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%.3Lf", x);
    if (n < 0 || n >= static_cast<int>(sizeof buf))
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

// The text cut before its decimal separator.
std::string celaCastTextu(Ext x)
{
    std::string t = pevnyText(x);
    const std::size_t tecka = t.find('.');
    if (tecka != std::string::npos)
        t.resize(tecka);
    return t;
}

Ext orez(Ext x)
{
    if (!std::isfinite(x))
        return x;
    const std::string t = celaCastTextu(x);
    if (t.empty())
        return x;
    char* end = nullptr;
    const Ext v = std::strtold(t.c_str(), &end);
    if (end != t.c_str() + t.size())
        return x;  // the text did not read back: the value itself
    return v == 0 ? 0 : v;  // "-0" reads as negative zero
}

void nuluj(Ext& x, Ext f)
{
    if (f >= 1 && std::fabs(x) < 1 / f)
        x = 0;
}

Ext rozdilNaSetiny(Ext a, Ext b)
{
    const Ext d = a - b;
    Ext r = orez(std::fabs(d) * 100 + 0.5L) / 100;
    if (d < 0)
        r = -r;
    nuluj(r, 100);
    return r;
}

Ext naPolovinuPul(Ext x)  // half to even
{
    const Ext whole = std::trunc(x);
    if (std::fabs(x - whole) == 0.5L)
        return 2 * std::round(x / 2);
    return std::round(x);
}

Ext faktor(int code)
{
    switch (code) {
    case -3: return 0.001L;
    case -2: return 0.01L;
    case -1: return 0.1L;
    case 0: return 1;
    case 1: return 10;
    case 3: return 1000;
    case 4: return 10000;
    case 5: return 100000;
    case 6: return 1000000;
    case 7: return 10000000;
    case 8: return 100000000;
    default: return 100;  // 2 and every code not in the table
    }
}

Ext zaokrouhli(int code, int threshold, Ext value)
{
    if (!std::isfinite(value))
        return value;
    const Ext s = value < 0 ? -1 : 1;
    const Ext x = std::fabs(value);
    const Ext f = faktor(code);
    Ext r = orez(x * f) * s / f;
    nuluj(r, f);
    if (threshold > 9)
        return r;
    // The digit after the rounding position decides; only that one digit is looked at.
    const Ext h = orez(x * f * 10) / (f * 10);
    const Ext d = std::fabs(rozdilNaSetiny(orez(h * f) * 10, orez(h * f * 10)));
    if (d < 0.1L)
        return r;
    const std::string cela = celaCastTextu(h * f * 10);
    const char c = cela.empty() ? '0' : cela.back();
    const int u = (c >= '0' && c <= '9') ? c - '0' : 0;
    if (u > threshold)
        r = orez(h * f + 1) * s / f;
    else
        r = orez(h * f) * s / f;
    nuluj(r, f);
    return r;
}

Ext petSetin(Ext value)
{
    const Ext a = std::fabs(value);
    Ext r;
    if (a == 0)
        r = 0;
    else if (static_cast<double>(a) >= 0.000001 && static_cast<double>(a) <= 0.05)  // limits as typed
        r = 0.05L;
    else
        r = naPolovinuPul(naPolovinuPul(a * 100) / 100 * 2 * 10) / 10 / 2;
    return value < 0 ? -r : r;
}

Ext korekce(Ext value)
{
    const Ext abs = std::fabs(value);
    const Ext a = abs - zaokrouhli(0, 4, abs);
    // The thresholds are compared in whole millionths: the distance from the whole number is
    // rounded to 6 decimals first, so that a binary fraction just below or above a limit (2.0009
    // is 2.000899999...) cannot tip the comparison, and a distance of exactly 0.0009, 0.2409 or
    // -0.2509 leaves the value unchanged as the rule intends.
    const long long m = std::llround(a * 1000000);
    Ext b;
    if ((-250000 - m) > 900)
        b = -(a + 0.5L);  // to n - 0.5
    else if ((m + 500000 - 240000 - 10000) > -900 && m < 900)
        b = -a;  // to n
    else if ((240000 - m) > -900 && m > 900)
        b = -a;  // to n
    else if ((m - 240000) > 900)
        b = 0.5L - a;  // to n + 0.5
    else
        b = 0;
    return value < 0 ? -b : b;
}

}  // namespace

double RoundByCode(int code, int threshold, double value)
{
    switch (code) {
    case 126: return static_cast<double>(petSetin(value));
    case 127: return static_cast<double>(static_cast<Ext>(value) + korekce(value));
    default: return static_cast<double>(zaokrouhli(code, threshold, value));
    }
}

double ZaokrouhliNaCele(double value) { return static_cast<double>(zaokrouhli(0, 4, value)); }
double ZaokrouhliNaPetSetin(double value) { return static_cast<double>(petSetin(value)); }
double KorekceNaPolovinu(double value) { return static_cast<double>(korekce(value)); }
double TruncByFormat(double value) { return static_cast<double>(orez(value)); }
double RozdilNaSetiny(double a, double b) { return static_cast<double>(rozdilNaSetiny(a, b)); }

void NulujPodPresnosti(double& value, double factor)
{
    Ext v = value;
    nuluj(v, factor);
    value = static_cast<double>(v);
}

}  // namespace plg

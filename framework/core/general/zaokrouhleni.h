#pragma once
// Rounding by the host's rounding codes: a small signed number that names a decimal position
// (-3 thousands ... 8 decimal places), 126 for the nearest multiple of 0.05 and 127 for the
// nearest half, with the auxiliary routines. Pure functions; the arithmetic runs in extended
// precision and whole-number cutting goes through decimal text with three decimals, as the
// host's own routines do (so 244.9996 counts as 245).

namespace plg {

// The value rounded by the code. The threshold is the look-ahead digit: the digit after the
// rounding position rounds away from zero when it is greater than the threshold (4: half away
// from zero; 0: any non-zero digit rounds up); a threshold above 9 cuts toward zero. Codes not
// in the table round to 2 decimal places.
double RoundByCode(int code, int threshold, double value);

// The nearest whole number, halves away from zero (RoundByCode with code 0 and threshold 4).
double ZaokrouhliNaCele(double value);
// The nearest multiple of 0.05 (code 126); a magnitude from 0.000001 to 0.05 gives 0.05,
// a smaller one 0; the hundredths are first rounded half to even.
double ZaokrouhliNaPetSetin(double value);
// The correction that code 127 adds to the value to reach the nearest half (see the .cpp).
double KorekceNaPolovinu(double value);
// The whole part of the value, cut toward zero through text with three decimals.
double TruncByFormat(double value);
// A - B rounded to hundredths, half away from zero; a magnitude below 0.01 gives 0.
double RozdilNaSetiny(double a, double b);
// Clears a value smaller in magnitude than 1 / factor (factors of 1 and more only).
void NulujPodPresnosti(double& value, double factor);

}  // namespace plg

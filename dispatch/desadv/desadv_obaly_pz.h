#pragma once
// What the DESADV variants share that read the note's packaging rows straight from the
// database instead of the item structure (types 8, 35 and 7): the SQL line blocks and queries,
// the label range of a row, the line item query, and the walk of loose packages and pallets
// whose per-row segments each variant supplies.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dispatch/desadv/desadv.h"
#include "host/helios.h"

namespace lessar {

// ---- the family of types 11 and 12 (D.97A with a functional group, D.98A) ----
// The queries in the forms of type 11, or of type 12 when typ12 is set: loose packages with
// the unpacked rest of every line, every pallet once, the rows under one pallet (type 12: the
// auxiliary rows excluded, they are written under the row before them), the line item.
std::string SqlVolneBaliky97(std::int64_t d, bool typ12);
std::string SqlPalety97(std::int64_t d, bool typ12);
std::string SqlObsahPalety97(std::int64_t d, const host::HeQuery& paleta, bool typ12);
std::string SqlRadekDodaciho97(std::int64_t idPohyb, bool typ12);
// Type 12: the auxiliary rows (quantity per package 0) that follow the packaging row x on its
// line before the next package or pallet, each with its own packaging card's name.
std::string SqlPomocneObaly(std::int64_t x);
// The walk of types 11 and 12: each loose package (CPS of level 4), then each pallet (CPS of
// level 3) followed by its packages (CPS of level 1 naming the pallet's group when `rodic`).
void BalikyAPalety97(TDESADVBeh& beh, bool typ12, bool rodic,
                     const std::function<void(const host::HeQuery& balik)>& baliky,
                     const std::function<void(const host::HeQuery& paleta)>& paleta);
// A count or quantity as the nearest whole number (a half to the even one).
std::string Zaokrouhli(const platform::Variant& v);

// The header of the D.96A A01051 messages of types 8 and 35 (UNB's syntax level as given,
// the Encoding set right after UNB).
void HlavickaD96A_A01051(TDESADVBeh& beh, const char* syntax, TEncoding kodovani);

// The queries of the packaging rows; D is the note's ID. `sBalikem` adds the column IDObal
// (the row's ID) that type 7 needs for the label rows; `nezabaleno` appends the unpacked rest
// of every delivery line as a package "UNBOXED".
std::string SqlVolneBaliky(std::int64_t d, bool sIDObalu, bool nezabaleno);
std::string SqlRadekDodaciho(std::int64_t idPohyb);
// Every pallet once: a mixed pallet that spans several delivery lines is one row.
std::string SqlPalety(std::int64_t d, bool sIDObalu);
// The rows under one pallet row of the pallet query, ordered by their position on the line.
std::string SqlObsahPalety(std::int64_t d, const host::HeQuery& paleta, bool typ7);

// The label numbers of a row from its first to its last; none when the row has no labels.
std::vector<std::int64_t> StitkyRadku(const platform::Variant& prvni, const platform::Variant& posledni);

// The value as a 64-bit whole number (the variant conversion; fails on what is no number).
std::int64_t Cele(const platform::Variant& v);

// The first row of the line item query of a delivery line, and what the variants write of it.
struct RadekDodaciho {
    bool nalezen = false;
    std::string ExtCisloZbozi, CisloZbozi, mj, ObvyklaZemePuvodu, ExtCisloKontraktu;
};
RadekDodaciho NactiRadekDodaciho(const TDESADVBeh& beh, std::int64_t idPohyb);

// The line item: LIN, PIA (when pia is set: the goods code and the batch when not empty),
// QTY+12 of the packed quantity, ALI and RFF+ON.
void PolozkaD96A(TDESADVBeh& beh, const RadekDodaciho& l, double mnozstvi, bool pia, const std::string& sarze);

}  // namespace lessar

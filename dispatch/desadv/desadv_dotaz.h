#pragma once
// The document query of the DESADV writer: one row of every header value the partner variants
// read (identifiers, dates, weights, handling units, contract, carrier, parties, call-off
// values) for the one delivery note being exported, none for any other document. Built from
// fixed pieces joined with carriage returns; the switches choose the pieces.

#include <string>

namespace lessar {

struct DESADVDotazVolby {
    bool ExistujeOdetteIDOdvolavky = false;  // the call-offs carry their own Odette identifiers
    bool ExistujeMURN = false;               // the call-offs carry _MURN
    bool NahraditDatRealDatPor = false;      // INI DESADV_NahraditDatRealDatPor
    bool Virek = false;                      // own registration number 81527346: warehouse labels
};

std::string SqlDokumentDESADV(int idDoklad, const DESADVDotazVolby& volby);

// The own registration number whose notes count handling units by the warehouse's labels.
inline constexpr const char* kICOVirek = "81527346";

}  // namespace lessar

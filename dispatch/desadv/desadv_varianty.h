#pragma once
// The partner variants of the DESADV writer, one small file each over the segment core, and
// the table that chooses one by export type. A variant is entered with the document query on
// the note's row and Radky empty; it writes the whole interchange (UNA or UNB to UNZ) and
// raises an exception with a message to abort the note.

#include <cstdint>
#include <string>

#include "dispatch/desadv/desadv.h"
#include "dispatch/structure/struktura_polozek.h"

namespace lessar {

using TVariantaDESADV = void (*)(TDESADVBeh&);

void DESADV_D96A_A01052_17(TDESADVBeh& beh);  // MAN, subcontract A01052
void DESADV_D96A_33(TDESADVBeh& beh);         // KION
void DESADV_D97A_18(TDESADVBeh& beh);         // "DESADV v97A Delphi Vega"
void DESADV_D97A_19(TDESADVBeh& beh);         // Benteler

// The variant of an export type; nullptr for a type whose variant this version does not have.
TVariantaDESADV VariantaDESADV(std::uint8_t typExport);

// The failure of a type without a variant (the note fails, no file, nothing logged).
std::string ZpravaBezVarianty(std::uint8_t typExport);

// A package of kind "S" of the line that lies on no pallet.
inline bool JeVolnyBalik(const TBaleni& b, std::int32_t idPolozky) {
    return b.IDPolozky == idPolozky && b.BalikTyp == "S" && b.IDPalety.isNull();
}
// A package of kind "S" of the line that lies on the pallet.
inline bool JeBalikNaPalete(const TBaleni& b, std::int32_t idPolozky, const TBaleni& paleta) {
    return b.IDPolozky == idPolozky && b.BalikTyp == "S" && !b.IDPalety.isNull() &&
           b.IDPalety.toInt() == paleta.IDObalu;
}

// Shared by the variants: the two identification checks before any line.
void KontrolaOdetteID(const TDESADVBeh& beh, bool teckaNaKonciOdberatele);
// The unloading points of the note's call-offs (one query, "SELECT DISTINCT" or the MAX form).
std::string SqlMistaVykladky(int idDoklad, bool jenNejvyssi);

}  // namespace lessar

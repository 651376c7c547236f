#pragma once
// The order numbers of goods-movement lines (TabPohybyZbozi_Ext._Lessar_PoradoveCislo), by which
// the message writers order the lines of a delivery note: numbering the marked lines 1, 2, 3, ...
// and moving the current line's number down or up by one. Both line browses (45, 74) call these.

#include <cstdint>
#include <string>
#include <vector>

#include "host/helios.h"

namespace lessar {

class TAkcePoradiPohybu {
public:
    // Numbers the marked lines (the current line when none is marked) 1, 2, 3, ... in the order
    // the temporary table returns them, creating a missing extension row; the other lines keep
    // their numbers. The temporary table is dropped and the browse refreshed in every case; a
    // failure then reaches the caller (the user sees it) instead of being passed over in silence.
    static void AkceGenerujPoradiProOznacene(const host::Helios& aHelios);
    // The current line's number minus one; a line numbered 1 or less, without number or without
    // extension row is left alone. Only the current line changes (no swap with the line that
    // already holds the new number).
    static void AkceSnizeniPoradi(const host::Helios& aHelios);
    // The current line's number plus one; a line without number is left alone. Only the current
    // line changes.
    static void AkceZvyseniPoradi(const host::Helios& aHelios);

    // The batches (for the tests): numbering the lines of #ZtabSeznamID, and one step of the
    // current line's number (-1 or +1).
    static std::string SqlGenerujPoradi();
    static std::string SqlZmenaPoradi(std::int64_t idPohybu, int krok);
};

}  // namespace lessar

#pragma once
// The host's global settings (TabHGlob) and the normalisation of typed codes that depends on
// them.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/helios.h"

namespace plg {

enum class TZarovnani { zrNic, zrTrimOnly, zrNumber, zrPoziceKVazby, zrOperace, zrRegCis, zrByte };

class THGlob {
public:
    THGlob() = default;

    // Once per process and only with a context: reads TabHGlob.
    void NactiHGlob(const host::Helios& helios);

    bool JeNacten() const { return FNacteno; }

    std::int32_t DelkaPoziceKV = 0;            // length of a position code
    std::int32_t ZarovnaniPoziceKV = 0;        // 1 blanks on the left, 2 zeros on the left
    std::int32_t DelkaRegCislaZbozi = 0;       // length of a goods registration number
    std::int32_t ZarovnaniRegCislaZbozi = 0;   // 2 zeros on the left, 3 zeros on the right
    std::int32_t ZarovnaniOperaceTechPos = 0;  // 1 zeros on the left, else blanks on the left

    // Back to the unread state (tests).
    void Reset() { *this = THGlob(); }

private:
    bool FNacteno = false;
};

// The library's one instance.
THGlob& HGlob();

// A typed code normalised by kind (see TZarovnani), using HGlob().
std::string ZarovnejHodnotu(TZarovnani kind, std::string_view text);

}  // namespace plg

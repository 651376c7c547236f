/*
 * Maps an export type to a writer kind and creates writers through one replaceable factory.
 * DruhZapisovacePodleTypu picks the kind, zapisovace() returns the factory in place and Vytvor
 * builds the writer. NastavZapisovace swaps the factory and returns the previous one, so a caller
 * can put it back.
 */
#include "dispatch/export/zapisovace.h"

#include <stdexcept>

#include "dispatch/desadv/desadv.h"
#include "dispatch/vda4913/lessar.h"

namespace lessar {

const char* const kNerozpoznanTypExportu = "*** Nerozpoznán typ exportu.";

DruhZapisovace DruhZapisovacePodleTypu(std::int64_t t) {
    // The range check comes before the switch, so a value such as 256 is refused and never read as
    // 0.
    if (t < 0 || t > 255) return DruhZapisovace::Zadny;
    switch (t) {
    case 0: case 1: case 2: case 15: case 23: case 26: case 31: case 38:
        return DruhZapisovace::VDA4913;
    default:
        break;
    }
    if ((t >= 7 && t <= 14) || (t >= 16 && t <= 22) || t == 24 || (t >= 27 && t <= 30) ||
        (t >= 32 && t <= 37))
        return DruhZapisovace::DESADV;
    return DruhZapisovace::Zadny;
}

std::unique_ptr<TEdiExport> TEdiZapisovace::Vytvor(DruhZapisovace druh, const host::Helios& aHelios,
                                                   int aIDDoklad, std::uint8_t aTypExport) const {
    switch (druh) {
    case DruhZapisovace::VDA4913:
        return std::make_unique<TLessar>(aHelios, aIDDoklad, aTypExport);
    case DruhZapisovace::DESADV:
        return std::make_unique<TDESADV>(aHelios, aIDDoklad, aTypExport);
    case DruhZapisovace::Zadny:
        break;
    }
    // Reached for Zadny and for any value outside the enumerators.
    throw std::runtime_error(kNerozpoznanTypExportu);
}

namespace {
// A function-local static, so the pointer is already null before any other initialiser can read
// it.
const TEdiZapisovace*& aktualni() {
    static const TEdiZapisovace* f = nullptr;
    return f;
}
}  // namespace

const TEdiZapisovace& zapisovace() {
    static const TEdiZapisovace vlastni;
    const TEdiZapisovace* f = aktualni();
    return f ? *f : vlastni;
}

const TEdiZapisovace* NastavZapisovace(const TEdiZapisovace* factory) {
    const TEdiZapisovace* prev = aktualni();
    aktualni() = factory;
    return prev;
}

}  // namespace lessar

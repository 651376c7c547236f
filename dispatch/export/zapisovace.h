#pragma once
// The choice of the message writer by export type, and the one factory that creates writers.

#include <cstdint>
#include <memory>

#include "dispatch/export/edi_export.h"
#include "host/helios.h"

namespace lessar {

enum class DruhZapisovace {
    Zadny,    // not recognised: "*** Nerozpoznán typ exportu."
    VDA4913,  // TLessar
    DESADV,   // TDESADV
};

// The writer of an export type: VDA 4913 for 0, 1, 2, 15, 23, 26, 31 and 38; DESADV for 7 to
// 14, 16 to 22, 24, 27 to 30 and 32 to 37; none for the rest, also for any number outside 0 to
// 255 (such a number is never cut to eight bits).
DruhZapisovace DruhZapisovacePodleTypu(std::int64_t typExport);

// The text of the failure of an export type that no writer serves.
extern const char* const kNerozpoznanTypExportu;

// Creates the writers. The export run creates every writer through zapisovace(); tests put a
// factory of their own in place with NastavZapisovace.
class TEdiZapisovace {
public:
    virtual ~TEdiZapisovace() = default;
    // A new writer of the given kind (never Zadny) for one delivery note.
    virtual std::unique_ptr<TEdiExport> Vytvor(DruhZapisovace druh, const host::Helios& aHelios,
                                               int aIDDoklad, std::uint8_t aTypExport) const;
};

// The current factory (the plug-in's own unless one was set).
const TEdiZapisovace& zapisovace();
// Sets the factory (not owned; nullptr returns to the plug-in's own); returns the previous one.
const TEdiZapisovace* NastavZapisovace(const TEdiZapisovace* factory);

}  // namespace lessar

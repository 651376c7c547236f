#pragma once
// The export run: collects the delivery notes to export, asks for confirmation, opens a
// progress list and hands each note to the writer its export type selects. A note that fails
// shows its message in the list and the run goes on with the next one.

#include <cstdint>
#include <string>

#include "host/helios.h"

namespace lessar {

class TEdi_Main {
public:
    explicit TEdi_Main(const host::Helios& aHelios) : FHelios(aHelios) {}

    // The whole run over the marked delivery notes (or the current one).
    static void ExportDodacihoListuAll(const host::Helios& aHelios);

    // Exports one delivery note; raises an exception with a message text on any failure.
    // An export type outside 0 to 255 is refused as unrecognised. Returns the writer's remark
    // for the note's row (empty normally).
    std::string ExportDokladu(int aIDDoklad, std::int64_t aTypExport);

    // The text of the batches, as they are sent.
    static std::string SqlTestFaktury(const std::string& aktualniID);
    static std::string SqlVydejkyFaktur();
    static std::string SqlDoklady();

private:
    host::Helios FHelios;
};

// The temporary table of the run's delivery-note IDs.
extern const char* const kOznDoklady;

}  // namespace lessar

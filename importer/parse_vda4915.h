#pragma once
// The VDA 4915 fine call-off reader (ParseVda4915 of importer/readers.h).
//
// Reads records 551 to 554 of 128 characters (the shared fixed-record split, which refuses a file
// whose records are not all 128 characters long, and CheckVdaTransmissions, which refuses a
// transmission without its trailer 559), fills the current line and saves every schedule slot
// that yields a date through ctx.store.SaveVdaScheduleLine; the run has set Jemna, so the rows
// are fine call-off rows. A quantity field that is not a number fails the file. A slot carries a
// delivery time (HHMM, blank is midnight) that is added to an ordinary date; the date codes and
// the week/month mode act as in the VDA 4905 reader. Each dated slot saves its own quantity; a
// slot of the same line, date and time as a row already in the import table adds to it (also
// when the same file is delivered again). The record is cleared at the start (all but Jemna).

#include "importer/readers.h"
#include "importer/services.h"
#include "calloff_export/vda4905/vda4905_records.h"

namespace tamrok {

namespace vda4915 {
using vda4905::Field;
inline constexpr int kRecordLength = 128;
// A transmission runs from its 551 to its 559. The trailer counts records in fields of seven
// digits from position 6; the reader relies on no more than the first of them.
inline constexpr VdaFrame kFrame{"551", "559", 12};
namespace rec551 {
inline constexpr Field OwnOrganisation{6, 9};     // leading zeros removed
}
namespace rec552 {
inline constexpr Field Destination{6, 3};
inline constexpr Field CallOffNumber{9, 9};
inline constexpr Field CallOffDate{18, 6};
inline constexpr Field PartNumber{24, 22};
inline constexpr Field UnloadingPoint{68, 5};
inline constexpr Field ContractNumber{89, 12};
}  // namespace rec552
namespace rec553 {
inline constexpr Field DeliveryNote{22, 8};
inline constexpr Field LastDeliveryDate{30, 6};
inline constexpr Field LastDeliveryQuantity{36, 12};
inline constexpr int kLastDeliveryQuantityDecimals = 3;
}  // namespace rec553
namespace rec554 {
inline constexpr std::array<int, 6> kSlotPositions{6, 26, 46, 66, 86, 106};
}
namespace slot {  // positions inside a 20-character slot
inline constexpr Field Date{1, 6};
inline constexpr Field Time{7, 4};
inline constexpr Field Quantity{11, 9};
}  // namespace slot
}  // namespace vda4915

}  // namespace tamrok

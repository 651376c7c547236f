#pragma once
// The VDA 4905 delivery-schedule reader (ParseVda4905 of importer/readers.h).
//
// Reads records 511 to 515 and 518 of the file (layout: calloff_export/vda4905), fills the
// current line and saves every schedule slot that yields a date through ctx.store.
// A file cut while it was written or uploaded (CheckVdaTransmissions) is refused before anything
// of it is read; a quantity field that is not a number fails the file.
// Before anything is read the record is cleared (all but Jemna), so nothing of an earlier file
// reaches this file's rows; within the file, values carry from one call-off to the next until a
// record sets them again.

#include <string>
#include <string_view>
#include <vector>

#include "calloff_export/vda4905/vda4905_records.h"
#include "importer/readers.h"
#include "importer/services.h"

namespace tamrok {

// ParseVda4905(ctx) with the date used when a call-off has no date (0: the system's date).
void ParseVda4905(ReaderContext& ctx, double today);

// The registration number of the firm whose 515 notes are read.
inline constexpr const char* kVdaNoteFirmIco = "83067452";

// A transmission runs from its 511 to its 519, whose eight counts reach position 61.
inline constexpr VdaFrame kVda4905Frame{
    "511", "519", vda4905::rec519::Count518.position + vda4905::rec519::Count518.width - 1};

// The name of a schedule slot's quantity field in messages, by the slot's number in its record
// (from 1).
std::string VdaSlotQuantityName(std::size_t slot);

// The system's date (a call-off without a date is dated today).
double SystemToday();

// The term of a VDA schedule slot by its date field (YYMMDD or a date code) and the week/month
// mode. False: the slot is passed over (not a number, "000000", "999999", an invalid week; a
// "555555" switches the mode on). True: the term, whose `from` is 0 when the date does not
// exist. plainDate: the field was an ordinary date (not a code, not the mode).
struct VdaSlotTerm {
    double from = 0;
    double to = 0;
    double quantity = 0;
    bool plainDate = false;
};
bool ReadVdaSlotTerm(std::string_view dateField, double quantity, double callOffDate,
                     bool& weekMonthMode, VdaSlotTerm& term);

// The last delivery note of a VDA record from the number read (leading zeros removed): "" for
// "", else PrefixDodListu and the number filled to 8 with "0"; with DohledejDodListZFaktury the
// delivery note of the invoice of that number for the current part and contract, or "FAK" and
// the number when there is none.
std::string VdaDeliveryNote(ReaderContext& ctx, const std::string& number);

// The note of a 515 record for the 513 or 514 at index: positions 50-71 of the first 515 after
// it with only 513, 514 and empty records between; empty otherwise.
std::string ReadVdaNoteRecord(const FixedRecords& records, std::size_t index);

}  // namespace tamrok

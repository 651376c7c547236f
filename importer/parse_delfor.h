#pragma once
// The EDIFACT DELFOR reader (ParseDelfor of importer/readers.h) for the directories D96A, D97A
// and D04A (ctx.delforVariant 0, 1, 2).
//
// The file's lines become its segments (the DELFOR tokenizer set); the reader walks them once,
// keeps the message header (parties, call-off number and date, places) in the current line,
// reads every line group (LIN) into it and hands every complete schedule line to
// ctx.store.SaveDelforLine, the line's note to ctx.store.UpdateLineNote. Every decision is
// written to the run log. Before anything is read the record is cleared (all but Jemna), so
// nothing of an earlier file reaches this file's rows. A schedule line that is not saved is
// logged with its reason. A file without a message (edifact::RequireMessage) or whose message,
// group or interchange is opened and not closed (edifact::CheckEnvelopes) is refused before
// anything of it is read; a quantity that is not a number fails the file.

#include <string>
#include <vector>

#include "importer/readers.h"

namespace tamrok {

// The own organisation's registration numbers that switch firm-specific rules.
inline constexpr const char* kDelforFirmNoLoc1 = "73914285";   // header LOC 11/7 and line LOC 7 ignored
inline constexpr const char* kDelforFirmNoLoc2 = "52839164";   // the same
inline constexpr const char* kDelforFirmNoSpaces = "48162973"; // spaces removed from party and part numbers
inline constexpr const char* kDelforFirmOrderLine = "81527346"; // D04A: RFF+ON appends "/" and its line

// DELFOR in X12 framing (ParseX12 of importer/readers.h): the rules of this reader with the
// tokenizer of the X12 framing ("~", "*", release character "?") and the component separator
// that the file's ISA header declares (ISA16, the character just before the ISA segment's
// terminator); the directory of each message is the one its UNH names (D96A when it names none),
// never the DELFOR variant of the run.
//
// The component separator of the file's ISA header; raises (in Czech) when the header does not
// declare a usable one.
char X12ComponentSeparator(const std::vector<std::string>& lines);

}  // namespace tamrok

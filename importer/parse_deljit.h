#pragma once
// The EDIFACT DELJIT readers (ParseDeljitD96A and ParseDeljitD97A of importer/readers.h): just-in-
// time call-offs read into fine call-off rows through ctx.store.SaveDeljitLine.
//
// Both use the DELJIT tokenizer set (the release character "?" as in DELFOR; dates "102"/"203"
// with a time of day and "716") and the walk of the DELFOR reader: header segments up to a LIN, a line group from
// each LIN up to the next LIN or UNT. After a QTY the reader takes the DTM segments that follow
// it as the quantity's dates; any other segment (an RFF with the contract or a delivery note) is
// left to the line rules. The record is cleared at the start of a file (all but Jemna). A file
// without a message (edifact::RequireMessage) or whose message or interchange is opened and not
// closed (edifact::CheckEnvelopes) is refused before anything of it is read; a quantity that is
// not a number fails the file.
//
// D96A: parties NAD BY/MI and ST/CN, call-off number from BGM (or, for a Toyota sender, from the
// UNB reference), delivery notes (any segment qualified "AAK") found at each LIN, dispatch
// quantities QTY+1 (dates DTM+2 or +10) and pick-up quantities QTY+21 (DTM+117 or pick-up and
// departure dates, RFF+MA the MURN).
// D97A: parties NAD MI/OB and ST, contract RFF+ON also in the header, call-off number from the
// last 10 characters of BGM, QTY+1 with DTM+10; no delivery notes.

#include "importer/readers.h"

namespace tamrok {}  // namespace tamrok

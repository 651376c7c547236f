#pragma once
// The Odette DELINS version 3 reader (ParseDelins of importer/readers.h).
//
// No line groups: every segment sets the values of its kind in the current line (BDT buyer, SDT
// supplier's number, MID call-off, ARD part, CSG destination, PDN last delivery, DST cumulative)
// and every DEL saves one schedule line through ctx.store.SaveDelinsLine. A part number that is
// contained in exactly one goods name is saved by that goods' ID. The record and the reader's
// state start cleared for each file. A file without a message (edifact::RequireMessage) or whose
// message or interchange is opened and not closed (edifact::CheckEnvelopes) is refused before
// anything of it is read. Quantities keep their decimal comma ("1,5" is 1.5); a quantity that is
// not a number fails the file.
//
// The delivery note of a DEL is formed from the number the latest PDN read (zero-filled to 8
// with the prefix, optionally through the invoice that carries it), each time from the number as
// read. With KontolovatExtCisloVlastniOrg a DEL whose organisation and destination have no
// contract fails the file with "Kontrakt nebyl nalezen." (nothing of it is kept).

#include "importer/readers.h"

namespace tamrok {}  // namespace tamrok

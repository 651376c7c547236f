#pragma once
// The saves of the DELJIT readers: fine call-off rows (Jemna 1) of TabOdvolavkyImp with their
// extension rows. D96A inserts every line, its start moved 3 milliseconds past the latest fine
// row of the same line that starts in the same second; D97A adds the quantity to the row of the
// same line and start, or inserts one.
//
// The destination goes into the rows as read (no adjustment); the call-off note update after a
// save (UpdateCallOffNoteSql) is therefore given the destination as the save stored it
// (DeljitStoredDestination), so that it finds these rows.
//
// The batches use CR alone between their lines and are sent whole; every value enters them
// through the literal forms of importer/services.h.

#include <string>

namespace tamrok {

struct TRadekOdvolavky;

enum class DeljitDirectory { D96A, D97A };

std::string SaveDeljitD96ALineSql(const TRadekOdvolavky& radek, bool generovatCisloOdvolavkyHeliosem);
std::string SaveDeljitD97ALineSql(const TRadekOdvolavky& radek, bool generovatCisloOdvolavkyHeliosem);

// The destination number as the directory's save stores it in MistoUrceni_ExtCislo: D96A the
// place of destination (MistoUrceni, varchar(35)), D97A MistoUrceni_ExtCislo cut to the 20
// characters of its variable.
std::string DeljitStoredDestination(const TRadekOdvolavky& radek, DeljitDirectory directory);

}  // namespace tamrok

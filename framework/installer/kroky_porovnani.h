#pragma once
// The comparing steps of an installation run: missing tables, columns, primary and unique keys,
// defaults and checks, foreign keys, triggers and indexes (block 1), stored procedures and user
// functions (block 2). Each step reads the catalogue of the tested database through the host
// context, builds the matching list from the plug-in's definitions and hands the differences to
// the block's change collector (tx.h); only KrokTabulky runs at once, through its own dialog.
//
// The installer run calls, per block: a Tx with NastavPrepinani, then for each step and
// database a TKontextKroku with that database as TestDB (Tx::NastavTestDB the same), the step,
// and at the end Tx::Konec with the database-change dialog. InicializujOmezeni (instalace_sql.h)
// must have prepared the constraints, and NastavLegislativuInstalace the legislation, before
// the first step.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/definitions/plg_type.h"
#include "framework/installer/tx.h"
#include "host/helios.h"

namespace plg {

struct TKontextKroku {
    host::Helios Helios;
    std::string AktDB;   // database of the host session
    std::string TestDB;  // database the step compares
    // Filled by NaplnSeznamTabulek: the installed tables of TestDB, as a comma list of Unicode
    // literals and by name with their table index.
    std::string TabWhere;
    std::vector<std::pair<std::string, TplgTabulka>> SLTabs;
    // Lets the window process its messages; the column walk calls it once per catalogue row and
    // every paired walk (keys, defaults and checks, foreign keys, triggers, indexes, procedures,
    // functions) once per round, so the window stays responsive during a long comparison.
    // Empty: nothing to process.
    std::function<void()> ZpracujZpravy = {};
};

void NaplnSeznamTabulek(TKontextKroku& k);

// The dialog for missing tables: shows the table names, runs the statements and answers
// whether it ended with OK.
using TZobrazeniChybejicichTabulek = std::function<bool(
    const host::Helios& helios, const std::vector<std::string>& skripty, const std::vector<std::string>& tabulky)>;

// Step 3: the CREATE TABLE statements of the tables missing in TestDB, then their
// AfterCreateTable texts, through the dialog; true when nothing is missing or the dialog ended
// with OK.
bool KrokTabulky(TKontextKroku& k, const TZobrazeniChybejicichTabulek& dialog);
// Steps 4 to 9 and 11, 12: collect into the block's collector; they always succeed.
bool KrokAtributy(TKontextKroku& k, Tx& tx);
bool KrokUnikatniKlice(TKontextKroku& k, Tx& tx);
bool KrokOmezeni(TKontextKroku& k, Tx& tx);
bool KrokCiziKlice(TKontextKroku& k, Tx& tx);
bool KrokTriggery(TKontextKroku& k, Tx& tx);
bool KrokIndexy(TKontextKroku& k, Tx& tx);
bool KrokUlozeneProcedury(TKontextKroku& k, Tx& tx);
bool KrokUzivatelskeFunkce(TKontextKroku& k, Tx& tx);

}  // namespace plg

#pragma once
// The per-call preparation, run by the run method before every host command:
// 1. the self-check of the definition tables (once per process);
// 2. the completion of the table definitions (once per process, with the column checks);
// 3. the user's languages from TabUziv, on every call; when they changed, NastavJazyk and every
//    translatable definition text set anew in the new language (then the name checks);
// 4. the user's icon set (once per process, from the configuration database's TabUserCfg on a
//    host of 3.0.2020.0152 or later, where the profile reads it); a failure of that read gives
//    the standard set 0 and is not reported;
// 5. the host's legislation from TabHGlob (once per process).
// A failing query of steps 3 or 5 fails the host call. Values read as NULL take the defaults:
// language 1, second language -1, icon set 0, legislation 0.
//
// Texts derived from other texts (an own browse named "*" takes its main table's name; an empty
// relation name takes the name of the browse it leads to) are derived again from the plug-in's
// own definitions at every translation, so that they follow each change of language.

#include "host/helios.h"

namespace plg {

void InicializacePluginuProHelios(const host::Helios& helios);

// The process-wide results (-1: not read yet).
int Legislativa();
// The user's icon set, which the host icons are loaded with (the tests of the icons set it).
int& PozadovanaSadaIkonek();
// Step 4 has run: the icon set was read and the host icons were loaded where windows can be
// shown (KrokyVolani().vytvorIkony).
bool ExistujeDmGlobPLG();

// Tests: back to the state of a fresh process (nothing completed, languages and legislation
// unread, no icon data, the self-check not yet run). The definition tables themselves are
// renewed by ObnovDefinice.
void ObnovPripravuVolani();

}  // namespace plg

#pragma once
// Self-check of the plug-in's definitions. A fault is a programming error of the plug-in: it is
// reported in a message box captioned "Chyba" and the process ends (through the fatal handler
// of plugin_konfig.h, which tests replace). No check ever corrects anything, and the first fault
// found ends the run, so one fault is reported at a time.
//
// When the checks run:
// - KontrolaDefinic: the whole tables, at the start of the first host call of the process;
// - the column checks: while the table definitions are completed (DoplnDefiniceTabulek with
//   checking on), in the same first call;
// - KontrolaJmenaPrehledu and KontrolaVazby: after the texts of a new language were set;
// - the installation checks: by the installer, between VytvorSeznamKontrol and
//   ZrusSeznamKontrol;
// - KontrolaGUIDAkce: whenever an action module registers an action.
//
// Texts are compared without regard to letter case where the rules say "equal"; "begins with"
// and "contains" are exact.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/definitions/definice.h"
#include "framework/definitions/hlasky.h"
#include "framework/definitions/plg_type.h"

namespace plg {

// Raised after the fatal handler has returned (only a replaced handler returns), so that
// nothing after a fault goes on.
class TChybaDefinice : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reports one definition fault and never returns.
[[noreturn]] void ChybaDefinice(const std::string& text);

// The GUID under which an action module answers with the registration script of its actions.
inline constexpr std::string_view GUIDRegistraceAkci = "{224BFCE4-62A1-4990-B723-FCF5BD14F45D}";

// An action may not be registered under GUIDRegistraceAkci (compared without regard to case).
void KontrolaGUIDAkce(std::string_view guid);

// ---- the whole tables ------------------------------------------------------------------------

// The check of the whole tables (messages, tables, folders, own browses, host-browse bindings,
// external attributes, host-table triggers, relations, change scripts, procedures, functions),
// once per process: later calls do nothing. The flag is set before the checks start.
void KontrolaDefinic();
// The same check now, over the given tables and message table (the table prefix, identifier and
// own version come from the configuration and the profile).
void KontrolujDefinice(const TplgDefinicePluginu& d, std::span<const TplgHlaska> hlasky);
// Tests: KontrolaDefinic runs again at its next call.
void ObnovKontroluDefinic();

// ---- columns, while the table definitions are completed -----------------------------------

// A table that inherits: its index must be above its predecessor's.
void KontrolaPredchudceTabulky(TplgTabulka index, const std::string& tabulka, TplgTabulka predek);
// A predecessor column that would be inherited may not be ID or BlokovaniEditoru.
void KontrolaPrevzatehoAtributu(const std::string& tabulka, const std::string& sloupec);
// One completed column, with its position counted from 1.
void KontrolaAtributu(const std::string& tabulka, const TplgAtributTabulky& a, int pozice);
// A table must have an ID column unless its properties say tvBezID.
void KontrolaAtributuID(TplgTabulka index, const TplgTabulkaDef& t);

// ---- names, after the texts of a new language were set -------------------------------------

void KontrolaJmenaPrehledu(const TplgVychoziNastaveniBrowse& b);
void KontrolaVazby(const TplgVztahDef& v);

// ---- installation run ------------------------------------------------------------------------

// The list of action GUIDs of one installation run; outside a run KontrolaGUIDExterniAkce
// checks only the form of the GUID.
void VytvorSeznamKontrol();
void ZrusSeznamKontrol();
// One action of a module while the installer collects the registrations.
void KontrolaGUIDExterniAkce(const std::string& nazevSys, const std::string& guid, const std::string& trida);
// No constraint of the table's list may be a DEFAULT.
void KontrolaOmezeniDefault(const TplgTabulkaDef& t);
// One constraint of a table; `clustered` is kept per table (a clustered index seen).
void KontrolaOmezeni(const TplgTabulkaDef& t, const TplgConstraintTabulky& c, bool& clustered);
// The name of a named constraint.
void KontrolaNazvuOmezeni(const TplgTabulkaDef& t, const TplgConstraintTabulky& c);
// Names as the installer reads them from the statements (upper-cased; procedures and functions
// with their owner "DBO." in front).
void KontrolaTriggeru(const std::string& nazev);
void KontrolaProcedury(const std::string& nazev);
void KontrolaFunkce(const std::string& nazev);

// Whether the installer adds the database's present text of a changed object as a comment.
inline bool KontrolovatDefinice() { return true; }

// ---- helpers ---------------------------------------------------------------------------------

// A letter (accented letters included) or "_", then letters, decimal digits or "_".
bool JePlatnyIdentifikator(std::string_view text);

}  // namespace plg

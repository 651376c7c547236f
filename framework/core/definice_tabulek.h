#pragma once
// Accessors of the plug-in's definition tables (framework/definitions/definice.h). Every part of
// the framework reads the tables through these; none of them creates or frees a definition.
// Names are compared without regard to letter case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/definitions/definice.h"
#include "framework/definitions/plg_type.h"

namespace plg {

// ---- tables ---------------------------------------------------------------------------------

// The table's definition; nullptr for a table without one (or outside the table list).
TplgTabulkaDef* DefiniceTabulky(TplgTabulka t);
// The table's JmenoSys; empty when undefined.
std::string NazevTabulky(TplgTabulka t);
// The table whose JmenoSys equals the trimmed name; 0 (the empty table) when none or blank.
TplgTabulka TabulkaPodleJmena(std::string_view jmeno);

// A sorted list of a table's attribute names, each with its record (case-insensitive order).
using TSetrideneAtributy = std::vector<std::pair<std::string, TplgAtributTabulky*>>;
// A new list for the table; empty for an undefined table.
TSetrideneAtributy SetrideneAtributyTabulky(TplgTabulka t);
// The table's attribute of that name, or nullptr.
TplgAtributTabulky* AtributTabulky(TplgTabulka t, std::string_view jmeno);
// "Table.Attribute" (split at the first full stop); nullptr without a full stop.
TplgAtributTabulky* AtributTabulkyPodleNazvu(std::string_view text);

// 1 integer types taInt .. taBoolean, 2 decimal taNumeric_4_2 .. taFloat, 3 character
// taVarChar .. taNText, 4 taDateTime and taTime, 5 taBinary and taImage, 0 otherwise.
int SkupinaTypuAtributu(TplgTypAtributu typ);
// Group 1 or 2, but not taBoolean.
bool JeCiselnyTypAtributu(TplgTypAtributu typ);

// The display text of a value through a conversion list (lines "value=text"): for a null value
// the list's NULL entry, or message 7 ("(není)") when the list has none; for any other value
// its entry, or the value itself when the list has none.
std::string TextKonverze(bool jeNull, const std::string& hodnota, std::string_view konverze);
// The value of the list whose text equals the given display text (ignoring case); false when
// no line has that text.
bool HodnotaKonverze(const std::string& text, std::string_view konverze, std::string& hodnota);

// ---- browses and folders --------------------------------------------------------------------

// The browse's record; nullptr outside the browse list.
TplgVychoziNastaveniBrowse* DefiniceBrowse(TplgBrowse b);
// The own browse whose JmenoView equals the name, searched from the first browse on; 0 (the
// empty browse) when none or when the name is blank.
TplgBrowse BrowsePodleJmena(std::string_view jmeno);
// The first four characters are "hvw_" (ignoring case).
bool JePohled(std::string_view text);
// A browse defined in the database: a number above 99999.
bool JeUzivatelskyPrehled(int cislo);
TplgSoudekDef* DefiniceSoudku(TplgSoudek s);

// ---- numbered tables: the i-th record, nullptr outside 0 .. size-1 ----------------------------
// Readers start at 1 and stop at the first nullptr.
TplgVztahDef* DefiniceVazby(int i);
TplgExtAkceDef* DefiniceExtAkce(int i);
TplgExterniAtribut* DefiniceExtAtributu(int i);
TplgExterniTrigger* ExterniTriggerPodleIndexu(int i);
TplgZmenovySkript* DefiniceZmenovehoSkriptu(int i);
TplgUlozenaProcedura* DefiniceProcedury(int i);
TplgUzivatelskaFunkce* DefiniceFunkce(int i);

// ---- first used values -----------------------------------------------------------------------
// Tables start at 0 unless value 0 has no definition (then 1); browses at the plug-in's first
// browse; folders where the plug-in says (none: false).
bool PrvniIndexTabulky(TplgTabulka& prvni);
bool PrvniIndexBrowse(TplgBrowse& prvni);
bool PrvniIndexSoudku(TplgSoudek& prvni);
// The last value of each enumeration.
TplgTabulka PosledniIndexTabulky();
TplgBrowse PosledniIndexBrowse();

}  // namespace plg

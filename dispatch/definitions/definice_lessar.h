#pragma once
// The dispatch-advice plug-in's definition tables: its two packaging tables, their browses and
// views, relations, the copy procedure, change scripts, the external attributes on host
// tables and the bindings of host browses to its action modules.

#include <string_view>
#include <vector>

#include "framework/definitions/definice.h"
#include "framework/definitions/plg_type.h"

namespace lessar {

// TplgTabulka of the plug-in.
enum : plg::TplgTabulka { tZadna, tExtTabObalyPZ, tZTabStitkyObalu };
// TplgBrowse of the plug-in.
enum : plg::TplgBrowse { bZadny, bExtTabObalyPZ, bZTabStitkyObalu };
// TplgSoudek of the plug-in: no folder is defined.
enum : plg::TplgSoudek { sdNeniVidet };

// The plug-in's constant tables, built anew on every call.
plg::TplgDefinicePluginu DefiniceLessar();

// Makes DefiniceLessar the source of the framework's process-wide definition tables.
void RegistrujDefiniceLessar();

// Parts of DefiniceLessar, one per definition unit.
plg::TplgTabulkaDef TabulkaExtTabObalyPZ();
plg::TplgTabulkaDef TabulkaStitkyObalu();
std::vector<plg::TplgVychoziNastaveniBrowse> BrowseLessar();
std::vector<plg::TplgVztahDef> VazbyLessar();
std::vector<plg::TplgUlozenaProcedura> ProceduryLessar();
std::vector<plg::TplgZmenovySkript> ZmenyLessar();
std::vector<plg::TplgExterniAtribut> ExterniAtributyLessar();
std::vector<plg::TplgExtAkceDef> ExtAkceLessar();

// Conversion lists of the external attributes.
extern const std::string_view KonverzeOznaceniObalu;        // _EdiOznaceniObalu
extern const std::string_view KonverzeTypExportu;           // _Lessar_UpresneniExportu
extern const std::string_view KonverzePIA;                  // _Lessar_PIA
extern const std::string_view KonverzePropertyCode;         // _Lessar_PropertyCode_715015
extern const std::string_view KonverzePackagingCode;        // _PackagingCode
extern const std::string_view KonverzePackagingCode715014;  // _Lessar_PackagingCode_715014

}  // namespace lessar

/*
 * Registers the EDI actions on the host's delivery-note and invoice browses and forwards each one
 * to the export or label code. The browse-18 class and its browse-69 subclass share one
 * constructor that differs only in the action GUIDs, while the browse-29 class registers the
 * export alone. FiltrStitkuObalu and ZobrazStitkyObaluDokladu open the label browse restricted to
 * the packages of the chosen notes.
 */
#include "dispatch/export/akce_doklady.h"

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/export/edi_main.h"
#include "dispatch/packaging/akce_obaly.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/definice_tabulek.h"
#include "framework/core/hlaseni.h"

namespace lessar {

namespace {

// Every action here is placed in this one submenu.
const char* const kPodmenu = "EDI";

// The title is passed through the framework's text literal before "..." is appended.
std::string titulek(const std::string& text) { return plg::TextLiteral(text) + "..."; }

}  // namespace

// The public constructor is the browse-18 registration: it delegates with browse69 false.
TdmPlgEATabDokladyZboziExpPr::TdmPlgEATabDokladyZboziExpPr(const host::Helios& aHelios,
                                                           plg::TplgBrowse aBrowse,
                                                           plg::TplgFormClass aPlgEditorClass)
    : TdmPlgEATabDokladyZboziExpPr(aHelios, aBrowse, aPlgEditorClass, false) {}

TdmPlgEATabDokladyZboziExpPr::TdmPlgEATabDokladyZboziExpPr(const host::Helios& aHelios,
                                                           plg::TplgBrowse aBrowse,
                                                           plg::TplgFormClass aPlgEditorClass,
                                                           bool browse69)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    // The same action names are registered under different GUIDs depending on the browse, so each
    // GUID pair must stay matched to its flag value.
    const char* guidExport = browse69 ? "{6B38BE2A-C159-4854-9938-0D841BC93BD7}"
                                      : "{4A0ACFAC-0275-44D3-8C2E-549F8E1CC40F}";
    const char* guidZobraz = browse69 ? "{89452A39-6C18-4DED-9D6F-137223AA86E5}"
                                      : "{1B1DC91A-3D3F-4D2B-9B80-BA3A5A95649B}";
    const char* guidGeneruj = browse69 ? "{DD553B67-7EC5-46AF-A4FB-A463A724A703}"
                                       : "{C774BE8E-F37C-49BD-B88D-B0F6F6422962}";
    // The lambdas capture this, so each action calls the member method of this module object.
    PridejAkciText("ActionExportEdi", titulek("Export dod. list EDI"), [this] { ExportujEdi(); },
                   guidExport, kPodmenu, 0, plg::kzpNikdy, "", true);
    PridejAkciText("ActionZobrazStitky", titulek("Štítky obalů"), [this] { ZobrazStitkyObalu(); },
                   guidZobraz, kPodmenu, 0, plg::kzpNikdy, "", true);
    PridejAkciText("ActionGenerujStitky", titulek("Generuj štítky obalů"),
                   [this] { GenerujStitkyObalu(); }, guidGeneruj, kPodmenu, 0, plg::kzpNikdy, "", true);
}

// The export takes no document from this object; it works from the host context given by Helios().
void TdmPlgEATabDokladyZboziExpPr::ExportujEdi() { TEdi_Main::ExportDodacihoListuAll(Helios()); }

void TdmPlgEATabDokladyZboziExpPr::ZobrazStitkyObalu() { ZobrazStitkyObaluDokladu(Helios()); }

void TdmPlgEATabDokladyZboziExpPr::GenerujStitkyObalu() { GenerujStitkyObaluDokladu(Helios()); }

TdmPlgEATabDokladyZboziAll::TdmPlgEATabDokladyZboziAll(const host::Helios& aHelios,
                                                       plg::TplgBrowse aBrowse,
                                                       plg::TplgFormClass aPlgEditorClass)
    : TdmPlgEATabDokladyZboziExpPr(aHelios, aBrowse, aPlgEditorClass, true) {}

TdmPlgEATabDokladyZboziFakVyd::TdmPlgEATabDokladyZboziFakVyd(const host::Helios& aHelios,
                                                             plg::TplgBrowse aBrowse,
                                                             plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    // This GUID is separate from both pairs above, so browse 29 has its own export action.
    PridejAkciText("ActionExportEdi", titulek("Export dodací list EDI"), [this] { ExportujEdi(); },
                   "{89E546C2-280E-49C3-A3EA-7A08526F7C7B}", kPodmenu, 0, plg::kzpNikdy, "", true);
}

void TdmPlgEATabDokladyZboziFakVyd::ExportujEdi() { TEdi_Main::ExportDodacihoListuAll(Helios()); }

// The condition is appended straight after pz.IDDoklad, and the lines are joined by "\r". For
// example, " IN (5,7)" gives "WHERE pz.IDDoklad IN (5,7)". Callers must pass only text built from
// numbers or the parameter form.
std::string FiltrStitkuObalu(const std::string& podminka) {
    return "hvw_ExtStitkyObalu.ID IN\r(\r\tSELECT s.ID\r\tFROM hvw_ExtStitkyObalu s\r"
           "\tinner join hvw_ExtTabObalyPZ o on o.id=s.IDExtTabObalyPZ\r"
           "\tinner join TabPohybyZbozi pz on pz.id=o.idpohybyzbozi\r"
           "\tWHERE pz.IDDoklad" +
           podminka + "\r)";
}

void ZobrazStitkyObaluDokladu(const host::Helios& aHelios) {
    // Without a current row the method does nothing at all.
    if (!plg::IDZHostitele(aHelios.VratAktualniID())) return;
    // The marked IDs enter the filter only as parsed integers.
    std::string seznam;
    // Marked IDs 12 and 15 give "12,15"; the condition text is built from parsed integers only.
    for (std::int64_t id : plg::IDZSeznamu(aHelios.VratOznaceneID())) {
        if (!seznam.empty()) seznam += ",";
        seznam += std::to_string(id);
    }
    // With nothing marked, the filter uses the ":ID" parameter form instead of a list.
    const std::string podminka = seznam.empty() ? std::string("=:ID") : " IN (" + seznam + ")";
    // The browse number is looked up by its view name.
    const int cislo = plg::CisloPrehleduPodleJmena(aHelios, plg::BrowsePodleJmena("hvw_ExtStitkyObalu"));
    aHelios.OtevriPrehledSFiltrem(cislo, FiltrStitkuObalu(podminka));
}

void GenerujStitkyObaluDokladu(const host::Helios& aHelios) { TdmPlgExtTabObalyPZ::GenerujStitky(aHelios); }

}  // namespace lessar

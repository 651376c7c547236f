/*
 * Builds the plug-in's definition tables. ExterniAtributyQuendor and ExtAkceQuendor each return a
 * vector whose entry 0 keeps its default value, and DefiniceQuendor puts both into an otherwise
 * empty definition set. RegistrujDefiniceQuendor hands DefiniceQuendor itself to the framework as
 * the source it calls for those tables.
 */
#include "calloff_export/definitions/definice_quendor.h"

#include "calloff_export/export/export_odvolavek.h"
#include "framework/core/akce_prehledu.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quendor {

using namespace plg;

std::vector<TplgExterniAtribut> ExterniAtributyQuendor() {
    std::vector<TplgExterniAtribut> t(1);  // entry 0 stays empty
    // Every attribute: public name = column name, public, editable, normal kind, nothing else.
    auto a = [&t](const char* tabulka, const char* sloupec, TplgTypAtributu typ, std::int32_t delka) {
        // Each call appends one entry, so the five calls below land at indexes 1 to 5 in call
        // order; Delka is 0 for the int and date-time columns.
        TplgExterniAtribut x;
        x.JmenoTabulky = tabulka;
        x.JmenoSys = sloupec;
        x.JmenoVerejne = sloupec;
        x.Typ = typ;
        x.Delka = delka;
        x.Verejny = true;
        x.Editovatelny = vTrue;
        x.TypExtAtr = eaNormal;
        t.push_back(std::move(x));
    };
    /* 1 */ a("TabCisOrg", "_Quendal_DirectoryMsg", taVarChar, 100);
    /* 2 */ a("TabCisOrg", "_Quendal_NumMsg", taInt, 0);
    /* 3 */ a("TabCisOrg", "_Quendal_PrefixSouboru", taVarChar, 30);
    /* 4 */ a("TabCisOrg", "_Quendal_PriponaSouboru", taVarChar, 10);
    /* 5 */ a("TabOdvolavky", "_Quendal_DatumExportu", taDateTime, 0);
    return t;
}

std::vector<TplgExtAkceDef> ExtAkceQuendor() {
    std::vector<TplgExtAkceDef> e(1);  // entry 0 stays empty (BrowseID 0)
    TplgExtAkceDef d;
    d.BrowseID = PrehledOdvolavek;
    // TridaAkci pairs the action module's type with its name as text, and the entry ties that
    // module to the call-off browse.
    d.DMAkceClass = TridaAkci<TdmPlgEAExportOdvolavky>("TdmPlgEAExportOdvolavky");
    e.push_back(d);
    return e;
}

TplgDefinicePluginu DefiniceQuendor() {
    // Starting from the framework's empty set leaves every table not filled here empty.
    TplgDefinicePluginu d = PrazdneDefinice();
    d.ExtAkce = ExtAkceQuendor();
    d.ExtAttr = ExterniAtributyQuendor();
    return d;
}

// The function itself is passed, not its result, so the tables are rebuilt each time the framework
// asks for them.
void RegistrujDefiniceQuendor() { NastavZdrojDefinic(DefiniceQuendor); }

}  // namespace quendor

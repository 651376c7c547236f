/*
 * Assembles the plug-in's definition record from its per-unit parts and registers the builder as
 * the framework's source.
 */
#include "dispatch/definitions/definice_lessar.h"

namespace lessar {

using namespace plg;

TplgDefinicePluginu DefiniceLessar() {
    TplgDefinicePluginu d = PrazdneDefinice();
    // Slot 0 is empty so that each table sits at the index of its t* enum value.
    d.Tabulky = {std::nullopt, TabulkaExtTabObalyPZ(), TabulkaStitkyObalu()};
    d.Browse = BrowseLessar();
    d.Soudky = {TplgSoudekDef{sdNeniVidet, ""}};
    d.PrvniBrowse = bExtTabObalyPZ;
    // -1 means no first folder; only the hidden placeholder folder exists.
    d.PrvniSoudek = -1;
    d.ExtAkce = ExtAkceLessar();
    d.ExtAttr = ExterniAtributyLessar();
    d.Vazby = VazbyLessar();
    d.UProc = ProceduryLessar();
    d.Zmeny = ZmenyLessar();
    return d;
}

void RegistrujDefiniceLessar() { NastavZdrojDefinic(DefiniceLessar); }

}  // namespace lessar

// The label table: one row per numbered package label.
#include "dispatch/definitions/definice_lessar.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace lessar {

using namespace plg;

// Builds ExtStitkyObalu, whose rows point to a packaging row through IDExtTabObalyPZ. It is slot 2
// of Tabulky, matching tZTabStitkyObalu.
TplgTabulkaDef TabulkaStitkyObalu() {
    TplgTabulkaDef t;
    t.SelfIdent = tZTabStitkyObalu;
    t.JmenoSys = "ExtStitkyObalu";
    t.Jmeno = "Štítky obalů pohybů zboží";
    // CisloBaliku is text of up to nine characters. The computed CisloBalikuBI applies
    // convert(bigint, ...), the same expression the Obaly view orders labels by, so the text must
    // be convertible to a number for either to work.
    t.Atributy = {
        {.UTyp = plg_utaSystemoveCislo},
        {.JmenoSys = "CisloBaliku", .JmenoVerejne = "Číslo balíku", .Typ = taNVarChar, .Delka = 9,
         .NULL_ = nNOTNULL, .Verejny = vTrue},
        {.JmenoSys = "CisloBalikuBI", .Typ = taInt64, .Pocitany = "convert(bigint, CisloBaliku)",
         .Verejny = vFalse},
        {.JmenoSys = "IDExtTabObalyPZ", .Typ = taInt, .NULL_ = nNOTNULL, .Verejny = vFalse},
        {.JmenoSys = "Rok", .JmenoVerejne = "Rok", .Typ = taInt, .NULL_ = nNOTNULL, .Verejny = vTrue},
        {.JmenoSys = "BatchNumber", .JmenoVerejne = "Číslo dávky (Treves)", .Typ = taNVarChar, .Delka = 35,
         .NULL_ = nNULL, .Verejny = vTrue},
        {.UTyp = plg_utaAutor},
        {.UTyp = plg_utaDatPorizeni},
    };
    // The index pairs the parent packaging row with the label number, the columns the view's
    // per-parent COUNT and TOP 1 subqueries filter and sort on.
    t.Constraints = {
        {.JmenoSys = "IX__ZTabStitkyObalu__IDExtTabObalyPZ_CisloBaliku", .Typ = coIndex,
         .Atributy = "IDExtTabObalyPZ,CisloBaliku"},
    };
    return t;
}

}  // namespace lessar

// The packaging table: one row per package kind on one goods-movement line.
#include "dispatch/definitions/definice_lessar.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace lessar {

using namespace plg;

// Builds the column list and index of ExtTabObalyPZ. DefiniceLessar places the result at slot 1 of
// Tabulky.
TplgTabulkaDef TabulkaExtTabObalyPZ() {
    TplgTabulkaDef t;
    // Must equal the table's slot in Tabulky and the HlavniTabulka of the Obaly browse; both use
    // tExtTabObalyPZ.
    t.SelfIdent = tExtTabObalyPZ;
    t.JmenoSys = "ExtTabObalyPZ";
    t.Jmeno = "Obaly pohybů zboží";
    // Poradi, IDPohybyZbozi and IDObalu are NOT NULL without a server default, so every insert
    // must supply them. Mnozstvi and MnozstviVObalu default to zero. Autor defaults to the SQL
    // Server login name via Suser_Sname(), and DatPorizeni to GetDate().
    // Lessar_715_13_LabelIndicator defaults to an empty string. Zmenil, DatZmeny, IDVyrCS and
    // Stohovatelnost may stay NULL. The last three columns are marked avJenVeView; their values
    // come from the subqueries of hvw_ExtTabObalyPZ in plg_browse.cpp.
    t.Atributy = {
        {.UTyp = plg_utaSystemoveCislo},
        {.JmenoSys = "Poradi", .Typ = taInt, .NULL_ = nNOTNULL, .Verejny = vTrue},
        {.JmenoSys = "IDPohybyZbozi", .Typ = taInt, .NULL_ = nNOTNULL, .Verejny = vTrue},
        {.JmenoSys = "IDObalu", .Typ = taInt, .NULL_ = nNOTNULL, .Verejny = vTrue},
        {.JmenoSys = "IDVyrCS", .Typ = taInt, .NULL_ = nNULL, .Verejny = vTrue},
        {.JmenoSys = "Mnozstvi", .JmenoVerejne = "Množství", .Typ = taInt, .NULL_ = nNOTNULL,
         .ServerDEFAULT = "0", .Verejny = vTrue},
        {.JmenoSys = "MnozstviVObalu", .JmenoVerejne = "Množství v obalu", .Typ = taNumeric_19_6,
         .NULL_ = nNOTNULL, .ServerDEFAULT = "0.0", .Verejny = vTrue},
        {.JmenoSys = "Autor", .JmenoVerejne = "Autor", .Typ = taVarChar, .Delka = 128, .NULL_ = nNOTNULL,
         .ServerDEFAULT = "Suser_Sname()", .Verejny = vTrue},
        {.JmenoSys = "DatPorizeni", .JmenoVerejne = "Datum pořízení", .Typ = taDateTime,
         .NULL_ = nNOTNULL, .ServerDEFAULT = "GetDate()", .Verejny = vTrue},
        {.JmenoSys = "Zmenil", .JmenoVerejne = "Změnil", .Typ = taVarChar, .Delka = 128, .NULL_ = nNULL,
         .Verejny = vTrue},
        {.JmenoSys = "DatZmeny", .JmenoVerejne = "Datum změny", .Typ = taDateTime, .NULL_ = nNULL,
         .Verejny = vTrue},
        {.JmenoSys = "Lessar_715_13_LabelIndicator", .JmenoVerejne = "Označení obalu", .Typ = taVarChar,
         .Delka = 1, .NULL_ = nNOTNULL, .ServerDEFAULT = "''", .Verejny = vTrue},
        {.JmenoSys = "Stohovatelnost", .JmenoVerejne = "Stohovatelnost", .Typ = taInt, .NULL_ = nNULL,
         .Verejny = vTrue},
        // columns of the view only
        {.JmenoSys = "PocetStitku", .JmenoVerejne = "Počet štítků", .Typ = taInt, .NULL_ = nNULL,
         .Verejny = vTrue, .DalsiVlastnosti = avJenVeView},
        {.JmenoSys = "StitekPrvni", .JmenoVerejne = "První štítek", .Typ = taNVarChar, .Delka = 9,
         .NULL_ = nNULL, .Verejny = vTrue, .DalsiVlastnosti = avJenVeView},
        {.JmenoSys = "StitekPosledni", .JmenoVerejne = "Poslední štítek", .Typ = taNVarChar, .Delka = 9,
         .NULL_ = nNULL, .Verejny = vTrue, .DalsiVlastnosti = avJenVeView},
    };
    // The one index is on IDPohybyZbozi, the column that ties a row to its goods-movement line.
    t.Constraints = {
        {.JmenoSys = "IX__ExtTabObalyPZ__IDPohybyZbozi", .Typ = coIndex, .Atributy = "IDPohybyZbozi"},
    };
    return t;
}

}  // namespace lessar

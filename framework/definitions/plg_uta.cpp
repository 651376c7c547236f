/*
 * Builds, once per process, the table of default column definitions for the user attribute types
 * and hands out a read-only reference to it. vytvor fills a value-initialised array one row per
 * type through a lambda that stamps each row's SelfIdent with its own index and moves the given
 * column in. Fields a row does not name keep their defaults. plgUzivatelskeAtributy keeps the
 * result in a function-local static that is built on the first call.
 */
#include "framework/definitions/plg_uta.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace plg {

namespace {

std::array<TplgUzivatelskeAtributyDef, PocetUzivatelskychTypu> vytvor() {
    std::array<TplgUzivatelskeAtributyDef, PocetUzivatelskychTypu> t{};
    // The row is chosen by the enum value, so the array position and SelfIdent always agree for
    // each row written here; a second call for the same type would overwrite the earlier row.
    auto radek = [&t](TplgUzivatelskyTypAtributu typ, TplgAtributTabulky a) {
        t[typ].SelfIdent = typ;
        t[typ].A = std::move(a);
    };
    // The empty row is still written so that row 0 also carries a SelfIdent equal to its index,
    // which the table test checks for every row.
    radek(plg_utaZadny, {});
    // Only text numbers for the public names are given and NULL_ is left unset; a later completion
    // step turns the unset NULL_ into nNOTNULL, as the completion test shows.
    radek(plg_utaSystemoveCislo, {.JmenoSys = "ID", .JmenoVerejneTxt = 73, .JmenoVerejneZkrTxt = 74,
                                  .Typ = taIdentity, .PK_UQ = puPrimaryKey, .Vyzadovany = vTrue,
                                  .Verejny = vFalse});
    radek(plg_utaSystemoveCislo64, {.JmenoSys = "ID", .JmenoVerejneTxt = 73, .JmenoVerejneZkrTxt = 74,
                                    .Typ = taIdentity64, .PK_UQ = puPrimaryKey, .Vyzadovany = vTrue,
                                    .Verejny = vFalse});
    radek(plg_utaAutor, {.JmenoSys = "Autor", .JmenoVerejneTxt = 75, .Typ = taNVarChar, .Delka = 128,
                         .ServerDEFAULT = "SUSER_SNAME()", .Verejny = vTrue, .SirkaSloupce = 15});
    radek(plg_utaDatPorizeni, {.JmenoSys = "DatPorizeni", .JmenoVerejneTxt = 76, .Typ = taDateTime,
                               .ServerDEFAULT = "GETDATE()", .Verejny = vTrue, .SirkaSloupce = 20});
    radek(plg_utaZmenil, {.JmenoSys = "Zmenil", .JmenoVerejneTxt = 77, .Typ = taNVarChar, .Delka = 128,
                          .NULL_ = nNULL, .Verejny = vTrue, .SirkaSloupce = 20});
    radek(plg_utaDatZmeny, {.JmenoSys = "DatZmeny", .JmenoVerejneTxt = 78, .Typ = taDateTime,
                            .NULL_ = nNULL, .Verejny = vTrue, .SirkaSloupce = 20});
    radek(plg_utaBlokovaniEditoru, {.JmenoSys = "BlokovaniEditoru", .JmenoVerejneTxt = 79,
                                    .Typ = taSmallInt, .NULL_ = nNULL, .Vyzadovany = vTrue,
                                    .Verejny = vFalse});
    radek(plg_utaGUID, {.JmenoSys = "GUID", .JmenoVerejne = "GUID", .Typ = taBinary, .Delka = 16,
                        .Verejny = vFalse});
    // The rows for SazbaDPH and Cena set no JmenoSys, so the column that uses one of these types
    // has to bring its own name; the completion test gives Cena its name that way.
    radek(plg_utaSazbaDPH, {.Typ = taNumeric_5_2, .NULL_ = nNULL, .ForeignKey = "TabDPH(Sazba)",
                            .Verejny = vTrue});
    radek(plg_utaCena, {.Typ = taNumeric_19_6, .ServerDEFAULT = "0.0", .Verejny = vTrue,
                        .MaskaDisplay = "#,##0.00", .Sumovat = true});
    radek(plg_utaMena, {.JmenoSys = "Mena", .JmenoVerejne = "Měna", .Typ = taNVarChar, .Delka = 3,
                        .ForeignKey = "TabKodMen(Kod)", .Verejny = vTrue});
    radek(plg_utaTextChyby, {.JmenoSys = "TextChyby", .JmenoVerejne = "Text chyby", .Typ = taNVarChar,
                             .Delka = 255, .ServerDEFAULT = "''", .Verejny = vTrue, .SirkaSloupce = 30});
    radek(plg_utaImpSoubor, {.JmenoSys = "ImpSoubor", .JmenoVerejne = "Importní soubor",
                             .Typ = taNVarChar, .Delka = 255, .ServerDEFAULT = "''", .Verejny = vTrue,
                             .SirkaSloupce = 30});
    radek(plg_utaSkupZbo, {.JmenoSys = "SkupZbo", .Typ = taNVarChar, .Delka = 3, .Verejny = vTrue,
                           .HeliosAttr = "TabKmenZbozi.SkupZbo"});
    radek(plg_utaRegCis, {.JmenoSys = "RegCis", .Typ = taNVarChar, .Delka = 30, .Verejny = vTrue,
                          .HeliosAttr = "TabKmenZbozi.RegCis"});
    return t;
}

}  // namespace

const std::array<TplgUzivatelskeAtributyDef, PocetUzivatelskychTypu>& plgUzivatelskeAtributy() {
    // A function-local static is initialised only once, and since C++11 that initialisation is
    // thread-safe, so every caller shares the same table.
    static const auto tabulka = vytvor();
    return tabulka;
}

}  // namespace plg

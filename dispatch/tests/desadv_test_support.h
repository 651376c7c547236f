#pragma once
// Scripting one DESADV run behind the host double: the writer's settings, the document query's
// row, the schema switches, the unloading points and the item-and-package structure; the file
// the run writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dispatch/desadv/desadv.h"
#include "dispatch/tests/struktura_test_support.h"

namespace lessar::test {

// One item of the note, with the texts a variant writes; it has no batch, so its batch dates are
// the server's zero date.
struct DesadvPolozka {
    int id;
    int poradi;
    const char* ext;      // the customer's part number
    const char* cislo;    // goods group + registration number
    const char* nazev;
    double mnozstvi;
    const char* mj;
    const char* misto;    // unloading point of the call-off
    double hmotnost;
    const char* pcPolozky = "";  // the contract line's own position number (_DESADV_PoradoveCislo)
};

inline std::vector<Variant> desadvPolozkaRadek(const DesadvPolozka& p) {
    return {std::int32_t(p.poradi), std::int32_t(p.id), p.ext, p.cislo, p.mnozstvi, p.mj,
            DateTime::fromDate(2026, 12, 15), p.misto, "K-2026/77", "CZ", p.nazev, std::int32_t(p.poradi * 10),
            "", "11", p.hmotnost, "", "2019/65/EU", "", "", kNulaServeru, kNulaServeru, p.pcPolozky};
}

// The document query's row of a realistic note; tests change single columns.
inline std::map<std::string, Variant> dokladRadek() {
    return {
        {"OdetteIDOdb", "O0013000123"}, {"OdetteIDDod", "O0013004711"}, {"OdbId", std::int32_t(7)},
        {"ParovaciZnak", "2600042"}, {"_DatumExpEDI", Variant::null()}, {"IDDoklad", std::int32_t(500)},
        {"PopisDodavky", "SPZ 1AB 2345"}, {"LinMax", std::int32_t(4)},
        {"DatumAkt", DateTime::fromCivil({2026, 12, 14, 8, 30})},
        {"DatumRealizace", DateTime::fromCivil({2026, 12, 14, 7, 15})},
        {"DatumDodani", DateTime::fromCivil({2026, 12, 15, 6, 0})},
        {"DatumVystaveni", DateTime::fromCivil({2026, 12, 14, 0, 0})},
        {"HmotnostNetto", 310.2}, {"HrubaHmotnost", 412.6}, {"HandlingUnits", 7.0}, {"StdHandlingUnits", 7.0},
        {"Objem", 0.0}, {"ExtMistoUrceni", "W12"}, {"ExtCisloVlastOrg", "4711"}, {"ExtCisloOrg", "K900"},
        {"TestJedenKontraktNaDokladu", std::int32_t(1)}, {"JedenKontrakt", std::int32_t(1)},
        {"testKontrakt", std::int32_t(1)}, {"FreightForwarder", ""}, {"FreightForwarderID", ""},
        {"_DESADVModeOfTransport", ""}, {"_DESADVTermsOfDelivery", "FCA"},
        {"_LessarCarrierReference", "CN:77881"}, {"_EDIDESADV_EQD", ""}, {"CisloUctu", ""},
        {"OdbJmeno", "Lift + Truck Werke GmbH, Standort Nord-Ost Logistikzentrum"}, {"OdbUlice", "Hafenstraße 12"},
        {"OdbMesto", "Hamburg"}, {"OdbPSC", "22045"}, {"Odbzeme", "DE"},
        {"DodJmeno", "Kovovýroba Šumava s.r.o."}, {"DodUlice", "Průmyslová 1534/7"}, {"DodMesto", "Klatovy"},
        {"DodPSC", "339 01"}, {"Dodzeme", "CZ"}, {"Dod_Lessar_DUNS", ""},
        {"MuJmeno", "Lift Truck Werk Nord"}, {"MuUlice", "Tor 3: Wareneingang"}, {"MuMesto", "Hamburg"},
        {"MuPSC", "22045"}, {"Muzeme", "DE"},
        {"_MURN", Variant::null()}, {"_VDA4987_TestovacipProvoz", std::int32_t(1)},
        {"_VDA4987_PocetDesMistHmt", 2.0},
    };
}

}  // namespace lessar::test

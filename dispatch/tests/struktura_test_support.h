#pragma once
// Scripting the item-and-package structure's queries: packaging rows and items as the loaders'
// statements return them, behind the host double.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "dispatch/tests/export_test_support.h"
#include "host/helios.h"
#include "host/host_double.h"
#include "platform/variant.h"

namespace lessar::test {

using platform::DateTime;
using platform::Variant;

inline const Variant kNull = Variant::null();

// What SQL Server answers for ISNULL(date,0) when there is no date: the datetime 1900-01-01,
// not day 0.
inline const DateTime kNulaServeru = DateTime::fromDate(1900, 1, 1);

// One row of the standard package statement; a row without a batch has the server's zero date.
struct ObalRow {
    const char* typ;
    Variant prvni, posledni;  // label numbers as the view gives them: text or Null
    int mnozstvi;
    const char* nazev;
    const char* sarze;
    double vObalu;
    int idPolozky;
    int idObalu;
    int karta;
    double hmotnost;
};

// The packaging of delivery note 500 of the structure and VDA 4913 tests (their lines 1001 to
// 1003):
//   1001 FGA001: two loose units (batch B1), an EUR pallet (packaging row 1) with four units
//                (batch B2) and a lid on it;
//   1002 FGB002: a loose unit with two interleaves under it, a mixed pallet (first label 301)
//                with one unit;
//   1003 FGC003: the same mixed pallet repeated, three units on it.
inline const std::vector<ObalRow> kObalyDokladu500 = {
    {"S", "000000101", "000000102", 2, "KLT4147", "B1", 20, 1001, 7, 201, 0.8},
    {"M", "000000201", "000000201", 1, "EUR-PAL", "", 0, 1001, 1, 301, 25},
    {"S", "000000103", "000000106", 4, "KLT4147", "B2", 20, 1001, 8, 201, 0.8},
    {"A", kNull, kNull, 1, "DECKEL", "", 0, 1001, 9, 401, 3},
    {"S", "000000107", "000000107", 1, "KLT6147", "", 30, 1002, 10, 202, 0.6},
    {"A", kNull, kNull, 2, "PROLOZKA", "", 0, 1002, 11, 402, 0.1},
    {"G", "000000301", "000000301", 1, "MIX-PAL", "", 0, 1002, -301, 302, 20},
    {"S", "000000108", "000000108", 1, "KLT6147", "", 20, 1002, 13, 202, 0.6},
    {"G", "000000301", "000000301", 1, "MIX-PAL", "", 0, 1003, -301, 302, 20},
    {"S", "000000109", "000000111", 3, "KLT3147", "", 8, 1003, 15, 203, 0.4},
};

inline std::vector<std::string> obalSloupce() {
    return {"BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze",
            "MnozstviVObalu", "IDDoklad", "ID", "IDObalu", "_PackagingCode", "hmotnost",
            "Stohovatelnost", "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014",
            "IDKZObal", "SarzeDatPorizeni", "SarzeDatExpirace"};
}

inline std::vector<Variant> obalRadek(const ObalRow& o, int idDoklad) {
    return {o.typ, o.prvni, o.posledni, std::int32_t(o.mnozstvi), o.nazev,
            *o.sarze ? Variant(o.sarze) : kNull, o.vObalu, std::int32_t(idDoklad), std::int32_t(o.idPolozky),
            std::int32_t(o.idObalu), "AAA", o.hmotnost, std::int32_t(0), "", "", std::int32_t(o.karta),
            *o.sarze ? DateTime::fromDate(2026, 11, 2) : kNulaServeru,
            *o.sarze ? DateTime::fromDate(2027, 11, 2) : kNulaServeru};
}

// One row of the item statement; an item without a batch has the server's zero date.
struct PolozkaRow {
    int id;
    int poradi;
    const char* cislo;
    double mnozstvi;
    const char* mj;
    double hmotnost;
    const char* batch;
};

inline std::vector<std::string> polozkaSloupce() {
    return {"Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj", "PozadDatDod",
            "mistovykladky", "ExtCisloKontraktu", "ObvyklaZemePuvodu", "Nazev1", "PoradovaCislo",
            "Lessar_CodeUsage_714015", "VDA4987_CodeUsage", "hmotnost", "GenerationStatus", "ROHS",
            "Batch1", "Nazev2", "Batch1DatPorizeni", "Batch1DatExpirace", "_DESADV_PoradoveCislo"};
}

inline std::vector<Variant> polozkaRadek(const PolozkaRow& p) {
    return {std::int32_t(p.poradi), std::int32_t(p.id), std::string("X-") + p.cislo, p.cislo, p.mnozstvi,
            p.mj, DateTime::fromDate(2026, 12, 15), "WE3", "K-77", "CZ", std::string("Díl ") + p.cislo,
            std::int32_t(p.poradi * 10), "", "11", p.hmotnost, "", "2019/65/EU", p.batch, "",
            *p.batch ? DateTime::fromDate(2026, 11, 2) : kNulaServeru,
            *p.batch ? DateTime::fromDate(2027, 11, 2) : kNulaServeru, ""};
}

// The statement as a person reads it in a golden file: carriage returns as line ends.
inline std::string jakoRadky(std::string sql) {
    for (char& c : sql)
        if (c == '\r') c = '\n';
    return sql + "\n";
}

// One row of the warehouse batch of the customer variant (note 700; a unit "S" has batch L1
// unless the row names another).
struct VirekRow {
    const char* typ;
    std::int64_t prvni, posledni;
    int mnozstvi;
    const char* nazev;
    double vObalu;
    int id;          // the line; 0 for pallets and auxiliary rows
    int idObalu;
    Variant idPalety;
    int karta;
    double hmotnost;
    int vyska;
    int idHlavniObal;
    const char* sarze = "L1";  // the batch of a package unit
};

inline std::vector<std::string> virekSloupce() {
    return {"BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze",
            "SarzeDatPorizeni", "SarzeDatExpirace", "MnozstviVObalu", "IDDoklad", "ID", "IDObalu",
            "_PackagingCode", "IDPalety", "Hmotnost", "Vyska", "Sirka", "Hloubka",
            "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014", "IDKZObal", "IDHlavniObal"};
}

inline std::vector<Variant> virekRadek(const VirekRow& r) {
    const bool s = std::string(r.typ) == "S";
    return {r.typ, r.prvni, r.posledni, std::int32_t(r.mnozstvi), r.nazev, s ? r.sarze : "",
            s && *r.sarze ? DateTime::fromDate(2026, 10, 1) : kNulaServeru,
            s && *r.sarze ? DateTime::fromDate(2027, 10, 1) : kNulaServeru, r.vObalu, std::int32_t(700),
            std::int32_t(r.id), std::int32_t(r.idObalu), "AAC", r.idPalety, r.hmotnost, std::int32_t(r.vyska),
            std::int32_t(800), std::int32_t(1200), "", "", std::int32_t(r.karta), std::int32_t(r.idHlavniObal)};
}

}  // namespace lessar::test

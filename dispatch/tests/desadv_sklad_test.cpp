// The DESADV writer for the firm that picks in the warehouse system: its packages come from the
// warehouse batch, where a package without a holding package has 0 as its parent. Types 13, 22
// and 28 to their golden interchanges (loose units and units on pallets), type 29 with two lots
// on one pallet, type 36 with warehouse packaging rows with and without a parent; merged units and
// pallets with their labels in types 13, 22, 28, 32, 34, 27 and 29; units of two packaging cards
// in types 10, 29 and 30, cartons under units of two lots in types 34 and 36, three merged pallets
// in types 34 and 27.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/tests/desadv_beh_fixture.h"
#include "dispatch/tests/desadv_test_support.h"

namespace lessar {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Note 500 picked in the warehouse: line 1001 has a loose unit (label 1003) and two units of one
// kind on an EUR pallet (labels 1001-1002 and 1005; pallet label 2001) with a lid; line 1002
// has a unit (labels 1011-1012) on a mixed pallet (label 2003). No unit has a holding package.
class DesadvSkladA01051Test : public DesadvBehTest {
protected:
    void skriptujSklad(const std::vector<VirekRow>& baleni, bool sloucit = false) {
        std::vector<std::vector<Variant>> v;
        for (const VirekRow& x : baleni) v.push_back(virekRadek(x));
        db_.on("DECLARE @POOmbre").returns(virekSloupce(), v);
        if (sloucit)
            db_.on("SELECT slouceni=").returns({"slouceni"}, {{std::int32_t(1)}});
        else
            db_.on("SELECT slouceni=").returns({"slouceni"}, {});
        // The customer prints labels of type "GRUPOBLAVA" (type 22 asks otherwise).
        db_.on("N'_TypStitku'").returns({"x"}, {{std::int32_t(1)}});
        db_.on("coe._TypStitku = 'GRUPOBLAVA'").returns({"x"}, {{std::int32_t(1)}});
        obaly_.clear();  // the plug-in's own packaging rows are not the warehouse firm's
        doklad_["OdbIdentifikator"] = std::int32_t(123);
        skriptuj();
    }

    // The lines of the file written, each without its segment terminator.
    std::vector<std::string> segmenty() {
        std::vector<std::string> r;
        const std::string f = soubor();
        std::size_t od = 0;
        for (std::size_t k; (k = f.find("'\r\n", od)) != std::string::npos; od = k + 3) r.push_back(f.substr(od, k - od));
        return r;
    }

    static const std::vector<VirekRow>& pickovani() {
        static const std::vector<VirekRow> r = {
            {"S", 1003, 1003, 1, "KLT4147", 20, 1001, 503, kNull, 201, 0.8, 100, 0},
            {"S", 1001, 1002, 2, "KLT4147", 20, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0},
            {"S", 1005, 1005, 1, "KLT4147", 20, 1001, 505, std::int32_t(601), 201, 0.8, 100, 0},
            {"S", 1011, 1012, 2, "KLT6147", 15, 1002, 511, std::int32_t(603), 202, 0.6, 120, 0},
            {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
            {"G", 2003, 2003, 1, "MIX", 0, 0, 603, kNull, 901, 20, 140, 0},
            {"", 0, 0, 1, "DECKEL", 0, 0, -900950, std::int32_t(601), 950, 3, 20, 601},
        };
        return r;
    }
};

// Types 13 and 22 name no parent for a unit without one (never package 0): each unit its own
// group with its own label, type 22's labels with "K"; type 28 merges like units on one pallet
// and names the pallet.
TEST_F(DesadvSkladA01051Test, WarehouseTypes13And22And28WriteTheirGoldenInterchange) {
    struct Case { std::uint8_t typ; const char* golden; };
    for (const Case& c : {Case{13, "desadv_13_sklad.edi"}, Case{22, "desadv_22_sklad.edi"},
                          Case{28, "desadv_28_sklad.edi"}}) {
        SCOPED_TRACE(c.golden);
        SetUp();
        db_ = db::ScriptedConnection();
        polozky_ = {{1001, 1, "A100-1", "FGA001", "Drzak levy", 80, "PCE", "WE3", 0.5},
                    {1002, 2, "A100-2", "FGB002", "Viko", 30, "PCE", "WE3", 1.2}};
        skriptujSklad(pickovani());
        exportuj(c.typ, kICOVirek);
        const std::string f = soubor();
        EXPECT_EQ(f, golden(c.golden));
        if (f != golden(c.golden)) writeBytes(fs::path(TEST_BINARY_DIR) / (std::string(c.golden) + ".actual"), f);
        EXPECT_TRUE(zalogovano());
        EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
        EXPECT_TRUE(db_.unmatched().empty());
        bool typStitku = false;
        for (const auto& b : db_.batches()) {
            typStitku = typStitku || b.find("WHERE co.CisloOrg = 123\r      AND coe._TypStitku = 'GRUPOBLAVA'") !=
                                         std::string::npos;
            EXPECT_EQ(b.find("so.CisloBaliku"), std::string::npos);  // labels come from the structure
        }
        EXPECT_EQ(typStitku, c.typ == 22);
        for (const auto& x : soubory()) fs::remove(x);
    }
}

// Units of one kind in one holding package go as one package at the place of the first, with
// the labels of all in the list's order; a loose unit between them keeps its own place after it.
TEST_F(DesadvSkladA01051Test, Type22MergesUnitsOfOneHoldingPackageAtTheFirst) {
    polozky_ = {{1001, 1, "A100-1", "FGA001", "Drzak levy", 80, "PCE", "WE3", 0.5}};
    skriptujSklad({{"S", 1001, 1002, 2, "KLT4147", 20, 1001, 501, std::int32_t(601), 201, 0.8, 100, 601},
                   {"S", 1003, 1003, 1, "KLT4147", 20, 1001, 503, kNull, 201, 0.8, 100, 0},
                   {"S", 1005, 1005, 1, "KLT4147", 20, 1001, 505, std::int32_t(601), 201, 0.8, 100, 601},
                   {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0}});
    exportuj(22, kICOVirek);
    const auto seg = segmenty();
    const auto cps = std::find(seg.begin(), seg.end(), "CPS+1++1");
    ASSERT_NE(cps, seg.end());
    const auto lin = std::find_if(cps, seg.end(), [](const std::string& x) { return x.rfind("LIN+", 0) == 0; });
    EXPECT_EQ(std::vector<std::string>(cps + 1, lin),
              (std::vector<std::string>{"PAC+3++KLT4147", "QTY+52:20:PCE", "PCI+17+++M::5", "RFF+AAT:K2001",
                                        "GIR+3+K1001:ML", "GIR+3+K1002:ML", "GIR+3+K1005:ML", "PAC+1++KLT4147",
                                        "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:K1003", "GIR+3+K1003:ML"}));
}

// Type 29 splits line 1001 by batch: units of lots L1 and L2 alike on one pallet, with the
// customer's wish to merge, stay each under its own item with its own labels; nothing is
// reported as unpacked. The L2 goods have no second name (Null from the server).
TEST_F(DesadvSkladA01051Test, Type29KeepsTwoLotsOnOnePalletApart) {
    doklad_["Dod_Lessar_DUNS"] = "12345";
    auto l1 = desadvPolozkaRadek({1001, 1, "A100-1", "FGA001", "Drzak levy", 20, "PCE", "WE3", 0.5});
    auto l2 = desadvPolozkaRadek({1001, 1, "A100-1", "FGA001", "Drzak levy", 30, "PCE", "WE3", 0.5});
    l1[17] = "L1";
    l1[18] = "Kovovyroba";
    l2[17] = "L2";
    l2[18] = kNull;
    db_.on("SELECT Poradi=").returns(polozkaSloupce(), {l1, l2});
    db_.on("SELECT Param3=MAX").returns({"Param3"}, {});
    skriptujSklad({{"S", 1001, 1002, 2, "KLT4147", 10, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0, "L1"},
                   {"S", 1003, 1005, 3, "KLT4147", 10, 1001, 503, std::int32_t(601), 201, 0.8, 100, 0, "L2"},
                   {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0}},
                  true);
    exportuj(29, kICOVirek);
    EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
    const auto seg = segmenty();
    auto kde = [&](const std::string& x) { return std::find(seg.begin(), seg.end(), x) - seg.begin(); };
    const long pia1 = kde("PIA+1+FGA001:SA+L1:NB+Kovovyroba:MF+2019/65/EU:X01");
    const long pia2 = kde("PIA+1+FGA001:SA+L2:NB+:MF+2019/65/EU:X01");
    ASSERT_LT(pia2, static_cast<long>(seg.size()));
    ASSERT_LT(pia1, pia2);
    for (const char* l : {"1001", "1002"}) {
        const long gin = kde(std::string("GIN+ML+UN00001234500000") + l);
        EXPECT_LT(gin, pia1) << l;
    }
    for (const char* l : {"1003", "1004", "1005"}) {
        const long gin = kde(std::string("GIN+ML+UN00001234500000") + l);
        EXPECT_GT(gin, pia1) << l;
        EXPECT_LT(gin, pia2) << l;
    }
    EXPECT_NE(std::find(seg.begin(), seg.end(), "PAC+2+++F:000KLT4147:IN:000KLT4147:SA"), seg.end());
    EXPECT_NE(std::find(seg.begin(), seg.end(), "PAC+3+++F:000KLT4147:IN:000KLT4147:SA"), seg.end());
    EXPECT_NE(std::find(seg.begin(), seg.end(), "QTY+189:5:PCE"), seg.end());
}

// Merging at the customer's wish: two loose units alike (labels 1003 and 1007) and two EUR
// pallets alike (labels 2001 and 2002), each with a unit of two labels (1001-1002 and 1005-1006),
// become one loose unit, one pallet and one unit on it. The rows that stand for the merged ones
// keep their own first labels, so each label line names a real package (never label 0).
class DesadvSkladSlouceniTest : public DesadvSkladA01051Test {
protected:
    void skriptujSlouceni(const char* sarzePolozky = "") {
        auto l = desadvPolozkaRadek({1001, 1, "A100-1", "FGA001", "Drzak levy", 120, "PCE", "WE3", 0.5});
        l[17] = sarzePolozky;
        db_.on("SELECT Poradi=").returns(polozkaSloupce(), {l});
        skriptujSklad({{"S", 1003, 1003, 1, "KLT4147", 20, 1001, 503, kNull, 201, 0.8, 100, 0},
                       {"S", 1007, 1007, 1, "KLT4147", 20, 1001, 507, kNull, 201, 0.8, 100, 0},
                       {"S", 1001, 1002, 2, "KLT4147", 20, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0},
                       {"S", 1005, 1006, 2, "KLT4147", 20, 1001, 505, std::int32_t(602), 201, 0.8, 100, 0},
                       {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
                       {"M", 2002, 2002, 1, "EUR", 0, 0, 602, kNull, 900, 25, 150, 0}},
                      true);
    }

    // The lines from the one that begins with `od` up to the one before that beginning with `po`.
    std::vector<std::string> usek(const std::string& od, const std::string& po) {
        const auto seg = segmenty();
        auto zacina = [](const std::string& x, const std::string& z) { return x.rfind(z, 0) == 0; };
        auto a = std::find(seg.begin(), seg.end(), od);
        if (a == seg.end()) return {};
        auto b = std::find_if(a + 1, seg.end(), [&](const std::string& x) { return zacina(x, po); });
        return {a, b};
    }

    // No label line of the file names label 0.
    void zadnyStitekNula() {
        for (const std::string& x : segmenty()) {
            EXPECT_NE(x, "RFF+AAT:0");
            EXPECT_NE(x, "RFF+AAT:K0");
            EXPECT_EQ(x.find("000000000"), std::string::npos) << x;
        }
    }
};

TEST_F(DesadvSkladSlouceniTest, MergedUnitsAndPalletsKeepARealFirstLabelInTypes13And22And28And32) {
    struct Case {
        std::uint8_t typ;
        std::vector<std::string> baliky;  // the line group's package part
    };
    const Case cases[] = {
        {13, {"PAC+2++KLT4147", "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:1003", "GIR+3+1003:ML", "GIR+3+1007:ML",
              "PAC+4++KLT4147", "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:1001", "GIR+3+1001:ML", "GIR+3+1002:ML",
              "GIR+3+1005:ML", "GIR+3+1006:ML"}},
        {22, {"PAC+2++KLT4147", "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:K1003", "GIR+3+K1003:ML",
              "GIR+3+K1007:ML", "PAC+4++KLT4147", "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:K1001",
              "GIR+3+K1001:ML", "GIR+3+K1002:ML", "GIR+3+K1005:ML", "GIR+3+K1006:ML"}},
        // The unit on the merged pallet names the pallet by the first label of the kept one.
        {28, {"PAC+2++KLT4147", "QTY+52:20:PCE", "PCI+17+++1J::5", "RFF+AAT:1003", "GIR+3+1003:ML", "GIR+3+1007:ML",
              "PAC+4++KLT4147", "QTY+52:20:PCE", "PCI+17+++M::5", "RFF+AAT:2001", "GIR+3+1001:ML", "GIR+3+1002:ML",
              "GIR+3+1005:ML", "GIR+3+1006:ML"}},
        {32, {"PAC+2++KLT4147", "QTY+52:20:PCE", "GIR+3+1003:ML", "GIR+3+1007:ML", "PAC+4++KLT4147", "QTY+52:20:PCE",
              "PCI+17+++M::5", "GIR+3+1001:ML", "GIR+3+1002:ML", "GIR+3+1005:ML", "GIR+3+1006:ML", "PAC+2++EUR::92",
              "PCI+17+++M::5", "RFF+AAT:2001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        skriptujSlouceni();
        exportuj(c.typ, kICOVirek);
        std::vector<std::string> u = usek("CPS+1++1", "LIN+");
        ASSERT_FALSE(u.empty());
        u.erase(u.begin());
        EXPECT_EQ(u, c.baliky);
        zadnyStitekNula();
        for (const auto& x : soubory()) fs::remove(x);
    }
}

// Types 34, 27 and 36 name a unit's pallet by the pallet's first label and list a package's
// labels: the merged pallet by the kept one's label (never 000000000), merged rows with all their
// labels; type 34's pallet group names both pallets.
TEST_F(DesadvSkladSlouceniTest, Types34And27And36NameTheMergedPalletAndListAllLabelsOfMergedRows) {
    struct Usek {
        const char* od;
        const char* po;  // the beginning of the first line after it
        std::vector<std::string> radky;
    };
    struct Case {
        std::uint8_t typ;
        std::vector<Usek> useky;
    };
    const Case cases[] = {
        {34,
         {{"PAC+2++KLT4147::92", "LIN+",
           {"PAC+2++KLT4147::92", "QTY+52:20:PCE", "PCI+17", "RFF+AAT:000001003", "GIR+3+1003:ML", "GIR+3+1007:ML"}},
          {"PAC+4++KLT4147::92", "LIN+",
           {"PAC+4++KLT4147::92", "QTY+52:20:PCE", "PCI+17", "RFF+AAT:2001", "GIR+3+1001:ML", "GIR+3+1002:ML",
            "GIR+3+1005:ML", "GIR+3+1006:ML"}},
          {"PAC+2+:41+EUR::92", "UNT+", {"PAC+2+:41+EUR::92", "PCI+17+++6J::5", "GIN+ML+2001", "GIN+ML+2002"}}}},
        {27,
         {{"PAC+2++KLT4147::92", "LIN+",
           {"PAC+2++KLT4147::92", "QTY+52:20:PCE", "PCI+17", "GIR+3+1003:ML", "GIR+3+1007:ML"}},
          {"PAC+4++KLT4147::92", "LIN+",
           {"PAC+4++KLT4147::92", "QTY+52:20:PCE", "PCI+17", "RFF+AAT:000002001", "GIR+3+1001:ML", "GIR+3+1002:ML",
            "GIR+3+1005:ML", "GIR+3+1006:ML"}}}},
        // Type 36 as well, and it lists the labels of both pallets in its pallet group.
        {36,
         {{"RFF+AAT:2001", "DTM+", {"RFF+AAT:2001"}},
          {"CPS+2++3", "UNT+",
           {"CPS+2++3", "PAC+2+::12+EUR", "PCI+16", "GIR+3+000002001:AW", "GIR+3+000002002:AW"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        db_.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {});
        skriptujSlouceni();
        exportuj(c.typ, kICOVirek);
        for (const Usek& u : c.useky) EXPECT_EQ(usek(u.od, u.po), u.radky) << u.od;
        zadnyStitekNula();
        for (const auto& x : soubory()) fs::remove(x);
    }
}

// Type 29: the unit on the merged pallet refers to the pallet by the kept pallet's first label,
// and the pallet lists the labels of both pallets it stands for, then the units' labels.
TEST_F(DesadvSkladSlouceniTest, Type29NamesTheMergedPalletByARealLabelAndListsAllItsLabels) {
    doklad_["Dod_Lessar_DUNS"] = "12345";
    db_.on("SELECT Param3=MAX").returns({"Param3"}, {});
    skriptujSlouceni("L1");
    exportuj(29, kICOVirek);
    const std::string un = "UN0000123450000";
    EXPECT_EQ(usek("CPS+1++1", "LIN+").size(), 12u);  // CPS, PAC, five MEA, QTY, PCI, GIR, two GIN
    std::vector<std::string> volne = usek("QTY+52:20:PCE", "LIN+");
    EXPECT_EQ(volne, (std::vector<std::string>{"QTY+52:20:PCE", "PCI+17+++S::5", "GIR+7+1:AM", "GIN+ML+" + un + "01003",
                                               "GIN+ML+" + un + "01007"}));
    std::vector<std::string> naPalete = usek("CPS+2++1", "LIN+");
    ASSERT_GE(naPalete.size(), 7u);
    naPalete.erase(naPalete.begin(), naPalete.begin() + 7);  // CPS, PAC, five MEA
    EXPECT_EQ(naPalete, (std::vector<std::string>{"QTY+52:20:PCE", "PCI+17+++S::5", "RFF+ACI:" + un + "02001",
                                                  "GIR+7+1:AM", "GIN+ML+" + un + "01001", "GIN+ML+" + un + "01002",
                                                  "GIN+ML+" + un + "01005", "GIN+ML+" + un + "01006"}));
    EXPECT_EQ(usek("QTY+189:4:PCE", "UNT+"),
              (std::vector<std::string>{"QTY+189:4:PCE", "PCI+17+++M::5", "GIN+ML+" + un + "02001", "PCI+17+++M::5",
                                        "GIN+ML+" + un + "02002", "GIN+AW+" + un + "01001", "GIN+AW+" + un + "01002",
                                        "GIN+AW+" + un + "01005", "GIN+AW+" + un + "01006"}));
    zadnyStitekNula();
}

// Units alike but for their packaging card (0.5 and 2.0 kg), five of each on one EUR pallet of
// 25 kg, 10 pieces of 0.1 kg in each unit: with the customer's wish to merge they stay two
// packages, and the file is the one written without it: the pallet weighs 25 + 2.5 + 10 + 10.
TEST_F(DesadvSkladA01051Test, UnitsOfTwoCardsWeighTheSameWithMergingInTypes10And29And30) {
    struct Case {
        std::uint8_t typ;
        const char* od;  // the pallet's first line
        std::vector<std::string> paleta;
    };
    const Case cases[] = {
        {10, "CPS+2++3", {"CPS+2++3", "PAC+1++PX::92+F:0000000EUR:IN", "MEA+AAY+G+KGM:47.50", "MEA+AAY+AAL+KGM:10.00"}},
        {29, "CPS+2++3",
         {"CPS+2++3", "PAC+1+++F:0000000EUR:IN:0000000EUR:SA", "MEA+AAY+G+KGM:47.50", "MEA+AAY+AAL+KGM:10.00"}},
        {30, "PCI+17+++6J::5",
         {"PCI+17+++6J::5", "GIN+ML+000002001:6JUN12345000002001", "GIN+AW+000001001+000001002+000001003+000001004+000001005",
          "GIN+AW+000001006+000001007+000001008+000001009+000001010", "COD+NO", "MEA+AAZ+AAB+KGM:47.50",
          "MEA+AAZ+AAA+KGM:10.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typ));
        std::string soubory2[2];
        for (const bool sloucit : {false, true}) {
            SetUp();
            db_ = db::ScriptedConnection();
            doklad_["Dod_Lessar_DUNS"] = "12345";
            doklad_["MuIdentifikator"] = std::int32_t(12);
            doklad_["FFWIdentifikator"] = kNull;
            doklad_["OdbGenerationStatus"] = std::int32_t(0);
            auto l = desadvPolozkaRadek({1001, 1, "A100-1", "FGA001", "Drzak levy", 100, "PCE", "WE3", 0.1});
            l[17] = "L1";
            db_.on("SELECT Poradi=").returns(polozkaSloupce(), {l});
            db_.on("SELECT Param3=MAX").returns({"Param3"}, {});
            db_.on("SELECT coe._ShipToLocation").returns({"_ShipToLocation"}, {{"HALLE-7"}});
            db_.on("SELECT top 1 cze._EDI_GeneracniStatus")
                .returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"}, {});
            skriptujSklad({{"S", 1001, 1005, 5, "KLT", 10, 1001, 501, std::int32_t(601), 201, 0.5, 100, 0},
                           {"S", 1006, 1010, 5, "KLT", 10, 1001, 506, std::int32_t(601), 202, 2.0, 100, 0},
                           {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0}},
                          sloucit);
            exportuj(c.typ, kICOVirek);
            EXPECT_TRUE(db_.unmatched().empty());
            EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
            soubory2[sloucit] = soubor();
            const auto seg = segmenty();
            const auto od = std::find(seg.begin(), seg.end(), c.od);
            ASSERT_LE(c.paleta.size(), static_cast<std::size_t>(seg.end() - od)) << sloucit;
            EXPECT_EQ(std::vector<std::string>(od, od + static_cast<std::ptrdiff_t>(c.paleta.size())), c.paleta) << sloucit;
            // Each unit with its own weight, of one of five: (5 x 0.5 + 5) / 5 and (5 x 2.0 + 5) / 5 kg.
            for (const char* m : {"MEA+AAY+G+KGM:1.50", "MEA+AAY+G+KGM:3.00"})
                EXPECT_NE(std::find(seg.begin(), seg.end(), m), seg.end()) << m << " " << sloucit;
            for (const auto& x : soubory()) fs::remove(x);
        }
        EXPECT_EQ(soubory2[true], soubory2[false]);
    }
}

// Units of lots L1 and L2 on one pallet, a carton under each: both stay apart, and each carton is
// written under its own unit (type 34) and listed by its own unit's labels (type 36).
TEST_F(DesadvSkladA01051Test, CartonsUnderUnitsOfTwoLotsStayWithTheirUnitsInTypes34And36) {
    struct Case {
        std::uint8_t typ;
        std::vector<std::vector<std::string>> useky;  // from a line up to the next LIN or UNT
    };
    const Case cases[] = {
        {34,
         {{"CPS+1++1", "PAC+2++KLT4147::92", "QTY+52:10:PCE", "PCI+17", "RFF+AAT:2001", "GIR+3+1001:ML",
           "GIR+3+1002:ML", "PAC+1+:37:+KARTON::92"},
          {"CPS+2++1", "PAC+2++KLT4147::92", "QTY+52:10:PCE", "PCI+17", "RFF+AAT:2001", "GIR+3+1006:ML",
           "GIR+3+1007:ML", "PAC+1+:37:+KARTON::92"}}},
        {36,
         {{"CPS+3++2", "PAC+2+::12+KARTON", "PCI+16", "GIR+3+000001001:AW", "GIR+3+000001002:AW",
           "GIR+3+000001006:AW", "GIR+3+000001007:AW"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        polozky_ = {{1001, 1, "A100-1", "FGA001", "Drzak levy", 40, "PCE", "WE3", 0.5}};
        db_.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {});
        skriptujSklad({{"S", 1001, 1002, 2, "KLT4147", 10, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0, "L1"},
                       {"S", 1006, 1007, 2, "KLT4147", 10, 1001, 506, std::int32_t(601), 201, 0.8, 100, 0, "L2"},
                       {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
                       {"", 0, 0, 1, "KARTON", 0, 0, -96077, std::int32_t(601), 960, 0.2, 10, 501},
                       {"", 0, 0, 1, "KARTON", 0, 0, -96078, std::int32_t(601), 960, 0.2, 10, 506}},
                      true);
        exportuj(c.typ, kICOVirek);
        EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
        const auto seg = segmenty();
        for (const auto& u : c.useky) {
            const auto od = std::find(seg.begin(), seg.end(), u.front());
            ASSERT_NE(od, seg.end()) << u.front();
            const auto po = std::find_if(od + 1, seg.end(), [](const std::string& x) {
                return x.rfind("LIN+", 0) == 0 || x.rfind("UNT+", 0) == 0;
            });
            EXPECT_EQ(std::vector<std::string>(od, po), u);
        }
        for (const auto& x : soubory()) fs::remove(x);
    }
}

// Three EUR pallets alike (labels 2001, 2002 and 2004) become one row of three pallets, which
// types 34 and 27 name by every label, in the row's order (the first pallet, then those merged
// into it from the last); the IBC pallet of its own is named by its label alone.
TEST_F(DesadvSkladA01051Test, ThreeMergedPalletsNameEveryLabelInTypes34And27) {
    for (const std::uint8_t typ : {34, 27}) {
        SCOPED_TRACE(static_cast<int>(typ));
        SetUp();
        db_ = db::ScriptedConnection();
        polozky_ = {{1001, 1, "A100-1", "FGA001", "Drzak levy", 80, "PCE", "WE3", 0.5}};
        skriptujSklad({{"S", 1001, 1002, 2, "KLT4147", 10, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0},
                       {"S", 1003, 1004, 2, "KLT4147", 10, 1001, 503, std::int32_t(602), 201, 0.8, 100, 0},
                       {"S", 1007, 1008, 2, "KLT4147", 10, 1001, 507, std::int32_t(603), 201, 0.8, 100, 0},
                       {"S", 1005, 1006, 2, "KLT4147", 10, 1001, 505, std::int32_t(604), 201, 0.8, 100, 0},
                       {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
                       {"M", 2002, 2002, 1, "EUR", 0, 0, 602, kNull, 900, 25, 150, 0},
                       {"M", 2003, 2003, 1, "IBC", 0, 0, 603, kNull, 902, 40, 150, 0},
                       {"M", 2004, 2004, 1, "EUR", 0, 0, 604, kNull, 900, 25, 150, 0}},
                      true);
        exportuj(typ, kICOVirek);
        const auto seg = segmenty();
        const auto od = std::find(seg.begin(), seg.end(), "PAC+3+:41+EUR::92");
        ASSERT_NE(od, seg.end());
        const auto po = std::find_if(od, seg.end(), [](const std::string& x) { return x.rfind("UNT+", 0) == 0; });
        EXPECT_EQ(std::vector<std::string>(od, po),
                  (std::vector<std::string>{"PAC+3+:41+EUR::92", "PCI+17+++6J::5", "GIN+ML+2001", "GIN+ML+2004",
                                            "GIN+ML+2002", "PAC+1+:41+IBC::92", "PCI+17+++6J::5", "GIN+ML+2003"}));
        // Every pallet label once in the file, in a GIN line.
        for (const char* stitek : {"2001", "2002", "2003", "2004"})
            EXPECT_EQ(std::count(seg.begin(), seg.end(), std::string("GIN+ML+") + stitek), 1) << stitek;
        for (const auto& x : soubory()) fs::remove(x);
    }
}

// Type 36: a warehouse packaging row whose main label the label table does not have comes with
// parent 0; it is listed without labels, while a row under the pallet's label lists that label.
TEST_F(DesadvSkladA01051Test, Type36ListsAuxiliaryPackagingWithoutAParent) {
    polozky_ = {{1001, 1, "A100-1", "FGA001", "Drzak levy", 20, "PCE", "WE3", 0.5}};
    db_.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {});
    skriptujSklad({{"S", 1001, 1002, 2, "KLT4147", 10, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0},
                   {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
                   {"", 0, 0, 1, "KARTON", 0, 0, -96077, std::int32_t(601), 960, 0.2, 10, 0},
                   {"", 0, 0, 2, "FOLIE", 0, 0, -96178, std::int32_t(601), 961, 0.1, 0, 601}});
    exportuj(36, kICOVirek);
    const auto seg = segmenty();
    const auto karton = std::find(seg.begin(), seg.end(), "PAC+1+::12+KARTON");
    ASSERT_NE(karton, seg.end());
    ASSERT_LT(karton + 3, seg.end());
    EXPECT_EQ(*(karton + 1), "PCI+16");
    EXPECT_EQ(*(karton + 2), "PAC+2+::12+FOLIE");
    EXPECT_EQ(*(karton + 3), "PCI+16");
    EXPECT_EQ(*(karton + 4), "GIR+3+000002001:AW");
}

}  // namespace
}  // namespace lessar

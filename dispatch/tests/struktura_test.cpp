// The item-and-package structure of a delivery note loaded through the host double: the
// loaders' statements, the link of rows to parents and pallets, every query on a realistic
// note, the labels of a package, weights and the packing check.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "dispatch/structure/struktura_polozek.h"
#include "dispatch/tests/struktura_test_support.h"
#include "framework/core/general/general.h"

namespace lessar {
namespace {

using namespace test;

// Delivery note 500: three lines.
//   1001 FGA001: two loose units (batch B1), an EUR pallet (packaging row 1) with four units
//                (batch B2) and a lid on it;
//   1002 FGB002: a loose unit with two interleaves under it, a mixed pallet (first label 301)
//                with one unit;
//   1003 FGC003: the same mixed pallet repeated, three units on it; 25 delivered, 24 packed.
const std::vector<PolozkaRow> kPolozky = {
    {1001, 1, "FGA001", 120, "PCE", 0.5, "B1"},
    {1002, 2, "FGB002", 50, "KGM", 1.2, ""},
    {1003, 3, "FGC003", 25, "MTR", 2.0, ""},
};

// With export type 29 line 1001 is an item per batch.
const std::vector<PolozkaRow> kPolozkySarze = {
    {1001, 1, "FGA001", 40, "PCE", 0.5, "B1"},
    {1001, 1, "FGA001", 80, "PCE", 0.5, "B2"},
    {1002, 2, "FGB002", 50, "KGM", 1.2, ""},
    {1003, 3, "FGC003", 25, "MTR", 2.0, ""},
};

class StrukturaTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
    }

    void skriptuj(const std::vector<ObalRow>& obaly, const std::vector<PolozkaRow>& polozky, int idDoklad = 500) {
        std::vector<std::vector<Variant>> o, p;
        for (const auto& r : obaly) o.push_back(obalRadek(r, idDoklad));
        for (const auto& r : polozky) p.push_back(polozkaRadek(r));
        db_.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
        db_.on("SELECT Poradi=").returns(polozkaSloupce(), p);
    }

    std::unique_ptr<TStrukturaPolozek> nacti(std::uint8_t typ = 0, int idDoklad = 500) {
        return TStrukturaPolozek::Create(helios_, idDoklad, typ);
    }

    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

std::vector<int> idObalu(const TBaleniList& l) {
    std::vector<int> r;
    for (const auto& b : l) r.push_back(b->IDObalu);
    return r;
}

std::string palety(const TBaleniList& l) {
    std::string r;
    for (const auto& b : l) {
        if (!r.empty()) r += ' ';
        r += b->IDPalety.isNull() ? "-" : b->IDPalety.toInt() == TBaleni::kIDPaletyPalety ? "P" : b->IDPalety.toString();
    }
    return r;
}

std::string nadrizene(const TBaleniList& l) {
    std::string r;
    for (const auto& b : l) {
        if (!r.empty()) r += ' ';
        r += b->IDNadrizene.isNull() ? "-" : b->IDNadrizene.toString();
    }
    return r;
}

TEST_F(StrukturaTest, LoadersSendTheirStatementsThroughTheHost) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    EXPECT_EQ(host_->firstArguments("OtevriSQL"),
              (std::vector<std::string>{TStrukturaPolozek::SqlBaleni(500), TStrukturaPolozek::SqlPolozky(500, false)}));
    EXPECT_EQ(jakoRadky(TStrukturaPolozek::SqlBaleni(500)), golden("struktura_baleni.sql"));
    EXPECT_EQ(jakoRadky(TStrukturaPolozek::SqlPolozky(500, false)), golden("struktura_polozky.sql"));
    // A line whose goods have no extension row is still an item; an unlabelled mixed pallet
    // keeps its row ID instead of 0.
    const std::string polozky = TStrukturaPolozek::SqlPolozky(500, false);
    EXPECT_NE(polozky.find("\r LEFT JOIN TabKmenZbozi_EXT kze on kze.ID=kz.ID\r"), std::string::npos);
    EXPECT_EQ(polozky.find("INNER JOIN TabKmenZbozi_EXT"), std::string::npos);
    EXPECT_NE(TStrukturaPolozek::SqlBaleni(500).find("ISNULL(-convert(int,right(o.StitekPrvni,9)), o.ID)"),
              std::string::npos);
    // Split by batch, the allocations of the line are joined for real.
    std::string sarze = TStrukturaPolozek::SqlPolozky(500, false);
    const std::string bez = "vcp0.Mnozstvi>0.0  AND 1=0 \r";
    ASSERT_NE(sarze.find(bez), std::string::npos);
    sarze.replace(sarze.find(bez), bez.size(), "vcp0.Mnozstvi>0.0 \r");
    EXPECT_EQ(TStrukturaPolozek::SqlPolozky(500, true), sarze);
}

TEST_F(StrukturaTest, RowsAreLinkedToParentsAndPallets) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    // The repeated mixed pallet of line 1003 stays once; what lies on it keeps its identity.
    EXPECT_EQ(idObalu(s->Baleni), (std::vector<int>{7, 1, 8, 9, 10, 11, -301, 13, 15}));
    // Pallet rows carry the mark that no row ID can take (P), not the integer 1: packaging
    // row 1 is the EUR pallet itself.
    EXPECT_EQ(palety(s->Baleni), "- P 1 1 - - P -301 -301");
    // The lid on the pallet has no parent; the interleaves of line 1002 belong to unit 10.
    EXPECT_EQ(nadrizene(s->Baleni), "- - - - - 10 - - -");
    EXPECT_EQ(s->Balik(-301).IDPolozky, 1002);
    EXPECT_EQ(s->Polozky.size(), 3u);
    EXPECT_EQ(s->Polozka(1003).IDDoklad, 500);
    EXPECT_FALSE(s->PolozkyJsouSarze());
}

TEST_F(StrukturaTest, LabelsOfARowComeFromItsRangeAndRowsWithoutLabelsHaveNone) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    EXPECT_EQ(s->Balik(8).oStitky, (std::vector<std::int64_t>{103, 104, 105, 106}));
    EXPECT_EQ(s->Balik(8).StitekPrvni, 103);
    // The lid and the interleaves have no label numbers: no label 0 for any message.
    EXPECT_TRUE(s->Balik(9).oStitky.empty());
    EXPECT_EQ(s->Balik(9).StitekPrvni, 0);
    EXPECT_TRUE(s->Balik(11).oStitky.empty());

    struct Case {
        Variant prvni, posledni;
        std::vector<std::int64_t> stitky;
    };
    const Case cases[] = {
        {"100", "104", {100, 101, 102, 103, 104}},
        {"105", "104", {}},
        {kNull, kNull, {}},
        {"100", kNull, {}},
        {std::int32_t(0), std::int32_t(0), {}},
        {std::int64_t(4123456789), std::int64_t(4123456790), {4123456789, 4123456790}},
    };
    for (const auto& c : cases) {
        TBaleni b;
        b.NaplnStitky(c.prvni, c.posledni);
        EXPECT_EQ(b.oStitky, c.stitky) << c.prvni.toString() << ".." << c.posledni.toString();
    }
}

TEST_F(StrukturaTest, EveryQueryOnTheDeliveryNote) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    const TStrukturaPolozek& st = *s;

    struct Case {
        const char* co;
        std::function<std::string()> vysledek;
        const char* ocekavano;
    };
    auto b = [](bool v) { return std::string(v ? "ano" : "ne"); };
    auto n = [](double v) { return plg::FloatNaTextTecka(plg::ZaokrouhliNa(v, 6)); };
    auto seznam = [](const platform::ComPtr<IObalKmenListWrapper>& w) {
        std::string r;
        for (const TObalKmen& k : w->GetList())
            r += "[" + std::to_string(k.IDKZObal) + " " + k.BalikTyp + " " + std::to_string(k.Mnozstvi) + " " +
                 plg::FloatNaTextTecka(k.MnozstviVObalu) + " " + k.NazevObaluBuyer + "]";
        return r;
    };
    auto chyba = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("bez chyby");
    };
    const Case cases[] = {
        {"Polozka 1002", [&] { return st.Polozka(1002).CisloZbozi; }, "FGB002"},
        {"Polozka 123", [&] { return chyba([&] { st.Polozka(123); }); }, "Nenalezena položka s ID: 123"},
        {"Balik -301", [&] { return st.Balik(-301).NazevObaluBuyer; }, "MIX-PAL"},
        {"Balik 14", [&] { return chyba([&] { st.Balik(14); }); }, "Nenalezeno balení s ID: 14"},
        {"Balik v seznamu", [&] { return chyba([&] { TBaleniList l; st.Balik(7, &l); }); }, "Nenalezeno balení s ID: 7"},
        {"JePolozkaNaPalete 1001 na 1", [&] { return b(st.JePolozkaNaPalete(1001, 1)); }, "ano"},
        // Line 1002 has a mixed pallet, but nothing of it lies on packaging row 1.
        {"JePolozkaNaPalete 1002 na 1", [&] { return b(st.JePolozkaNaPalete(1002, 1)); }, "ne"},
        {"JePolozkaNaPalete 1002 na G", [&] { return b(st.JePolozkaNaPalete(1002, -301)); }, "ano"},
        {"JePolozkaNaPalete 1003 na G", [&] { return b(st.JePolozkaNaPalete(1003, -301)); }, "ano"},
        {"JePolozkaNaPalete 1001 na G", [&] { return b(st.JePolozkaNaPalete(1001, -301)); }, "ne"},
        {"PocetBaleniUvnitr M", [&] { return std::to_string(st.PocetBaleniUvnitr(st.Balik(1))); }, "4"},
        {"PocetBaleniUvnitr G", [&] { return std::to_string(st.PocetBaleniUvnitr(st.Balik(-301))); }, "4"},
        {"PocetBaleniUvnitr S", [&] { return std::to_string(st.PocetBaleniUvnitr(st.Balik(7))); }, "0"},
        {"MnozstviZboziVBaleni S", [&] { return n(st.MnozstviZboziVBaleni(st.Balik(7))); }, "40"},
        {"MnozstviZboziVBaleni M", [&] { return n(st.MnozstviZboziVBaleni(st.Balik(1))); }, "80"},
        {"MnozstviZboziVBaleni G", [&] { return n(st.MnozstviZboziVBaleni(st.Balik(-301))); }, "0"},
        {"MnozstviZboziVBaleni A", [&] { return n(st.MnozstviZboziVBaleni(st.Balik(9))); }, "0"},
        {"MJZboziVObalu 10", [&] { return st.MJZboziVObalu(st.Balik(10)); }, "KGM"},
        {"MJZboziVObalu bez polozky", [&] { TBaleni x; x.IDPolozky = 4711; return st.MJZboziVObalu(x); }, "PCE"},
        {"ExistujeBalikBezPalety 1001", [&] { return b(st.ExistujeBalikBezPalety(1001, "")); }, "ano"},
        {"ExistujeBalikBezPalety 1003", [&] { return b(st.ExistujeBalikBezPalety(1003, "")); }, "ne"},
        {"ExistujeBalikBezPalety cizi", [&] { return b(st.ExistujeBalikBezPalety(4711, "")); }, "ne"},
        // Without the split by batch any batch matches.
        {"ExistujeBalikBezPalety 1001 B2", [&] { return b(st.ExistujeBalikBezPalety(1001, "B2")); }, "ano"},
        {"ExistujeBalikNaPalete 1001", [&] { return b(st.ExistujeBalikNaPalete(1001, "")); }, "ano"},
        {"ExistujeBalikNaPalete 1002", [&] { return b(st.ExistujeBalikNaPalete(1002, "")); }, "ano"},
        {"ExistujeBalikNaPalete 1003", [&] { return b(st.ExistujeBalikNaPalete(1003, "")); }, "ano"},
        {"ExistujePaleta", [&] { return b(st.ExistujePaleta()); }, "ano"},
        {"CelkovaHmotnostObalu", [&] { return n(st.CelkovaHmotnostObalu()); }, "55.4"},
        {"GetDistBalPalety", [&] { return seznam(st.GetDistBalPalety_IDKZObal()); },
         "[301 M 1 0 EUR-PAL][302 G 1 0 MIX-PAL]"},
        {"GetDistBalPomocne", [&] { return seznam(st.GetDistBalPomocne_IDKZObal()); },
         "[401 A 1 0 DECKEL][402 A 2 0 PROLOZKA]"},
        {"GetDistBalSPolozky 1001", [&] { return seznam(st.GetDistBalSPolozky_IDKZObal(1001)); },
         "[201 S 6 20 KLT4147]"},
        // Same card, other quantity per package: another kind.
        {"GetDistBalSPolozky 1002", [&] { return seznam(st.GetDistBalSPolozky_IDKZObal(1002)); },
         "[202 S 1 30 KLT6147][202 S 1 20 KLT6147]"},
        {"GetDistBalSPolozky cizi", [&] { return seznam(st.GetDistBalSPolozky_IDKZObal(4711)); }, ""},
        {"ZpravaONezabaleni", [&] { return st.ZpravaONezabaleni; },
         "Položka FGC003 množství: 25 množství zabaleno: 24\r"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.vysledek(), c.ocekavano) << c.co;
}

TEST_F(StrukturaTest, WeightsOfRowsAndOfWhatLiesOnPallets) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    struct Case {
        int id;
        double cista, hruba;
    };
    const Case cases[] = {
        {7, 20, 21.6},      // 2 x 20 x 0.5, plus 2 boxes of 0.8
        {8, 40, 43.2},
        {9, 0, 3},          // the lid
        {1, 40, 71.2},      // the pallet: 25 + the units and the lid on it, nothing of the mixed pallet
        {10, 36, 36.6},
        {11, 0, 0.2},
        {13, 24, 24.6},
        {15, 48, 49.2},
        {-301, 72, 93.8},   // the mixed pallet: 20 + what lies on it from both lines
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(s->Balik(c.id).HmotnostCista, c.cista, 1e-9) << c.id;
        EXPECT_NEAR(s->Balik(c.id).HmotnostHruba, c.hruba, 1e-9) << c.id;
    }
}

TEST_F(StrukturaTest, BatchesSplitItemsAndPackagesWithExportType29) {
    skriptuj(kObalyDokladu500, kPolozkySarze);
    auto s = nacti(29);
    EXPECT_TRUE(s->PolozkyJsouSarze());
    EXPECT_EQ(host_->firstArguments("OtevriSQL").back(), TStrukturaPolozek::SqlPolozky(500, true));
    struct Case {
        std::string sarze;
        bool bezPalety, naPalete;
    };
    const Case cases[] = {
        {"B1", true, false},
        {"B2", false, true},
        {"B3", false, false},
        {"", true, true},  // no batch asked: any batch
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s->ExistujeBalikBezPalety(1001, c.sarze), c.bezPalety) << c.sarze;
        EXPECT_EQ(s->ExistujeBalikNaPalete(1001, c.sarze), c.naPalete) << c.sarze;
    }
    // Each batch item is packed completely; only line 1003 is short.
    EXPECT_EQ(s->ZpravaONezabaleni, "Položka FGC003 množství: 25 množství zabaleno: 24\r");
}

TEST_F(StrukturaTest, StitkyObaluOfAPackageAPalletAndTheShareOfOnePalletLabel) {
    // A pallet row standing for 3 pallets (labels 901 to 903) with units carrying 10 labels.
    const std::vector<ObalRow> obaly = {
        {"M", "000000901", "000000903", 3, "EUR-PAL", "", 0, 1001, 20, 301, 25},
        {"S", "000000001", "000000010", 10, "KLT4147", "", 12, 1001, 21, 201, 0.8},
        {"A", kNull, kNull, 3, "DECKEL", "", 0, 1001, 22, 401, 3},
    };
    skriptuj(obaly, {{1001, 1, "FGA001", 120, "PCE", 0.5, ""}});
    auto s = nacti();
    const TBaleni& paleta = s->Balik(20);
    struct Case {
        const char* co;
        int id;
        std::int64_t stitek;
        std::vector<std::int64_t> predem;
        std::vector<std::int64_t> stitky;
    };
    const Case cases[] = {
        {"balik", 21, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"pomocny obal", 22, 902, {}, {}},
        {"paleta bez stitku", 20, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"prvni paleta", 20, 901, {}, {1, 2, 3}},
        {"druha paleta", 20, 902, {}, {4, 5, 6}},
        {"treti paleta", 20, 903, {}, {7, 8, 9}},  // label 10 belongs to no pallet
        {"cizi stitek", 20, 904, {}, {}},
        // The share counts what the list held before.
        {"s predchozim obsahem", 20, 901, {99, 98}, {99, 98, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<std::int64_t> l = c.predem;
        s->StitkyObalu(s->Balik(c.id), l, c.stitek);
        EXPECT_EQ(l, c.stitky) << c.co;
    }
    EXPECT_EQ(paleta.oStitky, (std::vector<std::int64_t>{901, 902, 903}));
}

TEST_F(StrukturaTest, UnlabelledMixedPalletsAreEachAPalletOfTheirOwn) {
    // Two mixed pallets without labels on two lines: the statement gives each its row ID.
    const std::vector<ObalRow> obaly = {
        {"G", kNull, kNull, 1, "MIX-PAL", "", 0, 1001, 40, 302, 20},
        {"S", kNull, kNull, 2, "KLT4147", "", 10, 1001, 41, 201, 0.8},
        {"G", kNull, kNull, 1, "MIX-PAL", "", 0, 1002, 42, 302, 20},
        {"S", kNull, kNull, 3, "KLT6147", "", 10, 1002, 43, 202, 0.6},
    };
    skriptuj(obaly, {{1001, 1, "FGA001", 20, "PCE", 1, ""}, {1002, 2, "FGB002", 30, "PCE", 1, ""}});
    auto s = nacti();
    EXPECT_EQ(idObalu(s->Baleni), (std::vector<int>{40, 41, 42, 43}));
    EXPECT_EQ(palety(s->Baleni), "P 40 P 42");
    EXPECT_TRUE(s->ExistujeBalikNaPalete(1001, ""));
    EXPECT_FALSE(s->ExistujeBalikBezPalety(1002, ""));
    EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(40)), 2);
    EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(42)), 3);
    EXPECT_NEAR(s->Balik(42).HmotnostHruba, 20 + 3 * 0.6 + 30, 1e-9);
    EXPECT_EQ(s->GetDistBalPalety_IDKZObal()->GetList().at(0).Mnozstvi, 2);
}

// Two mixed pallets over three lines, their rows interleaved: each stays once, at its first row;
// what lies on a removed repetition lies on the kept row.
TEST_F(StrukturaTest, RepeatedMixedPalletsStayOnceEachAtItsFirstRow) {
    const std::vector<ObalRow> obaly = {
        {"G", "000000301", "000000301", 2, "MIX-PAL", "", 0, 1001, -301, 302, 20},
        {"S", "000000101", "000000101", 1, "KLT4147", "", 10, 1001, 7, 201, 0.8},
        {"G", "000000302", "000000302", 1, "MIX-PAL", "", 0, 1002, -302, 302, 20},
        {"S", "000000102", "000000102", 1, "KLT6147", "", 10, 1002, 9, 202, 0.6},
        {"G", "000000301", "000000301", 2, "MIX-PAL", "", 0, 1002, -301, 302, 20},
        {"S", "000000103", "000000103", 1, "KLT6147", "", 10, 1002, 11, 202, 0.6},
        {"G", "000000302", "000000302", 1, "MIX-PAL", "", 0, 1003, -302, 302, 20},
        {"S", "000000104", "000000104", 1, "KLT3147", "", 10, 1003, 13, 203, 0.4},
        {"G", "000000301", "000000301", 2, "MIX-PAL", "", 0, 1003, -301, 302, 20},
        {"S", "000000105", "000000105", 1, "KLT3147", "", 10, 1003, 15, 203, 0.4},
    };
    skriptuj(obaly, {{1001, 1, "FGA001", 10, "PCE", 1, ""}, {1002, 2, "FGB002", 20, "PCE", 1, ""},
                     {1003, 3, "FGC003", 20, "PCE", 1, ""}});
    auto s = nacti();
    EXPECT_EQ(idObalu(s->Baleni), (std::vector<int>{-301, 7, -302, 9, 11, 13, 15}));
    EXPECT_EQ(palety(s->Baleni), "P -301 P -302 -301 -302 -301");
    EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(-301)), 3);
    EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(-302)), 2);
    EXPECT_EQ(s->ZpravaONezabaleni, "");
}

// A line that matches two call-offs is two items with one ID: the first answers for the line,
// and each is checked against everything packed for the line.
TEST_F(StrukturaTest, ALineWithTwoItemsAnswersWithItsFirstItem) {
    skriptuj({{"S", "000000101", "000000102", 2, "KLT4147", "", 20, 1001, 7, 201, 0.8}},
             {{1001, 1, "FGA001", 40, "PCE", 0.5, ""}, {1001, 1, "FGA001", 30, "KGM", 2.0, ""}});
    auto s = nacti();
    EXPECT_EQ(s->Polozka(1001).mj, "PCE");
    EXPECT_EQ(s->MJZboziVObalu(s->Balik(7)), "PCE");
    EXPECT_NEAR(s->Balik(7).HmotnostCista, 2 * 20 * 0.5, 1e-9);
    EXPECT_EQ(s->ZpravaONezabaleni, "Položka FGA001 množství: 30 množství zabaleno: 40\r");
}

// The lists are public: a row added to or removed from Baleni after the first queries counts
// in every later one.
TEST_F(StrukturaTest, QueriesSeeRowsAddedOrRemovedAfterLoading) {
    skriptuj(kObalyDokladu500, kPolozky);
    auto s = nacti();
    const TBaleni& paleta = s->Balik(1);
    ASSERT_EQ(s->PocetBaleniUvnitr(paleta), 4);
    auto novy = std::make_unique<TBaleni>();
    novy->BalikTyp = "S";
    novy->IDPolozky = 1003;
    novy->IDObalu = 50;
    novy->IDPalety = std::int32_t(1);
    novy->Mnozstvi = 2;
    novy->MnozstviVObalu = 5;
    novy->oStitky = {501, 502};
    s->Baleni.push_back(std::move(novy));
    EXPECT_EQ(s->PocetBaleniUvnitr(paleta), 6);
    EXPECT_EQ(s->MnozstviZboziVBaleni(paleta), 80 + 10);
    EXPECT_EQ(s->Balik(50).IDPolozky, 1003);
    EXPECT_TRUE(s->JePolozkaNaPalete(1003, 1));
    std::vector<std::int64_t> stitky;
    s->StitkyObalu(paleta, stitky, 0);
    EXPECT_EQ(stitky, (std::vector<std::int64_t>{103, 104, 105, 106, 501, 502}));
    s->Baleni.pop_back();
    EXPECT_EQ(s->PocetBaleniUvnitr(paleta), 4);
    EXPECT_FALSE(s->JePolozkaNaPalete(1003, 1));
    EXPECT_THROW(s->Balik(50), std::runtime_error);
}

TEST_F(StrukturaTest, ANoteWithoutPackagingListsEveryItemThatIsNotZero) {
    skriptuj({}, {{1001, 1, "FGA001", 1.005, "PCE", 0.5, ""}, {1002, 2, "FGB002", 0.004, "PCE", 1, ""}});
    auto s = nacti();
    EXPECT_TRUE(s->Baleni.empty());
    EXPECT_FALSE(s->ExistujePaleta());
    EXPECT_EQ(s->CelkovaHmotnostObalu(), 0.0);
    EXPECT_TRUE(s->GetDistBalPalety_IDKZObal()->GetList().empty());
    // 1.005 (1.00499... in binary) shows as 1.01; 0.004 rounds to 0 and is no difference.
    EXPECT_EQ(s->ZpravaONezabaleni, "Položka FGA001 množství: 1.01 množství zabaleno: 0\r");
}

TEST_F(StrukturaTest, PackingCheckComparesRoundedQuantitiesUnmovedByBinaryRounding) {
    struct Case {
        double dodano;
        int kusu;
        double vObalu;
        const char* zprava;
    };
    const Case cases[] = {
        {10.004, 1, 10, ""},
        {10.006, 1, 10, "Položka FGA001 množství: 10.01 množství zabaleno: 10\r"},
        // 3 x 3.335 is 10.00499... in binary, equal to the delivered 10.005 on paper.
        {10.005, 3, 3.335, ""},
        {1001, 1000, 1.001, ""},
        {4.35, 3, 1.45, ""},
    };
    for (const auto& c : cases) {
        db::ScriptedConnection db;
        auto host = host::HostDouble::create(db);
        db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator")
            .returns(obalSloupce(), {obalRadek({"S", "1", "1", c.kusu, "KLT", "", c.vObalu, 1001, 5, 201, 1}, 500)});
        db.on("SELECT Poradi=").returns(polozkaSloupce(), {polozkaRadek({1001, 1, "FGA001", c.dodano, "PCE", 1, ""})});
        auto s = TStrukturaPolozek::Create(host::Helios(platform::ComPtr<host::IHelios>(host)), 500, 0);
        EXPECT_EQ(s->ZpravaONezabaleni, c.zprava) << c.dodano;
    }
}

TEST_F(StrukturaTest, AFailingQueryFailsTheConstruction) {
    db_.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").fails(208, "Invalid object name 'hvw_ExtTabObalyPZ'.");
    try {
        nacti();
        FAIL() << "no failure";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "Invalid object name 'hvw_ExtTabObalyPZ'.");
    }
    EXPECT_EQ(host_->count("OtevriSQL"), 1u);
}

// Goods without a second name: the server answers the column with Null, which is an empty
// name, not a failure of the note.
TEST_F(StrukturaTest, GoodsWithoutASecondNameHaveAnEmptyOne) {
    auto p1 = polozkaRadek(kPolozky[0]);
    auto p2 = polozkaRadek(kPolozky[1]);
    const auto sloupce = polozkaSloupce();
    const std::size_t nazev2 = std::find(sloupce.begin(), sloupce.end(), "Nazev2") - sloupce.begin();
    ASSERT_LT(nazev2, sloupce.size());
    p1[nazev2] = kNull;
    p2[nazev2] = "Víko horní";
    db_.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), {});
    db_.on("SELECT Poradi=").returns(sloupce, {p1, p2});
    auto s = nacti();
    ASSERT_EQ(s->Polozky.size(), 2u);
    EXPECT_EQ(s->Polozky[0]->Nazev2, "");
    EXPECT_EQ(s->Polozky[1]->Nazev2, "Víko horní");
}

TEST(ObalKmenList, KindsAreKeyedByCardAndQuantityPerPackage) {
    auto baleni = [](int karta, double vObalu, int kusu, const char* typ, const char* nazev) {
        TBaleni b;
        b.IDKZObal = karta;
        b.MnozstviVObalu = vObalu;
        b.Mnozstvi = kusu;
        b.BalikTyp = typ;
        b.NazevObaluBuyer = nazev;
        return b;
    };
    platform::ComPtr<IObalKmenListWrapper> w = TObalKmenListWrapper::Create();
    w->Add(baleni(201, 50, 2, "S", "KLT"));
    w->Add(baleni(201, 60, 1, "S", "KLT"));
    w->Add(baleni(201, 50, 3, "A", "jiný"));  // kind and name come from the first row added
    ASSERT_EQ(w->GetList().size(), 2u);
    EXPECT_EQ(w->GetList()[0].Mnozstvi, 5);
    EXPECT_EQ(w->GetList()[0].BalikTyp, "S");
    EXPECT_EQ(w->GetList()[0].NazevObaluBuyer, "KLT");
    EXPECT_EQ(w->GetList()[1].Mnozstvi, 1);
    EXPECT_EQ(w->IndexOf(baleni(201, 60, 0, "S", "")), 1);
    EXPECT_EQ(w->IndexOf(baleni(202, 50, 0, "S", "")), -1);
    // Reached through its interface like any reference-counted object.
    EXPECT_TRUE(w.query<IObalKmenListWrapper>());
}

}  // namespace
}  // namespace lessar

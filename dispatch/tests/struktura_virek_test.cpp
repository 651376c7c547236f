// The warehouse variant of the item-and-package structure through the host double: its batch,
// the rows it builds, items of pallets, pallet heights, merging of equal pallets and packages
// with and without the customer's wish, the labels of a merged pallet, a second load, and the
// merge against the plain comparison of every row with every earlier one.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>

#include "dispatch/structure/struktura_polozek_virek.h"
#include "dispatch/tests/struktura_test_support.h"

namespace lessar {
namespace {

using namespace test;

// Note 700 picked in the warehouse: two EUR pallets of line 7001 alike (five labels of two
// units each on card 1775, a lid on each), a mixed pallet with a unit of line 7002.
std::vector<VirekRow> pickovani(int kartaJednotek = 1775) {
    return {
        {"S", 1001, 1005, 10, "KLT", 10, 7001, 501, std::int32_t(601), kartaJednotek, 0.5, 100, 0},
        {"S", 1006, 1010, 10, "KLT", 10, 7001, 506, std::int32_t(602), kartaJednotek, 0.5, 100, 0},
        {"S", 1011, 1012, 2, "KLT2", 6, 7002, 511, std::int32_t(603), 1776, 0.4, 80, 0},
        {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
        {"M", 2002, 2002, 1, "EUR", 0, 0, 602, kNull, 900, 25, 150, 0},
        {"G", 2003, 2003, 1, "MIX", 0, 0, 603, kNull, 901, 20, 140, 0},
        {"", 0, 0, 1, "DECKEL", 0, 0, -8001, std::int32_t(601), 950, 3, 20, 601},
        {"", 0, 0, 1, "DECKEL", 0, 0, -8002, std::int32_t(602), 950, 3, 20, 602},
    };
}

class StrukturaVirekTest : public ::testing::Test {
protected:
    // Every load on a database of its own, scripted with the note's items and the batches.
    std::unique_ptr<TStrukturaPolozekVirek> nacti(const std::vector<VirekRow>& rows, bool sloucit,
                                                  std::uint8_t typ = 0) {
        db_ = std::make_unique<db::ScriptedConnection>();
        host_ = host::HostDouble::create(*db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        std::vector<std::vector<Variant>> p;
        for (const auto& x : polozky_) p.push_back(polozkaRadek(x));
        db_->on("SELECT Poradi=").returns(polozkaSloupce(), p);
        std::vector<std::vector<Variant>> r;
        for (const auto& x : rows) r.push_back(virekRadek(x));
        db_->on("DECLARE @POOmbre").returns(virekSloupce(), r);
        if (sloucit)
            db_->on("SELECT slouceni=").returns({"slouceni"}, {{std::int32_t(1)}});
        else
            db_->on("SELECT slouceni=").returns({"slouceni"}, {});
        return TStrukturaPolozekVirek::Create(helios_, 700, typ);
    }

    std::vector<PolozkaRow> polozky_ = {{7001, 1, "FGA001", 200, "PCE", 0.1, "L1"}, {7002, 2, "FGB002", 12, "PCE", 1, "L1"}};
    std::unique_ptr<db::ScriptedConnection> db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

// One row as "kind:IDObalu line count labels on:IDPalety up:IDNadrizene".
std::string popis(const TBaleniList& l) {
    std::string r;
    for (const auto& b : l) {
        r += (b->BalikTyp.empty() ? "-" : b->BalikTyp) + ":" + std::to_string(b->IDObalu) + " " +
             std::to_string(b->IDPolozky) + " " + std::to_string(b->Mnozstvi) + " [";
        for (std::size_t i = 0; i < b->oStitky.size(); ++i)
            r += (i ? "," : "") + std::to_string(b->oStitky[i]);
        r += "] on:" + (b->IDPalety.isNull() ? std::string("-") : b->IDPalety.toString()) +
             " up:" + b->IDNadrizene.toString() + "\n";
    }
    return r;
}

TEST_F(StrukturaVirekTest, BatchesAreSentAsTheyAreDocumented) {
    auto s = nacti(pickovani(), false);
    EXPECT_EQ(host_->firstArguments("OtevriSQL"),
              (std::vector<std::string>{TStrukturaPolozekVirek::SqlBaleniVirek(700),
                                        TStrukturaPolozekVirek::SqlSlouceni(700),
                                        TStrukturaPolozek::SqlPolozky(700, false)}));
    EXPECT_EQ(jakoRadky(TStrukturaPolozekVirek::SqlBaleniVirek(700)), golden("struktura_virek_baleni.sql"));
    EXPECT_EQ(jakoRadky(TStrukturaPolozekVirek::SqlSlouceni(700)), golden("struktura_virek_slouceni.sql"));
}

TEST_F(StrukturaVirekTest, WithoutMergingTheRowsStayAsLoaded) {
    auto s = nacti(pickovani(), false);
    // Pallets take the line of the first unit on them; a mixed pallet keeps 0; auxiliary rows
    // take the line of their parent pallet.
    const char* ocekavano =
        "S:501 7001 10 [1001,1002,1003,1004,1005] on:601 up:0\n"
        "S:506 7001 10 [1006,1007,1008,1009,1010] on:602 up:0\n"
        "S:511 7002 2 [1011,1012] on:603 up:0\n"
        "M:601 7001 1 [2001] on:- up:0\n"
        "M:602 7001 1 [2002] on:- up:0\n"
        "G:603 0 1 [2003] on:- up:0\n"
        "-:-8001 7001 1 [] on:601 up:601\n"
        "-:-8002 7001 1 [] on:602 up:602\n";
    EXPECT_EQ(popis(s->Baleni), ocekavano);
    EXPECT_EQ(popis(s->BaleniOld()), ocekavano);
    EXPECT_EQ(s->Balik(501).SarzeDatExpirace, DateTime::fromDate(2027, 10, 1));
    EXPECT_EQ(s->Balik(501).RSirka, 800);
    EXPECT_EQ(s->ZpravaONezabaleni, "");
    // Inherited weights: a pallet weighs itself, its units and its lid.
    EXPECT_NEAR(s->Balik(601).HmotnostHruba, 25 + (10 * 0.5 + 10 * 10 * 0.1) + 3, 1e-9);
}

TEST_F(StrukturaVirekTest, EqualPalletsAndPackagesAreMergedWhenTheCustomerAsks) {
    auto s = nacti(pickovani(), true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 20 [1001,1002,1003,1004,1005,1006,1007,1008,1009,1010] on:601 up:0\n"
              "S:511 7002 2 [1011,1012] on:603 up:0\n"
              "M:601 7001 2 [2001,2002] on:- up:0\n"
              "G:603 0 1 [2003] on:- up:0\n"
              "-:-8001 7001 2 [] on:601 up:601\n");
    // The kept rows keep their own first label (no label 0 for a writer to send) and range.
    EXPECT_EQ(s->Balik(601).StitekPrvni, 2001);
    EXPECT_EQ(s->Balik(601).StitekPosledni, 2001);
    EXPECT_EQ(s->Balik(501).StitekPrvni, 1001);
    EXPECT_EQ(s->Balik(501).StitekPosledni, 1005);
    // Their labels are no longer one range, which a record that carries only a range must know.
    EXPECT_TRUE(s->Balik(601).Slouceno);
    EXPECT_TRUE(s->Balik(501).Slouceno);
    EXPECT_FALSE(s->Balik(603).Slouceno);
    EXPECT_EQ(s->BaleniOld().size(), 8u);
    EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(601)), 20);
    EXPECT_EQ(s->ZpravaONezabaleni, "");

    // The labels of one physical pallet come from the rows before merging.
    struct Case {
        int id;
        std::int64_t stitek;
        std::vector<std::int64_t> stitky;
    };
    const Case cases[] = {
        {601, 2002, {1006, 1007, 1008, 1009, 1010}},
        {601, 2001, {1001, 1002, 1003, 1004, 1005}},
        {603, 2003, {1011, 1012}},
        {601, 2999, {}},
        {501, 0, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}},
        {-8001, 2001, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int64_t> l;
        s->StitkyObalu(s->Balik(c.id), l, c.stitek);
        EXPECT_EQ(l, c.stitky) << c.id << " " << c.stitek;
    }
}

// The warehouse lists a mixed pallet's units in label order, the lines interleaved: the labels
// of the pallet follow the rows, not the lines.
TEST_F(StrukturaVirekTest, LabelsOfAMixedPalletFollowTheRowsAcrossLines) {
    const std::vector<VirekRow> rows = {
        {"S", 1001, 1001, 1, "KLT", 10, 7001, 501, std::int32_t(603), 201, 0.5, 100, 0},
        {"S", 1002, 1003, 2, "KLT2", 6, 7002, 502, std::int32_t(603), 202, 0.4, 80, 0},
        {"S", 1004, 1004, 1, "KLT", 10, 7001, 504, std::int32_t(603), 201, 0.5, 100, 0},
        {"G", 2003, 2003, 1, "MIX", 0, 0, 603, kNull, 901, 20, 140, 0},
    };
    for (const bool sloucit : {false, true}) {
        auto s = nacti(rows, sloucit);
        SCOPED_TRACE(popis(s->Baleni));
        std::vector<std::int64_t> l;
        s->StitkyObalu(s->Balik(603), l, 2003);
        EXPECT_EQ(l, (std::vector<std::int64_t>{1001, 1002, 1003, 1004}));
        EXPECT_EQ(s->PocetBaleniUvnitr(s->Balik(603)), 4);
        EXPECT_NEAR(s->Balik(603).HmotnostHruba, 20 + (0.5 + 10 * 0.1) + (2 * 0.4 + 12 * 1) + (0.5 + 10 * 0.1), 1e-9);
    }
}

TEST_F(StrukturaVirekTest, PalletsWithOtherLoadsAreNotMerged) {
    auto rows = pickovani();
    rows[1].mnozstvi = 8;  // the second pallet holds 8 units
    auto s = nacti(rows, true);
    // Nothing merged: the units and the lids lie on different pallets.
    EXPECT_EQ(s->Baleni.size(), 8u);
    EXPECT_EQ(s->Balik(601).Mnozstvi, 1);
    EXPECT_EQ(s->Balik(602).Mnozstvi, 1);
}

TEST_F(StrukturaVirekTest, LoadedPalletHeightsForExportTypes10And29) {
    struct Case {
        std::uint8_t typ;
        int karta;
        int vyska;
    };
    const Case cases[] = {
        {10, 1775, 150 + 20 + 3 * 100},  // ten units four to a layer
        {10, 1774, 150 + 20 + 2 * 100},  // ten units eight to a layer
        {29, 1775, 470},
        {7, 1775, 150},
        {0, 1775, 150},
    };
    for (const auto& c : cases) {
        auto s = nacti(pickovani(c.karta), false, c.typ);
        EXPECT_EQ(s->Balik(601).RVyska, c.vyska) << int(c.typ) << " " << c.karta;
        EXPECT_EQ(s->BaleniOld()[3]->RVyska, c.vyska);
        // The mixed pallet: two units on card 1776, eight to a layer.
        EXPECT_EQ(s->Balik(603).RVyska, c.vyska == 150 ? 140 : 140 + 80);
    }
}

TEST_F(StrukturaVirekTest, AParentThatNamesNoRowFailsTheConstruction) {
    auto rows = pickovani();
    rows[6].idHlavniObal = 999;
    try {
        nacti(rows, false);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nenalezeno balení s ID: 999");
    }
}

// After merging every parent and pallet a row names is a row of the list.
void odkazyVedouKRadkum(const TStrukturaPolozek& s) {
    for (const auto& b : s.Baleni) {
        if (b->Nadrizene() != 0) EXPECT_NO_THROW(s.Balik(b->Nadrizene())) << b->IDObalu;
        if (!b->IDPalety.isNullOrEmpty()) EXPECT_NO_THROW(s.Balik(b->IDPalety.toInt())) << b->IDObalu;
    }
}

// Export type 29 splits line 7001 by batch; two units of lots L1 and L2 alike on one pallet stay
// two packages, each with its own labels under its own item.
TEST_F(StrukturaVirekTest, UnitsOfTwoLotsOnOnePalletAreNotMerged) {
    polozky_ = {{7001, 1, "FGA001", 20, "PCE", 0.1, "L1"}, {7001, 1, "FGA001", 30, "PCE", 0.1, "L2"}};
    const std::vector<VirekRow> rows = {
        {"S", 1001, 1002, 2, "KLT", 10, 7001, 501, std::int32_t(601), 1775, 0.5, 100, 0, "L1"},
        {"S", 1003, 1005, 3, "KLT", 10, 7001, 503, std::int32_t(601), 1775, 0.5, 100, 0, "L2"},
        {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
    };
    auto s = nacti(rows, true, 29);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 2 [1001,1002] on:601 up:0\n"
              "S:503 7001 3 [1003,1004,1005] on:601 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n");
    EXPECT_EQ(s->Balik(503).Sarze, "L2");
    EXPECT_EQ(s->ZpravaONezabaleni, "");
    EXPECT_TRUE(s->ExistujeBalikNaPalete(7001, "L2"));

    // Units of one lot are still merged.
    auto jedna = rows;
    jedna[1].sarze = "L1";
    polozky_ = {{7001, 1, "FGA001", 50, "PCE", 0.1, "L1"}};
    s = nacti(jedna, true, 29);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 5 [1001,1002,1003,1004,1005] on:601 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n");
}

// A warehouse packaging row that belongs to a unit merged into another belongs to the one that
// stands for both.
TEST_F(StrukturaVirekTest, WhatBelongedToAMergedUnitBelongsToTheKeptOne) {
    auto rows = pickovani();
    rows.resize(6);                        // the picking's packaging rows instead of lids
    rows[1].idPalety = std::int32_t(601);  // both units on the first pallet
    // A carton (card 960, packaging row 77) under the main label of unit 506.
    rows.push_back({"", 0, 0, 1, "KARTON", 0, 0, -96077, std::int32_t(601), 960, 0.2, 10, 506});
    auto s = nacti(rows, true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 20 [1001,1002,1003,1004,1005,1006,1007,1008,1009,1010] on:601 up:0\n"
              "S:511 7002 2 [1011,1012] on:603 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n"
              "M:602 0 1 [2002] on:- up:0\n"
              "G:603 0 1 [2003] on:- up:0\n"
              "-:-96077 7001 1 [] on:601 up:501\n");
    odkazyVedouKRadkum(*s);
}

// Two auxiliary cards of one name on one pallet stay two rows, each with its own weight; rows of
// one card are merged.
TEST_F(StrukturaVirekTest, AuxiliaryRowsOfTwoCardsAreNotMerged) {
    auto rows = pickovani();
    rows[7] = {"", 0, 0, 1, "DECKEL", 0, 0, -8002, std::int32_t(602), 951, 5, 20, 602};
    auto s = nacti(rows, true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 20 [1001,1002,1003,1004,1005,1006,1007,1008,1009,1010] on:601 up:0\n"
              "S:511 7002 2 [1011,1012] on:603 up:0\n"
              "M:601 7001 2 [2001,2002] on:- up:0\n"
              "G:603 0 1 [2003] on:- up:0\n"
              "-:-8001 7001 1 [] on:601 up:601\n"
              "-:-8002 7001 1 [] on:601 up:601\n");
    EXPECT_DOUBLE_EQ(s->Balik(-8001).hmotnost, 3);
    EXPECT_DOUBLE_EQ(s->Balik(-8002).hmotnost, 5);
    // Two pallets, one lid of each card.
    EXPECT_NEAR(s->CelkovaHmotnostObalu(), 20 * 0.5 + 2 * 0.4 + 2 * 25 + 20 + 3 + 5, 1e-9);
    odkazyVedouKRadkum(*s);
}


// Units alike but for their packaging card stay two rows, each with its own weight: the pallet
// weighs the same whether the customer asks for merging or not.
TEST_F(StrukturaVirekTest, UnitsOfTwoCardsAreNotMerged) {
    polozky_ = {{7001, 1, "FGA001", 100, "PCE", 0.1, "L1"}};
    const std::vector<VirekRow> rows = {
        {"S", 1001, 1005, 5, "KLT", 10, 7001, 501, std::int32_t(601), 201, 0.5, 100, 0},
        {"S", 1006, 1010, 5, "KLT", 10, 7001, 506, std::int32_t(601), 202, 2.0, 100, 0},
        {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
    };
    const char* ocekavano =
        "S:501 7001 5 [1001,1002,1003,1004,1005] on:601 up:0\n"
        "S:506 7001 5 [1006,1007,1008,1009,1010] on:601 up:0\n"
        "M:601 7001 1 [2001] on:- up:0\n";
    for (const bool sloucit : {false, true}) {
        auto s = nacti(rows, sloucit);
        EXPECT_EQ(popis(s->Baleni), ocekavano) << sloucit;
        // 25 for the pallet, 5 x 0.5 and 5 x 2.0 for the units, 2 x 5 x 10 x 0.1 of goods.
        EXPECT_NEAR(s->Balik(601).HmotnostHruba, 47.5, 1e-9) << sloucit;
        EXPECT_NEAR(s->Balik(506).HmotnostHruba, 15.0, 1e-9) << sloucit;
        EXPECT_NEAR(s->CelkovaHmotnostObalu(), 25 + 2.5 + 10, 1e-9) << sloucit;
    }
    // Units of one card are still merged.
    auto jednaKarta = rows;
    jednaKarta[1].karta = 201;
    jednaKarta[1].hmotnost = 0.5;
    auto s = nacti(jednaKarta, true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 10 [1001,1002,1003,1004,1005,1006,1007,1008,1009,1010] on:601 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n");
}

// Units of two lots on one pallet stay apart, and so do the cartons under each: every carton
// stays under its own unit. Cartons of units merged into one belong to one unit and are merged.
TEST_F(StrukturaVirekTest, AuxiliaryRowsUnderTwoUnitsAreNotMerged) {
    polozky_ = {{7001, 1, "FGA001", 40, "PCE", 0.1, "L1"}};
    std::vector<VirekRow> rows = {
        {"S", 1001, 1002, 2, "KLT", 10, 7001, 501, std::int32_t(601), 201, 0.5, 100, 0, "L1"},
        {"S", 1006, 1007, 2, "KLT", 10, 7001, 506, std::int32_t(601), 201, 0.5, 100, 0, "L2"},
        {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
        {"", 0, 0, 1, "KARTON", 0, 0, -96077, std::int32_t(601), 960, 0.2, 10, 501},
        {"", 0, 0, 1, "KARTON", 0, 0, -96078, std::int32_t(601), 960, 0.2, 10, 506},
    };
    auto s = nacti(rows, true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 2 [1001,1002] on:601 up:0\n"
              "S:506 7001 2 [1006,1007] on:601 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n"
              "-:-96077 7001 1 [] on:601 up:501\n"
              "-:-96078 7001 1 [] on:601 up:506\n");
    odkazyVedouKRadkum(*s);

    rows[1].sarze = "L1";
    s = nacti(rows, true);
    EXPECT_EQ(popis(s->Baleni),
              "S:501 7001 4 [1001,1002,1006,1007] on:601 up:0\n"
              "M:601 7001 1 [2001] on:- up:0\n"
              "-:-96077 7001 2 [] on:601 up:501\n");
    odkazyVedouKRadkum(*s);
}

// The structure loaded again from the same database is the structure loaded once: no look-up
// keeps the rows of the first load (the labels of a pallet among them).
TEST_F(StrukturaVirekTest, ALoadRepeatedEqualsAFreshLoad) {
    struct Znovu : TStrukturaPolozekVirek {
        Znovu(const host::Helios& h) : TStrukturaPolozekVirek(h, 700, 0) { Nacti(); }
        using TStrukturaPolozek::Nacti;
    };
    auto stitky = [](const TStrukturaPolozek& s, int id, std::int64_t stitek) {
        std::vector<std::int64_t> l;
        s.StitkyObalu(s.Balik(id), l, stitek);
        return l;
    };
    for (const bool sloucit : {false, true}) {
        SCOPED_TRACE(sloucit);
        const auto cerstva = nacti(pickovani(), sloucit);
        Znovu s(helios_);
        // Every look-up used once, so that each index is made for the first rows.
        EXPECT_EQ(stitky(s, 601, 2002), (std::vector<std::int64_t>{1006, 1007, 1008, 1009, 1010}));
        EXPECT_NO_THROW(s.Balik(-8001));
        EXPECT_NO_THROW(s.Polozka(7002));
        for (int i = 0; i < 2; ++i) {
            s.Nacti();
            EXPECT_EQ(popis(s.Baleni), popis(cerstva->Baleni));
            EXPECT_EQ(popis(s.BaleniOld()), popis(cerstva->BaleniOld()));
            EXPECT_EQ(s.Polozky.size(), cerstva->Polozky.size());
            EXPECT_EQ(s.ZpravaONezabaleni, cerstva->ZpravaONezabaleni);
            for (const auto& [id, stitek] : {std::pair{601, std::int64_t(2001)}, std::pair{601, std::int64_t(2002)},
                                            std::pair{603, std::int64_t(2003)}}) {
                EXPECT_EQ(stitky(s, id, stitek), stitky(*cerstva, id, stitek)) << id << " " << stitek;
            }
            EXPECT_EQ(s.PocetBaleniUvnitr(s.Balik(601)), cerstva->PocetBaleniUvnitr(cerstva->Balik(601)));
            EXPECT_NEAR(s.Balik(601).HmotnostHruba, cerstva->Balik(601).HmotnostHruba, 1e-9);
            EXPECT_EQ(s.Polozka(7002).CisloZbozi, "FGB002");
        }
    }
}

// ---- the merge against the plain comparison of every row with every earlier one ----------------

bool odkazNa(const Variant& v, std::int64_t id) { return !v.isNullOrEmpty() && v.toInt64() == id; }

// The merge as the comparison of each row (from the last) with every earlier one: pallets, then
// units, then auxiliary rows, each merged into the first earlier row alike.
void sloucitPorovnanim(TBaleniList& l) {
    if (l.size() <= 1) return;
    auto pocet = [&](const TBaleni& p) {
        std::int32_t n = 0;
        for (const auto& b : l)
            if (b->BalikTyp == "S" && b->IDObalu != p.IDObalu && odkazNa(b->IDPalety, p.IDObalu)) n += b->Mnozstvi;
        return n;
    };
    auto podil = [&](const TBaleni& b) { return static_cast<double>(pocet(b)) / (b.Mnozstvi == 0 ? 1 : b.Mnozstvi); };
    auto pripoj = [](TBaleni& s, const TBaleni& r) {
        s.Mnozstvi += r.Mnozstvi;
        s.Slouceno = true;
        s.oStitky.insert(s.oStitky.end(), r.oStitky.begin(), r.oStitky.end());
    };
    auto stejne = [](const Variant& a, const Variant& b) {
        return a.isNullOrEmpty() ? b.isNullOrEmpty() : odkazNa(b, a.toInt64());
    };
    for (std::size_t r = l.size() - 1; r >= 1 && r < l.size(); --r) {
        TBaleni& br = *l[r];
        for (std::size_t s = 0; s < r; ++s) {
            TBaleni& bs = *l[s];
            if (br.IDPolozky != bs.IDPolozky || br.IDDoklad != bs.IDDoklad || br.NazevObaluBuyer != bs.NazevObaluBuyer ||
                br.BalikTyp != "M" || bs.BalikTyp != "M" || podil(br) != podil(bs))
                continue;
            pripoj(bs, br);
            for (auto& x : l) {
                if (x.get() == &br) continue;
                if (odkazNa(x->IDPalety, br.IDObalu)) x->IDPalety = bs.IDObalu;
                if (odkazNa(x->IDNadrizene, br.IDObalu)) x->IDNadrizene = bs.IDObalu;
            }
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(r));
            break;
        }
    }
    for (const bool jednotky : {true, false}) {
        for (std::size_t r = l.size() - 1; r >= 1 && r < l.size(); --r) {
            TBaleni& br = *l[r];
            if (jednotky ? br.BalikTyp != "S" : !br.BalikTyp.empty()) continue;
            for (std::size_t s = 0; s < r; ++s) {
                TBaleni& bs = *l[s];
                if (br.BalikTyp != bs.BalikTyp || br.IDPolozky != bs.IDPolozky || br.IDDoklad != bs.IDDoklad ||
                    !stejne(br.IDPalety, bs.IDPalety) || br.NazevObaluBuyer != bs.NazevObaluBuyer ||
                    br.MnozstviVObalu != bs.MnozstviVObalu || br.Sarze != bs.Sarze || br.IDKZObal != bs.IDKZObal ||
                    (!jednotky && !stejne(br.IDNadrizene, bs.IDNadrizene)))
                    continue;
                pripoj(bs, br);
                for (auto& x : l)
                    if (x.get() != &br && odkazNa(x->IDNadrizene, br.IDObalu)) x->IDNadrizene = bs.IDObalu;
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(r));
                break;
            }
        }
    }
}

// A row with every field the merge reads or writes.
std::string popisCely(const TBaleniList& l) {
    std::string r;
    for (const auto& b : l)
        r += (b->BalikTyp.empty() ? "-" : b->BalikTyp) + ":" + std::to_string(b->IDObalu) + " " +
             std::to_string(b->IDPolozky) + "/" + std::to_string(b->IDDoklad) + " " + b->NazevObaluBuyer + " " +
             b->Sarze + " " + std::to_string(b->IDKZObal) + " " + std::to_string(b->MnozstviVObalu) + " x" +
             std::to_string(b->Mnozstvi) + (b->Slouceno ? " merged" : "") + " on:" + (b->IDPalety.isNull() ? "null" : b->IDPalety.toString()) +
             " up:" + (b->IDNadrizene.isNull() ? "null" : b->IDNadrizene.toString()) + " [" + [&] {
                 std::string s;
                 for (std::int64_t x : b->oStitky) s += std::to_string(x) + ",";
                 return s;
             }() + "]\n";
    return r;
}

// Random notes of a few rows on a few items, pallets and cards, the odd ones included (no count,
// a count of 0 or below, a row on a pallet that is not one, a parent that is an auxiliary row,
// identities used twice, packages per pallet that change by merging): the merge gives the rows
// of the plain comparison, in its order, with the same counts, labels and references.
TEST(SloucitBaleni, GivesTheRowsOfThePlainComparisonForEveryNote) {
    std::mt19937 nahoda(20261214);
    auto jeden = [&](const auto& v) -> const auto& {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(nahoda)];
    };
    // A value: the first of the choices in a uniform note, any of them in a varied one.
    bool pestra = false;
    auto z = [&](std::initializer_list<int> volby) {
        const std::vector<int> v(volby);
        return pestra || std::uniform_int_distribution<int>(0, 3)(nahoda) == 0 ? jeden(v) : v.front();
    };
    std::map<std::string, int> slouceno;  // rows merged away, by kind
    auto porovnej = [&](TBaleniList& a, int pokus) -> void {
        TBaleniList b;
        for (const auto& x : a) b.push_back(std::make_unique<TBaleni>(*x));
        std::map<std::string, int> pred;
        for (const auto& x : a) ++pred[x->BalikTyp];
        sloucitPorovnanim(a);
        TStrukturaPolozekVirek::SloucitBaleni(b);
        ASSERT_EQ(popisCely(b), popisCely(a)) << "pokus " << pokus;
        for (const auto& x : a) --pred[x->BalikTyp];
        for (const auto& [druh, pocet] : pred) slouceno[druh] += pocet;
    };

    // Two auxiliary rows under two others that are merged: then under one, and merged too.
    {
        TBaleniList a;
        for (const auto& [id, rodic] : {std::pair{-100, -102}, {-101, -103}, {-102, 0}, {-103, 0}}) {
            auto b = std::make_unique<TBaleni>();
            b->IDObalu = id;
            b->IDNadrizene = std::int32_t(rodic);
            b->IDPolozky = 7001;
            b->Mnozstvi = 1;
            a.push_back(std::move(b));
        }
        porovnej(a, -1);
        EXPECT_EQ(a.size(), 2u);
    }

    for (int pokus = 0; pokus < 3000; ++pokus) {
        pestra = pokus % 2 == 1;
        const int n = jeden(std::vector<int>{2, 3, 5, 8, 12, 20, 40});
        std::vector<std::int32_t> palety, ostatni;
        TBaleniList a;
        for (int i = 0; i < n; ++i) {
            auto b = std::make_unique<TBaleni>();
            b->BalikTyp = jeden(std::vector<std::string>{"S", "S", "S", "M", "M", "G", "", ""});
            // Identities: their own, sometimes one used before.
            b->IDObalu = std::uniform_int_distribution<int>(0, 9)(nahoda) == 0 && !a.empty()
                             ? jeden(a)->IDObalu
                             : (b->BalikTyp.empty() ? -(100 + i) : 500 + i);
            b->IDPolozky = z({7001, 7002, 0});
            b->IDDoklad = z({700, 701});
            b->NazevObaluBuyer = z({0, 1}) ? "B" : "A";
            b->Sarze = z({0, 1}) ? "L2" : "L1";
            b->IDKZObal = z({201, 202});
            b->MnozstviVObalu = z({10, 20, 0});
            b->Mnozstvi = z({1, 2, 5, 0, -1});
            for (int k = jeden(std::vector<int>{0, 1, 2}); k > 0; --k) b->oStitky.push_back(1000 + 10 * i + k);
            b->StitekPrvni = b->oStitky.empty() ? 0 : b->oStitky.front();
            (b->JePaleta() ? palety : ostatni).push_back(b->IDObalu);
            a.push_back(std::move(b));
        }
        auto nektera = [&](const std::vector<std::int32_t>& ids) -> Variant {
            if (ids.empty()) return std::int32_t(0);
            return pestra || std::uniform_int_distribution<int>(0, 3)(nahoda) == 0 ? jeden(ids) : ids.front();
        };
        for (auto& b : a) {
            const int p = z({1, 0, 2});
            b->IDPalety = b->JePaleta() ? (p == 2 ? nektera(ostatni) : kNull)
                                        : p == 0 ? kNull : p == 1 ? nektera(palety) : nektera(ostatni);
            const int u = z({2, 0, 1});
            b->IDNadrizene = u == 0 ? Variant(std::int32_t(0)) : u == 1 ? nektera(palety) : nektera(ostatni);
        }
        porovnej(a, pokus);
        if (HasFatalFailure()) return;
    }
    // The comparison compared merges of every kind.
    EXPECT_GT(slouceno["M"], 500);
    EXPECT_GT(slouceno["S"], 500);
    EXPECT_GT(slouceno[""], 200);
    EXPECT_EQ(slouceno["G"], 0);
}

}  // namespace
}  // namespace lessar

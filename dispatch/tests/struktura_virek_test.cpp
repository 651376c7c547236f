// The warehouse variant of the item-and-package structure through the host double: its batch,
// the rows it builds, items of pallets, pallet heights, merging of equal pallets and packages
// with and without the customer's wish, and the labels of a merged pallet.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lessar

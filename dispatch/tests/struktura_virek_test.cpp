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
        db_->on("SELECT Poradi=").returns(polozkaSloupce(), {polozkaRadek({7001, 1, "FGA001", 200, "PCE", 0.1, "L1"}),
                                                              polozkaRadek({7002, 2, "FGB002", 12, "PCE", 1, "L1"})});
        std::vector<std::vector<Variant>> r;
        for (const auto& x : rows) r.push_back(virekRadek(x));
        db_->on("DECLARE @POOmbre").returns(virekSloupce(), r);
        if (sloucit)
            db_->on("SELECT slouceni=").returns({"slouceni"}, {{std::int32_t(1)}});
        else
            db_->on("SELECT slouceni=").returns({"slouceni"}, {});
        return TStrukturaPolozekVirek::Create(helios_, 700, typ);
    }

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
    EXPECT_EQ(s->Balik(601).StitekPrvni, 0);
    EXPECT_EQ(s->Balik(501).StitekPosledni, 0);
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

}  // namespace
}  // namespace lessar

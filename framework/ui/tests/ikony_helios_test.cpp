/*
 * Tests loading the host's icons into three image lists (16, 24 and 32 pixels wide) and filling
 * the TImageIndexes record with each icon's index. Three tables drive the load: PoleIndexu names
 * every field, IkonyHostitele lists the resources to load in order, and AliasyIkon copies a loaded
 * field's index into further fields. Resources come either from the in-memory PametoveZdroje or
 * from a folder of icon files. The global PozadovanaSadaIkonek chooses the icon set and is reset
 * around each test so a value cannot carry into the next one. The later tests cover the list's
 * update lock, grey colours and glyphs, saving bitmaps, and the per-call step that builds
 * dmGlobPLG.
 */
#include "framework/ui/ikony_helios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <QPushButton>

#include "framework/core/plugin_entry.h"
#include "framework/core/priprava_volani.h"
#include "framework/ui/tests/ikony_data.h"
#include "framework/ui/tests/qt_app.h"

namespace plg {
namespace {

using testikony::cti;
using testikony::ikona4Bity;
using testikony::PametoveZdroje;

class IkonyTest : public testing::Test {
protected:
    void SetUp() override
    {
        testqt::aplikace();
        // Zero is the default set; a test that needs another one sets it itself.
        PozadovanaSadaIkonek() = 0;
    }
    void TearDown() override { PozadovanaSadaIkonek() = 0; }

    // Resources holding only the given groups (all the same picture).
    PametoveZdroje zdroje(std::initializer_list<const char*> nazvy)
    {
        PametoveZdroje z;
        int cislo = 1;
        for (const char* n : nazvy)
            z.pridej(n, tecka_, cislo), cislo += 10;
        return z;
    }
    // cti gives an empty vector when the file cannot be read.
    std::vector<std::uint8_t> tecka_ = cti(std::string(TEST_DATA_DIR) + "/tecka.ico");
    TImageListHe male_, stredni_, velke_;
    TImageIndexes idx_;
};

// The 158 loaded entries plus the 45 aliases come to 203, the number of fields. Each field may be
// filled only once, and every alias must copy from exactly one loaded field. MAINICON is first, so
// iiHelios always gets index 0.
TEST_F(IkonyTest, TablesFillEachFieldOfTheRecordOnce)
{
    EXPECT_EQ(PoleIndexu().size(), 203u);
    EXPECT_EQ(IkonyHostitele().size(), 158u);
    EXPECT_EQ(AliasyIkon().size(), 45u);
    // Maps a member pointer back to its table name; "?" stands for a field missing from
    // PoleIndexu, and the later count of zero rules that out.
    auto nazev = [](int TImageIndexes::*pole) {
        for (const auto& p : PoleIndexu())
            if (p.pole == pole)
                return std::string(p.nazev);
        return std::string("?");
    };
    std::set<std::string> plnena;
    for (const auto& i : IkonyHostitele())
        EXPECT_TRUE(plnena.insert(nazev(i.pole)).second) << i.zdroj;
    for (const auto& a : AliasyIkon()) {
        EXPECT_TRUE(plnena.insert(nazev(a.pole)).second) << nazev(a.pole);
        EXPECT_EQ(std::count_if(IkonyHostitele().begin(), IkonyHostitele().end(),
                                [&](const TIkonaHostitele& i) { return i.pole == a.zdroj; }), 1);
    }
    EXPECT_EQ(plnena.count("?"), 0u);
    EXPECT_EQ(plnena.size(), 203u);
    EXPECT_STREQ(IkonyHostitele().front().zdroj, "MAINICON");
    EXPECT_EQ(IkonyHostitele().front().pole, &TImageIndexes::iiHelios);
}

// Only five groups exist. All three lists must hold the same five images, with each image scaled
// to its list's size; every field whose icon is absent, together with its aliases, stays at -1.
TEST_F(IkonyTest, MissingIconsLeaveTheirFieldsAndAliasesEmptyAndTheListsInStep)
{
    const PametoveZdroje z = zdroje({"MAINICON", "X_DATABASE", "X_FOLDER3", "X_KONTINGENCNI_TABULKA", "X_KRIZ"});
    NactiIkonyHelios(z, male_, stredni_, velke_, idx_);
    EXPECT_EQ(NactenaSadaIkonek(), 0);
    EXPECT_EQ(male_.Width(), 16);
    EXPECT_EQ(stredni_.Width(), 24);
    EXPECT_EQ(velke_.Width(), 32);
    EXPECT_EQ(male_.Count(), 5);
    EXPECT_EQ(stredni_.Count(), 5);
    EXPECT_EQ(velke_.Count(), 5);
    EXPECT_EQ(stredni_.obraz(0).size(), QSize(24, 24));

    // indexes in load order, not in the order the resources were given
    EXPECT_EQ(idx_.iiHelios, 0);
    EXPECT_EQ(idx_.iiFolder3, 1);
    EXPECT_EQ(idx_.iiDatabase, 2);
    EXPECT_EQ(idx_.iiChyba, 3);
    EXPECT_EQ(idx_.iiKontingencniTabulka, 4);
    EXPECT_EQ(idx_.iiHeliosEasy, 0);
    EXPECT_EQ(idx_.iiRel11_C6, 1);
    EXPECT_EQ(idx_.iiDatabaseWhite, 2);
    EXPECT_EQ(idx_.iiKontingencniTabulkaWhite, 4);
    EXPECT_EQ(idx_.iiRefresh, -1);
    EXPECT_EQ(idx_.iiRefreshWhite, -1);
    EXPECT_EQ(idx_.iiRel1N, -1);
    // Reads every field through its member pointer; -1 marks an empty field, so a value of zero or
    // more counts as filled.
    int naplneno = 0;
    for (const auto& p : PoleIndexu())
        naplneno += idx_.*p.pole >= 0;
    // the five loaded and their aliases: iiHeliosEasy, iiDatabaseWhite, iiRel11 with _C1 to _C6,
    // iiKontingencniTabulkaWhite
    EXPECT_EQ(naplneno, 5 + 1 + 1 + 7 + 1);
}

// Sets 0, 2 and -5 all behave as set 0: X_REFRESH loads at index 1 and the XC_ picture is ignored.
// Set 1 looks for XC_X_REFRESH, which is absent (-1), and finds XC_X_INFO, which takes index 1.
// The reported set is the requested value unchanged.
TEST_F(IkonyTest, IconSetOneSelectsTheAlternativePictures)
{
    // "MAINICON" never changes; the others are looked up as "XC_" + name under set 1.
    const PametoveZdroje z = zdroje({"MAINICON", "X_REFRESH", "XC_X_INFO"});
    const struct { int sada; int refresh; int info; } cases[] = {
        {0, 1, -1}, {1, -1, 1}, {2, 1, -1}, {-5, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sada);
        PozadovanaSadaIkonek() = c.sada;
        TImageListHe m, s, v;
        NactiIkonyHelios(z, m, s, v, idx_);
        EXPECT_EQ(NactenaSadaIkonek(), c.sada);
        EXPECT_EQ(idx_.iiHelios, 0);
        EXPECT_EQ(idx_.iiRefresh, c.refresh);
        EXPECT_EQ(idx_.iiInfo, c.info);
    }
}

TEST_F(IkonyTest, AFailedAddKeepsTheThreeListsInStep)
{
    const PametoveZdroje z = zdroje({"MAINICON", "X_USER", "X_USERS"});
    int pokus = 0;
    // Counts every add to the large list; the second add is refused. The small and medium lists
    // must then drop that icon too (two images each), and X_USERS moves up to index 1, taking its
    // alias iiRole with it.
    velke_.odmitniPridani = [&] { return ++pokus == 2; };  // the large list refuses X_USER
    NactiIkonyHelios(z, male_, stredni_, velke_, idx_);
    EXPECT_EQ(idx_.iiHelios, 0);
    EXPECT_EQ(idx_.iiUser, -1);
    EXPECT_EQ(idx_.iiUserWhite, -1);
    EXPECT_EQ(idx_.iiUsers, 1);
    EXPECT_EQ(idx_.iiRole, 1);
    EXPECT_EQ(male_.Count(), 2);
    EXPECT_EQ(stredni_.Count(), 2);
    EXPECT_EQ(velke_.Count(), 2);
}

// The lock is a depth counter. Changes made while it is held collapse into one notification at the
// outermost EndUpdate, and afterwards each Change notifies at once.
TEST_F(IkonyTest, ChangeNotificationIsHeldBackWhileLocked)
{
    TImageListHe l;
    int zmeny = 0;
    l.OnChange = [&] { ++zmeny; };
    l.EndUpdate();  // without BeginUpdate: depth stays 0, nothing held back
    EXPECT_EQ(l.lockUpdate(), 0);
    EXPECT_EQ(zmeny, 0);
    l.BeginUpdate();
    l.BeginUpdate();
    l.Change();
    l.Change();
    l.EndUpdate();
    EXPECT_EQ(zmeny, 0);
    l.EndUpdate();
    EXPECT_EQ(zmeny, 1);
    l.Change();
    EXPECT_EQ(zmeny, 2);
}

TEST_F(IkonyTest, GreyGlyphsAndBitmaps)
{
    EXPECT_EQ(SvetlaSedaBarva(qRgb(0, 0, 0)), qRgb(108, 108, 108));        // 10 + round(245*0.4)=98
    EXPECT_EQ(SvetlaSedaBarva(qRgb(255, 255, 255)), qRgb(246, 246, 246)); // 240 + round(6) = 246
    EXPECT_EQ(SvetlaSedaBarva(qRgb(255, 0, 0)), qRgb(159, 159, 159));     // 95 + 64

    TExIcon ikona;
    ikona.LoadFromStream({ikona4Bity().data(), ikona4Bity().size()});
    TImageListHe l;
    // An 8-pixel list matches the 8 x 8 icon, so the image is stored unscaled; the first add
    // returns index 0.
    l.NastavRozmer(8);
    ASSERT_EQ(l.AddIcon_He(ikona.NaIkonu(), {}), 0);
    QImage b;
    EXPECT_FALSE(l.GetBitmap_He(1, b, false));
    EXPECT_FALSE(l.GetBitmap_He(-1, b, false));
    ASSERT_TRUE(l.GetBitmap_He(0, b, false));
    EXPECT_EQ(b.pixel(7, 0), KlicovaBarva);  // transparent column on the key colour
    EXPECT_EQ(b.pixel(0, 0), qRgb(255, 0, 0));

    QImage glyph;
    // A glyph holds two images side by side: the icon on the left and its light-grey copy on the
    // right, where red becomes 159. Transparent pixels have alpha 0. The last argument gives the
    // height; 0 keeps the list's size, so 16 yields 32 x 16.
    ASSERT_TRUE(l.VytvorGlyph(0, glyph, 0));
    EXPECT_EQ(glyph.size(), QSize(16, 8));
    EXPECT_EQ(glyph.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(glyph.pixel(8, 0), qRgb(159, 159, 159));
    EXPECT_EQ(qAlpha(glyph.pixel(15, 0)), 0);
    ASSERT_TRUE(l.VytvorGlyph(0, glyph, 16));
    EXPECT_EQ(glyph.size(), QSize(32, 16));
    QPushButton tlacitko;
    EXPECT_TRUE(l.NastavGlyph(0, &tlacitko, 0));
    EXPECT_FALSE(l.NastavGlyph(3, &tlacitko, 0));

    // Merging icon 0 with itself adds a new image at index 1; an index outside the list gives -1
    // and adds nothing, so the save below writes exactly two files.
    EXPECT_EQ(l.SpojIkony(0, 0), 1);
    EXPECT_EQ(l.SpojIkony(5, 0), -1);

    const std::filesystem::path slozka = std::filesystem::path(TEST_BINARY_DIR) / "ikony_bmp";
    std::filesystem::remove_all(slozka);
    std::filesystem::create_directories(slozka);
    l.SaveToFile(slozka.string(), "ico");
    EXPECT_TRUE(std::filesystem::exists(slozka / "ico_1_0.bmp"));
    EXPECT_TRUE(std::filesystem::exists(slozka / "ico_1_1.bmp"));
    EXPECT_FALSE(std::filesystem::exists(slozka / "ico_1_2.bmp"));
}

// Each file's name without extension is its group name. An unreadable file leaves only its own
// field at -1 while the others load. A name that climbs out of the folder is refused, and an empty
// folder path finds nothing.
TEST_F(IkonyTest, HostResourcesFromAFolderOfIconFiles)
{
    const std::filesystem::path slozka = std::filesystem::path(TEST_BINARY_DIR) / "ikony_hostitele";
    std::filesystem::remove_all(slozka);
    std::filesystem::create_directories(slozka);
    std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/tecka.ico", slozka / "MAINICON.ico");
    std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/tecka.ico", slozka / "X_OK.ico");
    {
        std::ofstream vadny(slozka / "X_INFO.ico", std::ios::binary);
        vadny << "not an icon";
    }
    const TZdrojIkonZeSlozky zdroj(slozka.string());
    NactiIkonyHelios(zdroj, male_, stredni_, velke_, idx_);
    EXPECT_EQ(idx_.iiHelios, 0);
    EXPECT_EQ(idx_.iiOK, 1);
    EXPECT_EQ(idx_.iiInfo, -1);
    EXPECT_FALSE(zdroj.skupinaIkon("../ikony_hostitele/X_OK"));
    EXPECT_FALSE(TZdrojIkonZeSlozky("").skupinaIkon("MAINICON"));
}

// The module is dropped first so that the step has to create it under set 1. A second run keeps
// the same object. Clearing the step and the module at the end keeps both out of later tests.
TEST_F(IkonyTest, ThePerCallStepLoadsTheIconsOnceWithTheUsersSet)
{
    ZrusDmGlobPLG();
    ZapojIkonyHostitele();
    PozadovanaSadaIkonek() = 1;
    KrokyVolani().vytvorIkony();
    ASSERT_NE(dmGlobPLG(), nullptr);
    EXPECT_EQ(NactenaSadaIkonek(), 1);
    TDataModuleGlobPLG* prvni = dmGlobPLG();
    KrokyVolani().vytvorIkony();
    EXPECT_EQ(dmGlobPLG(), prvni);
    KrokyVolani().vytvorIkony = nullptr;
    ZrusDmGlobPLG();
}

}  // namespace
}  // namespace plg

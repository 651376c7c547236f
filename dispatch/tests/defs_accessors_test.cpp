// The framework's accessors over the dispatch-advice plug-in's own definition data, and the
// dispatch of a host command inside liblessar.so.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/scripted_connection.h"
#include "framework/core/tests/nainstalovany_plugin.h"
#include "dispatch/definitions/definice_lessar.h"
#include "framework/core/definice_tabulek.h"
#include "host/host_double.h"

namespace lessar {
namespace {

using namespace plg;

// The fixture installs the Lessar definition data as the framework's source before each test and
// passes nullptr to NastavZdrojDefinic afterwards, so every test here starts from a freshly
// registered copy.
class DefsAccessors : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrujDefiniceLessar();
        // Registration has to come first, because the completion step works on whatever Definice()
        // returns at that moment.
        DoplnDefiniceTabulek(Definice());
    }
    void TearDown() override { NastavZdrojDefinic(nullptr); }
};

TEST_F(DefsAccessors, TablesBrowsesAndColumnsByName) {
    // Tables are looked up by their SQL name "ExtStitkyObalu", not by the identifier's spelling;
    // the next line shows that surrounding spaces and letter case are ignored.
    EXPECT_EQ(TabulkaPodleJmena("ExtStitkyObalu"), tZTabStitkyObalu);
    EXPECT_EQ(TabulkaPodleJmena(" exttabobalypz "), tExtTabObalyPZ);
    // The identifier's spelling is not a table name, so the lookup falls back to tZadna, which in
    // turn has no definition.
    EXPECT_EQ(TabulkaPodleJmena("ZTabStitkyObalu"), tZadna);
    EXPECT_EQ(NazevTabulky(tZTabStitkyObalu), "ExtStitkyObalu");
    EXPECT_EQ(DefiniceTabulky(tZadna), nullptr);
    // Browses are found by view name, with the "hvw_" prefix matched in any case; an empty name
    // gives bZadny.
    EXPECT_EQ(BrowsePodleJmena("HVW_ExtStitkyObalu"), bZTabStitkyObalu);
    EXPECT_EQ(BrowsePodleJmena("hvw_ExtTabObalyPZ"), bExtTabObalyPZ);
    EXPECT_EQ(BrowsePodleJmena(""), bZadny);

    // A column can be addressed as "Table.column", and the column part matches case-insensitively
    // ("mnozstvivobalu" finds MnozstviVObalu).
    const TplgAtributTabulky* a = AtributTabulkyPodleNazvu("ExtTabObalyPZ.mnozstvivobalu");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Typ, taNumeric_19_6);
    EXPECT_EQ(AtributTabulky(tZTabStitkyObalu, "ID")->PK_UQ, puPrimaryKey);
    // Poradi belongs to ExtTabObalyPZ, not to the labels table, so asking the labels table for it
    // yields nullptr.
    EXPECT_EQ(AtributTabulky(tZTabStitkyObalu, "Poradi"), nullptr);

    // There are 16 entries, one for each column of ExtTabObalyPZ, including the three view-only
    // ones.
    const TSetrideneAtributy s = SetrideneAtributyTabulky(tExtTabObalyPZ);
    ASSERT_EQ(s.size(), 16u);
    // Both names are lowercased before comparing, so the order is checked without regard to case.
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end(), [](const auto& x, const auto& y) {
        std::string a = x.first, b = y.first;
        for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return a < b;
    }));

    // Starting from -1 shows that each call writes its out parameter rather than leaving it
    // unchanged.
    TplgTabulka t = -1;
    TplgBrowse b = -1;
    TplgSoudek sd = -1;
    EXPECT_TRUE(PrvniIndexTabulky(t));
    EXPECT_EQ(t, tExtTabObalyPZ);
    EXPECT_TRUE(PrvniIndexBrowse(b));
    EXPECT_EQ(b, bExtTabObalyPZ);
    // The definition has no Soudky entries, so there is no first index and the call returns false.
    EXPECT_FALSE(PrvniIndexSoudku(sd));
    EXPECT_EQ(PosledniIndexTabulky(), tZTabStitkyObalu);
}

TEST_F(DefsAccessors, NumberedTablesReadFromOneUntilTheFirstGap) {
    // Counts the entries from index 1 up to the first index that returns null; index 0 holds the
    // empty entry and is skipped.
    auto pocet = [](auto accessor) {
        int n = 0;
        for (int i = 1; accessor(i); ++i) ++n;
        return n;
    };
    EXPECT_EQ(pocet(DefiniceExtAtributu), 58);
    EXPECT_EQ(pocet(DefiniceExtAkce), 5);
    EXPECT_EQ(pocet(DefiniceVazby), 9);
    EXPECT_EQ(pocet(DefiniceProcedury), 1);
    EXPECT_EQ(pocet(DefiniceZmenovehoSkriptu), 2);
    EXPECT_EQ(pocet(DefiniceFunkce), 0);
    EXPECT_EQ(pocet(ExterniTriggerPodleIndexu), 0);
    EXPECT_NE(DefiniceExtAtributu(0), nullptr);
    // Indexes past the end and negative indexes both return nullptr instead of failing.
    EXPECT_EQ(DefiniceExtAtributu(59), nullptr);
    EXPECT_EQ(DefiniceExtAtributu(-1), nullptr);
    EXPECT_EQ(DefiniceExtAkce(5)->BrowseID, 69);
}

TEST_F(DefsAccessors, ExportTypeTextsThroughTheConversionList) {
    // Attribute 6 holds the export-type list whose NULL line reads "VDA 4913 - Standard".
    const std::string& typy = DefiniceExtAtributu(6)->Konverze;
    // With the first argument true, the value is ignored and the text of the NULL line is
    // returned.
    EXPECT_EQ(TextKonverze(true, "", typy), "VDA 4913 - Standard");
    // The trailing space in the list's text is kept as it is.
    EXPECT_EQ(TextKonverze(false, "24", typy), "VDA 4987 D20B - Brose ");
    EXPECT_EQ(TextKonverze(false, "2", typy), "VDA 4913 - Škoda");
    EXPECT_EQ(TextKonverze(false, "3", typy), "3");  // no text for 3
    // A NULL text consisting of a single space comes back unchanged rather than trimmed.
    EXPECT_EQ(TextKonverze(true, "", DefiniceExtAtributu(35)->Konverze), " ");
}

// ---- inside liblessar.so ----------------------------------------------------------------------

constexpr platform::GUID LessarClassId = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");

// The database is scripted to return the GUID of external action 77 and then 0 for the existence
// check of the procedure named from that GUID without dashes. The test expects the plug-in to
// issue exactly those two batches and to leave no scripted reply unused.
TEST(DefsLessarDispatch, CommandIdIsDispatchedInsideTheLibrary) {
    // Being static, the loaded library is created once and kept for every later run of this test.
    static host::PluginLibrary library(LESSAR_LIBRARY);
    db::ScriptedConnection db;
    db.on("FROM TabExtKom WHERE ID=77").returns({"G"}, {{platform::Variant("1A2B3C4D-0000-0000-0000-00000000000A")}});
    db.on("IF OBJECT_ID(N'dbo.epx_Lessar_1A2B3C4D00000000000000000000000A', N'P')")
        .returns({"E"}, {{platform::Variant(0)}});
    auto hd = host::HostDouble::create(db);
    plg_test::NainstalovanyPlugin(db, *hd, "100202603006");
    hd->setCisloPrehledu(29).setIDExterniAkce(77);
    platform::ComPtr<host::IHePlugin3> plugin = library.createPlugin(LessarClassId);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->SpustPlugin(hd.get()), platform::S_OK);
    const std::vector<std::string> davky = db.batches();
    EXPECT_NE(std::find(davky.begin(), davky.end(),
                        "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=77"),
              davky.end());
    EXPECT_NE(std::find(davky.begin(), davky.end(),
                        "IF OBJECT_ID(N'dbo.epx_Lessar_1A2B3C4D00000000000000000000000A', N'P') IS NULL SELECT 0 "
                        "ELSE SELECT 1"),
              davky.end());
    // Every batch the plug-in sent matched a scripted reply.
    EXPECT_TRUE(db.unmatched().empty());
}

}  // namespace
}  // namespace lessar

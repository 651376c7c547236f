/*
 * Checks the message table and how a message number becomes text: through a language library
 * loaded from a folder, the built-in Slovak texts or the built-in Czech ones, in that order of
 * preference. NastavJazyk(context, primary, secondary) chooses and loads the languages, after
 * which TextHlaseni and PrelozChybu answer from them. JazykyTest gives each test a folder of its
 * own, copies test libraries into it under the file names the configuration assigns, and on
 * teardown switches back to Czech (language 1), which unloads any library before the folder is
 * deleted. The last test shows how the translations are plugged into the run steps.
 */
#include "framework/core/hlaseni.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "db/scripted_connection.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "host/host_double.h"

namespace plg {
namespace {

namespace fs = std::filesystem;

// A minimal configuration, so that PluginKonfig() exists and can give the file names of the
// language libraries.
class TestovaciKonfigurace : public TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Test hlášek"; }
    void NastavIdentituPluginu() override
    {
        FPluginClass_ID = platform::guid("{0D7C2B8E-1A44-4C39-9E8F-5B6A7C8D9E01}");
        FPluginSystemoveJmeno = "TestHlasky";
        FPluginClassName = "TestHlaskyObj";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000030020200152LL;
    }
    std::string PartnerIdentification() const override { return {}; }
};

// A plug-in folder of its own with the language libraries copied in under the names the
// configuration gives them.
class JazykyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installs this configuration only when none exists yet, so a configuration already set in
        // the same process is kept.
        if (!PluginKonfigExistuje()) {
            PluginProfil p;
            p.vytvorKonfiguraci = [] { return std::make_unique<TestovaciKonfigurace>(); };
            NastavProfil(p);
        }
        // The process ID and the test name keep folders from colliding between tests and between
        // parallel test processes; remove_all clears anything left over from an earlier run.
        slozka = fs::path(TEST_BINARY_DIR) / ("jazyky_" + std::to_string(::getpid()) + "_"
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(slozka);
        fs::create_directories(slozka);
        NastavSlozkuJazykovychDLL(slozka.string());
    }
    void TearDown() override
    {
        // Czech is restored first so that the loaded library is released while its file still
        // exists; the folder is then unset and deleted.
        NastavJazyk(host::Helios(), 1, -1);
        NastavSlozkuJazykovychDLL({});
        fs::remove_all(slozka);
    }

    // Copies a test library to the file name the configuration gives for that language and returns
    // the path, for use with nactena.
    std::string poloz(const char* knihovna, int jazyk)
    {
        const fs::path cil = slozka / PluginKonfig().PluginJazykoveDLL_Ext(jazyk);
        fs::copy_file(knihovna, cil, fs::copy_options::overwrite_existing);
        return cil.string();
    }

    // With RTLD_NOLOAD, dlopen returns a handle only if the library is already loaded; the dlclose
    // drops the extra reference this added, so the check leaves the load count as it was.
    static bool nactena(const std::string& path)
    {
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h)
            dlclose(h);
        return h != nullptr;
    }

    fs::path slozka;
    db::ScriptedConnection db;
    // The host double records calls such as ZobrazChybu, which the tests count; helios wraps it as
    // the context NastavJazyk receives.
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};
};

// 173 rows: each row's SelfIdent equals its index and W is 5000000 plus the index. Slovak is empty
// in rows 0, 113, 117, 118 and 121 onward, Czech only in rows 0 and 113. NajdiHlasku searches by
// W, so 5000105 finds row 105.
TEST(Hlasky, TableRowsAndNumbers)
{
    ASSERT_EQ(GplgHlasky.size(), 173u);
    for (int i = 0; i < PocetHlasek; ++i) {
        EXPECT_EQ(GplgHlasky[i].SelfIdent, i);
        EXPECT_EQ(GplgHlasky[i].W, 5000000u + i);
        EXPECT_EQ(GplgHlasky[i].SK.empty(), i == 0 || i == 113 || i == 117 || i == 118 || i >= 121) << i;
        EXPECT_EQ(GplgHlasky[i].H.empty(), i == 0 || i == 113) << i;
    }
    EXPECT_EQ(GplgHlasky[6].H, "Opravdu si přejete smazat\x01 všechny \x01označené záznamy");
    EXPECT_EQ(GplgHlasky[13].GUID, "{69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C}");
    EXPECT_EQ(GplgHlasky[76].E, "Creation date");
    EXPECT_EQ(NajdiHlasku(5000105), &GplgHlasky[105]);
    EXPECT_EQ(NajdiHlasku(5000000), nullptr);  // row 0 is never found
    EXPECT_EQ(NajdiHlasku(5000173), nullptr);
}

// In Czech, index 0 and indices outside 1..172 give "". PrelozChybu replaces a text only when it
// reads as the W of an existing row: a trailing space is accepted, while a leading letter, a
// number too long for an int, or row 0 leave the text unchanged.
TEST(Hlasky, BuiltInTextsAndTranslationOfFailures)
{
    NastavJazyk(host::Helios(), 1, -1);
    EXPECT_EQ(TextHlaseni(0), "");
    EXPECT_EQ(TextHlaseni(61), "Je třeba spustit instalaci pluginu!");
    EXPECT_EQ(TextHlaseni(173), "");
    EXPECT_EQ(TextHlaseni(-1), "");
    EXPECT_EQ(TextLiteral("Obaly"), "Obaly");

    const struct { const char* in; const char* out; } cases[] = {
        {"5000061", "Je třeba spustit instalaci pluginu!"},
        {"5000173", "5000173"},       // no such row
        {"5000000", "5000000"},       // row 0 is no message
        {"12", "12"},
        {"4999999", "4999999"},
        {"5000061 ", "Je třeba spustit instalaci pluginu!"},
        {"x5000061", "x5000061"},
        {"Chyba SQL", "Chyba SQL"},
        {"", ""},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrelozChybu(c.in), c.out) << c.in;
}

// With no library for language 4, the built-in Slovak is used, and rows with empty Slovak (150
// here) fall back to Czech; no error is shown.
TEST_F(JazykyTest, SlovakWithoutLibraryUsesBuiltInSlovakAndFallsBackToCzech)
{
    EXPECT_TRUE(NastavJazyk(helios, 4, -1));
    EXPECT_EQ(TextHlaseni(6), "Naozaj si prajete zmazať\x01 všetky \x01označené záznamy");
    EXPECT_EQ(TextHlaseni(150), "Omezení tohoto názvu se v databázi změnilo (kód v DB)");
    EXPECT_EQ(TextHlaseni(0), "");
    EXPECT_EQ(PrelozChybu("5000105"), "Plugin vyžaduje MS SQL Server minimálne vo verzii \x01%s\x01!");
    EXPECT_EQ(hd->count("ZobrazChybu"), 0u);
}

// A library for language 4 replaces the built-in Slovak: its empty answer for text 3 falls through
// to Czech, not to Slovak.
TEST_F(JazykyTest, LibraryForLanguageFourReplacesBuiltInSlovak)
{
    poloz(TESTLNG_ANSI, 4);
    EXPECT_TRUE(NastavJazyk(helios, 4, -1));
    EXPECT_EQ(TextHlaseni(105), "A-Žluť");
    EXPECT_EQ(TextHlaseni(3), "Uložit změny ?");  // empty answer: Czech, not the built-in Slovak
}

// Each library is placed as language 5. The TW library knows only text 1, so 105 comes from Czech;
// the BOTH library shows that CtiOznamID is used when both entry points exist.
TEST_F(JazykyTest, EachKindOfLibraryIsReadInItsEncoding)
{
    const struct { const char* lib; const char* ok; const char* zlut; } cases[] = {
        {TESTLNG_ANSI, "A-OK", "A-Žluť"},
        {TESTLNG_CP, "CP-OK", "CP-Žluť"},
        {TESTLNG_W, "W-OK", "W-Žluť \U0001F600"},
        {TESTLNG_TW, "TW-OK", nullptr},
        {TESTLNG_BOTH, "BOTH-A", nullptr},  // CtiOznamID wins over TranslateW
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lib);
        poloz(c.lib, 5);
        ASSERT_TRUE(NastavJazyk(helios, 5, -1));
        EXPECT_EQ(TextHlaseni(1), c.ok);
        EXPECT_EQ(TextHlaseni(105), c.zlut ? c.zlut : "Plugin vyžaduje MS SQL Server verze minimálně \x01%s\x01!");
        // Switching back to Czech releases the library, so the next case can overwrite the same
        // file.
        NastavJazyk(helios, 1, -1);
    }
    EXPECT_EQ(hd->count("ZobrazChybu"), 0u);
}

// TranslateCP names a code page for each text, and every text is converted with the page it was
// given.
TEST_F(JazykyTest, TranslateCPReadsEachTextInTheCodePageItNames)
{
    poloz(TESTLNG_CP, 5);
    ASSERT_TRUE(NastavJazyk(helios, 5, -1));
    EXPECT_EQ(TextHlaseni(105), "CP-Žluť");  // 28592: ISO-8859-2
    EXPECT_EQ(TextHlaseni(2), "CP-€");       // 28605: ISO-8859-15
    EXPECT_EQ(TextHlaseni(4), "CP-Š");       // 1250: windows-1250
}

// Primary 5 comes from the library, secondary 4 from the built-in Slovak, and Czech is the last
// resort: text 3 is empty in the library and taken from Slovak, while text 150 is empty in both
// and taken from Czech.
TEST_F(JazykyTest, PrimaryLibraryFirstThenBuiltInSlovakThenCzech)
{
    poloz(TESTLNG_ANSI, 5);
    EXPECT_TRUE(NastavJazyk(helios, 5, 4));
    ASSERT_EQ(PocetAktivnichJazyku(), 2);
    EXPECT_EQ(CisloAktivnihoJazyka(0), 5);
    EXPECT_EQ(CisloAktivnihoJazyka(1), 4);
    EXPECT_EQ(TextHlaseni(105), "A-Žluť");             // the library
    EXPECT_EQ(TextHlaseni(3), "Uložiť zmeny ?");        // library empty: Slovak
    EXPECT_EQ(TextHlaseni(150), "Omezení tohoto názvu se v databázi změnilo (kód v DB)");  // Czech
}

// Choosing Czech leaves no active language, unloads the library and returns the built-in Czech
// texts.
TEST_F(JazykyTest, ChangingToCzechUnloadsTheLibrary)
{
    const std::string path = poloz(TESTLNG_W, 5);
    EXPECT_TRUE(NastavJazyk(helios, 5, -1));
    EXPECT_TRUE(nactena(path));
    EXPECT_TRUE(NastavJazyk(helios, 1, 5));  // Czech: the secondary language is ignored
    EXPECT_EQ(PocetAktivnichJazyku(), 0);
    EXPECT_FALSE(nactena(path));
    EXPECT_EQ(TextHlaseni(1), "OK");
    EXPECT_EQ(TextHlaseni(105), "Plugin vyžaduje MS SQL Server verze minimálně \x01%s\x01!");
}

// The languages are set directly; -2 for both arguments keeps them as they are, and the test
// clears them again afterwards.
TEST_F(JazykyTest, MinusTwoKeepsTheCurrentLanguages)
{
    poloz(TESTLNG_ANSI, 5);
    AktualniJazyky() = TplgJazyky{5, 4};
    EXPECT_TRUE(NastavJazyk(helios, -2, -2));
    ASSERT_EQ(PocetAktivnichJazyku(), 2);
    EXPECT_EQ(CisloAktivnihoJazyka(0), 5);
    AktualniJazyky() = TplgJazyky{};
}

// A library without a translation entry point makes NastavJazyk return false, is unloaded, and is
// shown once, with the heading between \x01 marks, the path, and the entry point it looked for.
TEST_F(JazykyTest, LibraryWithoutEntryPointIsShownAndUnloaded)
{
    const std::string path = poloz(TESTLNG_NONE, 5);
    EXPECT_FALSE(NastavJazyk(helios, 5, -1));
    EXPECT_EQ(PocetAktivnichJazyku(), 0);
    EXPECT_FALSE(nactena(path));
    ASSERT_EQ(hd->count("ZobrazChybu"), 1u);
    const std::string shown = hd->firstArguments("ZobrazChybu")[0];
    EXPECT_EQ(shown.rfind("\x01" "Chyba při načítání jazykového DLL" "\x01" "\r" + path + "\r\r", 0), 0u) << shown;
    EXPECT_NE(shown.find("CtiOznamID"), std::string::npos);
    EXPECT_EQ(TextHlaseni(1), "OK");
}

// A file that is not a library is shown as an error, yet the call still succeeds because language
// 4 stays active.
TEST_F(JazykyTest, UnloadableFileIsShownAndTheOtherLanguageStillLoads)
{
    const fs::path bad = slozka / PluginKonfig().PluginJazykoveDLL_Ext(6);
    { std::FILE* f = std::fopen(bad.c_str(), "w"); std::fputs("no library", f); std::fclose(f); }
    EXPECT_TRUE(NastavJazyk(helios, 6, 4));
    EXPECT_EQ(hd->count("ZobrazChybu"), 1u);
    ASSERT_EQ(PocetAktivnichJazyku(), 1);
    EXPECT_EQ(CisloAktivnihoJazyka(0), 4);
    EXPECT_EQ(TextHlaseni(3), "Uložiť zmeny ?");
}

// A language with no library and no built-in texts gives no active language, but no error is shown
// either; the texts stay Czech.
TEST_F(JazykyTest, MissingLibraryOfAnotherLanguageGivesNoLanguage)
{
    EXPECT_FALSE(NastavJazyk(helios, 7, -1));
    EXPECT_EQ(hd->count("ZobrazChybu"), 0u);
    EXPECT_EQ(TextHlaseni(3), "Uložit změny ?");
}

}  // namespace
}  // namespace plg

namespace plg {
namespace {

// ZapojHlaseniDoVolani sets the run steps prelozChybu and textHlaseni to the message functions;
// the test clears both afterwards so other tests do not use them.
TEST(HlaseniVolani, RunMethodTranslatesFailureTextsThroughTheMessages)
{
    NastavJazyk(host::Helios(), 1, -1);
    ZapojHlaseniDoVolani();
    EXPECT_EQ(PrelozChybuKroku("5000061"), "Je třeba spustit instalaci pluginu!");
    EXPECT_EQ(PrelozChybuKroku("Chyba SQL"), "Chyba SQL");
    EXPECT_EQ(TextHlaseniKroku(59, "x"), "Verze pluginu je nižší než verze v databázi!");
    KrokyVolani().prelozChybu = nullptr;
    KrokyVolani().textHlaseni = nullptr;
}

}  // namespace
}  // namespace plg

// libquendor.so loaded and called as the host does: its exports, identity and registration, the
// framework's checks as they differ for this plug-in, and the binding of the call-off browse.

#include <gtest/gtest.h>

#include <filesystem>

#include "calloff_export/definitions/definice_quendor.h"
#include "calloff_export/definitions/plg_konfig.h"
#include "calloff_export/export/export_odvolavek.h"
#include "calloff_export/tests/export_test_support.h"
#include "db/scripted_connection.h"
#include "host/host_double.h"
#include "host/tests/com_registry_folder.h"

namespace {

using platform::ComPtr;
using platform::Variant;

// The class id that registration must write and that the configuration must report; objects are
// created from it directly.
constexpr platform::GUID QuendorClassId = platform::guid("{3F0F1D89-FDC6-479F-9BEC-CD1ADAD605DF}");

// A function-local static, so the library at QUENDOR_LIBRARY is loaded once on first use and
// shared by every test in this binary.
host::PluginLibrary& quendorLib() {
    static host::PluginLibrary library(QUENDOR_LIBRARY);
    return library;
}

TEST(QuendorLibrary, ExportsTheHostsEntriesButNoSuperSilentInstall) {
    for (const char* name : {"PluginGetSysAndClassName", "PluginReadyForSilentInstall", "DllGetClassObject",
                             "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_TRUE(quendorLib().hasExport(name)) << name;
    // The six host entries must all be exported, but the super-silent install entry must not be.
    EXPECT_FALSE(quendorLib().hasExport("PluginReadyForSuperSilentInstall"));
    EXPECT_EQ(quendorLib().sysAndClassName(), "Quendor.Quendor");
}

// Registration tests run in the ComRegistryFolder fixture; this type adds nothing to it.
class QuendorRegistration : public host::test::ComRegistryFolder {};

TEST_F(QuendorRegistration, RegistersItsClassSingleThreadedUnderItsProgId) {
    ASSERT_EQ(quendorLib().registerServer(), platform::S_OK);
    auto reg = platform::readComRegistration("Quendor.Quendor");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->classId, QuendorClassId);
    EXPECT_EQ(reg->className, "Quendor");
    EXPECT_EQ(reg->threadingModel, platform::ThreadingModel::Single);
    // equivalent compares the files themselves, so a differently spelled path to the same library
    // still passes.
    EXPECT_TRUE(std::filesystem::equivalent(reg->libraryPath, QUENDOR_LIBRARY));
    // Creating through the id read back from the registration shows that the entry leads to this
    // library's class.
    EXPECT_TRUE(quendorLib().createPlugin(host::PluginLibrary::registeredClassId("Quendor.Quendor")));
    // Unregistering at the end leaves no registration behind for later tests.
    ASSERT_EQ(quendorLib().unregisterServer(), platform::S_OK);
}

TEST(QuendorObject, AnswersItsCompilerVersionAndMaker) {
    ComPtr<host::IHePlugin3> plugin = quendorLib().createPlugin(QuendorClassId);
    ASSERT_TRUE(plugin);
    float version = 0;
    EXPECT_EQ(plugin->VratVerziKompilatoru(&version), platform::S_OK);
    // The version is compared exactly as a float.
    EXPECT_EQ(version, 28.0f);
    std::string partner;
    EXPECT_EQ(plugin->VratIdentifikaciPartnera(&partner), platform::S_OK);
    EXPECT_EQ(partner, "© 2018 Quendor EDI");
}

// One host command through the library, with the preparation's and the checks' queries answered.
struct Prikaz {
    // Declared before hd, so the connection exists when the host double is built over it; queries
    // the script does not answer are collected in unmatched(), which every test requires to be
    // empty.
    db::ScriptedConnection db;
    ComPtr<host::HostDouble> hd = host::HostDouble::create(db);

    // Scripts the answers the preparation and the checks ask for; installed chooses between the
    // plug-in's own version digits with flag 1 and twelve zeros with flag 0 in the TabPluginInfo
    // row.
    Prikaz(int browse, int command, bool installed, std::int64_t hostVersion) {
        db.on("FROM TabUziv WHERE LoginName").returns({"Jazyk", "Jazyk2"}, {{Variant(1), Variant(-1)}});
        db.on("SELECT Legislativa FROM TabHGlob").returns({"Legislativa"}, {{Variant(0)}});
        db.on("FROM TabPluginInfo WHERE NazevSys=N'Quendor'")
            .returns({"V", "Z"}, {{Variant(installed ? "010020180212" : "000000000000"), Variant(installed ? 1 : 0)}});
        db.on("FROM TabExtKom WHERE ID=77").returns({"G"}, {{Variant("308737F3-9491-45EE-BAD1-9CA61FCC7887")}});
        // The SQL Server version is the same for every case; only the host version varies.
        hd->setVerzeHeliosu(hostVersion).setVerzeSQLServeru(0x0A3209C4);
        // browse and command become the host's current browse and external action, which decide
        // what the plug-in does.
        hd->setCisloPrehledu(browse).setIDExterniAkce(command);
    }
    // The failure text; empty when the command succeeded.
    std::string run() {
        // A fresh plug-in object for each run, so no state carries over between cases.
        ComPtr<host::IHePlugin3> plugin = quendorLib().createPlugin(QuendorClassId);
        try {
            // A failed command surfaces as HostError; its text is what the tests compare.
            host::spustPlugin(*plugin, hd.get());
            return {};
        } catch (const host::HostError& e) {
            return e.what();
        }
    }
};

// None of the expected failure texts contains the plug-in's name. The first three cases together
// place the host floor: the plug-in's own minimum and a host just below 0x0000020020150300 are
// refused with the same floor text, while 0x0000020020150300 itself passes the version check and
// fails only because the plug-in is not installed.
TEST(QuendorObject, ChecksSpeakWithoutThePluginsNameAndKnowOneHostFloor) {
    struct Case {
        const char* name;
        int browse, command;
        bool installed;
        std::int64_t host;
        std::string expected;
    };
    // The suffix shows the stored version (twelve zeros when not installed) and the plug-in's
    // version.
    const std::string verze = "\r\rVerze v DB: 000000000000\rVerze pluginu: 010020180212";
    const Case cases[] = {
        {"host of the plug-in's own minimum", 11284, 77, true, 0x0000010020050310LL,
         "Plugin vyžaduje minimální verzi Heliosu \x01" "2.0.2015.0300\x01 !"},
        {"host just below the floor", 11284, 77, true, 0x00000200201502FFLL,
         "Plugin vyžaduje minimální verzi Heliosu \x01" "2.0.2015.0300\x01 !"},
        {"not installed", 11284, 77, false, 0x0000020020150300LL,
         "Verze pluginu je vyšší než verze v databázi!\r\x01Je třeba spustit instalaci pluginu!\x01" + verze},
        {"no uninstall command", 871, -7, false, 0x0000030020170300LL,
         "Verze pluginu je vyšší než verze v databázi!\r\x01Je třeba spustit instalaci pluginu!\x01" + verze},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prikaz p(c.browse, c.command, c.installed, c.host);
        // The answer is scripted for installed cases, yet the counts below require that the
        // question is never asked because the check fails first.
        if (c.installed) p.hd->answerDotazAnoNeStorno(7);
        EXPECT_EQ(p.run(), c.expected);
        EXPECT_EQ(p.hd->count("ZobrazInformaci"), 0u);
        EXPECT_EQ(p.hd->count("DotazAnoNeStorno"), 0u);
        // Every query the checks make must have been answered by the script.
        EXPECT_TRUE(p.db.unmatched().empty());
    }
}

// A command on the call-off browse reaches the export action (which asks first); on any other
// browse nothing of the plug-in runs. No user icon set and no redirecting procedure is asked
// for: such a query would be unmatched.
TEST(QuendorObject, TheCallOffBrowseIsBoundToTheExportAction) {
    // Two host versions, both at or above the floor, must reach the export action.
    for (std::int64_t host : {0x0000020020150300LL, 0x0000030020170300LL}) {
        Prikaz p(11284, 77, true, host);
        p.hd->answerDotazAnoNeStorno(7);
        EXPECT_EQ(p.run(), "");
        EXPECT_EQ(p.hd->firstArguments("DotazAnoNeStorno"),
                  std::vector<std::string>{"EDI - Provést export vybraných odvolávek ?"});
        // With answer 7 the action stops after its question, before any selected ids are copied to
        // a temp table.
        EXPECT_EQ(p.hd->count("OznaceneIDDoTempTabulky"), 0u);
        EXPECT_TRUE(p.db.unmatched().empty());
    }
    // On browse 29 the command runs nothing of the plug-in: it neither fails nor asks a question.
    Prikaz jinde(29, 77, true, 0x0000020020150300LL);
    EXPECT_EQ(jinde.run(), "");
    EXPECT_EQ(jinde.hd->count("DotazAnoNeStorno"), 0u);
    EXPECT_TRUE(jinde.db.unmatched().empty());
}

TEST(QuendorIdentity, ConfigurationAndDefinitionsAsTheHostKnowsThem) {
    // Any fatal report while the configuration is built becomes a test failure; the previous
    // handler is restored afterwards.
    auto previous = plg::NastavFatalniHandler([](const std::string&, const std::string& text) { ADD_FAILURE() << text; });
    plg::PluginProfil profilPred = plg::Profil();
    // The configuration is built under the current profile, so Quendor's profile is set first and
    // the previous one restored at once for other tests.
    plg::NastavProfil(quendor::ProfilQuendor());
    auto k = plg::VytvorKonfiguraci<quendor::TPluginKonfig>();
    plg::NastavProfil(profilPred);
    plg::NastavFatalniHandler(previous);
    EXPECT_EQ(k->PluginVerejneJmeno(), "Export odvolávek VDA 4905");
    EXPECT_EQ(k->ProgID(), "Quendor.Quendor");
    EXPECT_EQ(k->PluginClass_ID(), QuendorClassId);
    EXPECT_EQ(k->PluginPrefixTabulek(), "Tab");
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeHeliosu(), 0x0000010020050310LL);
    // Only the first minimum is set; the ver3 minimum is 0.
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeHeliosu_ver3(), 0);
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeSQLServeru(), 0x0A0009E3);
    EXPECT_TRUE(k->PluginJeVyzadovanRestartHeliosu());
    EXPECT_EQ(k->PluginTechnickyPopis(), "");
    EXPECT_EQ(k->PartnerIdentification(), k->PluginCopyrightVyrobce());
    const plg::PluginProfil p = quendor::ProfilQuendor();
    EXPECT_EQ(p.verzePluginu, 0x0000010020180212LL);
    EXPECT_EQ(p.barvaPruhuInstalace, 0x2B82F5u);
    EXPECT_FALSE(p.verzeSBeta);
    EXPECT_TRUE(p.uzivAtrJenZakladniSloupce);
    EXPECT_FALSE(p.evidenceZakazanychTriggeru);
    EXPECT_FALSE(p.zapisujeDatumInstalace);

    const auto akce = quendor::ExtAkceQuendor();
    // Two actions: the first has browse 0, the second is bound to the call-off browse 11284 with a
    // DM action class, no editor and no legislation limit.
    ASSERT_EQ(akce.size(), 2u);
    EXPECT_EQ(akce[0].BrowseID, 0);
    EXPECT_EQ(akce[1].BrowseID, 11284);
    ASSERT_TRUE(akce[1].DMAkceClass);
    EXPECT_EQ(akce[1].DMAkceClass->Jmeno, "TdmPlgEAExportOdvolavky");
    EXPECT_EQ(akce[1].EditorClass, nullptr);
    EXPECT_TRUE(akce[1].Legislativa.none());

    struct Atribut {
        const char* tabulka;
        const char* sloupec;
        plg::TplgTypAtributu typ;
        std::int32_t delka;
    };
    const Atribut ocekavane[] = {
        {"TabCisOrg", "_Quendal_DirectoryMsg", plg::taVarChar, 100},
        {"TabCisOrg", "_Quendal_NumMsg", plg::taInt, 0},
        {"TabCisOrg", "_Quendal_PrefixSouboru", plg::taVarChar, 30},
        {"TabCisOrg", "_Quendal_PriponaSouboru", plg::taVarChar, 10},
        {"TabOdvolavky", "_Quendal_DatumExportu", plg::taDateTime, 0},
    };
    const auto atributy = quendor::ExterniAtributyQuendor();
    // Six entries: the first with an empty system name, then the five named attributes in the
    // order of ocekavane.
    ASSERT_EQ(atributy.size(), 6u);
    EXPECT_EQ(atributy[0].JmenoSys, "");
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& a = atributy[i + 1];
        SCOPED_TRACE(a.JmenoSys);
        EXPECT_EQ(a.JmenoTabulky, ocekavane[i].tabulka);
        EXPECT_EQ(a.JmenoSys, ocekavane[i].sloupec);
        EXPECT_EQ(a.JmenoVerejne, a.JmenoSys);
        EXPECT_EQ(a.Typ, ocekavane[i].typ);
        EXPECT_EQ(a.Delka, ocekavane[i].delka);
        EXPECT_TRUE(a.Verejny);
        EXPECT_EQ(a.Editovatelny, plg::vTrue);
        EXPECT_EQ(a.TypExtAtr, plg::eaNormal);
        EXPECT_FALSE(a.Tisknout || a.Kopirovat || a.Obrazek || a.GenerujVazbu);
        EXPECT_EQ(a.ExtEd_Zalozka, "");
    }
    const auto d = quendor::DefiniceQuendor();
    // Each definition list may hold at most one entry.
    EXPECT_LE(d.Tabulky.size(), 1u);
    EXPECT_LE(d.Browse.size(), 1u);
    EXPECT_LE(d.UProc.size(), 1u);
    EXPECT_LE(d.Zmeny.size(), 1u);
}

// Command -3 on the plug-in browse installs the plug-in through its window, unattended: its row
// in TabPluginInfo without DatumInstalace, no bookkeeping of disabled triggers, the journal.
TEST(QuendorObject, UnattendedInstallationCommandInstallsThePlugin) {
    quendor::test::app();
    Prikaz p(871, -3, false, 0x0000030020170300LL);
    p.db.on("SELECT DB_NAME()").returns({"N"}, {{Variant("Helios")}});
    p.db.on("IF COLUMNPROPERTY(").returns({"X"}, {{Variant(0)}});
    // Every other query containing SELECT gets an empty result set.
    p.db.on("SELECT").returns({"X"}, {});
    EXPECT_EQ(p.run(), "");
    std::vector<std::string> radky, zurnal;
    // No batch may mention DatumInstalace or TabTriggeryZakazane, as the profile's
    // zapisujeDatumInstalace and evidenceZakazanychTriggeru are false.
    for (const std::string& b : p.db.batches()) {
        if (b.find("INSERT TabPluginInfo(") != std::string::npos) radky.push_back(b);
        if (b.find("hp_ZapisDoZurnalu") != std::string::npos) zurnal.push_back(b);
        EXPECT_EQ(b.find("DatumInstalace"), std::string::npos);
        EXPECT_EQ(b.find("TabTriggeryZakazane"), std::string::npos);
    }
    // Two rows are inserted: first with twelve zeros, then with the plug-in's version and
    // ZmenyOK=1.
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_NE(radky[0].find("SET @VerzePluginu = N'000000000000'\r"), std::string::npos);
    EXPECT_NE(radky[1].find("SET @VerzePluginu = N'010020180212'\r"), std::string::npos);
    EXPECT_NE(radky[1].find("ZmenyOK=1\r"), std::string::npos);
    EXPECT_EQ(zurnal, std::vector<std::string>{
                          "EXEC dbo.hp_ZapisDoZurnalu 0,77,N'Quendor - Instalace OK - 1.0.2018.0212 - UNICODE 12.0'"});
    std::size_t atributy = 0;
    for (const std::string& b : p.db.batches())
        if (b.rfind("/* Ext.atribut ", 0) == 0) ++atributy;
    EXPECT_EQ(atributy, 5u);
}

}  // namespace

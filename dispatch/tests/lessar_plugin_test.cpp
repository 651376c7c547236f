// liblessar.so loaded and called as the host does.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "host/tests/com_registry_folder.h"
#include "db/scripted_connection.h"
#include "framework/core/spravce_heliosu.h"
#include "host/host_double.h"

namespace {

using platform::ComPtr;

// The class ID that the registration, the factory and the configuration tests all expect.
constexpr platform::GUID LessarClassId = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");

// Loaded on the first call and kept for the rest of the process, so every test talks to the same
// loaded copy, with its object count and its registry of host contexts.
host::PluginLibrary& lessar() {
    static host::PluginLibrary library(LESSAR_LIBRARY);
    return library;
}

// The registry of host contexts inside the loaded library (its own copy of the framework).
plg::TSpravceHeliosu& registrKnihovny() {
    using Fn = plg::TSpravceHeliosu& (*)();
    // The function has C++ linkage, so it is looked up by its mangled symbol name. A null address
    // throws instead of calling through null.
    auto fn = reinterpret_cast<Fn>(lessar().address("_ZN3plg14SpravceHeliosuEv"));
    if (!fn) throw std::runtime_error("liblessar.so does not export plg::SpravceHeliosu");
    return fn();
}

// Each name is checked on its own, so a failure message names the export that is missing.
TEST(LessarLibrary, ExportsTheHostsEntries) {
    for (const char* name : {"PluginGetSysAndClassName", "PluginReadyForSilentInstall",
                             "PluginReadyForSuperSilentInstall", "DllGetClassObject", "DllCanUnloadNow",
                             "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_TRUE(lessar().hasExport(name)) << name;
}

// PluginGetSysAndClassName uses two calls: with a null buffer it only returns the length, and with
// a buffer it also copies the name. "Lessar.ExpEdi" has 13 characters, so both calls return 13 and
// the copy fills buffer[0..12] plus the terminator in buffer[13].
TEST(LessarLibrary, TwoCallNameProtocolGivesTheProgId) {
    EXPECT_EQ(lessar().sysAndClassName(), "Lessar.ExpEdi");
    using Fn = std::int32_t (*)(char*);
    auto fn = reinterpret_cast<Fn>(lessar().address("PluginGetSysAndClassName"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(nullptr), 13);
    char buffer[20];
    // The '#' fill shows how far the copy reached.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(fn(buffer), 13);
    EXPECT_STREQ(buffer, "Lessar.ExpEdi");
    // Byte 14, one past the terminator, still holds the fill, so nothing beyond the name and its
    // terminator was written.
    EXPECT_EQ(buffer[14], '#');
}

class LessarRegistration : public host::test::ComRegistryFolder {};

// Runs the full round trip: register, read the entry back by ProgID, create the plugin through the
// class ID resolved from the ProgID as the host does, then unregister and find the entry gone.
TEST_F(LessarRegistration, RegisterServerWritesTheClassAndTheHostFindsItByProgId) {
    ASSERT_EQ(lessar().registerServer(), platform::S_OK);
    auto reg = platform::readComRegistration("Lessar.ExpEdi");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->classId, LessarClassId);
    EXPECT_EQ(reg->className, "ExpEdi");
    EXPECT_EQ(reg->threadingModel, platform::ThreadingModel::Apartment);
    // equivalent compares the files the paths resolve to, so a registered path spelled differently
    // from LESSAR_LIBRARY still passes.
    EXPECT_TRUE(std::filesystem::equivalent(reg->libraryPath, LESSAR_LIBRARY));

    auto plugin = lessar().createPlugin(host::PluginLibrary::registeredClassId("Lessar.ExpEdi"));
    EXPECT_TRUE(plugin);

    ASSERT_EQ(lessar().unregisterServer(), platform::S_OK);
    EXPECT_FALSE(platform::readComRegistration("Lessar.ExpEdi"));
}

TEST(LessarObject, FactoryCreatesThePlugInThatAnswersIHePlugin3) {
    // An unknown class ID makes classFactory throw HostError rather than return a null factory.
    EXPECT_THROW(lessar().classFactory(platform::guid("{00000000-0000-0000-0000-000000000001}")),
                 host::HostError);
    {
        ComPtr<host::IHePlugin3> plugin = lessar().createPlugin(LessarClassId);
        ASSERT_TRUE(plugin);
        EXPECT_TRUE(plugin.query<host::IHePlugin2>());
        EXPECT_FALSE(plugin.query<host::IHelios>());
        EXPECT_FALSE(lessar().canUnloadNow());

        float version = 0;
        EXPECT_EQ(plugin->VratVerziKompilatoru(&version), platform::S_OK);
        // Exact float comparison is sound here because 36.0 is exactly representable.
        EXPECT_EQ(version, 36.0f);
        std::string partner;
        EXPECT_EQ(plugin->VratIdentifikaciPartnera(&partner), platform::S_OK);
        EXPECT_EQ(partner, "© 2008 Lessar EDI");
    }
    EXPECT_TRUE(lessar().canUnloadNow());
}

// A host call that fails midway must reach the caller as HostError carrying the host's text and a
// failing code. The library's registry of host contexts must be empty again afterwards.
TEST(LessarObject, FailingRunReachesTheHostWithItsMessageAndLeavesNoEntry) {
    db::ScriptedConnection db;
    auto hd = host::HostDouble::create(db);
    ComPtr<host::IHePlugin3> plugin = lessar().createPlugin(LessarClassId);
    std::size_t duringCall = 0;
    // The count is taken inside a host callback, while the run is in progress. This proves the
    // context was registered during the call (1 entry), not merely absent afterwards.
    hd->onCall("VratHandleIkony", [&](host::HostDouble&) { duringCall = registrKnihovny().Pocet(); });
    hd->failOn("VratCharsetFontu", "Spojení s hostitelem bylo přerušeno.");
    try {
        host::spustPlugin(*plugin, hd.get());
        // Reached only if spustPlugin returned normally.
        FAIL() << "the run did not fail";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "Spojení s hostitelem bylo přerušeno.");
        EXPECT_TRUE(platform::failed(e.code()));
    }
    EXPECT_EQ(duringCall, 1u);
    // The entry added for the run is removed on the error path too.
    EXPECT_EQ(registrKnihovny().Pocet(), 0u);
}

// Each case sets the browse number, the external command ID and whether the database reports the
// plugin as installed. It then runs the plugin and compares the thrown HostError's text, or ""
// when the run returns, with the expected text.
TEST(LessarObject, ChecksAndPreparationRunInsideTheLibrary) {
    struct Case {
        const char* name;
        int browse;
        int command;
        bool installed;
        std::string expected;
    };
    // The tail of the not-installed message: the version read from TabPluginInfo, then the
    // plugin's own version.
    const std::string verze = "\r\rVerze v DB: 000000000000\rVerze pluginu: 100202603006";
    const Case cases[] = {
        {"not installed", 29, 77, false,
         "Export Lessar (Lessar)\r\rVerze pluginu je vyšší než verze v databázi!\r\x01"
         "Je třeba spustit instalaci pluginu!\x01" + verze},
        {"installer without a window system", 871, -3, false,
         "Instalaci pluginu nelze spustit: plugin běží bez grafického prostředí."},
        {"About without a window system", 871, -2, false,
         "Okno O pluginu nelze zobrazit: plugin běží bez grafického prostředí."},
        {"translations without a window system", 871, -6, false,
         "Okno překladů nelze zobrazit: plugin běží bez grafického prostředí."},
        {"uninstall", 871, -7, false, ""},
        {"installed, a command the module of browse 74 does not know", 74, 77, true, ""},
    };
    // A fresh database and host double per case keep rules and call logs from carrying over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection db;
        auto hd = host::HostDouble::create(db);
        db.on("FROM TabUziv WHERE LoginName").returns({"Jazyk", "Jazyk2"}, {{platform::Variant(1), platform::Variant(-1)}});
        db.on("SELECT Legislativa FROM TabHGlob").returns({"Legislativa"}, {{platform::Variant(0)}});
        // Installed returns the plugin's own version "100202603006" with Z=1. Otherwise zeros and
        // Z=0 are returned, which leads to the "plugin version is higher than the database
        // version" message.
        db.on("FROM TabPluginInfo WHERE NazevSys=N'Lessar'")
            .returns({"V", "Z"}, {{platform::Variant(c.installed ? "100202603006" : "000000000000"),
                                   platform::Variant(c.installed ? 1 : 0)}});
        db.on("FROM TabExtKom WHERE ID=77").returns({"G"}, {{platform::Variant("1A2B3C4D-0000-0000-0000-00000000000A")}});
        db.on("IF OBJECT_ID(N'dbo.epx_Lessar_").returns({"E"}, {{platform::Variant(0)}});
        // Both values lie above the minimums the configuration test below expects:
        // 0x0000030020170300 > 0x0000010020080601 and 0x0A3209C4 > 0x0A0009E3.
        hd->setVerzeHeliosu(0x0000030020170300LL).setVerzeSQLServeru(0x0A3209C4);
        hd->setCisloPrehledu(c.browse).setIDExterniAkce(c.command);
        ComPtr<host::IHePlugin3> plugin = lessar().createPlugin(LessarClassId);
        try {
            host::spustPlugin(*plugin, hd.get());
            // When the run returns normally, the case's expected text must be empty.
            EXPECT_EQ("", c.expected);
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.what(), c.expected);
        }
        // Every case must leave db.unmatched() empty.
        EXPECT_TRUE(db.unmatched().empty());
    }
}

}  // namespace

#include "dispatch/definitions/plg_konfig.h"

namespace {

TEST(LessarIdentity, ConfigurationPassesValidationWithItsValues) {
    // Any validation message becomes a test failure instead of going to the previous handler. The
    // previous handler is restored right after the configuration is built, so later code sees it
    // again.
    auto previous = plg::NastavFatalniHandler([](const std::string&, const std::string& text) {
        ADD_FAILURE() << text;
    });
    auto k = plg::VytvorKonfiguraci<lessar::TPluginKonfig>();
    plg::NastavFatalniHandler(previous);
    EXPECT_EQ(k->PluginVerejneJmeno(), "Export Lessar");
    EXPECT_EQ(k->ProgID(), "Lessar.ExpEdi");
    EXPECT_EQ(k->PluginClass_ID(), LessarClassId);
    EXPECT_EQ(k->PluginPrefixTabulek(), "Ext");
    EXPECT_EQ(k->PluginIdentifikator(), "");
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeHeliosu(), 0x0000010020080601LL);
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeHeliosu_ver3(), 0);
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeSQLServeru(), 0x0A0009E3);
    EXPECT_TRUE(k->PluginJeVyzadovanRestartHeliosu());
    EXPECT_EQ(k->PartnerIdentification(), k->PluginCopyrightVyrobce());
    EXPECT_EQ(k->AutoImp_Formulare_Cesky(), "");
    EXPECT_EQ(k->AutoImp_Filtry_Cesky(), "");
    EXPECT_EQ(k->AutoImp_Opisy_Cesky(), "");
    // The hex digits equal the version string "100202603006" returned from TabPluginInfo in the
    // installed case above.
    EXPECT_EQ(lessar::ProfilLessar().verzePluginu, 0x0000100202603006LL);
}

}  // namespace

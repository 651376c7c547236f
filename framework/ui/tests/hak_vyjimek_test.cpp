// The plug-in windows inside a host call: a failure inside a window's slot goes to the
// application exception hook (shown through the host) and never out of the window into the
// action that opened it; the host's look reaches the application's fonts.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "db/scripted_connection.h"
#include "framework/core/plugin_entry.h"
#include "framework/ui/akce_list.h"
#include "framework/ui/ui_helpers.h"
#include "host/host_double.h"
#include "platform/dialogs.h"

namespace {

// Returns the process's single QApplication and creates one only when no instance exists yet; argc
// and argv are static because QApplication keeps referring to them for its whole lifetime.
QApplication& app() {
    static int argc = 1;
    static char name[] = "hak_vyjimek_test";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Configuration the plug-in library builds through the profile, so that a call into the plug-in
// has an identity and a public name to work with.
class KonfigOken : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Okna"; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0F1B2C3D-4E5F-6071-8293-A4B5C6D7E8F3}");
        FPluginSystemoveJmeno = "Okna";
        FPluginClassName = "Hak";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

class OknaVeVolani : public ::testing::Test {
protected:
    // The profile must be set before the configuration check; if an earlier test left a
    // configuration of another type, it is replaced so every test here runs as KonfigOken.
    void SetUp() override {
        app();
        plg::PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigOken>(); };
        plg::InicializaceKnihovny(p);
        plg::NastavProfil(p);
        if (!dynamic_cast<KonfigOken*>(&plg::PluginKonfig())) plg::NahradPluginKonfig(plg::VytvorKonfiguraci<KonfigOken>());
        // Per-call steps start empty, so each test installs only the dispatch or error translator
        // it needs, and TearDown clears them again.
        plg::KrokyVolani() = {};
    }
    void TearDown() override { plg::KrokyVolani() = {}; }

    // db is declared before hd because the host double is created from it, and members are
    // constructed in declaration order.
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    platform::ComPtr<plg::TPluginObject> plugin = platform::makeComObject<plg::TPluginObject>();
};

// The list runs modally; the queued lambda fires once the modal loop is running, picks the first
// save action (the dialog answers with a path in a missing folder), then clicks OK. The save
// failure must reach the host's ZobrazChybu exactly once, with the path in its text, while
// SpustPlugin still returns S_OK.
TEST_F(OknaVeVolani, FailedSaveOfAFinishedListIsShownThroughTheHostAndTheActionGoesOn) {
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    dialogs.answerSaveFileName(std::string(TEST_BINARY_DIR) + "/no-such-folder/list.txt");
    bool listFinished = false;
    // The action: a list with one failed item, finished, saved by the user into a folder that
    // does not exist, then closed.
    plg::KrokyVolani().dispatch = [&](const host::Helios&, int) {
        auto* list = new plg::TAkceList("Export", {"Doklad", 100, "Stav", 300}, 0, 1, nullptr);
        list->AddRadek(plg::TAkceList::StError, {"DL 1", "Chyba"});
        // With list as the context object, the lambda is dropped if the window is destroyed before
        // the queued call runs.
        QTimer::singleShot(0, list, [list] {
            list->saveMenu()->actions().at(0)->trigger();
            list->ButtonOK()->click();
        });
        plg::TAkceList::setModalAndKill(list, false);
        // The test expects setModalAndKill to null the pointer once the window is gone.
        listFinished = list == nullptr;
    };
    hd->setCisloPrehledu(18).setIDExterniAkce(5);
    EXPECT_EQ(plugin->SpustPlugin(hd.get()), platform::S_OK);
    EXPECT_TRUE(listFinished);
    const std::vector<std::string> shown = hd->firstArguments("ZobrazChybu");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("no-such-folder"), std::string::npos) << shown[0];
}

// SpustPlugin runs first so that the plug-in is the hook object. The exception text "5000061" goes
// through the translator and becomes "Hláška 61", a thrown int shows the generic "Neznámá chyba.",
// and neither throw leaves its wrapper.
TEST_F(OknaVeVolani, SlotFailuresNeverLeaveTheSlot) {
    EXPECT_EQ(plugin->SpustPlugin(hd.get()), platform::S_OK);  // the hook object is this plug-in
    plg::KrokyVolani().prelozChybu = [](const std::string& t) { return t == "5000061" ? "Hláška 61" : t; };
    auto slot = plg::SlotSHakem([] { throw std::runtime_error("5000061"); });
    EXPECT_NO_THROW(slot());
    EXPECT_NO_THROW(plg::SpustSHakem([] { throw 7; }));
    EXPECT_EQ(hd->firstArguments("ZobrazChybu"), (std::vector<std::string>{"Hláška 61", "Neznámá chyba."}));
}

// The look must be hooked in before the call that carries the font. A height of -13 has to come
// out as pixel size 13 on both the default and the QMenu font, and the charset is kept unchanged.
TEST_F(OknaVeVolani, HostLookReachesTheApplicationFonts) {
    plg::ZapojVzhledHostitele();
    hd->setFont("Tahoma", -13, 238);
    EXPECT_EQ(plugin->SpustPlugin(hd.get()), platform::S_OK);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
    EXPECT_EQ(QApplication::font("QMenu").family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QApplication::font("QMenu").pixelSize(), 13);
    EXPECT_EQ(plg::VzhledHostitele().charsetFontu, 238);
}

}  // namespace

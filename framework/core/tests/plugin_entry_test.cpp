/*
 * Drives the plug-in's run method, SpustPlugin, against a host double: the order in which it
 * queries the host and runs its steps, how browse number and command code choose a step, and how
 * every failure reaches the host as a failing call with translated text. Beh installs KonfigBehu
 * once per suite and, before each test, replaces the run steps (KrokyVolani) with lambdas that
 * write to journal; run() also checks that the registry of host contexts is empty after every
 * call. Registr tests that registry (TSpravceHeliosu) on its own, matching by reference and by
 * identity. Further tests cover the name and class factory exports, error display and taking over
 * the host's look.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "db/scripted_connection.h"
#include "framework/core/plugin_entry.h"
#include "host/host_double.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

namespace {

using host::HostDouble;
using platform::ComPtr;

// Written by the configuration hooks and the step lambdas, so tests can compare the order of
// steps; SetUp clears it.
std::vector<std::string> journal;

// The configuration of this test process; its system name holds a letter outside ASCII.
class KonfigBehu : public plg::TPluginKonfigBase {
public:
    // A test sets it to make PartnerIdentification throw; SetUp resets it.
    static inline bool partnerFails = false;
    std::string GetPluginVerejneJmeno() const override { return "Zkušební plugin"; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
        // The non-ASCII letters matter for the name export test, where this name must become 12
        // ANSI bytes.
        FPluginSystemoveJmeno = "Zkušební";
        FPluginClassName = "Beh";
        FPluginPrefixTabulek = "Ext";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    void VlastniInicializacePluginu(const host::Helios&) override { journal.push_back("VlastniInicializacePluginu"); }
    void ExtKomIDJeRovnoNule(const host::Helios&) override { journal.push_back("ExtKomIDJeRovnoNule"); }
    void PluginConfiguration(const host::Helios&) override { journal.push_back("PluginConfiguration"); }
    std::string PartnerIdentification() const override {
        if (partnerFails) throw std::runtime_error("Identifikace chybí");
        return "Výrobce";
    }
};

class Beh : public ::testing::Test {
protected:
    // Initialises the library once for the whole suite with this configuration.
    static void SetUpTestSuite() {
        plg::PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigBehu>(); };
        plg::InicializaceKnihovny(p);
    }
    void SetUp() override {
        // Puts KonfigBehu back when another test in the same process has left a different
        // configuration.
        if (!dynamic_cast<KonfigBehu*>(&plg::PluginKonfig()))
            plg::NahradPluginKonfig(plg::VytvorKonfiguraci<KonfigBehu>());
        journal.clear();
        plg::KrokyVolani() = {};
        KonfigBehu::partnerFails = false;
        hd->setCisloPrehledu(18).setIDExterniAkce(42).setHandles(0x100, 0x200).setFont("Arial", -12, 238);
        auto& k = plg::KrokyVolani();
        k.pripravaVolani = [](const host::Helios&) { journal.push_back("priprava"); };
        k.kontroly = [](const host::Helios&, int prehled, int prikaz) {
            journal.push_back("kontroly " + std::to_string(prehled) + " " + std::to_string(prikaz));
            return false;
        };
        // Records the registry count seen during dispatch, which shows that the host context is
        // registered while the action runs.
        k.dispatch = [](const host::Helios&, int id) {
            journal.push_back("dispatch " + std::to_string(id) + " registr " +
                              std::to_string(plg::SpravceHeliosu().Pocet()));
        };
    }
    void TearDown() override { plg::KrokyVolani() = {}; }

    // Runs the command as the host does; the failure text or "" on success.
    std::string run(host::IHelios* context = nullptr) {
        const platform::HRESULT hr = plugin->SpustPlugin(context ? context : hd.get());
        // The entry must be gone after every call, whether it succeeded or failed.
        EXPECT_EQ(plg::SpravceHeliosu().Pocet(), 0u) << "registry entry left behind";
        if (platform::succeeded(hr)) return "";
        std::string text = platform::takeErrorText(static_cast<host::IHePlugin3*>(plugin.get()));
        // A marker, so that a failure without text cannot be mistaken for success.
        return text.empty() ? "(failed without text)" : text;
    }

    db::ScriptedConnection db;
    ComPtr<HostDouble> hd = HostDouble::create(db);
    ComPtr<plg::TPluginObject> plugin = platform::makeComObject<plg::TPluginObject>();
};

// The host is queried for window, icon, font charset, font name, font height, browse number and
// command ID, in that order; then come preparation, own initialisation, checks (browse 18, command
// 42) and dispatch with one registry entry. The plug-in keeps the host context and becomes the
// exception hook.
TEST_F(Beh, RunsItsStepsInOrder) {
    EXPECT_EQ(run(), "");
    EXPECT_EQ(hd->operations(),
              (std::vector<std::string>{"VratHandleHlavnihoOkna", "VratHandleIkony", "VratCharsetFontu",
                                        "VratNazevFontu", "VratVyskuFontu", "VratCisloPrehledu",
                                        "VratIDExterniAkce"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"priprava", "VlastniInicializacePluginu",
                                                 "kontroly 18 42", "dispatch 42 registr 1"}));
    const auto& v = plg::VzhledHostitele();
    EXPECT_EQ(v.hlavniOkno, 0x100u);
    EXPECT_EQ(v.ikona, 0x200u);
    EXPECT_EQ(v.nazevFontu, "Arial");
    EXPECT_EQ(v.vyskaFontu, -12);
    EXPECT_EQ(v.charsetFontu, 238);
    EXPECT_EQ(plugin->FHelios().get(), hd.get());  // kept after the call
    EXPECT_EQ(plg::HakVyjimekAplikace(), plugin.get());
}

// Command 0, -4 and -8 lead to their own steps and positive codes go to dispatch, all after the
// checks. On browse 871, -2, -5 and -6 skip the checks, while -2 on any other browse is an
// ordinary action.
TEST_F(Beh, CommandCodesChooseTheStep) {
    struct Case { int browse; int command; std::vector<std::string> tail; };
    const Case cases[] = {
        {18, 0, {"kontroly 18 0", "ExtKomIDJeRovnoNule"}},
        {18, -4, {"kontroly 18 -4", "PluginConfiguration"}},
        {18, -8, {"kontroly 18 -8", "ladiciController"}},
        {18, 5, {"kontroly 18 5", "dispatch 5 registr 1"}},
        {871, -2, {"oProgramu"}},
        {871, -6, {"preklady -6"}},
        {871, -5, {"preklady -5"}},
        {18, -2, {"kontroly 18 -2", "dispatch -2 registr 1"}},  // special only on the plug-in browse
    };
    auto& k = plg::KrokyVolani();
    k.oProgramu = [](const host::Helios&) { journal.push_back("oProgramu"); };
    k.preklady = [](const host::Helios&, int code) { journal.push_back("preklady " + std::to_string(code)); };
    k.ladiciController = [](const host::Helios&) { journal.push_back("ladiciController"); };
    for (const auto& c : cases) {
        journal.clear();
        hd->setCisloPrehledu(c.browse).setIDExterniAkce(c.command);
        EXPECT_EQ(run(), "") << c.command;
        std::vector<std::string> expected{"priprava", "VlastniInicializacePluginu"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(journal, expected) << c.browse << " " << c.command;
    }
}

// Browse 871 with -7 only shows the base information text; the call succeeds without checks or
// dispatch.
TEST_F(Beh, UninstallCommandShowsTheBaseMessage) {
    hd->setCisloPrehledu(871).setIDExterniAkce(-7);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"),
              (std::vector<std::string>{"Tento plugin nepodporuje automatickou odinstalaci."}));
    EXPECT_EQ(journal, (std::vector<std::string>{"priprava", "VlastniInicializacePluginu"}));
}

// Checks that return true end the call successfully, with no dispatch.
TEST_F(Beh, ChecksThatEndTheCallSkipTheDispatch) {
    plg::KrokyVolani().kontroly = [](const host::Helios&, int, int) { return true; };
    EXPECT_EQ(run(), "");
    EXPECT_EQ(journal, (std::vector<std::string>{"priprava", "VlastniInicializacePluginu"}));
}

// Each case throws from a different point. The translation maps 50000xx to "Hláška n": "5000061"
// gives 5000061 − 5000000 = 61, "Hláška 61". A non-standard exception gives a fixed text, and a
// translation that itself throws leaves the raw text.
TEST_F(Beh, EveryFailureReachesTheHostWithItsTranslatedTextAndLeavesNoEntry) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string text;
    };
    auto& k = plg::KrokyVolani();
    const Case cases[] = {
        {"preparation", [&] { k.pripravaVolani = [](const host::Helios&) { throw std::runtime_error("5000061"); }; },
         "Hláška 61"},
        {"check", [&] { k.kontroly = [](const host::Helios&, int, int) -> bool { throw std::runtime_error("Stará verze"); }; },
         "Stará verze"},
        {"dispatch", [&] { k.dispatch = [](const host::Helios&, int) { throw std::runtime_error("5000007"); }; },
         "Hláška 7"},
        {"not a std exception", [&] { k.dispatch = [](const host::Helios&, int) { throw 42; }; },
         "Neznámá chyba."},
        {"host failure", [&] { hd->failOn("VratHandleIkony", "Hostitel neodpovídá", 1); }, "Hostitel neodpovídá"},
        {"translation that fails", [&] {
             k.prelozChybu = [](const std::string&) -> std::string { throw std::runtime_error("x"); };
             k.dispatch = [](const host::Helios&, int) { throw std::runtime_error("5000007"); };
         }, "5000007"},
    };
    for (const auto& c : cases) {
        // Restores the default steps and clears the journal, because the previous case's arrange
        // replaced a step.
        SetUp();
        k.prelozChybu = [](const std::string& text) {
            return text.rfind("50000", 0) == 0 ? "Hláška " + std::to_string(std::stoi(text) - 5000000) : text;
        };
        c.arrange();
        EXPECT_EQ(run(), c.text) << c.name;
    }
}

// The outer dispatch sees one entry; the nested call adds a second, so its dispatch sees 2; after
// it returns the outer dispatch sees 1 again, giving {1, 2, 1}.
TEST_F(Beh, NestedCallsEachRemoveTheirOwnEntry) {
    auto child = hd->createChild();
    child->setCisloPrehledu(74).setIDExterniAkce(7);
    std::vector<std::size_t> counts;
    plg::KrokyVolani().dispatch = [&](const host::Helios& h, int id) {
        counts.push_back(plg::SpravceHeliosu().Pocet());
        if (id == 42) {
            auto nested = platform::makeComObject<plg::TPluginObject>();
            EXPECT_EQ(nested->SpustPlugin(child.get()), platform::S_OK);
            counts.push_back(plg::SpravceHeliosu().Pocet());
            // the owner's module is found through the registry by identity
            EXPECT_EQ(plg::SpravceHeliosu().VratVlastnika(child.get()).get(), hd.get());
        }
    };
    EXPECT_EQ(run(), "");
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 1}));
}

// A partner identification that throws makes the call fail and empties the output string, and no
// error text is left on the plug-in.
TEST_F(Beh, PlugInMethodsAnswerAsTheHostExpects) {
    float version = 0;
    EXPECT_EQ(plugin->VratVerziKompilatoru(&version), platform::S_OK);
    EXPECT_EQ(version, 36.0f);
    std::string text = "stará";
    EXPECT_EQ(plugin->VratIdentifikaciPartnera(&text), platform::S_OK);
    EXPECT_EQ(text, "Výrobce");
    KonfigBehu::partnerFails = true;
    text = "stará";
    EXPECT_TRUE(platform::failed(plugin->VratIdentifikaciPartnera(&text)));
    EXPECT_EQ(text, "");
    EXPECT_EQ(platform::takeErrorText(static_cast<host::IHePlugin3*>(plugin.get())), "");
}

// While a run has set the hook, an application exception is shown translated through the host's
// ZobrazChybu; when the host call fails, the platform dialog shows the untranslated text. Freeing
// the plug-in clears the hook.
TEST_F(Beh, ApplicationExceptionsAreShownThroughTheHostOrElseThePlatform) {
    EXPECT_EQ(run(), "");
    plg::KrokyVolani().prelozChybu = [](const std::string& t) { return "přeloženo: " + t; };
    plg::ZpracujVyjimkuAplikace(std::runtime_error("5000010"));
    EXPECT_EQ(hd->firstArguments("ZobrazChybu"), (std::vector<std::string>{"přeloženo: 5000010"}));

    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    dialogs.answerMessage(platform::mr::Ok);
    hd->failOn("ZobrazChybu", "okno zavřeno");
    plg::ZpracujVyjimkuAplikace(std::runtime_error("5000010"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "5000010");

    // a freed hook object is no longer used
    plugin.reset();
    EXPECT_EQ(plg::HakVyjimekAplikace(), nullptr);
}

// Given null, the export returns the length in bytes of the ANSI text; given a buffer, it copies
// that text with its terminator and leaves the byte after the terminator untouched.
TEST_F(Beh, NameExportReturnsTheByteLengthOfTheTextItCopies) {
    const std::string ansi = platform::toAnsi("Zkušební.Beh");
    ASSERT_EQ(ansi.size(), 12u);  // "š" and "í" take one byte each in the ANSI code page
    const std::int32_t n = plg::ExportPluginGetSysAndClassName(nullptr);
    EXPECT_EQ(n, 12);
    std::vector<char> buffer(static_cast<std::size_t>(n) + 8, '#');
    EXPECT_EQ(plg::ExportPluginGetSysAndClassName(buffer.data()), n);
    EXPECT_EQ(std::string(buffer.data()), ansi);
    EXPECT_EQ(buffer[static_cast<std::size_t>(n) + 1], '#');
}

// An unknown class ID is refused. The registered one yields a factory that refuses aggregation and
// creates the plug-in for IHePlugin2; adopt takes over the references the out pointers carry.
TEST_F(Beh, ClassFactoryIsReachedOnlyWithTheRegisteredClassId) {
    void* out = nullptr;
    EXPECT_EQ(plg::ExportDllGetClassObject(platform::guid("{00000000-0000-0000-0000-000000000001}"),
                                           platform::IClassFactory::iid, &out),
              platform::CLASS_E_CLASSNOTAVAILABLE);
    const auto& r = plg::RegistraceTridy();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->threadingModel, platform::ThreadingModel::Apartment);
    ASSERT_EQ(plg::ExportDllGetClassObject(r->classId, platform::IClassFactory::iid, &out), platform::S_OK);
    auto factory = ComPtr<platform::IClassFactory>::adopt(static_cast<platform::IClassFactory*>(out));
    void* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<platform::IUnknown*>(factory.get()), host::IHePlugin3::iid, &object),
              platform::CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(nullptr, host::IHePlugin2::iid, &object), platform::S_OK);
    ComPtr<host::IHePlugin2>::adopt(static_cast<host::IHePlugin2*>(object));
}

// ---------------------------------------------------------------------------------------------
// The registry of host contexts

class Registr : public ::testing::Test {
protected:
    db::ScriptedConnection db;
    ComPtr<HostDouble> a = HostDouble::create(db);
    plg::TSpravceHeliosu registr;
    int modulA = 0, modulB = 0;
    // Both pointers stand for two distinct modules and are only compared, never followed.
    plg::TplgAkcePrehledu* akceA = reinterpret_cast<plg::TplgAkcePrehledu*>(&modulA);
    plg::TplgAkcePrehledu* akceB = reinterpret_cast<plg::TplgAkcePrehledu*>(&modulB);
};

// Null is ignored and duplicates are allowed; NastavAkce and OdeberHelios act on the last entry
// holding exactly this object, so another object of the same identity matches neither.
TEST_F(Registr, MatchesByReference) {
    registr.PridejHelios(nullptr);
    EXPECT_EQ(registr.Pocet(), 0u);
    registr.PridejHelios(a.get());
    registr.PridejHelios(a.get());
    registr.NastavAkce(a.get(), akceB);  // the later entry
    registr.OdeberHelios(a.get());       // removes only the later entry
    ASSERT_EQ(registr.Pocet(), 1u);
    EXPECT_EQ(registr.Seznam()[0]->FAkce, nullptr);
    auto same = a->createSameIdentity();
    registr.OdeberHelios(same.get());  // another object: nothing
    registr.NastavAkce(same.get(), akceA);
    EXPECT_EQ(registr.Pocet(), 1u);
    EXPECT_EQ(registr.Seznam()[0]->FAkce, nullptr);
    registr.OdeberHelios(a.get());
    EXPECT_EQ(registr.Pocet(), 0u);
}

// VratVlastnika asks the host for the child's owner and maps it, by identity, to the registered
// object; VratAkcePrehledu also matches by identity. An unregistered owner comes back unchanged
// and a missing owner as empty, while the search from the end lets a later entry of the same
// identity win.
TEST_F(Registr, MatchesByIdentity) {
    registr.PridejHelios(a.get());
    registr.NastavAkce(a.get(), akceA);
    // the host hands the child its owner as an object of its own, with the owner's identity
    auto ownerObject = a->createSameIdentity();
    auto child = a->createChild();
    child->setVlastnik(ComPtr<host::IHelios>(ownerObject));
    EXPECT_EQ(registr.VratVlastnika(child.get()).get(), a.get());
    EXPECT_EQ(registr.VratAkcePrehledu(ownerObject.get()), akceA);
    EXPECT_EQ(registr.VratAkcePrehledu(child.get()), nullptr);

    // an owner that is not registered comes back as the host gave it; no owner: empty
    auto stranger = HostDouble::create(db);
    auto strangersChild = stranger->createChild();
    EXPECT_EQ(registr.VratVlastnika(strangersChild.get()).get(), stranger.get());
    EXPECT_FALSE(registr.VratVlastnika(a.get()));
    EXPECT_FALSE(registr.VratVlastnika(nullptr));
    EXPECT_EQ(registr.VratAkcePrehledu(nullptr), nullptr);

    // the search runs from the last entry: a later entry of the same identity wins
    registr.PridejHelios(ownerObject.get());
    registr.NastavAkce(ownerObject.get(), akceB);
    EXPECT_EQ(registr.VratAkcePrehledu(a.get()), akceB);
    EXPECT_EQ(registr.VratVlastnika(child.get()).get(), ownerObject.get());
}

}  // namespace

namespace {

// The export run's own take-over of the host's look: only a host window the framework does
// not carry yet is taken over; a second call in the same host call changes nothing.
TEST(SladitSHeliosem, TakesOverANewHostWindowOnce) {
    // The first call takes over the new window, icon and font; the second sees the same window,
    // queries only the window and does not call prevezmiVzhled again. The step is saved and
    // restored around the test.
    db::ScriptedConnection db;
    ComPtr<HostDouble> hd = HostDouble::create(db);
    hd->setHandles(987654, 321).setFont("Segoe UI", -12, 238);
    const host::Helios h(ComPtr<host::IHelios>(hd.get()));
    int prevzeti = 0;
    auto puvodni = plg::KrokyVolani().prevezmiVzhled;
    plg::KrokyVolani().prevezmiVzhled = [&](const plg::TVzhledHostitele&) { ++prevzeti; };
    plg::SladitSHeliosem(h);
    plg::SladitSHeliosem(h);
    plg::KrokyVolani().prevezmiVzhled = puvodni;
    EXPECT_EQ(prevzeti, 1);
    EXPECT_EQ(hd->count("VratHandleHlavnihoOkna"), 2u);
    EXPECT_EQ(hd->count("VratHandleIkony"), 1u);
    EXPECT_EQ(plg::VzhledHostitele().hlavniOkno, 987654u);
    EXPECT_EQ(plg::VzhledHostitele().ikona, 321u);
    EXPECT_EQ(plg::VzhledHostitele().nazevFontu, "Segoe UI");
    EXPECT_EQ(plg::VzhledHostitele().charsetFontu, 238);
}

}  // namespace

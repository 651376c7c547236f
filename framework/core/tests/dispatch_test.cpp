// From a TabExtKom ID through the host double to the action that runs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "framework/core/tests/action_test_support.h"

#include "framework/core/akce_dispatch.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"

namespace akce_test {
namespace {

using platform::Variant;

// Exact text of the first batch for ID 42, compared verbatim with davky(), so any change to how
// the dispatch words its GUID query must be mirrored here.
const char* kGuidDotaz = "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=42";
// The redirection procedure the dispatch is expected to run for the GUID the fixture returns;
// presmerovani scripts the answer to its EXEC.
const char* kEpx = "dbo.epx_Zkus_0B00000000000000000000000000000E";
// Probe for the redirection procedure: a scripted answer of 0 stops the redirection, and 1 makes
// the dispatch go on to EXEC kEpx.
const std::string kEpxDotaz =
    "IF OBJECT_ID(N'dbo.epx_Zkus_0B00000000000000000000000000000E', N'P') IS NULL SELECT 0 ELSE SELECT 1";

// Scripts the database double so that TabExtKom ID 42 yields a GUID; each test then chooses
// whether a redirection procedure exists and which browse the host double reports.
class DispatchTest : public AkceTest {
protected:
    void SetUp() override {
        AkceTest::SetUp();
        // db.on matches a batch by a part of its text, so this answer serves any query that
        // contains the ID 42 condition.
        db.on("FROM TabExtKom WHERE ID=42").returns({"G"}, {{Variant("0B000000-0000-0000-0000-00000000000E")}});
    }
    // The probe answers 0, so no EXEC is sent and the host's current browse alone decides which
    // module runs.
    void bezPresmerovani() { db.on("IF OBJECT_ID(N'dbo.epx_").returns({"E"}, {{Variant(0)}}); }
    // The probe answers 1 and the procedure returns the export action's GUID with a browse given
    // either as a view name or as a number in text, e.g. "29".
    void presmerovani(Variant browse) {
        db.on("IF OBJECT_ID(N'dbo.epx_").returns({"E"}, {{Variant(1)}});
        db.on(std::string("EXEC ") + kEpx).returns({"GUID", "Browse"}, {{Variant(GUIDExport), browse}});
    }
};

// Browse 29 with no redirection runs the module bound to that host browse, and exactly two batches
// go out: the GUID query, then the probe.
TEST_F(DispatchTest, HostBrowseRunsTheModuleBoundToIt) {
    bezPresmerovani();
    hd->setCisloPrehledu(29).setJmenoPrehledu("TabDokladyZbozi");
    SpustAkciExtKom(hd.get(), 42);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmHostitele29"}));
    EXPECT_EQ(davky(), (std::vector<std::string>{kGuidDotaz, kEpxDotaz}));
}

// With the redirection step switched off in the profile, only the GUID query is sent; the original
// profile is put back before the checks.
TEST_F(DispatchTest, APluginWithoutTheRedirectionStepNeverAsksForTheProcedure) {
    const PluginProfil puvodni = Profil();
    PluginProfil bezKroku = puvodni;
    bezKroku.maKrokEpxProcedury = false;
    NastavProfil(bezKroku);
    hd->setCisloPrehledu(29);
    SpustAkciExtKom(hd.get(), 42);
    NastavProfil(puvodni);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmHostitele29"}));
    EXPECT_EQ(davky(), (std::vector<std::string>{kGuidDotaz}));
}

// A TabExtKom value that is not a GUID ends the dispatch after the GUID query: no probe is sent
// and no module runs.
TEST_F(DispatchTest, ATabExtKomGuidThatIsNoGuidNeverBecomesAProcedureName) {
    db.on("FROM TabExtKom WHERE ID=77").returns({"G"}, {{Variant("0B]; DROP TABLE TabExtKom--")}});
    hd->setCisloPrehledu(29);
    SpustAkciExtKom(hd.get(), 77);
    EXPECT_EQ(davky(), (std::vector<std::string>{
                           "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=77"}));
    EXPECT_TRUE(denik.empty());  // no module knows such an action
}

// A user browse (number 100012) is matched to the plug-in's own view by name; the name given here
// in upper case still finds hvw_ExtZkouska.
TEST_F(DispatchTest, OwnBrowseIsFoundByItsViewName) {
    bezPresmerovani();
    hd->setCisloPrehledu(100012).setJmenoPrehledu("HVW_EXTZKOUSKA");
    SpustAkciExtKom(hd.get(), 42);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmZkousky browse 1"}));
}

TEST_F(DispatchTest, UnboundBrowsesAndUnknownGuidsRunNothing) {
    bezPresmerovani();
    struct Pripad {
        int cislo;
        const char* jmeno;
    };
    // a user browse that is not one of the plug-in's views counts as a host browse number;
    // browse 45 is bound without a module class; browse 18 is not bound at all
    for (const Pripad& p : {Pripad{100077, "hvw_Cizi"}, Pripad{45, "TabPohybyZbozi"}, Pripad{18, "TabDoklady"}}) {
        hd->setCisloPrehledu(p.cislo).setJmenoPrehledu(p.jmeno);
        // Streaming the browse number labels a failing case; none of the three cases may throw.
        EXPECT_NO_THROW(SpustAkciExtKom(hd.get(), 42)) << p.cislo;
    }
    EXPECT_TRUE(denik.empty());

    // a module without an action of that GUID
    EXPECT_EQ(SpustAkciPrehledu(hd.get(), 29, "{0B000000-0000-0000-0000-0000000000FF}"), "");
    EXPECT_EQ(SpustAkciTabulky(hd.get(), bBezModulu, GUIDExport), "");
    EXPECT_TRUE(denik.empty());
}

// The procedure names the own view hvw_ExtMazani, so the second own module runs, and the EXEC is
// the last batch sent.
TEST_F(DispatchTest, RedirectionProcedureCanHandTheActionToAnOwnBrowse) {
    presmerovani(Variant("hvw_ExtMazani"));
    hd->setCisloPrehledu(29);
    SpustAkciExtKom(hd.get(), 42);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmZkousky browse 2"}));
    EXPECT_EQ(davky().back(), std::string("EXEC ") + kEpx);
}

// A number in text redirects to a host browse even while the current browse is one of the
// plug-in's own.
TEST_F(DispatchTest, RedirectionProcedureCanNameAHostBrowseByNumber) {
    presmerovani(Variant("29"));
    hd->setCisloPrehledu(100012).setJmenoPrehledu("hvw_ExtZkouska");
    SpustAkciExtKom(hd.get(), 42);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmHostitele29"}));
}

// A name that is neither a known view nor a number makes the dispatch throw, before any module
// runs.
TEST_F(DispatchTest, RedirectionToNeitherAViewNorANumberFails) {
    presmerovani(Variant("hvw_Neznamy"));
    EXPECT_THROW(SpustAkciExtKom(hd.get(), 42), std::runtime_error);
    EXPECT_TRUE(denik.empty());
}

// The same dispatch reached through SpustPlugin: ZapojDispatch plugs it into the run steps, and
// the command ID comes from the host's setIDExterniAkce.
TEST_F(DispatchTest, ThroughTheRunMethodOfThePlugin) {
    bezPresmerovani();
    KrokyVolani() = {};
    ZapojDispatch();
    hd->setCisloPrehledu(29).setIDExterniAkce(42);
    auto plugin = platform::makeComObject<TPluginObject>();
    EXPECT_EQ(plugin->SpustPlugin(hd.get()), platform::S_OK);
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmHostitele29"}));

    // a failing action reaches the host as a failing call with its text
    db.on("FROM TabExtKom WHERE ID=43").fails(208, "Invalid object name 'TabExtKom'.");
    hd->setIDExterniAkce(43);
    EXPECT_NE(plugin->SpustPlugin(hd.get()), platform::S_OK);
    EXPECT_NE(platform::takeErrorText(static_cast<host::IHePlugin3*>(plugin.get())).find("TabExtKom"),
              std::string::npos);
    // Clears the run steps so that later tests do not inherit the wired dispatch.
    KrokyVolani() = {};
}

// The host's browse number of an own view is 100000 plus Cislo from TabObecnyPrehled: 12 gives
// 100012. A missing row throws a message naming the view and its title between \x01 marks,
// followed by message 61; index 0 gives 0 without throwing.
TEST_F(DispatchTest, HostNumberOfAnOwnBrowse) {
    db.on("FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtZkouska'").returns({"Cislo"}, {{Variant(12)}});
    EXPECT_EQ(CisloPrehleduPodleJmena(hd.get(), bZkouska), 100012);
    EXPECT_EQ(davky().back(), "SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtZkouska'");

    db.on("NazevSys=N'hvw_ExtMazani'").returns({"Cislo"}, {});
    try {
        CisloPrehleduPodleJmena(hd.get(), bMazani);
        FAIL() << "a missing browse row must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Nebyl nalezen def.přehled \x01hvw_ExtMazani\x01 (Mazání)!\r\r\x01" +
                                             TextHlaseni(61) + "\x01");
    }
    EXPECT_EQ(CisloPrehleduPodleJmena(hd.get(), 0), 0);
}

// Table lookup by name trims spaces and ignores case; names that are empty or unknown give 0.
// Attribute lookup needs "Table.attribute", and a name without a dot gives null. Indices out of
// range give null. The sorted attributes of the test table run from Autor to Zmenil, 13 in all.
TEST_F(AkceTest, AccessorsOfTheTables) {
    EXPECT_EQ(TabulkaPodleJmena("  extzkouska "), tZkouska);
    EXPECT_EQ(TabulkaPodleJmena(""), 0);
    EXPECT_EQ(TabulkaPodleJmena("TabCisOrg"), 0);
    EXPECT_EQ(AtributTabulkyPodleNazvu("ExtZkouska.kod"), AtributTabulky(tZkouska, "Kod"));
    EXPECT_NE(AtributTabulkyPodleNazvu("ExtZkouska.kod"), nullptr);
    EXPECT_EQ(AtributTabulkyPodleNazvu("ExtZkouska"), nullptr);
    EXPECT_EQ(DefiniceTabulky(99), nullptr);
    EXPECT_EQ(NazevTabulky(0), "");
    EXPECT_EQ(DefiniceExtAkce(3), nullptr);
    EXPECT_EQ(DefiniceExtAkce(-1), nullptr);
    EXPECT_EQ(DefiniceVazby(1), nullptr);
    TplgTabulka prvni = -1;
    EXPECT_TRUE(PrvniIndexTabulky(prvni));
    EXPECT_EQ(prvni, 1);
    TplgSoudek soudek = 0;
    EXPECT_FALSE(PrvniIndexSoudku(soudek));
    const TSetrideneAtributy s = SetrideneAtributyTabulky(tZkouska);
    ASSERT_EQ(s.size(), 13u);
    EXPECT_EQ(s.front().first, "Autor");
    EXPECT_EQ(s.back().first, "Zmenil");
    EXPECT_EQ(s.front().second, AtributTabulky(tZkouska, "Autor"));
    EXPECT_TRUE(SetrideneAtributyTabulky(0).empty());

    struct Skupina {
        TplgTypAtributu typ;
        int skupina;
        bool ciselny;
    };
    // Integer and Boolean types share group 1, yet only the integer counts as numeric; binary
    // types and taBlbe fall into group 0.
    for (const Skupina& k : {Skupina{taInt, 1, true}, Skupina{taBoolean, 1, false}, Skupina{taFloat, 2, true},
                             Skupina{taNumeric_4_2, 2, true}, Skupina{taNText, 3, false}, Skupina{taTime, 4, false},
                             Skupina{taImage, 5, false}, Skupina{taVarBinary, 0, false}, Skupina{taBlbe, 0, false}}) {
        EXPECT_EQ(SkupinaTypuAtributu(k.typ), k.skupina) << int(k.typ);
        EXPECT_EQ(JeCiselnyTypAtributu(k.typ), k.ciselny) << int(k.typ);
    }
    // A view name needs the hvw prefix, in any case, plus at least one more character; user
    // browses start at 100000.
    EXPECT_TRUE(JePohled("HVW_x"));
    EXPECT_FALSE(JePohled("hvw"));
    EXPECT_TRUE(JeUzivatelskyPrehled(100000));
    EXPECT_FALSE(JeUzivatelskyPrehled(99999));
}

}  // namespace
}  // namespace akce_test

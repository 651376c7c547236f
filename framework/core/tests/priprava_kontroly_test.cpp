// The per-call preparation and the version and installation checks, run through the plug-in
// object as the host calls it, over scripted host answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "db/scripted_connection.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/definice_tabulek.h"
#include "framework/core/hlaseni.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/priprava_volani.h"
#include "framework/definitions/definice.h"
#include "host/host_double.h"

namespace {

using host::HostDouble;
using platform::ComPtr;
using platform::Variant;

// The plug-in version of the default profile, so the check messages below show this text as "Verze
// pluginu".
constexpr std::int64_t VerzeZkousky = 0x0000100202603006LL;  // stored as "100202603006"

// A configuration that passes validation, with both host minimums set. Its public and system names
// form the heading of the check messages when the profile asks for one.
class KonfigZkousky : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Zkušební plugin"; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0D1B2C3D-4E5F-6071-8293-A4B5C6D7E8F1}");
        FPluginSystemoveJmeno = "Zkousky";
        FPluginClassName = "Kontrola";
        FPluginPrefixTabulek = "Ext";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
        FPluginMinimalniPozadovanaVerzeHeliosu_ver3 = 0x0000030020180100LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

// The call-off export plug-in's framework profile with this configuration.
plg::PluginProfil profilOdvolavek() {
    plg::PluginProfil p;
    p.vytvorKonfiguraci = [] { return std::make_unique<KonfigZkousky>(); };
    // Besides one host floor, this profile turns off the name heading of messages and reading of
    // the icon set. The tests below rely on both.
    p.verzePluginu = 0x0000010020180212LL;
    p.threadingModel = platform::ThreadingModel::Single;
    p.jedinaMinimalniVerzeHeliosu = true;
    p.maOdinstalaci = false;
    p.maLadiciController = false;
    p.hlaseniSeJmenemPluginu = false;
    p.maKrokEpxProcedury = false;
    p.maSaduIkonek = false;
    return p;
}

plg::PluginProfil profilZkousky() {
    // Only the configuration and version are set; every other option keeps the profile's default.
    plg::PluginProfil p;
    p.vytvorKonfiguraci = [] { return std::make_unique<KonfigZkousky>(); };
    p.verzePluginu = VerzeZkousky;
    return p;
}

// A table with a public name by message number, a browse named "*" over it, and relations whose
// names are derived from the browse (empty) or given as they stand.
plg::TplgDefinicePluginu definiceZkousky() {
    using namespace plg;
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    t.SelfIdent = 1;
    t.JmenoSys = "ExtZkouska";
    t.JmenoTxt = 10;  // "Editace" / "Editácia"
    TplgAtributTabulky id;
    // A system-number attribute with no name; preparation completes it, and a later test reads its
    // system name as "ID".
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky nazev;
    nazev.JmenoSys = "Nazev";
    nazev.Typ = taNVarChar;
    nazev.Delka = 40;
    nazev.JmenoVerejneTxt = 7;  // "(není)" / "(nie je)"
    TplgAtributTabulky zbozi;
    zbozi.JmenoSys = "SkupZbo";
    zbozi.Typ = taNVarChar;
    zbozi.Delka = 3;
    // Bound to a host attribute, so its public name and conversion come from what novyHostitel
    // scripts for "TabKmenZbozi.SkupZbo".
    zbozi.HeliosAttr = "TabKmenZbozi.SkupZbo";
    t.Atributy = {id, nazev, zbozi};
    d.Tabulky.push_back(t);
    TplgVychoziNastaveniBrowse b;
    b.SelfIdent = 1;
    // The name "*" is derived from the table's name, so it follows every change of language.
    b.Jmeno = "*";
    b.HlavniTabulka = 1;
    b.JmenoView = "hvw_ExtZkouska";
    b.DefiniceView = "SELECT * FROM ExtZkouska";
    b.SELECT = "SELECT \rNazev";
    d.Browse.push_back(b);
    TplgVztahDef odvozena;
    odvozena.GUIDVazby = "{11111111-2222-3333-4444-555555555555}";
    odvozena.TabLStr = "TabKmenZbozi";
    odvozena.TabPStr = "hvw_ExtZkouska";
    odvozena.TypLP = tv11;
    // With no NazevLP, the relation's name is derived from the browse, which in turn takes its
    // name from the table.
    odvozena.NazevLPSys = "Zkouska";
    odvozena.Join = "TabKmenZbozi.ID=hvw_ExtZkouska.IDZbozi";
    d.Vazby.push_back(odvozena);
    TplgVztahDef dana = odvozena;
    dana.GUIDVazby = "{11111111-2222-3333-4444-555555555556}";
    // A copy with its own GUID and a fixed name, which must stay as given in every language.
    dana.NazevLP = "Vlastní název";
    d.Vazby.push_back(dana);
    return d;
}

class Kontroly : public ::testing::Test {
protected:
    // Order matters: the profile and configuration come first, then the call steps are reset and
    // the message, check and preparation steps plugged in. Only after that is dispatch replaced,
    // so actions are journaled instead of run.
    void SetUp() override {
        pripravProfil(profilZkousky());
        plg::KrokyVolani() = {};
        plg::ZapojHlaseniDoVolani();
        plg::ZapojKontrolyAPripravu();
        plg::KrokyVolani().dispatch = [this](const host::Helios&, int id) { denik.push_back("akce " + std::to_string(id)); };
        plg::NastavZdrojDefinic(definiceZkousky);
        // Resets the preparation so that settings read once per preparation are read again in this
        // test.
        plg::ObnovPripravuVolani();
        plg::NastavBezObsluhy(false);
        novyHostitel();
    }
    void TearDown() override {
        // Returns the globals to what SetUp expects: no steps, no source of definitions, language
        // 1 with no second language, and the default profile.
        plg::KrokyVolani() = {};
        plg::NastavZdrojDefinic(nullptr);
        plg::ObnovPripravuVolani();
        plg::NastavJazyk(host::Helios(), 1, -1);
        plg::NastavProfil(profilZkousky());
    }
    static void pripravProfil(plg::PluginProfil p) {
        // The library is always initialized with the default profile. The wanted profile is set
        // afterwards, and the configuration is replaced only when the current one is not a
        // KonfigZkousky.
        plg::InicializaceKnihovny(profilZkousky());
        plg::NastavProfil(std::move(p));
        if (!dynamic_cast<KonfigZkousky*>(&plg::PluginKonfig()))
            plg::NahradPluginKonfig(plg::VytvorKonfiguraci<KonfigZkousky>());
    }

    // The host's answers: the user's languages, legislation, versions and the installed row.
    void hostitel(Variant jazyk, Variant jazyk2, Variant verze, Variant zmenyOK,
                  std::int64_t verzeHeliosu = 0x0000030020200000LL, std::int32_t verzeSQL = 0x0A3209C4) {
        // Each on() matches a substring of the batch text, and legislation is always answered as
        // 2. The SQL version defaults to 0x0A3209C4, which NazevVerzeSQLServeru names SQL Server
        // 2008 R2 SP1.
        db->on("FROM TabUziv WHERE LoginName = SUSER_SNAME()").returns({"Jazyk", "Jazyk2"}, {{jazyk, jazyk2}});
        db->on("SELECT Legislativa FROM TabHGlob").returns({"Legislativa"}, {{Variant(2)}});
        db->on("FROM TabPluginInfo WHERE NazevSys=").returns({"VerzePluginu", "ZmenyOK"}, {{verze, zmenyOK}});
        hd->setVerzeHeliosu(verzeHeliosu).setVerzeSQLServeru(verzeSQL);
    }

    // Runs the command as the host does; the failure text or "" on success.
    std::string run() {
        // A failed HRESULT means an error text is waiting, fetched through the plug-in's
        // IHePlugin3 interface.
        const platform::HRESULT hr = plugin->SpustPlugin(hd.get());
        if (platform::succeeded(hr)) return "";
        return platform::takeErrorText(static_cast<host::IHePlugin3*>(plugin.get()));
    }

    // A host with no answers scripted yet, browse 18 and command 42.
    void novyHostitel() {
        // A fresh connection and host each time, since scripted answers and logs accumulate on
        // them. Browse 18 is not 871, the browse on which the installer commands are recognized
        // below.
        db = std::make_unique<db::ScriptedConnection>();
        hd = HostDouble::create(*db);
        hd->setCisloPrehledu(18).setIDExterniAkce(42);
        // The host's name and conversion for the bound attribute, which
        // DerivedTextsFollowEveryChangeOfLanguage expects to see on the table definition.
        hd->setAtribut("TabKmenZbozi.SkupZbo", "Skupina zboží", "A=Áčko");
    }

    // These initializers only give the members valid values before SetUp; novyHostitel replaces db
    // and hd.
    std::unique_ptr<db::ScriptedConnection> db = std::make_unique<db::ScriptedConnection>();
    ComPtr<HostDouble> hd = HostDouble::create(*db);
    ComPtr<plg::TPluginObject> plugin = platform::makeComObject<plg::TPluginObject>();
    std::vector<std::string> denik;
};

// FormatujCastVerze writes a number in hex without padding, so 16 gives "10". The first argument
// of FormatujVerzi picks a rendering: kind 6 gives all twelve hex digits, and an unknown kind
// gives an empty string.
TEST(Verze, FormatsAndNames) {
    EXPECT_EQ(plg::FormatujCastVerze(3), "3");
    EXPECT_EQ(plg::FormatujCastVerze(16), "10");
    EXPECT_EQ(plg::FormatujCastVerze(0), "0");
    const std::int64_t v = 0x0000030020170300LL;
    EXPECT_EQ(plg::FormatujVerzi(0, v), "3.0");
    EXPECT_EQ(plg::FormatujVerzi(1, v), "3");
    EXPECT_EQ(plg::FormatujVerzi(2, v), "0");
    EXPECT_EQ(plg::FormatujVerzi(3, v), "20170300");
    EXPECT_EQ(plg::FormatujVerzi(4, v), "3.0.2017.0300");
    EXPECT_EQ(plg::FormatujVerzi(5, v), "3.0.2017.0300 - UNICODE 12.0");
    EXPECT_EQ(plg::FormatujVerzi(6, v), "030020170300");
    EXPECT_EQ(plg::FormatujVerzi(6, 0x0000100202603006LL), "100202603006");
    EXPECT_EQ(plg::FormatujVerzi(7, v), "");
    EXPECT_EQ(plg::NazevVerzeSQLServeru(0x0A3209C4), "MS SQL Server 2008 R2 SP1");
    EXPECT_EQ(plg::NazevVerzeSQLServeru(0x06000000), "MS SQL Server 7.00");
    EXPECT_EQ(plg::NazevVerzeSQLServeru(0x0D000000), "MS SQL Server 2014");
    EXPECT_EQ(plg::NazevVerzeSQLServeru(0x0A0009E3), "MS SQL Server 2008 SP1");
}

TEST(Verze, UnattendedSwitchOfTheHostsCommandLine) {
    using Args = std::vector<std::string>;
    // The switch counts only after the program name, as "/" or "-" then "xx" in either case, with
    // more letters allowed. "/x", a bare "xxx" and "/yx" do not match.
    EXPECT_TRUE(plg::PrepinacXX(Args{"helios.exe", "/xx"}));
    EXPECT_TRUE(plg::PrepinacXX(Args{"helios.exe", "/DB", "-XxInstal"}));
    EXPECT_FALSE(plg::PrepinacXX(Args{"helios.exe", "/x"}));
    EXPECT_FALSE(plg::PrepinacXX(Args{"helios.exe", "xxx", "/yx"}));
    EXPECT_FALSE(plg::PrepinacXX(Args{"/xx"}));  // the program itself is no parameter
}

TEST_F(Kontroly, InstalledVersionComparedAsNumbersWhenItReadsAsOne) {
    // Version 9 of this profile renders as the twelve-digit text given in the comment, which the
    // first case matches exactly.
    pripravProfil([] {
        plg::PluginProfil p = profilZkousky();
        p.verzePluginu = 0x9;  // "000000000009"
        return p;
    }());
    struct Case { const char* installed; int state; };
    // State 0 means equal, 1 means the installed text is higher and 2 means it is lower, whether
    // compared as numbers or as text.
    const Case cases[] = {
        {"000000000009", 0},
        {"00000000000a", 1},
        {"0000000000010", 1},  // "10" is above "9", though it sorts before it as text
        {"000000000008", 2},
        {"000000000000", 2},
        {"9", 0},              // the same number written shorter
        {"x-1", 1},            // not a number: ordinal text comparison ("x" sorts after "0")
        {"-1", 2},             // ("-" sorts before "0")
    };
    for (const Case& c : cases) EXPECT_EQ(plg::PorovnejVerziPluginu(c.installed), c.state) << c.installed;
    // Back to the default profile: text equal to VerzeZkousky gives 0, and a larger hex last digit
    // gives 1.
    pripravProfil(profilZkousky());
    EXPECT_EQ(plg::PorovnejVerziPluginu("100202603006"), 0);
    EXPECT_EQ(plg::PorovnejVerziPluginu("10020260300A"), 1);
}

// Each case sets the installed row, the host and SQL versions, the browse and the command. It then
// compares the failure text and the journal of dispatched actions and installer runs.
TEST_F(Kontroly, ChecksRefuseWithTheirMessages) {
    // The heading put before a check message when the profile asks for the plug-in's name: public
    // name, system name in brackets, two line breaks.
    const std::string jmeno = "Zkušební plugin (Zkousky)\r\r";
    // The tail of the version messages; sUdaji replaces %s with the installed text, and NULL is
    // shown as twelve zeros.
    const std::string udaje = "\r\rVerze v DB: %s\rVerze pluginu: 100202603006";
    auto sUdaji = [&](const std::string& verze) {
        std::string t = udaje;
        t.replace(t.find("%s"), 2, verze);
        return t;
    };
    struct Case {
        const char* name;
        Variant verze;
        Variant zmenyOK;
        std::int64_t verzeHeliosu;
        std::int32_t verzeSQL;
        int prehled;
        int prikaz;
        std::string expected;   // the failure, "" for success
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"sound", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 18, 42, "", {"akce 42"}},
        {"installed text in other case", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 18, 42, "", {"akce 42"}},
        {"SQL Server too old", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A000000, 18, 42,
         jmeno + "Plugin vyžaduje MS SQL Server verze minimálně \x01MS SQL Server 2008 SP1\x01!", {}},
        {"host below the 2.0 floor", Variant("100202603006"), Variant(1), 0x0000020020150200LL, 0x0A3209C4, 18, 42,
         jmeno + "Plugin vyžaduje minimální verzi Heliosu \x01" "2.0.2015.0300\x01 !", {}},
        {"host 3 below its own minimum", Variant("100202603006"), Variant(1), 0x0000030020180000LL, 0x0A3209C4, 18, 42,
         jmeno + "Plugin vyžaduje minimální verzi Heliosu \x01" "3.0.2018.0100\x01 !", {}},
        {"database newer", Variant("100202603007"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 18, 42,
         jmeno + "Verze pluginu je nižší než verze v databázi!" + sUdaji("100202603007"), {}},
        {"database older", Variant("100202603005"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 18, 42,
         jmeno + "Verze pluginu je vyšší než verze v databázi!\r\x01Je třeba spustit instalaci pluginu!\x01" +
             sUdaji("100202603005"), {}},
        {"never installed", Variant("000000000000"), Variant(0), 0x0000030020200000LL, 0x0A3209C4, 18, 42,
         jmeno + "Verze pluginu je vyšší než verze v databázi!\r\x01Je třeba spustit instalaci pluginu!\x01" +
             sUdaji("000000000000"), {}},
        {"installed version NULL", Variant::null(), Variant::null(), 0x0000030020200000LL, 0x0A3209C4, 18, 42,
         jmeno + "Verze pluginu je vyšší než verze v databázi!\r\x01Je třeba spustit instalaci pluginu!\x01" +
             sUdaji("000000000000"), {}},
        {"unfinished installation", Variant("100202603006"), Variant(0), 0x0000030020200000LL, 0x0A3209C4, 18, 42,
         jmeno + "Při minulé instalaci nebyly korektně provedeny všechny změny!\r\x01Je třeba spustit instalaci pluginu!\x01", {}},
        {"installer of an older installation", Variant("100202603005"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 871, -1,
         "", {"instalace bez obsluhy 0"}},
        {"unattended installer of an unfinished one", Variant("100202603006"), Variant(0), 0x0000030020200000LL, 0x0A3209C4, 871, -3,
         "", {"instalace bez obsluhy 1"}},
        {"installer refused over a newer database", Variant("100202603007"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 871, -1,
         jmeno + "Verze pluginu je nižší než verze v databázi!" + sUdaji("100202603007"), {}},
        {"installer code on another browse is an action", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A3209C4, 18, -3,
         "", {"akce -3"}},
        {"About comes before the checks", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A000000, 871, -2,
         "Okno O pluginu není v této verzi k dispozici.", {}},
        {"translations come before the checks", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A000000, 871, -5,
         "Překlady textů pluginu nejsou v této verzi k dispozici.", {}},
    };
    // A fresh host for each case, so answers scripted for the previous case cannot match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        novyHostitel();
        denik.clear();
        // Journals the install step with whether the call is unattended. The cases show that on
        // browse 871 command -1 installs attended and -3 unattended, while -3 on another browse is
        // dispatched as an action.
        plg::KrokyVolani().instalace = [this](const host::Helios&) {
            denik.push_back(std::string("instalace bez obsluhy ") + (plg::BezObsluhy() ? "1" : "0"));
        };
        hostitel(Variant(1), Variant(-1), c.verze, c.zmenyOK, c.verzeHeliosu, c.verzeSQL);
        hd->setCisloPrehledu(c.prehled).setIDExterniAkce(c.prikaz);
        // The About (-2) and translations (-5) cases fail the SQL minimum, yet report only their
        // own unavailability, so those commands are handled before any check.
        EXPECT_EQ(run(), c.expected);
        EXPECT_EQ(denik, c.journal);
    }
}

TEST_F(Kontroly, InstallerCommandWithoutAnInstallerSaysSo) {
    // No install step is plugged in here. Command -1 on browse 871 therefore reports that
    // installation is unavailable and dispatches nothing, even though the version would demand
    // installation.
    hostitel(Variant(1), Variant(-1), Variant("000000000000"), Variant(0));
    hd->setCisloPrehledu(871).setIDExterniAkce(-1);
    EXPECT_EQ(run(), "Instalace pluginu není v této verzi k dispozici.");
    EXPECT_EQ(denik, std::vector<std::string>{});
}

TEST_F(Kontroly, CallOffExportProfileHasOneHostFloorAndBareMessages) {
    // With one host floor, any host below 2.0.2015.0300 is refused and major-3 hosts face no
    // second floor. Messages come without the name heading.
    pripravProfil(profilOdvolavek());
    struct Case { std::int64_t host; std::string expected; };
    const Case cases[] = {
        {0x0000010020050310LL, "Plugin vyžaduje minimální verzi Heliosu \x01" "2.0.2015.0300\x01 !"},
        {0x0000020020150200LL, "Plugin vyžaduje minimální verzi Heliosu \x01" "2.0.2015.0300\x01 !"},
        {0x0000020020150300LL, ""},
        {0x0000030020170000LL, ""},  // no second floor for major 3
    };
    for (const Case& c : cases) {
        novyHostitel();
        hostitel(Variant(1), Variant(-1), Variant("010020180212"), Variant(1), c.host);
        EXPECT_EQ(run(), c.expected) << std::hex << c.host;
    }
    novyHostitel();
    // The unfinished-installation check still applies under this profile.
    hostitel(Variant(1), Variant(-1), Variant("010020180212"), Variant(0));
    EXPECT_EQ(run(), "Při minulé instalaci nebyly korektně provedeny všechny změny!\r\x01Je třeba spustit instalaci pluginu!\x01");
    // -7 is no command of this plug-in: it is taken as an action ID
    novyHostitel();
    hostitel(Variant(1), Variant(-1), Variant("010020180212"), Variant(1));
    denik.clear();
    hd->setCisloPrehledu(871).setIDExterniAkce(-7);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(denik, std::vector<std::string>{"akce -7"});
}

// Languages are read on every call, and that call's check messages and definition texts use them;
// language 1 gives Czech, 4 Slovak.
TEST_F(Kontroly, LanguageOfTheUserReachesTheMessagesOfLaterCalls) {
    // Czech user, SQL Server too old
    hostitel(Variant(1), Variant(-1), Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A000000);
    EXPECT_EQ(run(), "Zkušební plugin (Zkousky)\r\rPlugin vyžaduje MS SQL Server verze minimálně \x01MS SQL Server 2008 SP1\x01!");
    EXPECT_EQ(plg::DefiniceBrowse(1)->Jmeno, "Editace");

    // the user switches to Slovak: the next call's message is Slovak, and so are the texts
    novyHostitel();
    hostitel(Variant(4), Variant(-1), Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A000000);
    EXPECT_EQ(run(), "Zkušební plugin (Zkousky)\r\rPlugin vyžaduje MS SQL Server minimálne vo verzii \x01MS SQL Server 2008 SP1\x01!");
    EXPECT_EQ(plg::AktualniJazyky().Jazyk, 4);
    // PrelozChybu looks up a message by its number in the current language.
    EXPECT_EQ(plg::PrelozChybu("5000061"), "Je potrebné spustiť inštaláciu pluginu!");

    // and back to Czech
    novyHostitel();
    hostitel(Variant(1), Variant(-1), Variant("100202603006"), Variant(0));
    EXPECT_EQ(run(), "Zkušební plugin (Zkousky)\r\rPři minulé instalaci nebyly korektně provedeny všechny změny!\r\x01"
                     "Je třeba spustit instalaci pluginu!\x01");
}

// The first successful call completes the definitions and fills in translated names. A later call
// in another language rewrites them in place, so the pointer t stays valid and shows the new
// texts.
TEST_F(Kontroly, DerivedTextsFollowEveryChangeOfLanguage) {
    hostitel(Variant(1), Variant(-1), Variant("100202603006"), Variant(1));
    ASSERT_EQ(run(), "");
    const plg::TplgTabulkaDef* t = plg::DefiniceTabulky(1);
    EXPECT_EQ(t->Jmeno, "Editace");
    EXPECT_EQ(t->Atributy[0].JmenoSys, "ID");  // completed
    EXPECT_EQ(t->Atributy[1].JmenoVerejne, "(není)");
    EXPECT_EQ(t->Atributy[2].JmenoVerejne, "Skupina zboží");
    EXPECT_EQ(t->Atributy[2].Konverze, "A=Áčko");
    EXPECT_EQ(plg::DefiniceBrowse(1)->Jmeno, "Editace");
    // Relation 1 takes the browse's derived name; relation 2 keeps its own.
    EXPECT_EQ(plg::DefiniceVazby(1)->NazevLP, "Editace");
    EXPECT_EQ(plg::DefiniceVazby(2)->NazevLP, "Vlastní název");

    novyHostitel();
    hostitel(Variant(4), Variant(-1), Variant("100202603006"), Variant(1));
    ASSERT_EQ(run(), "");
    EXPECT_EQ(t->Jmeno, "Editácia");
    EXPECT_EQ(t->Atributy[1].JmenoVerejne, "(nie je)");
    EXPECT_EQ(plg::DefiniceBrowse(1)->Jmeno, "Editácia");  // "*" derived again, not kept
    EXPECT_EQ(plg::DefiniceVazby(1)->NazevLP, "Editácia");  // derived again from the browse
    EXPECT_EQ(plg::DefiniceVazby(2)->NazevLP, "Vlastní název");

    // the same user again: nothing is translated anew
    novyHostitel();
    hostitel(Variant(4), Variant(-1), Variant("100202603006"), Variant(1));
    // The host log is cleared so that the count covers only the third call.
    hd->clearLog();
    ASSERT_EQ(run(), "");
    // With the language unchanged, the host is asked for no attribute name.
    EXPECT_EQ(hd->count("VratNazevAtributu"), 0u);
}

// NULL languages fall back to 1 and -1, and NULL legislation and icon set to 0. The expected
// batches fix the order of the reads and show the configuration database name bracketed with its
// "]" doubled.
TEST_F(Kontroly, SettingsReadAsNullTakeTheirDefaultsAndAreReadOnce) {
    db->on("FROM TabUziv WHERE LoginName = SUSER_SNAME()").returns({"Jazyk", "Jazyk2"}, {{Variant::null(), Variant::null()}});
    db->on("SELECT Legislativa FROM TabHGlob").returns({"Legislativa"}, {{Variant::null()}});
    db->on("..TabUserCfg WHERE LoginName = SUSER_SNAME()").returns({"SadaIkonek"}, {{Variant::null()}});
    // The check passes with other column names, so this row is read by position.
    db->on("FROM TabPluginInfo WHERE NazevSys=").returns({"V", "Z"}, {{Variant("100202603006"), Variant(1)}});
    hd->setVerzeHeliosu(0x0000030020200152LL).setVerzeSQLServeru(0x0A3209C4).setNazevKonfiguracniDatabaze("Helios Cfg]1");
    ASSERT_EQ(run(), "");
    EXPECT_EQ(plg::AktualniJazyky().Jazyk, 1);
    EXPECT_EQ(plg::AktualniJazyky().Jazyk2, -1);
    EXPECT_EQ(plg::Legislativa(), 0);
    EXPECT_EQ(plg::PozadovanaSadaIkonek(), 0);
    EXPECT_TRUE(plg::ExistujeDmGlobPLG());
    EXPECT_EQ(db->batches(),
              (std::vector<std::string>{
                  "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()",
                  "SELECT SadaIkonek FROM [Helios Cfg]]1]..TabUserCfg WHERE LoginName = SUSER_SNAME()",
                  "SELECT Legislativa FROM TabHGlob",
                  "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'Zkousky')\r"
                  "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=N'Zkousky'\r"
                  "ELSE\r"
                  "SELECT N'000000000000', CAST(0 AS INT)",
              }));

    // A second call on the same preparation must not read legislation or the icon set again.
    db->clearLog();
    ASSERT_EQ(run(), "");
    for (const std::string& b : db->batches()) {
        EXPECT_EQ(b.find("TabHGlob"), std::string::npos) << "legislation read again";
        EXPECT_EQ(b.find("TabUserCfg"), std::string::npos) << "icon set read again";
    }
}

// The icon set is queried only when the profile asks for it and the host is at least
// 0x0000030020200152. A failed query leaves the standard set 0, and the call still succeeds.
TEST_F(Kontroly, IconSetIsReadOnlyFromNewHostsAndAFailedReadIsTheStandardSet) {
    struct Case { const char* name; std::int64_t host; bool profileReads; bool fails; int expected; bool queried; };
    const Case cases[] = {
        {"new host", 0x0000030020200152LL, true, false, 3, true},
        {"older host", 0x0000030020200151LL, true, false, 0, false},
        {"read fails", 0x0000030020200152LL, true, true, 0, true},
        {"call-off export profile", 0x0000030020200152LL, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case so the icon set is read again instead of kept from the previous
        // case.
        plg::ObnovPripravuVolani();
        plg::PluginProfil p = profilZkousky();
        p.maSaduIkonek = c.profileReads;
        pripravProfil(p);
        novyHostitel();
        db->clearLog();
        hostitel(Variant(1), Variant(-1), Variant("100202603006"), Variant(1), c.host);
        hd->setNazevKonfiguracniDatabaze("HeliosCfg");
        if (c.fails)
            db->on("HeliosCfg..TabUserCfg").fails(208, "Invalid object name");
        else
            db->on("HeliosCfg..TabUserCfg").returns({"SadaIkonek"}, {{Variant(3)}});
        EXPECT_EQ(run(), "");
        EXPECT_EQ(plg::PozadovanaSadaIkonek(), c.expected);
        bool queried = false;
        for (const std::string& b : db->batches()) queried = queried || b.find("TabUserCfg") != std::string::npos;
        EXPECT_EQ(queried, c.queried);
    }
}

// The database's own error text becomes the failure text of the call.
TEST_F(Kontroly, FailingLanguageQueryFailsTheCall) {
    db->on("FROM TabUziv WHERE LoginName").fails(229, "The SELECT permission was denied");
    EXPECT_EQ(run(), "The SELECT permission was denied");
}

// Command -8 asks for the controller of form frmNeznamy. With none found, the call still succeeds
// and the error is shown through the host's ZobrazChybu.
TEST_F(Kontroly, EditorControllerCommandWithoutControllerShowsTheError) {
    hostitel(Variant(1), Variant(-1), Variant("100202603006"), Variant(1));
    hd->setIDExterniAkce(-8).setIdentFormulare("frmNeznamy");
    EXPECT_EQ(run(), "");
    EXPECT_EQ(hd->firstArguments("ZobrazChybu"), std::vector<std::string>{"{Ladit} - Controller nenalezen!"});
}

}  // namespace

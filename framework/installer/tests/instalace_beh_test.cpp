// The installation run over a scripted database: the batches in the order they run (a golden
// trace for an unattended first installation), the plug-in's TabPluginInfo row, the journal,
// the change scripts of an upgrade, the switching between databases and every way a run can
// end. The dialogs are stand-ins that run what they are given through the host, as the real
// ones do, and note what they were shown.

#include "framework/installer/instalace_beh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/general/general.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/installer/tests/instalace_zkouska.h"

using platform::Variant;

namespace plg {
namespace {

using zkouska::sloupec;

// ---- the definitions -------------------------------------------------------------------------

TplgTabulkaDef tabulka(TplgTabulka index, const char* jmeno, const char* databaze = "") {
    // Builds a table definition with two columns, Kod as nvarchar of 10 and Pocet as a nullable
    // int. These match the columns prazdnaDatabaze reports for both ExtStav and ExtArchiv. An
    // empty databaze is the default, and definiceBehu passes one only for the second table.
    TplgTabulkaDef t;
    t.SelfIdent = index;
    t.JmenoSys = jmeno;
    t.Databaze = databaze;
    t.DalsiVlastnosti = tvBezID;
    t.Atributy = {sloupec("Kod", taNVarChar, 10), sloupec("Pocet", taInt, 0, nNULL)};
    return t;
}

TplgUlozenaProcedura procedura(const char* text) {
    TplgUlozenaProcedura p;
    p.Text = text;
    return p;
}

// One table and one procedure; the change scripts as the test sets them.
std::vector<TplgZmenovySkript> gZmeny;
std::string gDruhaDatabaze;

TplgDefinicePluginu definiceBehu() {
    TplgDefinicePluginu d = PrazdneDefinice();
    d.Tabulky.push_back(tabulka(1, "ExtStav"));
    // ExtArchiv exists only when a test names a second database, and it is placed there.
    if (!gDruhaDatabaze.empty()) d.Tabulky.push_back(tabulka(2, "ExtArchiv", gDruhaDatabaze.c_str()));
    d.UProc.push_back(procedura("CREATE PROCEDURE dbo.ep_LessarStav AS SELECT COUNT(*) FROM ExtStav"));
    for (const TplgZmenovySkript& z : gZmeny) d.Zmeny.push_back(z);
    return d;
}

// Adds posledni to a fixed base, so consecutive arguments give consecutive versions. The tests
// pair verze(3) with the script marked 100202603003 and verze(5) with 100202603005.
constexpr std::int64_t verze(int posledni) { return 0x0000100202603000LL + posledni; }

// ---- the run's surroundings ------------------------------------------------------------------

class Beh : public zkouska::InstalaceTest {
protected:
    // Every test starts unattended with no change scripts and one database; tests that need other
    // behaviour change these before calling Priprav.
    void SetUp() override {
        InstalaceTest::SetUp();
        gZmeny.clear();
        gDruhaDatabaze.clear();
        NastavBezObsluhy(true);
    }
    void TearDown() override {
        // Restores attended mode before the base teardown, so the setting does not outlive the
        // test.
        NastavBezObsluhy(false);
        InstalaceTest::TearDown();
    }

    // The catalogue of a database where the plug-in's objects do not exist yet; the columns are
    // those the creation of the tables gives.
    void prazdnaDatabaze(const std::string& nainstalovano = "000000000000", int zmenyOK = 0) {
        // The plug-in's row gives the installed version V and the flag Z. Upgrade tests pass a
        // version already installed and 1 for the flag.
        db.on("FROM TabPluginInfo WHERE NazevSys=N'Lessar'").returns({"V", "Z"}, {{nainstalovano, zmenyOK}});
        db.on("SELECT DB_NAME()").returns({"N"}, {{"Helios"}});
        // No names come back from sysobjects, so every object counts as missing. Upgrade tests
        // register this fragment again afterwards, returning ExtStav.
        db.on("SELECT name FROM sysobjects WHERE name IN(").returns({"name"}, {});
        // Column rows for both tables, in the types and sizes tabulka declares. They are there
        // even when ExtArchiv is not part of the definitions.
        db.on("syscolumns.iscomputed=0")
            .returns({"t", "c", "typ", "id", "n", "prec", "xprec", "scale"},
                     {{"ExtStav", "Kod", "nvarchar", 0, 0, 10, 0, 0}, {"ExtStav", "Pocet", "int", 0, 1, 10, 10, 0},
                      {"ExtArchiv", "Kod", "nvarchar", 0, 0, 10, 0, 0}, {"ExtArchiv", "Pocet", "int", 0, 1, 10, 10, 0}});
        // One row for any OBJECT_ID lookup under dbo.
        db.on("SELECT OBJECT_ID(N'dbo.").returns({"I"}, {{1977058079}});
    }
    // Every other catalogue query finds nothing.
    void nicDalsiho() {
        // Registered after the specific fragments in every test. The bare SELECT fragment would
        // also match the queries above.
        db.on("IF COLUMNPROPERTY(").returns({"X"}, {{0}});
        db.on("SELECT").returns({"X"}, {});
    }

    // The stand-in dialogs: each notes its title or items and runs what it got, statement by
    // statement, as long as the host accepts them; a failing statement ends it without OK.
    TDialogyInstalace dialogy() {
        TDialogyInstalace d;
        // Runs the batches in order and skips empty ones. The first exception is noted as "chyba:
        // " plus its text and returns false, so the batches after it never reach the host.
        auto spust = [this](const host::Helios& h, const std::vector<std::string>& davky) {
            for (const std::string& s : davky) {
                if (s.empty()) continue;
                try {
                    h.ProvedSQL(s);
                } catch (const std::exception& e) {
                    zobrazeno.push_back("chyba: " + std::string(e.what()));
                    return false;
                }
            }
            return true;
        };
        // Notes the header line before anything else. With potvrdit false, the && returns false
        // without running a single statement.
        d.zmenoveSkripty = [this, spust](const host::Helios& h, const std::string& radek, std::vector<std::string>& xsl) {
            zobrazeno.push_back("změnové skripty: " + radek);
            return potvrdit && spust(h, xsl);
        };
        // Notes nothing, so its use is seen only in the batch log.
        d.prehledy = [this, spust](const host::Helios& h, const std::vector<std::string>&, std::vector<std::string>& s) {
            return potvrdit && spust(h, s);
        };
        // Notes one "chybí tabulka" entry per missing table before running its statements. This is
        // why the database test expects ExtStav and then ExtArchiv.
        d.chybejiciTabulky = [this, spust](const host::Helios& h, const std::vector<std::string>& s,
                                           const std::vector<std::string>& t) {
            for (const std::string& n : t) zobrazeno.push_back("chybí tabulka " + n);
            return potvrdit && spust(h, s);
        };
        // Notes the number of statements it was given, for example "změny struktury: 2" in the
        // first installation.
        d.zmenyStruktury = [this, spust](const host::Helios& h, const Tx& tx) {
            zobrazeno.push_back("změny struktury: " + std::to_string(tx.XSL.size()));
            return potvrdit && spust(h, tx.XSL);
        };
        // Only notes the call. Its absence shows that a run ended before the import.
        d.autoImport = [this](const host::Helios&) { zobrazeno.push_back("import definic"); };
        return d;
    }

    TPohledInstalace pohled() {
        TPohledInstalace p;
        // Texts and "(zprávy)" markers share one list, so their order shows when the window
        // processed messages relative to each step's title.
        p.ukazText = [this](const std::string& t) { texty.push_back(t); };
        p.nastavMaximum = [this](int m) { maximum = m; };
        // Counts the advances of the bar. Tests compare it with maximum to show that every counted
        // step moved it once.
        p.posunPruh = [this] { ++pozice; };
        p.zavri = [this] { zobrazeno.push_back("zavřeno"); };
        p.ukonciAplikaci = [this] { zobrazeno.push_back("konec aplikace"); };
        p.zpracujZpravy = [this] { texty.push_back("(zprávy)"); };
        return p;
    }

    bool spust() {
        // Builds a fresh run on each call, with the dialogs and view bound to this fixture's
        // fields.
        TBehInstalace beh(helios, dialogy(), pohled());
        return beh.Spust();
    }

    // The batches in order, readable: each after a line saying how it ran, CR as a line break.
    std::string stopa() const {
        std::string s;
        for (const auto& e : db.log()) {
            // Marks whether the connection took the batch as a query or an execution.
            s += e.kind == db::ScriptedConnection::Kind::Query ? "-- query\n" : "-- execute\n";
            // Batches separate their lines with CR. Turning them into line breaks keeps the golden
            // file readable as text.
            s += NahradKonceRadku(e.batch, "\n");
            s += "\n";
        }
        return s;
    }

    std::vector<std::string> davky() const { return db.batches(); }
    std::vector<std::string> davkySObsahem(const std::string& fragment) const {
        std::vector<std::string> r;
        for (const std::string& b : db.batches())
            if (b.find(fragment) != std::string::npos) r.push_back(b);
        return r;
    }
    // Reduces each journal batch to its message: the text after "N'Lessar - " (11 characters) up
    // to the next quote. A batch without that marker is kept whole.
    std::vector<std::string> zurnal() const {
        std::vector<std::string> r;
        for (const std::string& b : davkySObsahem("hp_ZapisDoZurnalu")) {
            const std::size_t p = b.find("N'Lessar - ");
            // For example, "...N'Lessar - Instalace OK - 10.2.0260.3006 - UNICODE 12.0'" yields
            // "Instalace OK - 10.2.0260.3006 - UNICODE 12.0".
            r.push_back(p == std::string::npos ? b : b.substr(p + 11, b.find('\'', p + 11) - p - 11));
        }
        return r;
    }
    // Position of the first batch with the fragment after position od (npos: none).
    std::size_t kde(const std::string& fragment, std::size_t od = 0) const {
        const auto b = db.batches();
        // The search starts at index od itself. The database test therefore passes tabulky + 1 to
        // reach the second marker.
        for (std::size_t i = od; i < b.size(); ++i)
            if (b[i].find(fragment) != std::string::npos) return i;
        return std::string::npos;
    }

    void blokSelze(bool vyjimka);

    // The answer every dialog gives. When it is false, each dialog returns false before running
    // anything.
    bool potvrdit = true;
    // Dialog notes, error texts and how the window was closed, in the order they happened.
    std::vector<std::string> zobrazeno;
    std::vector<std::string> texty;
    int maximum = 0;
    int pozice = 0;
};

std::string precti(const std::filesystem::path& p) {
    // Reads in binary so that the CR bytes of the traces are compared as they are. A missing file
    // reads as empty, so the comparison fails and the actual trace is written out.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void porovnejSeZlatym(const std::string& skutecny, const std::string& jmeno) {
    const std::string zlaty = precti(std::filesystem::path(TEST_DATA_DIR) / jmeno);
    // On a difference, writes the actual trace under the same name into the build directory so it
    // can be compared or copied over the golden file. ADD_FAILURE lets the test continue to its
    // other checks.
    if (skutecny != zlaty) {
        const auto vystup = std::filesystem::path(TEST_BINARY_DIR) / jmeno;
        std::ofstream(vystup, std::ios::binary) << skutecny;
        ADD_FAILURE() << "the trace differs from " << jmeno << "; written to " << vystup;
    }
}

// ---- the row of the plug-in ------------------------------------------------------------------

TEST_F(Beh, PluginRowIsOneUpdateOrInsertAndDatumInstalaceOnlyWhereTheProfileWritesIt) {
    // With the default profile, the name goes through @NazevSys. DatumInstalace is set by a
    // dynamic EXEC only when COLUMNPROPERTY finds the column, so the batch does not name that
    // column statically. The name is quoted in the dynamic text by doubling its quotes.
    Priprav(definiceBehu);
    EXPECT_EQ(ZapisPluginInfo("100202603006", true),
              "DECLARE @VerzePluginu NVARCHAR(12), @NazevSys NVARCHAR(100)\rSET @VerzePluginu = N'100202603006'\r"
              "SET @NazevSys = N'Lessar'\rIF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=@NazevSys)\r"
              "UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\rNazevObjektu=N'Plugin',\r"
              "NazevVerejny=N'Lessar EDI',\rZmenyOK=1\rWHERE NazevSys=@NazevSys\rELSE\r"
              "INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
              "VALUES(@VerzePluginu,@NazevSys,N'Plugin',N'Lessar EDI',1)\r"
              "IF COLUMNPROPERTY(OBJECT_ID(N'dbo.TabPluginInfo',N'U'),N'DatumInstalace',N'AllowsNull')IS NOT NULL\r"
              "BEGIN\rDECLARE @Skript NVARCHAR(500)\r"
              "SET @Skript = N'UPDATE TabPluginInfo SET DatumInstalace = GETDATE() WHERE NazevSys=' + "
              "''''+REPLACE(@NazevSys,'''','''''')+'''' \rEXEC(@Skript)\rEND");
    // A version read from the database stays one literal.
    EXPECT_NE(ZapisPluginInfo("1'; DROP TABLE X--", false).find("SET @VerzePluginu = N'1''; DROP TABLE X--'\r"),
              std::string::npos);

    // Without DatumInstalace, the name is written inline, there is no @NazevSys and no
    // COLUMNPROPERTY block. The false argument gives ZmenyOK=0.
    PluginProfil p = Profil();
    p.zapisujeDatumInstalace = false;
    NastavProfil(p);
    EXPECT_EQ(ZapisPluginInfo("000000000000", false),
              "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'000000000000'\r"
              "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'Lessar')\rUPDATE TabPluginInfo SET\r"
              "VerzePluginu=@VerzePluginu,\rNazevObjektu=N'Plugin',\rNazevVerejny=N'Lessar EDI',\rZmenyOK=0\r"
              "WHERE NazevSys=N'Lessar'\rELSE\r"
              "INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
              "VALUES(@VerzePluginu,N'Lessar',N'Plugin',N'Lessar EDI',0)");
}

// ---- complete runs ---------------------------------------------------------------------------

TEST_F(Beh, UnattendedFirstInstallationOverAnEmptyDatabase) {
    Priprav(definiceBehu);
    prazdnaDatabaze();
    nicDalsiho();
    ASSERT_TRUE(spust());
    // Compares the whole ordered batch log with the golden trace of an unattended first
    // installation.
    porovnejSeZlatym(stopa(), "instalace_prazdna_databaze.txt");

    // The row: "000000000000" unfinished first, this library's version finished at the end.
    const auto radky = davkySObsahem("INSERT TabPluginInfo(");
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_NE(radky.front().find("SET @VerzePluginu = N'000000000000'\r"), std::string::npos);
    EXPECT_NE(radky.front().find("ZmenyOK=0\r"), std::string::npos);
    EXPECT_NE(radky.back().find("SET @VerzePluginu = N'100202603006'\r"), std::string::npos);
    EXPECT_NE(radky.back().find("ZmenyOK=1\r"), std::string::npos);
    // No change scripts on a first installation; the table created, the procedure in block 2.
    EXPECT_EQ(kde("TabTriggeryZakazane"), std::string::npos);
    // The missing table first, then the structure changes with 2 statements, then the import, and
    // finally the window closes.
    EXPECT_EQ(zobrazeno, (std::vector<std::string>{"chybí tabulka ExtStav", "změny struktury: 2", "import definic", "zavřeno"}));
    EXPECT_EQ(zurnal(), std::vector<std::string>{"Instalace OK - 10.2.0260.3006 - UNICODE 12.0"});
    // Thirteen units for one database, and the bar reaches all of them.
    EXPECT_EQ(maximum, 13);
    EXPECT_EQ(pozice, 13);
    EXPECT_EQ(texty.back(), "===  hotovo  ===");
    // The last batch creates the temporary #RestartPlease table only if it does not exist yet.
    EXPECT_EQ(db.batches().back(),
              "IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)");

    // The column step lets the window process its messages before its marking batch, once per
    // catalogue row (four) and once when it is done.
    const auto atributy = std::find(texty.begin(), texty.end(), "Kontrola jednotlivých atributů");
    ASSERT_NE(atributy, texty.end());
    // The seven texts after the column step's title: six message passes, then the next step's
    // title.
    std::vector<std::string> ocekavane(6, "(zprávy)");
    ocekavane.push_back("Kontrola unikátních klíčů");
    EXPECT_EQ(std::vector<std::string>(atributy + 1, atributy + 8), ocekavane);
}

TEST_F(Beh, TheTwelveStepsAreRegisteredInOrderAndAThirteenthIsRefused) {
    // Constructing the run registers exactly twelve steps, each with an action.
    TBehInstalace beh(helios, dialogy(), pohled());
    ASSERT_EQ(beh.PocetRegistrovanychKroku(), 12);
    std::vector<std::string> nazvy;
    for (int i = 1; i <= 12; ++i) {
        nazvy.push_back(beh.Krok(i).nazev);
        EXPECT_TRUE(beh.Krok(i).akce) << i;
    }
    EXPECT_EQ(nazvy, (std::vector<std::string>{
                         "Změnové skripty", "Kontrola externích atributů", "Kontrola tabulek",
                         "Kontrola jednotlivých atributů", "Kontrola unikátních klíčů", "Kontrola integritních omezení",
                         "Kontrola cizích klíčů", "Kontrola triggerů", "Kontrola indexů",
                         "Kontrola def.přehledů a externích akcí", "Kontrola uložených procedur",
                         "Kontrola uživatelských funkcí"}));
    try {
        // A thirteenth registration throws runtime_error with the message checked below. The count
        // and the last step stay as they were.
        beh.PridejKrok("Třináctý", [] { return true; });
        ADD_FAILURE() << "a thirteenth step was registered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Chybny pocet kroku !!");
    }
    EXPECT_EQ(beh.PocetRegistrovanychKroku(), 12);
    EXPECT_EQ(beh.Krok(12).nazev, "Kontrola uživatelských funkcí");
}

TEST_F(Beh, EndOfACompleteRunAttendedOrNotAndWithOrWithoutARestart) {
    struct Konfig : zkouska::KonfigInstalace {
        bool restart = true;
        // Sets the restart flag from the case while keeping the rest of the identity.
        void NastavIdentituPluginu() override {
            KonfigInstalace::NastavIdentituPluginu();
            FPluginJeVyzadovanRestartHeliosu = restart;
        }
    };
    struct Pripad {
        const char* nazev;
        bool bezObsluhy;
        bool restart;
        bool restartPlease;
        std::vector<std::string> host;  // ZobrazInformaci
        std::string konec;              // last thing the window was told
    };
    // Unattended runs close the window, and only a requested restart adds #RestartPlease. An
    // attended run tells the host to show that Helios will end, and asks the window to end the
    // application instead of closing.
    const Pripad pripady[] = {
        {"unattended, restart asked", true, true, true, {}, "zavřeno"},
        {"unattended, no restart", true, false, false, {}, "zavřeno"},
        {"attended", false, true, false, {"Aplikace Helios bude ukončena."}, "konec aplikace"},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        auto k = std::make_unique<Konfig>();
        k->restart = c.restart;
        // The configuration is created before it is handed over with std::move, which leaves k
        // empty.
        k->Create();
        NahradPluginKonfig(std::move(k));
        Priprav(definiceBehu);
        // Cleared after Priprav, so each case's checks see only the batches, host calls and notes
        // of its own run.
        db.clearLog();
        hd->clearLog();
        zobrazeno.clear();
        NastavBezObsluhy(c.bezObsluhy);
        prazdnaDatabaze();
        nicDalsiho();
        ASSERT_TRUE(spust());
        EXPECT_EQ(kde("#RestartPlease") != std::string::npos, c.restartPlease);
        EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), c.host);
        EXPECT_EQ(zobrazeno.back(), c.konec);
    }
}

// ---- change scripts --------------------------------------------------------------------------

TEST_F(Beh, InstalledVersionBetweenTwoScriptsRunsOnlyTheLaterOnes) {
    gZmeny = {{verze(2), "UPDATE ExtStav SET Pocet=2"},
              {verze(3), "UPDATE ExtStav SET Pocet=3"},
              {verze(5), "UPDATE ExtStav SET Pocet=5"}};
    Priprav(definiceBehu);
    prazdnaDatabaze("100202603002", 1);
    db.on("SELECT name FROM sysobjects WHERE name IN(").returns({"name"}, {{"ExtStav"}});
    nicDalsiho();
    ASSERT_TRUE(spust());

    EXPECT_EQ(zobrazeno.front(), "změnové skripty: Update z verze 100202603002 na verzi 100202603006.");
    EXPECT_EQ(davkySObsahem("/* skript: ").size(), 2u);
    EXPECT_EQ(kde("SET Pocet=2"), std::string::npos);
    // Each script, then the row at its version; the triggers' bookkeeping around them.
    const std::size_t evidence = kde("IF OBJECT_ID('dbo.TabTriggeryZakazane') IS NULL CREATE TABLE");
    const std::size_t s3 = kde("/* skript: 100202603003 */");
    const std::size_t s5 = kde("/* skript: 100202603005 */");
    ASSERT_NE(evidence, std::string::npos);
    ASSERT_NE(s5, std::string::npos);
    EXPECT_LT(evidence, s3);
    // Each script is directly followed by the row carrying its own version, so a later failure
    // leaves the row at the last script that ran.
    EXPECT_NE(davky()[s3 + 1].find("SET @VerzePluginu = N'100202603003'"), std::string::npos);
    EXPECT_NE(davky()[s5 + 1].find("SET @VerzePluginu = N'100202603005'"), std::string::npos);
    // Script 5, then its row, then the journal entry, then the trigger cursor three batches after
    // the script.
    EXPECT_EQ(kde("DECLARE Trig CURSOR LOCAL FAST_FORWARD"), s5 + 3);  // after the journal entry
    EXPECT_EQ(zurnal(), (std::vector<std::string>{"100202603006 změnových skriptů: 2",
                                                  "Instalace OK - 10.2.0260.3006 - UNICODE 12.0"}));
}

TEST_F(Beh, UnicodeEntryBetweenScriptsConvertsAfterTheScriptsBeforeIt) {
    // The "unicode" entry at verze(3) splits the scripts into two dialogs: from 001 up to 002,
    // then from 003 up to 006.
    gZmeny = {{verze(2), "UPDATE ExtStav SET Pocet=2"}, {verze(3), "unicode"}, {verze(4), "UPDATE ExtStav SET Pocet=4"}};
    Priprav(definiceBehu);
    prazdnaDatabaze("100202603001", 1);
    db.on("SELECT name FROM sysobjects WHERE name IN(").returns({"name"}, {{"ExtStav"}});
    nicDalsiho();
    ASSERT_TRUE(spust());

    EXPECT_EQ(std::vector<std::string>(zobrazeno.begin(), zobrazeno.begin() + 2),
              (std::vector<std::string>{"změnové skripty: Update z verze 100202603001 na verzi 100202603002.",
                                        "změnové skripty: Update z verze 100202603003 na verzi 100202603006."}));
    // The conversion is asked of the host for the plug-in's existing table, ExtStav.
    EXPECT_EQ(hd->firstArguments("PrevedTabulkyDoUnicode"), std::vector<std::string>{"dbo.ExtStav"});
    const std::size_t s2 = kde("/* skript: 100202603002 */");
    const std::size_t test = kde("SELECT OBJECT_ID(N'dbo.ExtStav','U')");
    const std::size_t radek3 = kde("SET @VerzePluginu = N'100202603003'");
    const std::size_t s4 = kde("/* skript: 100202603004 */");
    // Script 2 runs, then the table check, then the row moves to 003, and only after that does
    // script 4 run.
    EXPECT_LT(s2, test);
    EXPECT_LT(test, radek3);
    EXPECT_LT(radek3, s4);
    EXPECT_EQ(zurnal(), (std::vector<std::string>{"100202603002 změnových skriptů: 1", "100202603003 Převod do UNICODE",
                                                  "100202603006 změnových skriptů: 1",
                                                  "Instalace OK - 10.2.0260.3006 - UNICODE 12.0"}));
}

TEST_F(Beh, FailingChangeScriptLeavesTheRunUnfinished) {
    // Installed 001: the script for verze(2) runs, and the one for verze(4) names a column the
    // server rejects with error 207.
    gZmeny = {{verze(2), "UPDATE ExtStav SET Pocet=2"}, {verze(4), "UPDATE ExtStav SET Chybi=4"}};
    Priprav(definiceBehu);
    prazdnaDatabaze("100202603001", 1);
    db.on("SET Chybi=4").fails(207, "Invalid column name 'Chybi'.");
    nicDalsiho();
    EXPECT_FALSE(spust());

    // The failing script is one unit on the server: its error rolls all of it back.
    const auto skript = davkySObsahem("SET Chybi=4");
    ASSERT_EQ(skript.size(), 1u);
    // The script is wrapped in TRY and a transaction. CATCH rolls back whatever is open and
    // rethrows, so the run sees the error.
    EXPECT_NE(skript[0].find("BEGIN TRY\rBEGIN TRANSACTION\r"), std::string::npos);
    EXPECT_NE(skript[0].find("BEGIN CATCH\rIF @@TRANCOUNT>0 ROLLBACK;\rTHROW;\rEND CATCH"), std::string::npos);
    // Nothing after it: not its row, not the triggers, no further step, never ZmenyOK 1.
    EXPECT_EQ(kde("SET @VerzePluginu = N'100202603004'"), std::string::npos);
    EXPECT_EQ(kde("DECLARE Trig CURSOR"), std::string::npos);
    EXPECT_EQ(kde("/* Kontrola externích atributů */"), std::string::npos);
    EXPECT_EQ(kde("ZmenyOK=1"), std::string::npos);
    EXPECT_EQ(zurnal(), std::vector<std::string>{"Instalace ERROR - 10.2.0260.3006 - UNICODE 12.0"});
    EXPECT_EQ(kde("USE ["), std::string::npos);  // the session never left its database
}

// ---- databases -------------------------------------------------------------------------------

TEST_F(Beh, TableInAnotherDatabaseRunsEveryBlockStepInBothDatabases) {
    // ExtArchiv goes into Archiv, so every block step also runs there.
    gDruhaDatabaze = "Archiv";
    Priprav(definiceBehu);
    prazdnaDatabaze();
    nicDalsiho();
    ASSERT_TRUE(spust());

    // More than the 13 of one database, because the bar also counts the steps repeated in Archiv.
    EXPECT_EQ(maximum, 22);
    EXPECT_EQ(pozice, 22);
    EXPECT_EQ(davkySObsahem("/* Kontrola tabulek */").size(), 2u);
    EXPECT_EQ(davkySObsahem("/* Kontrola uživatelských funkcí */").size(), 2u);
    EXPECT_EQ(davkySObsahem("/* Změnové skripty */").size(), 1u);
    // Each block step: the session's database, then the other; back before the result.
    const std::size_t tabulky = kde("/* Kontrola tabulek */");
    // The session's own database is selected before the first marker.
    EXPECT_EQ(davky()[tabulky - 1], "USE [Helios]");
    // The switch to Archiv comes immediately before the second marker of the step.
    EXPECT_EQ(kde("USE [Archiv]", tabulky), kde("/* Kontrola tabulek */", tabulky + 1) - 1);
    // The journal is written only after switching back to Helios.
    EXPECT_EQ(davky()[kde("hp_ZapisDoZurnalu") - 1], "USE [Helios]");
    EXPECT_EQ(zobrazeno.front(), "chybí tabulka ExtStav");
    EXPECT_EQ(zobrazeno[1], "chybí tabulka ExtArchiv");
}

// A block that ends otherwise than with its changes run: the session is back in its own
// database before the journal's ERROR entry, and the row stays unfinished.
void Beh::blokSelze(bool vyjimka) {
    // With vyjimka true, the error must leave Spust as an exception. With it false, Spust must
    // return false.
    gDruhaDatabaze = "Archiv";
    Priprav(definiceBehu);
    prazdnaDatabaze();
    nicDalsiho();
    if (vyjimka) EXPECT_ANY_THROW(spust());
    else EXPECT_FALSE(spust());
    const std::size_t zurnalu = kde("hp_ZapisDoZurnalu");
    ASSERT_NE(zurnalu, std::string::npos);
    EXPECT_EQ(davky()[zurnalu - 1], "USE [Helios]");
    EXPECT_EQ(zurnal(), std::vector<std::string>{"Instalace ERROR - 10.2.0260.3006 - UNICODE 12.0"});
    EXPECT_EQ(kde("ZmenyOK=1"), std::string::npos);
    // The journal batch is the last one, so nothing runs after the ERROR entry.
    EXPECT_EQ(davky().back(), davky()[zurnalu]);
}

TEST_F(Beh, BlockNotConfirmedSwitchesBackBeforeTheJournal) {
    // The first dialog declines, so the block ends without running its changes.
    potvrdit = false;
    blokSelze(false);
}

TEST_F(Beh, CatalogueErrorInTheOtherDatabaseSwitchesBackAndWritesTheJournal) {
    // The index catalogue query fails with error 4060 for the second database.
    db.on("FROM sys.indexes i").fails(4060, "Cannot open database \"Archiv\".");
    blokSelze(true);
}

TEST_F(Beh, FailingBatchOfAStepSwitchesBackAndWritesTheJournal) {
    // Any batch carrying the trigger step's marker fails with a deadlock error.
    db.on("/* Kontrola triggerů */").fails(1205, "Transaction was deadlocked.");
    blokSelze(true);
}

TEST_F(Beh, OwnProcedureThatFailsLeavesTheRunUnfinishedWithAJournalEntry) {
    struct Konfig : zkouska::KonfigInstalace {
        // The plug-in's own procedure reports failure without running anything.
        bool VlastniInstalacniProcedura(const host::Helios&) override { return false; }
    };
    NahradPluginKonfig(VytvorKonfiguraci<Konfig>());
    Priprav(definiceBehu);
    prazdnaDatabaze();
    nicDalsiho();
    // The run fails, the row never reaches ZmenyOK=1, the import is never reached and the last
    // text is the procedure's title.
    EXPECT_FALSE(spust());
    EXPECT_EQ(kde("ZmenyOK=1"), std::string::npos);
    EXPECT_EQ(zurnal(), std::vector<std::string>{"Instalace ERROR - 10.2.0260.3006 - UNICODE 12.0"});
    EXPECT_EQ(std::count(zobrazeno.begin(), zobrazeno.end(), "import definic"), 0);
    EXPECT_EQ(texty.back(), "Vlastní instalace");
}

TEST_F(Beh, CallOffExportProfileKeepsNoTriggerBookkeeping) {
    // With both features off, neither TabTriggeryZakazane nor DatumInstalace appears in any batch,
    // yet the script for verze(2) still runs once.
    PluginProfil p = Profil();
    p.evidenceZakazanychTriggeru = false;
    p.zapisujeDatumInstalace = false;
    NastavProfil(p);
    gZmeny = {{verze(2), "UPDATE ExtStav SET Pocet=2"}};
    Priprav(definiceBehu);
    prazdnaDatabaze("100202603001", 1);
    nicDalsiho();
    ASSERT_TRUE(spust());
    EXPECT_EQ(kde("TabTriggeryZakazane"), std::string::npos);
    EXPECT_EQ(kde("DatumInstalace"), std::string::npos);
    EXPECT_EQ(davkySObsahem("/* skript: 100202603002 */").size(), 1u);
}

}  // namespace
}  // namespace plg

// The export run through the host double: which notes are exported, the questions, the
// progress list's rows, the writer chosen by export type, interrupting and the temporary table.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "dispatch/export/edi_main.h"
#include "dispatch/export/zapisovace.h"
#include "export_test_support.h"
#include "framework/ui/akce_list.h"
#include "platform/dialogs.h"

namespace lessar {
namespace {

using platform::Variant;

// Returns the process's only QApplication. It reuses a running instance if there is one, and
// otherwise makes one on the heap from static argc and argv, because QApplication keeps references
// to them and they must outlive it.
QApplication& app() {
    static int argc = 1;
    static char name[] = "export_tests";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// The exact statement each run must send last to drop the temporary table of chosen notes. Tests
// compare batches to it by equality, so its text must match what the run sends character for
// character.
const char* const kDrop = "IF OBJECT_ID('tempdb..#OznDoklady') IS NOT NULL DROP TABLE #OznDoklady";

// One writer creation as the factory saw it: the writer kind, the note ID and the export type.
struct Vytvoreni {
    DruhZapisovace druh;
    int id;
    int typ;
};

// One completed export as the test writer records it: the note ID, the writer's ICOVlastni and its
// output folder.
struct Export {
    int id;
    std::string ico;
    std::string adresar;
};

// The test writer: records each export; a note can be made to fail or to run a hook.
struct Scenar {
    std::vector<Vytvoreni> vytvoreno;
    std::vector<Export> exporty;
    std::map<int, std::string> selhani;              // note ID -> failure text
    std::map<int, std::function<void()>> priExportu; // note ID -> hook
    // Copied into each writer's INI_PovolitNerealizovanyVydej when the writer is constructed.
    bool povolitNerealizovany = false;
    std::map<int, std::string> poznamky;              // note ID -> the writer's remark
    // Counts writer destructions, so a test can prove that every writer was freed, the failed ones
    // included.
    int zniceno = 0;
};

class TestZapisovac : public TEdiExport {
public:
    TestZapisovac(Scenar& s, const host::Helios& h, int id, std::uint8_t typ)
        : TEdiExport(h, id, typ), s_(s) {
        INI_PovolitNerealizovanyVydej = s.povolitNerealizovany;
    }
    ~TestZapisovac() override { ++s_.zniceno; }
    // The order matters. The hook runs first, then the remark is set, then the failure is thrown.
    // Only a note that passes all three is recorded in exporty.
    void ExportEDI() override {
        if (auto it = s_.priExportu.find(IDDoklad); it != s_.priExportu.end()) it->second();
        // A remark may come before a failure (leftovers removed from the folder, then the store fails).
        if (auto it = s_.poznamky.find(IDDoklad); it != s_.poznamky.end()) Poznamka = it->second;
        if (auto it = s_.selhani.find(IDDoklad); it != s_.selhani.end()) throw std::runtime_error(it->second);
        s_.exporty.push_back({IDDoklad, ICOVlastni, AdresarOut()});
    }
private:
    Scenar& s_;
};

class TestFactory : public TEdiZapisovace {
public:
    explicit TestFactory(Scenar& s) : s_(s) {}
    // Records the request before building the writer, so vytvoreno shows which notes reached a
    // writer at all. Notes with an unrecognised type never get here.
    std::unique_ptr<TEdiExport> Vytvor(DruhZapisovace druh, const host::Helios& h, int id,
                                       std::uint8_t typ) const override {
        s_.vytvoreno.push_back({druh, id, typ});
        return std::make_unique<TestZapisovac>(s_, h, id, typ);
    }
private:
    Scenar& s_;
};

// One row of the document query.
struct Doklad {
    int id;
    // A null typ falls to the VDA 4913 writer. The default cisloOrg of 100 matches the CisloOrg in
    // the scripted settings row.
    Variant typ = Variant::null();
    Variant cisloOrg = std::int32_t(100);
    std::string parovaci;
    // A null export date means the note has not been exported yet, so no question is asked about
    // it.
    Variant datumExp = Variant::null();
};

using Rows = std::vector<std::string>;  // "state|Doklad|Stav"

class ExportBehTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        dir_ = test::testFolder("export");
        test::setHostProgramFolder(dir_.string());
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        // Installs the test factory and keeps the previous one, which TearDown puts back.
        previous_ = NastavZapisovace(&factory_);
        // The organisation settings row, matched by its query's leading fragment. Its "/org/edi"
        // is the folder a writer uses when no other folder is chosen.
        db_.on("SELECT IDOrg=MAX").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak",
             "AdresarAkce"},
            {{std::int32_t(1), "/org/edi", std::int32_t(0), "", "", "", std::int32_t(0),
              std::int32_t(100), "P", ""}});
        // This registration number is the one the test writer records as ico for every export.
        db_.on("SELECT co.ICO FROM TabCisOrg co WHERE co.CisloOrg=0").returns({"ICO"}, {{"25123456"}});
        // The finished list is read and closed as the user would.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* l = dynamic_cast<plg::TAkceList*>(w);
                // A list is read only once it is visible and hasModalResult is true. Lists that
                // fail either test are skipped on this tick.
                if (!l || !l->isVisible() || !l->hasModalResult()) continue;
                Rows rows;
                QTreeWidget* lv = l->ListView1();
                for (int i = 0; i < lv->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* it = lv->topLevelItem(i);
                    // Each row becomes "state|column 0|column 1". The state is read from the
                    // item's data at Qt::UserRole + 1.
                    rows.push_back(std::to_string(it->data(0, Qt::UserRole + 1).toInt()) + "|" +
                                   it->text(0).toStdString() + "|" + it->text(1).toStdString());
                }
                lists_.push_back(rows);
                captions_.push_back(l->windowTitle().toStdString());
                // Clicking OK is how the test ends the list it has just read.
                l->ButtonOK()->click();
            }
        });
        timer_.start();
    }
    void TearDown() override {
        NastavZapisovace(previous_);
        // Besides restoring the factory, TearDown demands no dialog failures, no host calls that
        // were not scripted, and nothing reported unmatched by db_.
        EXPECT_TRUE(dialogs_.failures().empty());
        EXPECT_TRUE(host_->unscripted().empty());
        EXPECT_TRUE(db_.unmatched().empty());
    }

    // The invoice test returns no rows, so the run takes the plain delivery-note path.
    void bezFaktury() { db_.on("dz.DruhPohybuZbo=13 and dz.ID =").returns({"DruhPohybuZbo"}, {}); }
    void doklady(const std::vector<Doklad>& d) {
        std::vector<std::vector<Variant>> rows;
        // The column order must match the one doklady scripts: ID, export type, CisloOrg, pairing
        // text, export date.
        for (const Doklad& x : d)
            rows.push_back({std::int32_t(x.id), x.typ, x.cisloOrg, x.parovaci, x.datumExp});
        db_.on("WHERE dz.ID IN (SELECT ID FROM #OznDoklady)")
            .returns({"ID", "_Lessar_UpresneniExportu", "CisloOrg", "ParovaciZnak", "_DatumExpEDI"}, rows);
    }
    // Counts batches that contain the fragment, not occurrences of it. Two matches in one batch
    // count as one.
    std::size_t count(const std::string& fragment) const {
        std::size_t n = 0;
        for (const std::string& b : db_.batches())
            if (b.find(fragment) != std::string::npos) ++n;
        return n;
    }
    void run() { TEdi_Main::ExportDodacihoListuAll(helios_); }

    std::filesystem::path dir_;
    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
    platform::ScriptedDialogs dialogs_;
    platform::ScopedDialogs scoped_{dialogs_};
    Scenar scenar_;
    TestFactory factory_{scenar_};
    const TEdiZapisovace* previous_ = nullptr;
    QTimer timer_;
    std::vector<Rows> lists_;
    std::vector<std::string> captions_;
};

TEST_F(ExportBehTest, NoCurrentRowDoesNothing) {
    host_->setAktualniID(Variant::null());
    host_->setOznaceneID("5,6");
    run();
    // Even with rows marked, a null current row sends no batch at all, asks nothing and shows no
    // list.
    EXPECT_TRUE(db_.batches().empty());
    EXPECT_EQ(host_->count("DotazAnoNeStorno"), 0u);
    EXPECT_TRUE(lists_.empty());
}

TEST_F(ExportBehTest, CurrentRowOnlyWhenNothingIsMarked) {
    host_->setAktualniID(std::int32_t(41));
    bezFaktury();
    doklady({{41, Variant::null(), std::int32_t(100), "DL-41"}});
    host_->answerDotazAnoNeStorno(6);
    run();
    // With nothing marked, the temporary table is filled with the current row alone.
    EXPECT_EQ(count("INSERT #OznDoklady(ID) VALUES(41)"), 1u);
    EXPECT_EQ(host_->firstArguments("DotazAnoNeStorno"),
              std::vector<std::string>{"EDI - Provést export vybraných dodacích listů ?"});
    ASSERT_EQ(scenar_.vytvoreno.size(), 1u);
    EXPECT_EQ(scenar_.vytvoreno[0].druh, DruhZapisovace::VDA4913);  // NULL type is 0
    EXPECT_EQ(scenar_.vytvoreno[0].typ, 0);
    ASSERT_EQ(scenar_.exporty.size(), 1u);
    EXPECT_EQ(scenar_.exporty[0].id, 41);
    EXPECT_EQ(scenar_.exporty[0].ico, "25123456");
    EXPECT_EQ(scenar_.zniceno, 1);
    ASSERT_EQ(lists_.size(), 1u);
    // A state of 0 marks success. The row shows the note's pairing text and "OK".
    EXPECT_EQ(lists_[0], (Rows{"0|DL-41|OK"}));
    EXPECT_EQ(captions_[0], "Export dodacích listů");
    EXPECT_EQ(count(kDrop), 1u);
    // The drop must come after every other batch, not merely appear somewhere in the run.
    EXPECT_EQ(db_.batches().back(), kDrop);
}

TEST_F(ExportBehTest, MarkedRowsAndAFailingNoteBetweenTwoGoodOnes) {
    host_->setAktualniID(std::int32_t(1));
    host_->setOznaceneID("1,2,3");
    bezFaktury();
    doklady({{1, std::int32_t(1), std::int32_t(100), "A"},
             {2, std::int32_t(2), std::int32_t(100), "B"},
             {3, std::int32_t(15), std::int32_t(100), "C"}});
    scenar_.selhani[2] = "Chyba generování. Hláška:Zkouška";
    // A writer's remark (a message number not stored) stands beside the OK.
    scenar_.poznamky[3] = "Číslo zprávy nebylo uloženo.";
    host_->answerDotazAnoNeStorno(6);
    run();
    // All three marked IDs are inserted, including the one whose export later fails.
    for (int id : {1, 2, 3}) EXPECT_EQ(count("INSERT #OznDoklady(ID) VALUES(" + std::to_string(id) + ")"), 1u);
    ASSERT_EQ(scenar_.exporty.size(), 2u);
    EXPECT_EQ(scenar_.exporty[0].id, 1);
    EXPECT_EQ(scenar_.exporty[1].id, 3);
    EXPECT_EQ(scenar_.zniceno, 3);  // every writer freed, the failed one too
    ASSERT_EQ(lists_.size(), 1u);
    // The failed note gets state 2 and its exception text, and the run goes on to note 3. A remark
    // on a successful note follows "OK. ".
    EXPECT_EQ(lists_[0], (Rows{"0|A|OK", "2|B|Chyba generování. Hláška:Zkouška",
                               "0|C|OK. Číslo zprávy nebylo uloženo."}));
    EXPECT_EQ(count(kDrop), 1u);
}

// What a writer did to the folder before it failed is told after its failure.
TEST_F(ExportBehTest, ARemarkOfAFailedNoteFollowsItsMessage) {
    host_->setAktualniID(std::int32_t(1));
    host_->setOznaceneID("1,2");
    bezFaktury();
    doklady({{1, std::int32_t(1), std::int32_t(100), "A"}, {2, std::int32_t(2), std::int32_t(100), "B"}});
    scenar_.poznamky[1] = "Odstraněn nedokončený soubor přerušeného exportu: .A.tmp0123456789ab.";
    scenar_.selhani[1] = "Transaction was deadlocked";
    scenar_.selhani[2] = "Chyba generování. Hláška:Zkouška";
    host_->answerDotazAnoNeStorno(6);
    run();
    ASSERT_EQ(lists_.size(), 1u);
    // For a failed note the remark follows the failure text after one space, and the row keeps
    // state 2. The second note still runs after the first one failed.
    EXPECT_EQ(lists_[0], (Rows{"2|A|Transaction was deadlocked Odstraněn nedokončený soubor přerušeného exportu: "
                               ".A.tmp0123456789ab.",
                               "2|B|Chyba generování. Hláška:Zkouška"}));
}

TEST_F(ExportBehTest, PerNoteChecks) {
    host_->setAktualniID(std::int32_t(1));
    host_->setOznaceneID("1,2,3,4");
    bezFaktury();
    const Variant datum = platform::DateTime{45000.5};
    // Notes 1 and 2 carry an export date, so each triggers the "already exported" question. Note 3
    // has a null CisloOrg and is refused without any question.
    doklady({{1, Variant::null(), std::int32_t(100), "EXP-NE", datum},
             {2, Variant::null(), std::int32_t(100), "EXP-ANO", datum},
             {3, Variant::null(), Variant::null(), "BEZ-ORG"},
             {4, Variant::null(), std::int32_t(100), "OK"}});
    host_->answerDotazAnoNeStorno(6);
    // Answers are used in order: no for note 1, yes for note 2. Only notes 2 and 4 then reach the
    // factory.
    host_->answerDotazAnoNe(false);
    host_->answerDotazAnoNe(true);
    run();
    EXPECT_EQ(host_->firstArguments("DotazAnoNe"),
              (std::vector<std::string>{"Export byl již proveden. Exportovat doklad?",
                                        "Export byl již proveden. Exportovat doklad?"}));
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_[0], (Rows{"2|EXP-NE|Doklad byl již exportován. Stornováno.", "0|EXP-ANO|OK",
                               "2|BEZ-ORG|Organizace musí být vyplněna", "0|OK|OK"}));
    EXPECT_EQ(scenar_.vytvoreno.size(), 2u);
}

TEST_F(ExportBehTest, WriterChosenByExportType) {
    // Each case becomes one note, with IDs counted from 1 in case order. A druh of 0 expects state
    // 2 with the unrecognised-type text and no writer.
    struct Case { Variant typ; const char* vysledek; int druh; };  // druh: 0 none, 1 VDA, 2 DESADV
    const Case cases[] = {
        {Variant::null(), "OK", 1},
        {std::int32_t(0), "OK", 1},         {std::int32_t(38), "OK", 1},
        {std::int32_t(7), "OK", 2},         {std::int32_t(37), "OK", 2},
        {std::int32_t(3), "*** Nerozpoznán typ exportu.", 0},
        {std::int32_t(25), "*** Nerozpoznán typ exportu.", 0},
        {std::int32_t(39), "*** Nerozpoznán typ exportu.", 0},
        {std::int32_t(255), "*** Nerozpoznán typ exportu.", 0},
        // Outside a byte: refused, not cut to 1 (VDA 4913) or 7 (DESADV).
        {std::int32_t(257), "*** Nerozpoznán typ exportu.", 0},
        {std::int32_t(263), "*** Nerozpoznán typ exportu.", 0},
        {std::int32_t(-255), "*** Nerozpoznán typ exportu.", 0},
        {std::int64_t(4294967297LL), "*** Nerozpoznán typ exportu.", 0},
    };
    std::vector<Doklad> d;
    Rows expected;
    host_->setOznaceneID("");
    host_->setAktualniID(std::int32_t(1));
    int id = 1;
    for (const Case& c : cases) {
        d.push_back({id, c.typ, std::int32_t(100), "D" + std::to_string(id)});
        // The expected row is built alongside each note: state 0 when a writer exists, otherwise
        // state 2.
        expected.push_back(std::string(c.druh ? "0" : "2") + "|D" + std::to_string(id) + "|" + c.vysledek);
        ++id;
    }
    bezFaktury();
    doklady(d);
    // Realizovano is 1, so DESADV notes pass the realisation check and reach their writer.
    db_.on("SELECT Realizovano FROM TabDokladyZbozi WHERE ID=").returns({"Realizovano"}, {{std::int32_t(1)}});
    host_->answerDotazAnoNeStorno(6);
    run();
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_[0], expected);
    std::vector<std::pair<int, DruhZapisovace>> made;
    for (const Vytvoreni& v : scenar_.vytvoreno) made.push_back({v.id, v.druh});
    EXPECT_EQ(made, (std::vector<std::pair<int, DruhZapisovace>>{
                        {1, DruhZapisovace::VDA4913}, {2, DruhZapisovace::VDA4913},
                        {3, DruhZapisovace::VDA4913}, {4, DruhZapisovace::DESADV},
                        {5, DruhZapisovace::DESADV}}));
    // Only the DESADV notes are tested for realisation.
    EXPECT_EQ(count("SELECT Realizovano FROM TabDokladyZbozi WHERE ID="), 2u);
    // Note 4 is the first DESADV case, with type 7.
    EXPECT_EQ(count("SELECT Realizovano FROM TabDokladyZbozi WHERE ID=4"), 1u);
}

TEST_F(ExportBehTest, NotRealisedDesadvNote) {
    struct Case {
        const char* name;
        bool povolit;
        std::optional<bool> dotaz;
        // An empty inner optional scripts a cancelled folder dialog; an outer nullopt means no
        // folder dialog is scripted at all.
        std::optional<std::optional<std::string>> slozka;
        const char* vysledek;
        std::string adresar;
    };
    const Case cases[] = {
        {"not allowed", false, std::nullopt, std::nullopt, "Doklad není realizovaný.", ""},
        {"allowed, answered no", true, false, std::nullopt, "Doklad není realizovaný.", ""},
        {"allowed, folder cancelled", true, true, std::optional<std::string>(), "OK", "/org/edi/"},
        {"allowed, folder chosen", true, true, std::optional<std::string>("/chosen"), "OK", "/chosen/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own connection and host double, so logs and scripted answers do not
        // carry over between cases.
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        h->setAktualniID(std::int32_t(8));
        db.on("SELECT IDOrg=MAX").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak",
             "AdresarAkce"},
            {{std::int32_t(1), "/org/edi", std::int32_t(0), "", "", "", std::int32_t(0),
              std::int32_t(100), "P", ""}});
        db.on("SELECT co.ICO FROM TabCisOrg").returns({"ICO"}, {{"1"}});
        // Note 8 is scripted as not realised, so every case meets the realisation check.
        db.on("SELECT Realizovano FROM TabDokladyZbozi WHERE ID=8").returns({"Realizovano"}, {{std::int32_t(0)}});
        // scenar_ is reset for each case because the fixture's factory still builds the writers.
        scenar_ = Scenar{};
        scenar_.povolitNerealizovany = c.povolit;
        if (c.dotaz) h->answerDotazAnoNe(*c.dotaz);
        if (c.slozka) dialogs_.answerChooseFolder(*c.slozka);
        TEdi_Main m{host::Helios{platform::ComPtr<host::IHelios>(h)}};
        try {
            m.ExportDokladu(8, 10);
            EXPECT_STREQ(c.vysledek, "OK");
            ASSERT_EQ(scenar_.exporty.size(), 1u);
            // The folder always ends in a slash: the chosen folder, or the settings folder
            // "/org/edi" when the dialog was cancelled.
            EXPECT_EQ(scenar_.exporty[0].adresar, c.adresar);
        } catch (const std::exception& e) {
            // A refusal must carry exactly the expected message, and nothing may be exported.
            EXPECT_STREQ(e.what(), c.vysledek);
            EXPECT_TRUE(scenar_.exporty.empty());
        }
        // One writer is freed in every case, the refusals included, so the writer exists before
        // the realisation check refuses the note.
        EXPECT_EQ(scenar_.zniceno, 1);
        if (c.dotaz) EXPECT_EQ(h->firstArguments("DotazAnoNe"), std::vector<std::string>{"Doklad není realizovaný. Pokračovat?"});
    }
}

TEST_F(ExportBehTest, InterruptFinishesTheCurrentNoteOnly) {
    host_->setAktualniID(std::int32_t(1));
    host_->setOznaceneID("1,2,3");
    bezFaktury();
    doklady({{1, Variant::null(), std::int32_t(100), "A"},
             {2, Variant::null(), std::int32_t(100), "B"},
             {3, Variant::null(), std::int32_t(100), "C"}});
    host_->answerDotazAnoNeStorno(6);
    // While the first note is exported the user presses "Přerušit" and confirms.
    scenar_.priExportu[1] = [this] {
        dialogs_.answerMessage(platform::mr::Yes);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<plg::TAkceList*>(w)) l->ButtonOK()->click();
    };
    run();
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_[0], (Rows{"0|A|OK"}));
    // The caption gets two spaces and then the interruption text.
    EXPECT_EQ(captions_[0], "Export dodacích listů  Přerušeno uživatelem");
    // Only note 1 is exported. Notes 2 and 3 are never started and get no rows.
    EXPECT_EQ(scenar_.exporty.size(), 1u);
    EXPECT_EQ(count(kDrop), 1u);
}

TEST_F(ExportBehTest, InvoiceOfACustomerThatExportsItsDeliveryNotes) {
    host_->setAktualniID(std::int32_t(900));
    host_->setOznaceneID("900,901");
    // The current row 900 answers the invoice test with 13, so the run looks up its delivery notes
    // instead of exporting the marked IDs.
    db_.on("dz.DruhPohybuZbo=13 and dz.ID =900").returns({"DruhPohybuZbo"}, {{std::int32_t(13)}});
    // The invoice lookup yields notes 11 and 12. These, not 900 or 901, are what the document
    // query returns and the run exports.
    db_.on("DECLARE @Vydejky").returns({"ID"}, {{std::int32_t(11)}, {std::int32_t(12)}});
    doklady({{11, Variant::null(), std::int32_t(100), "V11"}, {12, Variant::null(), std::int32_t(100), "V12"}});
    host_->answerDotazAnoNeStorno(6);
    run();
    EXPECT_EQ(host_->firstArguments("DotazAnoNeStorno"),
              std::vector<std::string>{"EDI - Provést export nalezených dodacích listů ?"});
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_[0], (Rows{"0|V11|OK", "0|V12|OK"}));
    EXPECT_EQ(count(TEdi_Main::SqlVydejkyFaktur()), 1u);
    // The invoice test is sent for the current ID "900" only.
    EXPECT_EQ(count(TEdi_Main::SqlTestFaktury("900")), 1u);
}

TEST_F(ExportBehTest, TemporaryTableDroppedOnEveryWayOut) {
    using Script = std::function<void(db::ScriptedConnection&, host::HostDouble&)>;
    const Script noInvoice = [](db::ScriptedConnection& db, host::HostDouble&) {
        db.on("dz.DruhPohybuZbo=13 and dz.ID =").returns({"DruhPohybuZbo"}, {});
    };
    struct Case { const char* name; Script script; bool fails; };
    const Case cases[] = {
        {"question declined",
         [&](db::ScriptedConnection& db, host::HostDouble& h) {
             noInvoice(db, h);
             h.answerDotazAnoNeStorno(2);
         },
         false},
        {"invoice path finds nothing",
         [](db::ScriptedConnection& db, host::HostDouble& h) {
             db.on("dz.DruhPohybuZbo=13 and dz.ID =").returns({"DruhPohybuZbo"}, {{std::int32_t(13)}});
             db.on("DECLARE @Vydejky").returns({"ID"}, {});
         },
         false},
        {"invoice test fails",
         [](db::ScriptedConnection& db, host::HostDouble&) {
             db.on("dz.DruhPohybuZbo=13 and dz.ID =").fails(208, "Invalid object name");
         },
         true},
        {"document query fails",
         [&](db::ScriptedConnection& db, host::HostDouble& h) {
             noInvoice(db, h);
             h.answerDotazAnoNeStorno(6);
             db.on("WHERE dz.ID IN (SELECT ID FROM #OznDoklady)").fails(207, "Invalid column name");
         },
         true},
    };
    // Whether the run returns or throws, the drop must be the last batch and must be sent exactly
    // once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        h->setAktualniID(std::int32_t(5));
        c.script(db, *h);
        const host::Helios helios{platform::ComPtr<host::IHelios>(h)};
        if (c.fails) EXPECT_ANY_THROW(TEdi_Main::ExportDodacihoListuAll(helios));
        else EXPECT_NO_THROW(TEdi_Main::ExportDodacihoListuAll(helios));
        ASSERT_FALSE(db.batches().empty());
        EXPECT_EQ(db.batches().back(), kDrop);
        std::size_t drops = 0;
        for (const std::string& b : db.batches()) drops += b == kDrop;
        EXPECT_EQ(drops, 1u);
        EXPECT_TRUE(h->unscripted().empty());
        // Only the case whose invoice lookup finds nothing shows this information message.
        if (std::string(c.name) == "invoice path finds nothing")
            EXPECT_EQ(h->firstArguments("ZobrazInformaci"),
                      std::vector<std::string>{"Nenalezeny výdejky s vazbou na kontrakt."});
    }
    // No case reaches the progress list: each one stops at the question, the lookup or a failing
    // query.
    EXPECT_TRUE(lists_.empty());
}

// The order of the run's steps: the table filled, the invoice test, the question, the document
// query; per note the question about an earlier export, the writer's settings, the realisation
// test (DESADV only), the own registration number; the table dropped last.
TEST_F(ExportBehTest, StepsInOrder) {
    host_->setAktualniID(std::int32_t(1));
    host_->setOznaceneID("1,2");
    bezFaktury();
    const Variant datum = platform::DateTime{45000.5};
    doklady({{1, std::int32_t(10), std::int32_t(100), "A", datum}, {2, std::int32_t(1), std::int32_t(100), "B"}});
    db_.on("SELECT Realizovano FROM TabDokladyZbozi WHERE ID=").returns({"Realizovano"}, {{std::int32_t(1)}});
    host_->answerDotazAnoNeStorno(6);
    host_->answerDotazAnoNe(true);
    run();
    std::vector<std::string> steps;
    for (const host::HostCall& c : host_->calls()) {
        std::string step = c.operation;
        // A step is the operation plus each argument cut at its first \r, so multi-line SQL is
        // compared by its first line only.
        for (const std::string& a : c.arguments) step += "|" + a.substr(0, a.find('\r'));
        // Filling the table is the framework helper's text; only its place matters here.
        if (c.operation == "ProvedSQL" && c.arguments.at(0) != kDrop &&
            c.arguments.at(0).find("#OznDoklady") != std::string::npos)
            step = "fill #OznDoklady";
        // Consecutive fill batches collapse into one step, so the number of INSERT batches does
        // not affect the comparison.
        if (!steps.empty() && steps.back() == step && step == "fill #OznDoklady") continue;
        steps.push_back(step);
    }
    // Note 1, with type 10 and an export date, asks the question and runs the realisation check.
    // Note 2, with type 1, skips that check. Both notes read the settings and then the
    // registration number.
    const std::vector<std::string> expected{
        "VratAktualniID",
        "VratOznaceneID",
        "fill #OznDoklady",
        "OtevriSQL|SELECT dz.DruhPohybuZbo ",
        "DotazAnoNeStorno|EDI - Provést export vybraných dodacích listů ?|-1",
        "OtevriSQL|" + TEdi_Main::SqlDoklady().substr(0, TEdi_Main::SqlDoklady().find('\r')),
        "DotazAnoNe|Export byl již proveden. Exportovat doklad?|True",
        "VratIDExterniAkce",
        "OtevriSQL|SELECT IDOrg=MAX(ISNULL( HK_CO.ID, 0 )), _Lessar_DirectoryMsg= MAX(ISNULL(HK_CO_Ext._Lessar_DirectoryMsg,''))  , _Lessar_NumMsg= MAX(ISNULL(HK_CO_Ext._Lessar_NumMsg,0))     ",
        "OtevriSQL|SELECT Realizovano FROM TabDokladyZbozi WHERE ID=1",
        "OtevriSQL|SELECT co.ICO FROM TabCisOrg co WHERE co.CisloOrg=0",
        "VratIDExterniAkce",
        "OtevriSQL|SELECT IDOrg=MAX(ISNULL( HK_CO.ID, 0 )), _Lessar_DirectoryMsg= MAX(ISNULL(HK_CO_Ext._Lessar_DirectoryMsg,''))  , _Lessar_NumMsg= MAX(ISNULL(HK_CO_Ext._Lessar_NumMsg,0))     ",
        "OtevriSQL|SELECT co.ICO FROM TabCisOrg co WHERE co.CisloOrg=0",
        "ProvedSQL|" + std::string(kDrop),
    };
    EXPECT_EQ(steps, expected);
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_[0], (Rows{"0|A|OK", "0|B|OK"}));
}

// Every export type against the writer table: VDA 4913, DESADV or none.
TEST(ExportTypy, WriterTableOverEveryType) {
    // The types that must map to VDA 4913 and to DESADV. Every other value must map to Zadny.
    const std::set<std::int64_t> vda{0, 1, 2, 15, 23, 26, 31, 38};
    const std::set<std::int64_t> desadv{7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 24,
                                        27, 28, 29, 30, 32, 33, 34, 35, 36, 37};
    // The range covers negative values and values well beyond a byte, so no value may be narrowed
    // into a valid type.
    for (std::int64_t t = -300; t <= 600; ++t) {
        SCOPED_TRACE(t);
        const DruhZapisovace expected = vda.count(t)      ? DruhZapisovace::VDA4913
                                        : desadv.count(t) ? DruhZapisovace::DESADV
                                                          : DruhZapisovace::Zadny;
        EXPECT_EQ(DruhZapisovacePodleTypu(t), expected);
    }
    // 2^32 and 2^32 + 7 must stay Zadny rather than wrap to 0 or 7.
    EXPECT_EQ(DruhZapisovacePodleTypu(std::int64_t(1) << 32), DruhZapisovace::Zadny);
    EXPECT_EQ(DruhZapisovacePodleTypu((std::int64_t(1) << 32) + 7), DruhZapisovace::Zadny);
}

// The plug-in's own factory refuses an export type that has no writer.
TEST(ExportTypy, OwnFactoryRefusesAnExportTypeWithoutWriter) {
    db::ScriptedConnection db;
    auto h = host::HostDouble::create(db);
    const host::Helios helios{platform::ComPtr<host::IHelios>(h)};
    // The plug-in's own factory, built without the test's, so a refusal comes from its own code.
    const TEdiZapisovace vlastni;
    struct Case { DruhZapisovace druh; const char* zprava; };
    for (const Case& c : {Case{DruhZapisovace::Zadny, "*** Nerozpoznán typ exportu."}}) {
        try {
            vlastni.Vytvor(c.druh, helios, 1, 0);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.zprava);
        }
    }
    // A refusal must not send any SQL.
    EXPECT_TRUE(db.batches().empty());
}

}  // namespace
}  // namespace lessar

// Catalogue binding over a scripted host: the value holder, the lookup batch as exact text with
// hostile typed text, the standard binding (found, not found and picked, several, cleared), the
// special bindings, the manager's factories, and one dialog driven offscreen end to end.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/scripted_connection.h"
#include "framework/binding/napoj.h"
#include "framework/binding/napoj_specialni.h"
#include "framework/core/editacni_dataset.h"
#include "framework/core/hglob.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "framework/ui/ui_helpers.h"
#include "framework/ui/zakladni_okna.h"
#include "host/host_double.h"

using platform::Variant;

namespace plg {
namespace {

// ---- the value holder ----------------------------------------------------------------------

TEST(TLocalField, IntegerZeroIsNullDoubleZeroIsNot)
{
    // An integer zero counts as null and reads as empty text, while the same zero held as a double
    // stays a value that reads "0", so a float holder can carry a real zero.
    TLocalField i(Variant(std::int32_t{0}), false);
    EXPECT_TRUE(i.isNull());
    EXPECT_EQ(i.GetAsString(), "");
    TLocalField d(Variant(0.0), false);
    EXPECT_FALSE(d.isNull());
    EXPECT_EQ(d.GetAsString(), "0");
}

TEST(TLocalField, DatasetFloatKeepsTheFieldsPrecisionAndForcedStoreRunsAgain)
{
    TplgQuery ds;
    TplgPole& pole = ds.PridejPole("Mnozstvi", TplgTypPole::Float);
    // The dataset field's precision decides how a stored float is rounded and compared, not the
    // holder.
    pole.Precision = 2;
    ds.Open();
    ds.Insert();
    pole.SetValue(Variant(1.0));
    int zmen = 0;
    // A holder bound by name to the current row of the dataset; the lambda counts the change
    // callbacks it runs.
    TLocalField f("Mnozstvi", &ds, [&] { ++zmen; });
    // With precision 2, 1.0000001 rounds to 1.00, which equals the held 1.0, so nothing is stored
    // and no callback runs; 1.006 then rounds to 1.01, a different value, so the callback runs
    // once and the field holds 1.01.
    f.SetAsFloat(1.0000001);
    EXPECT_EQ(zmen, 0);
    f.SetAsFloat(1.006);
    EXPECT_EQ(zmen, 1);
    EXPECT_DOUBLE_EQ(pole.Value().toDouble(), 1.01);
    // PriNextSETOffOpti turns the equal-value check off for the one store that follows, after
    // which comparing resumes.
    f.PriNextSETOffOpti();
    f.SetAsFloat(1.01);  // the same value, stored anyway
    EXPECT_EQ(zmen, 2);
    f.SetAsFloat(1.01);  // compared again
    EXPECT_EQ(zmen, 2);
    f.SetAsVariant(Variant::null());  // a Null replaces a number without a conversion error
    EXPECT_TRUE(f.isNull());
}

TEST(TLocalField, UpdateDataCallsTheCallbackBeforeTakingADifferentValue)
{
    TplgQuery ds;
    TplgPole& pole = ds.PridejPole("IDOrg", TplgTypPole::Integer);
    ds.Open();
    ds.Insert();
    pole.SetValue(Variant(std::int32_t{5}));
    std::string videno;
    TLocalField* f = nullptr;
    // The callback reads the holder through f, captured by reference and set just below, because
    // the holder cannot name itself while it is being built.
    TLocalField pole2("IDOrg", &ds, [&] { videno = f->GetAsString(); });
    f = &pole2;
    pole2.updateData(true);  // same value: no call
    EXPECT_EQ(videno, "");
    // updateData picks up a change made behind the holder: the dataset now holds 7 while the
    // holder still has 5.
    pole.SetValue(Variant(std::int32_t{7}));
    pole2.updateData(true);
    EXPECT_EQ(videno, "5");  // called while the old value is still held
    // After the callback has seen the old value, the holder has taken the new one.
    EXPECT_EQ(pole2.GetAsInteger(), 7);
}

// ---- the lookup batch ----------------------------------------------------------------------

TEST(SqlHledani, ExactTextAndEveryTypedValueInsideOneLiteral)
{
    // The filter fragment is appended as given to all three WHERE clauses; the apostrophe of Ab'c
    // is doubled in both literals, and the prefix branch compares LTRIM of the column with the
    // text plus a trailing %.
    EXPECT_EQ(TObjNapoj::SqlHledani("ID", "TabCisOrg", TZarovnani::zrNic, "Ab'c", " AND (X=1)", "Ab'c", "Firma"),
              "IF EXISTS(SELECT ID FROM TabCisOrg WHERE Firma=N'Ab''c'  AND (X=1)) \r\n"
              "  SELECT TOP 2 ID FROM TabCisOrg WHERE Firma=N'Ab''c'  AND (X=1) \r\n"
              " ELSE \r\n"
              "  SELECT TOP 2 ID FROM TabCisOrg WHERE  (LTRIM(Firma) LIKE N'Ab''c%' )   AND (X=1) ");
    // Typed text holding a quote, a comment marker, line breaks, a batch separator and the LIKE
    // bracket and wildcard characters.
    const std::string hostile = "x'; DROP TABLE T--\r\nGO\r\n[%_";
    const std::string batch = TObjNapoj::SqlHledani("ID", "TabCisOrg", TZarovnani::zrNic, hostile, "", hostile, "Firma");
    // The quote never appears undoubled: the raw sequence x'; DROP is nowhere in the batch.
    EXPECT_EQ(batch.find("x'; DROP"), std::string::npos);
    // The exact literal carries the whole text with its quote doubled and everything else
    // unchanged; the prefix literal checked next is the same text with % added.
    EXPECT_NE(batch.find("N'x''; DROP TABLE T--\r\nGO\r\n[%_'"), std::string::npos);
    EXPECT_NE(batch.find("N'x''; DROP TABLE T--\r\nGO\r\n[%_%'"), std::string::npos);
}

TEST(SqlHledani, ZeroPaddedRegistrationNumbersAddPrefixVariants)
{
    // With these settings a registration-number prefix also matches its zero-padded forms up to
    // the length 5: the trimmed 12 adds 012, 0012 and 00012, each as its own LIKE joined by OR.
    HGlob().ZarovnaniRegCislaZbozi = 2;
    HGlob().DelkaRegCislaZbozi = 5;
    // The surrounding spaces of " 12 " are trimmed before the text goes into any pattern.
    EXPECT_EQ(TObjNapoj::PodminkaLike("RegCis", " 12 ", TZarovnani::zrRegCis),
              " (LTRIM(RegCis) LIKE N'12%'  OR LTRIM(RegCis) LIKE N'012%'  OR LTRIM(RegCis) LIKE N'0012%'  OR "
              "LTRIM(RegCis) LIKE N'00012%' ) ");
    // After Reset no padded variant is added, only the plain prefix.
    HGlob().Reset();
    EXPECT_EQ(TObjNapoj::PodminkaLike("RegCis", "12", TZarovnani::zrRegCis), " (LTRIM(RegCis) LIKE N'12%' ) ");
}

// ---- bindings in a window ------------------------------------------------------------------

class NapojTest : public testing::Test {
protected:
    // Every test starts from reset global settings and a window holding three host-styled combos,
    // a plain edit to move the focus to and a button marked as the dialog's cancel button.
    void SetUp() override
    {
        HGlob().Reset();
        okno.resize(300, 200);
        auto* l = new QVBoxLayout(&okno);
        // Looping over the members' addresses lets one loop create and lay out c1, c2 and c3.
        for (auto** c : {&c1, &c2, &c3}) {
            *c = new TComboEditHE(&okno);
            l->addWidget(*c);
        }
        dalsi = new QLineEdit(&okno);
        l->addWidget(dalsi);
        storno = new QPushButton("Storno", &okno);
        l->addWidget(storno);
        // Focus moving to this button is what JeZruseni treats as leaving for the cancel button.
        OznacTlacitkoStorno(storno);
        testqt::aktivuj(okno);
        // The blocked-record check of organisations finds nothing to say.
        db.on("FROM TabCisOrg X WHERE").returns({"T", "B", "Z", "U"}, {});
    }

    // Binds the organisation catalogue to c1 for the code and c2 for the name, with browse 4 and a
    // status condition; the null third slot leaves c3 unbound, and the Fr factory binds the given
    // holder itself.
    TObjNapojStandard* organizace(TLocalField* pole)
    {
        TNapojeni p;
        p.browse = 4;
        p.whereSys = "TabCisOrg.Stav=0";
        p.combos = {c1, c2, nullptr};
        p.fieldID = pole;
        return napoj.napoj_CisOrgFr(p);
    }
    // Every SQL text the scripted host was asked to open, in call order.
    std::vector<std::string> dotazy() const { return hd->firstArguments("OtevriSQL"); }

    // Members are built in declaration order, so the application exists before any widget and the
    // scripted connection before the host double that uses it.
    QApplication& app_ = testqt::aplikace();
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};
    QWidget okno;
    TComboEditHE *c1 = nullptr, *c2 = nullptr, *c3 = nullptr;
    QLineEdit* dalsi = nullptr;
    QPushButton* storno = nullptr;
    // The bound values outlive the manager that links them.
    TLocalField pole{Variant::null(), false};
    TLocalField doklad{Variant::null(), false};
    TLocalField alt{Variant::null(), false};
    TNapoj napoj{helios, &okno};
};

TEST_F(NapojTest, TypedCodeFoundShowsTheRecordAndNotFoundOpensThePick)
{
    auto* b = organizace(&pole);
    // One ID row, 77, for the exact-match text means a single match, so the binding takes it with
    // no pick.
    db.on("WHERE CisloOrg=N'12'").returns({"ID"}, {{std::int32_t{77}}});
    // The found key is then read back for the shown columns to fill both combos.
    db.on("SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=77").returns({"CisloOrg", "Firma"}, {{std::int32_t{12}, "Acme"}});
    c1->setText("12");
    b->HledejCombo(1);
    EXPECT_EQ(pole.GetAsInteger(), 77);
    EXPECT_EQ(c2->text().toStdString(), "Acme");
    // The fill query carries the binding's whereSys, in brackets, after the key condition.
    EXPECT_EQ(dotazy().back(), "SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=77  AND ((TabCisOrg.Stav=0))");

    // Editing a combo empties the binding; a code without a single match opens the pick.
    c1->setText("9");
    // Setting a combo's text fires its change, which clears the held value and the other combo.
    EXPECT_TRUE(pole.isNull());
    EXPECT_EQ(c2->text(), "");
    // Two rows out of TOP 2 mean several matches, so the pick opens; the scripted answer is the
    // picked code 12 and key 77.
    db.on("WHERE CisloOrg=N'9'").returns({"ID"}, {{std::int32_t{1}}, {std::int32_t{2}}});
    hd->answerVyberZCiselniku(std::make_pair(Variant("12"), Variant(std::int32_t{77})));
    b->HledejCombo(1);
    ASSERT_EQ(hd->count("VyberZCiselniku"), 1u);
    // The pick is not the last host call: further calls follow once a row is taken.
    EXPECT_EQ(hd->calls().back().toString().find("VyberZCiselniku"), std::string::npos);
    EXPECT_EQ(pole.GetAsInteger(), 77);
    EXPECT_EQ(c1->text().toStdString(), "12");

    // A cancelled pick keeps the typed text, the value stays null and the binding is not valid.
    c1->setText("abc");
    // No rows are scripted for this lookup, so nothing is found and the pick opens, and the pick
    // is answered as cancelled.
    db.on("WHERE CisloOrg=N'0'").returns({"ID"}, {});
    hd->answerVyberZCiselniku(std::nullopt);
    b->HledejCombo(1);
    EXPECT_TRUE(pole.isNull());
    EXPECT_EQ(c1->text().toStdString(), "abc");
    // Text left in a combo while the value is null makes the binding invalid.
    EXPECT_FALSE(b->dataOK());
    // Cleared: valid again.
    c1->setText("");
    // An empty combo with a null value is valid.
    EXPECT_TRUE(b->dataOK());
}

TEST_F(NapojTest, AnIntegerKeyThatIsNoIntegerNeverEntersSql)
{
    auto* b = organizace(&pole);
    c2->setText("stale");
    hd->clearLog();
    // A key text that is no integer fails KlicJakoCislo, so no query is built and the stale name
    // in c2 is cleared.
    pole.SetAsString("1; DROP TABLE TabCisOrg");
    EXPECT_TRUE(dotazy().empty());
    EXPECT_EQ(c2->text(), "");
    (void)b;
}

TEST_F(NapojTest, ExitByWindowDeactivationOrPopupRunsNoLookup)
{
    organizace(&pole);
    db.on("WHERE CisloOrg=N'5'").returns({"ID"}, {{std::int32_t{5}}});
    db.on("SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=5").returns({"CisloOrg", "Firma"}, {{std::int32_t{5}, "Pět"}});
    c1->setText("5");
    hd->clearLog();
    // A focus-out caused by the window losing activation or by a popup opening is no exit, so
    // neither runs a lookup.
    for (Qt::FocusReason r : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent e(QEvent::FocusOut, r);
        QApplication::sendEvent(c1, &e);
    }
    EXPECT_TRUE(dotazy().empty());
    // A Tab focus-out is an exit: the lookup finds ID 5 and stores it.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c1, &tab);
    EXPECT_EQ(pole.GetAsInteger(), 5);
}

TEST_F(NapojTest, LeavingForTheCancelButtonOpensNoPick)
{
    organizace(&pole);
    db.on("WHERE CisloOrg=N'3'").returns({"ID"}, {});
    testqt::zaostri(c1);
    c1->setText("3");
    // Moving the focus to the button marked as cancel is a cancellation, so the unknown code stays
    // typed and no pick opens.
    testqt::zaostri(storno);
    EXPECT_EQ(hd->count("VyberZCiselniku"), 0u);
    EXPECT_EQ(c1->text().toStdString(), "3");
}

TEST_F(NapojTest, LeavingACancelledFormOrAReadOnlyValueOpensNoPick)
{
    // A code that is not in the catalogue, left by Tab: only a form that is not being cancelled
    // opens the pick.
    organizace(&pole);
    db.on("WHERE CisloOrg=N'3'").returns({"ID"}, {});
    // Each case sets the form's modal result between typing and leaving: None and Ok each open one
    // pick, Cancel and Abort none.
    const struct { int modalResult; std::size_t picks; } pripady[] = {
        {platform::mr::None, 1}, {platform::mr::Ok, 1}, {platform::mr::Cancel, 0}, {platform::mr::Abort, 0},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.modalResult);
        // The result is cleared first so that focusing and typing happen on a form that is not
        // being cancelled.
        NastavModalResult(&okno, platform::mr::None);
        testqt::zaostri(c1);
        c1->setText("3");
        NastavModalResult(&okno, c.modalResult);
        hd->clearLog();
        // Only a case that expects a pick queues its cancelled answer.
        if (c.picks)
            hd->answerVyberZCiselniku(std::nullopt);
        testqt::zaostri(dalsi);
        EXPECT_EQ(hd->count("VyberZCiselniku"), c.picks);
        EXPECT_EQ(c1->text().toStdString(), "3");
        EXPECT_TRUE(pole.isNull());
    }
    // Cleared so the read-only part below does not run on the Abort left by the last case.
    NastavModalResult(&okno, platform::mr::None);

    // A read-only value opens no pick either.
    TplgQuery ds;
    ds.PridejPole("IDOrganizace", TplgTypPole::Integer);
    ds.Open();
    // A read-only dataset makes the DB binding's value read-only, which JeZruseni also counts as a
    // cancellation.
    ds.ReadOnly = true;
    TNapojeni p;
    p.combos = {c3, nullptr, nullptr};
    p.field_Name = "IDOrganizace";
    p.DataSource = &ds;
    p.browse = 4;
    napoj.napoj_CisOrgDB(p);
    c3->setText("3");
    testqt::zaostri(c3);
    hd->clearLog();
    testqt::zaostri(dalsi);
    EXPECT_EQ(hd->count("VyberZCiselniku"), 0u);
    // No pick answer was queued and none is left over, and nothing unscripted reached the host.
    EXPECT_EQ(hd->pendingAnswers(), 0u);
    EXPECT_TRUE(hd->unscripted().empty());
}

TEST_F(NapojTest, ComboOfAReadOnlyValueTakesNoTypingButKeepsItsButton)
{
    TplgQuery ds;
    ds.PridejPole("IDOrganizace", TplgTypPole::Integer);
    ds.Open();
    ds.ReadOnly = true;
    TNapojeni p;
    p.combos = {c1, nullptr, nullptr};
    p.field_Name = "IDOrganizace";
    p.DataSource = &ds;
    p.browse = 4;
    auto* b = napoj.napoj_CisOrgDB(p);
    // A DB binding on a read-only dataset reports IsRO.
    EXPECT_TRUE(b->IsRO());
    testqt::zaostri(c1);
    // A typed letter is refused because direct input is off for a read-only value.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(c1, &a);
    EXPECT_EQ(c1->text(), "");
    hd->answerVyberZCiselniku(std::nullopt);
    // Ctrl+Enter still opens the pick even though typing is refused.
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(c1, &ctrlEnter);
    ASSERT_EQ(hd->count("VyberZCiselniku"), 1u);
    EXPECT_EQ(hd->calls().back().arguments[9], "True");  // the browse opens read-only
}

TEST_F(NapojTest, CtrlDelClearsUnlessReadOnly)
{
    organizace(&pole);
    c1->setText("12");
    // Ctrl+Del empties an editable combo.
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(c1, &ctrlDel);
    EXPECT_EQ(c1->text(), "");
    c1->setText("12");
    // With the combos read-only the same key leaves the text as it is.
    c2->setReadOnly(true);
    c1->setReadOnly(true);
    QApplication::sendEvent(c1, &ctrlDel);
    EXPECT_EQ(c1->text().toStdString(), "12");
}

TEST_F(NapojTest, SeriesInComboOneNarrowsTheOtherCombos)
{
    TNapojeni p;
    // The cooperation factory adds a series catalogue, so combo 1 holds a series code that narrows
    // the other combos.
    p.browse = 11;
    p.combos = {c1, c2, c3};
    p.fieldID = &pole;
    auto* b = napoj.napoj_CKoopFr(p);
    ASSERT_TRUE(b->JeRada());
    // The series is checked in its own table, and an existing series is taken with no pick while
    // the main value stays null.
    db.on("FROM TabRadyCKoop WHERE Rada=N'1'").returns({"Rada"}, {{"1"}});
    // The blocked-record check of this catalogue finds nothing to say.
    db.on("FROM TabCKoop X WHERE").returns({"T", "B", "Z", "U"}, {});
    db.on("FROM TabRadyCKoop").returns({"T"}, {});
    c1->setText("1");
    b->ComboExit(1);
    EXPECT_EQ(hd->count("VyberZCiselniku"), 0u);
    EXPECT_TRUE(pole.isNull());
    c2->setText("K'1");  // typing into combo 2 keeps the series
    EXPECT_EQ(c1->text().toStdString(), "1");
    // The typed code K'1 is searched with its quote doubled.
    db.on("WHERE Kod=N'K''1'").returns({"ID"}, {{std::int32_t{8}}});
    db.on("SELECT Rada,Kod,Nazev FROM TabCKoop WHERE ID=8").returns({"Rada", "Kod", "Nazev"}, {{"1", "K'1", "Koop"}});
    b->ComboExit(2);
    const auto d = dotazy();
    const auto hledani = std::find_if(d.begin(), d.end(), [](const std::string& q) { return q.find("WHERE Kod=N'K''1'") != std::string::npos; });
    ASSERT_NE(hledani, d.end());
    // The search is narrowed to the chosen series by an extra condition on the series column.
    EXPECT_NE(hledani->find("AND TabCKoop.Rada=N'1'"), std::string::npos);
    EXPECT_EQ(pole.GetAsInteger(), 8);
    c1->setText("2");  // typing into the series empties the rest
    EXPECT_EQ(c2->text(), "");
    EXPECT_EQ(c3->text(), "");
}

// ---- the manager ---------------------------------------------------------------------------

// One row of the documented table of standard factories (tests/data/katalogy_napojeni.txt).
struct RadekKatalogu {
    // The DB and Fr factory names, the main table and its key column.
    std::string jmenoDB, jmenoFr, tabulka, klic;
    std::vector<std::pair<std::string, std::string>> combos;  // column, alignment
    std::vector<std::string> edits, labels;
    // The series catalogue's table, browse number and optional column; a browse of 0 means the row
    // has no series.
    std::string radaTabulka, radaSloupec;
    int radaBrowse = 0;
    // Free text of the row's differences, searched below for the special binding classes.
    std::string rozdily;
};

// Splits on the separator and trims the spaces of each cell; appending the separator closes the
// last cell, so n separators give n+1 cells, and "| a | b |" split on '|' gives "", "a", "b", "".
std::vector<std::string> bunky(const std::string& radek, char oddelovac)
{
    std::vector<std::string> r;
    std::string b;
    for (char c : radek + oddelovac) {
        if (c != oddelovac) {
            b += c;
            continue;
        }
        const auto z = b.find_first_not_of(' '), k = b.find_last_not_of(' ');
        // z is npos only for an empty or all-space cell, which becomes empty; otherwise the cell
        // runs from its first to its last non-space character.
        r.push_back(z == std::string::npos ? std::string() : b.substr(z, k - z + 1));
        b.clear();
    }
    return r;
}

std::vector<RadekKatalogu> dokumentovaneKatalogy()
{
    std::ifstream f(std::string(TEST_DATA_DIR) + "/katalogy_napojeni.txt");
    EXPECT_TRUE(f.good());
    std::vector<RadekKatalogu> radky;
    std::string radek;
    while (std::getline(f, radek)) {
        // Empty lines and lines starting with # are skipped.
        if (radek.empty() || radek[0] == '#')
            continue;
        std::vector<std::string> b = bunky(radek, '|');
        // "| a | b |" splits into an empty cell before and after the row.
        EXPECT_EQ(b.size(), 10u) << radek;
        // A malformed row is reported by the expectation above and skipped rather than indexed.
        if (b.size() != 10u)
            continue;
        RadekKatalogu k;
        // The first column holds the DB and Fr factory names separated by '/'.
        const std::vector<std::string> jmena = bunky(b[1], '/');
        k.jmenoDB = jmena.at(0);
        k.jmenoFr = jmena.at(1);
        k.tabulka = b[2];
        k.klic = b[3];
        for (const std::string& c : bunky(b[4], ',')) {
            const auto z = c.find(" (");
            // A combo cell reads "column (alignment)": the column ends before " (" and the
            // alignment runs from after it up to the last character, so "Firma (zrNic)" gives
            // Firma and zrNic.
            k.combos.emplace_back(c.substr(0, z), c.substr(z + 2, c.size() - z - 3));
        }
        // An empty cell would split into one empty name, so it is left as no edits.
        if (!b[5].empty())
            k.edits = bunky(b[5], ',');
        if (!b[6].empty())
            k.labels = bunky(b[6], ',');
        if (!b[7].empty()) {
            const std::vector<std::string> r = bunky(b[7], ',');
            k.radaTabulka = r.at(0);
            // The series cell reads as the table, then "browse N", then an optional "column C";
            // the prefixes are cut off by their length, so "browse 11006" gives 11006.
            k.radaBrowse = std::stoi(r.at(1).substr(std::string("browse ").size()));
            if (r.size() > 2)
                k.radaSloupec = r[2].substr(std::string("column ").size());
        }
        k.rozdily = b[8];
        radky.push_back(k);
    }
    return radky;
}

TZarovnani zarovnaniPodleJmena(const std::string& jmeno)
{
    static const std::map<std::string, TZarovnani> jmena = {
        {"zrNic", TZarovnani::zrNic},         {"zrTrimOnly", TZarovnani::zrTrimOnly},
        {"zrNumber", TZarovnani::zrNumber},   {"zrPoziceKVazby", TZarovnani::zrPoziceKVazby},
        {"zrOperace", TZarovnani::zrOperace}, {"zrRegCis", TZarovnani::zrRegCis},
        {"zrByte", TZarovnani::zrByte},
    };
    const auto i = jmena.find(jmeno);
    EXPECT_NE(i, jmena.end()) << jmeno;
    // An unknown name fails the expectation, and zrByte is returned so the caller still gets a
    // value.
    return i == jmena.end() ? TZarovnani::zrByte : i->second;
}

TEST_F(NapojTest, EveryFactoryCreatesTheBindingOfItsDocumentedCatalogue)
{
    const std::vector<RadekKatalogu> dokumentace = dokumentovaneKatalogy();
    // The table has 60 rows, and the registry lists the same factories, name for name, in the same
    // order.
    ASSERT_EQ(dokumentace.size(), 60u);
    // The factories are those of the table, in its order.
    ASSERT_EQ(KatalogyNapojeni().size(), dokumentace.size());
    for (std::size_t i = 0; i < dokumentace.size(); ++i) {
        EXPECT_EQ(KatalogyNapojeni()[i].jmenoDB, dokumentace[i].jmenoDB);
        EXPECT_EQ(KatalogyNapojeni()[i].jmenoFr, dokumentace[i].jmenoFr);
    }

    // Every control given: each binding shows exactly the columns of its row.
    QLineEdit* edits[3];
    for (auto*& e : edits)
        e = new QLineEdit(&okno);
    auto* label = new QLabel(&okno);
    for (const RadekKatalogu& k : dokumentace)
        for (const std::string& jmeno : {k.jmenoDB, k.jmenoFr}) {
            SCOPED_TRACE(jmeno);
            // A fresh dataset per factory gives the DB variant a field named Hodnota, while the Fr
            // variant uses the holder pole.
            TplgQuery ds;
            ds.PridejPole("Hodnota", TplgTypPole::Integer);
            ds.Open();
            TNapojeni p;
            p.combos = {c1, c2, c3};
            p.edits = {edits[0], edits[1], edits[2]};
            p.label = label;
            p.field_Name = "Hodnota";
            p.DataSource = &ds;
            p.fieldID = &pole;
            TObjNapojStandard* b = napoj.napoj(jmeno, p);
            EXPECT_EQ(b->HlavniTabulka, k.tabulka);
            EXPECT_EQ(b->SysNazevKey, k.klic);
            // The key is an integer exactly when the key column is ID.
            EXPECT_EQ(b->KeyIsInt, k.klic == "ID");
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(b->SysNazevComboX[i], i < k.combos.size() ? k.combos[i].first : "") << i;
                EXPECT_EQ(b->ComboX[i] != nullptr, i < k.combos.size()) << i;
                if (i < k.combos.size())
                    EXPECT_EQ(b->ZarovnaniComboX[i], zarovnaniPodleJmena(k.combos[i].second)) << i;
                EXPECT_EQ(b->SysNazevEditX[i], i < k.edits.size() ? k.edits[i] : "") << i;
                EXPECT_EQ(b->SysNazevLabelX[i], i < k.labels.size() ? k.labels[i] : "") << i;
            }
            EXPECT_EQ(b->Rada_Browse, k.radaBrowse);
            if (k.radaBrowse) {
                EXPECT_EQ(b->Rada_HlavniTabulka, k.radaTabulka);
                // Without a column of its own, the series is looked up by the first combo's
                // column.
                EXPECT_EQ(b->Rada_SysNazev, k.radaSloupec.empty() ? k.combos[0].first : k.radaSloupec);
            }
            const bool kmen = k.rozdily.find("class TObjNapojKmenZbozi") != std::string::npos;
            const bool modif = k.rozdily.find("class TObjNapojZakazModif") != std::string::npos;
            EXPECT_EQ(dynamic_cast<TObjNapojKmenZbozi*>(b) != nullptr, kmen);
            EXPECT_EQ(dynamic_cast<TObjNapojZakazModif*>(b) != nullptr, modif);
            // Only the Fr factory binds the given holder itself; the DB factory holds another
            // holder, one for the dataset field.
            EXPECT_EQ(&b->value() == &pole, jmeno == k.jmenoFr);
            // Each binding is dropped before the next factory runs.
            napoj.ClearSeznam();
        }
    // An unknown factory name throws invalid_argument.
    EXPECT_THROW(napoj.napoj("napoj_NicDB", {}), std::invalid_argument);
}

TEST_F(NapojTest, WorkplaceSeriesFollowsTheCostCentreOnlyInTheDbFactory)
{
    // The DB factory takes the cost-centre condition and sets the series only with a
    // cost-centre combo; the Fr factory always sets it and takes no condition.
    const struct {
        const char* factory;
        bool costCentreCombo;
        bool series;
        bool condition;
    } pripady[] = {
        {"napoj_CPracoDB", true, true, true},
        {"napoj_CPracoDB", false, false, false},
        {"napoj_CPracoFr", true, true, false},
        {"napoj_CPracoFr", false, true, false},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(testing::Message() << c.factory << " " << c.costCentreCombo);
        TplgQuery ds;
        ds.PridejPole("IDPraco", TplgTypPole::Integer);
        ds.Open();
        TNapojeni p;
        p.combos = {c.costCentreCombo ? c1 : nullptr, c2, c3};
        p.field_Name = "IDPraco";
        p.DataSource = &ds;
        p.fieldID = &pole;
        // A cost-centre condition is given in every case; only the DB factory with a cost-centre
        // combo keeps it for the series.
        p.GetWhereSysStrediska = [] { return std::string("TabStrom.Cislo LIKE N'1%'"); };
        TObjNapojStandard* b = napoj.napoj(c.factory, p);
        EXPECT_EQ(b->JeRada(), c.series);
        if (c.series) {
            EXPECT_EQ(b->Rada_HlavniTabulka, "TabStrom");
            EXPECT_EQ(b->Rada_Browse, 11006);
            EXPECT_EQ(b->Rada_SysNazev, "Cislo");
            EXPECT_EQ(b->Rada_WhereSys, "");
        }
        EXPECT_EQ(static_cast<bool>(b->Rada_GetWhereSys), c.condition);
        napoj.ClearSeznam();
    }
}

TEST_F(NapojTest, ManagerFindsByFieldNameAndStopsAtTheFirstInvalidBinding)
{
    TplgQuery ds;
    ds.PridejPole("IDOrganizace", TplgTypPole::Integer);
    ds.Open();
    TNapojeni p;
    p.combos = {c1, nullptr, nullptr};
    p.field_Name = "IDOrganizace";
    p.DataSource = &ds;
    auto* prvni = napoj.napoj_CisOrgDB(p);
    TNapojeni p2;
    p2.combos = {c2, nullptr, nullptr};
    p2.fieldID = &pole;
    napoj.napoj_MJFr(p2);
    // Lookup by field name ignores case, so idorganizace finds the binding of IDOrganizace.
    EXPECT_EQ(napoj.GetObjNapojeniAtr("idorganizace"), prvni);
    // Lookup by holder finds the Fr binding, second in the manager's list.
    EXPECT_EQ(napoj.GetObjNapojeniField(&pole), napoj.Seznam()[1].get());
    EXPECT_TRUE(napoj.AllDataOK());
    c1->setText("x");
    c2->setText("y");
    // Both combos hold text without a value, and the check stops at the first invalid binding, so
    // the message is shown once.
    EXPECT_FALSE(napoj.AllDataOK());
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{"Údaje nejsou korektně zadány."});
}

// ---- the special bindings ------------------------------------------------------------------

TEST_F(NapojTest, PayrollPeriodReadsMonthAndYearAndRefusesPartsThatAreNoNumbers)
{
    napoj.napoj_MzdObdFr(nullptr, 30, "", "", c1, &pole);
    auto* b = static_cast<TObjectMzdObd*>(napoj.Seznam()[0].get());
    db.on("FROM TabMzdObd WHERE Mesic=").returns({"IdObdobi"}, {{std::int32_t{40}}});
    db.on("SELECT Mesic,Rok FROM TabMzdObd WHERE IdObdobi=40").returns({"Mesic", "Rok"}, {{std::int32_t{1}, std::int32_t{2024}}});
    // The combo text is month, backslash, year: the year 24 becomes 2024, 75 becomes 1975, and a
    // blank month reads as 1.
    const struct { const char* text; const char* dotaz; } pripady[] = {
        {"1  \\ 24", "Mesic=1 AND Rok=2024"},
        {"12 \\ 75", "Mesic=12 AND Rok=1975"},
        {"   \\ 1999", "Mesic=1 AND Rok=1999"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.text);
        pole.clear(false);
        c1->setText(QString::fromUtf8(c.text));
        hd->clearLog();
        b->MR_Exit();
        ASSERT_FALSE(dotazy().empty());
        EXPECT_NE(dotazy()[0].find(c.dotaz), std::string::npos);
        EXPECT_EQ(pole.GetAsInteger(), 40);
    }
    // The display is refilled from the period row that was found, month 1 and year 2024, not from
    // the 1999 typed last.
    EXPECT_EQ(c1->displayText().toStdString(), "1  \\ 2024");
    pole.clear(false);
    // A year part with an inner space is no number, so a message is shown, no query runs and the
    // value stays null.
    c1->setText(QString::fromUtf8("1  \\ 1 2"));
    hd->clearLog();
    b->MR_Exit();
    EXPECT_TRUE(dotazy().empty());
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"),
              std::vector<std::string>{"Měsíc a rok období musí být zadány celými čísly."});
    EXPECT_TRUE(pole.isNull());
}

TEST_F(NapojTest, CostCentreSearchesNumberOrNameFirstAndShowsNameWithNumber)
{
    napoj.napoj_StromAllIn1Fr(nullptr, 6, "", "", c1, &pole);
    auto* b = static_cast<TObjectStromAllIn1*>(napoj.Seznam()[0].get());
    // The name is tried first and finds nothing; the number is tried next and finds 100.
    db.on("FROM TabStrom WHERE Nazev=N'Sklad'").returns({"Cislo"}, {});
    db.on("FROM TabStrom WHERE Cislo=N'Sklad'").returns({"Cislo"}, {{"100"}});
    // The blocked-record check of the cost-centre catalogue finds nothing to say.
    db.on("FROM TabStrom X").returns({"T", "B", "Z", "U"}, {});
    db.on("SELECT Cislo,Nazev FROM TabStrom WHERE cislo=N'100'").returns({"Cislo", "Nazev"}, {{"100", ""}});
    c1->setText("Sklad");
    b->XY_Exit();
    const auto d = dotazy();
    ASSERT_GE(d.size(), 2u);
    EXPECT_NE(d[0].find("WHERE Nazev=N'Sklad'"), std::string::npos);
    EXPECT_NE(d[1].find("WHERE Cislo=N'Sklad'"), std::string::npos);
    EXPECT_EQ(pole.GetAsString(), "100");
    EXPECT_EQ(c1->text().toStdString(), "100");  // no name: the number alone
}

TEST_F(NapojTest, RoutineOperationKeysEnterSqlOnlyAsIntegers)
{
    int zmen = 0;
    // procZmena counts the changes of the order holder.
    doklad.procZmena = [&] { ++zmen; };
    napoj.napoj_PrPostupFr(nullptr, 50, {}, "", "", c1, c2, c3, nullptr, &doklad, &alt);
    auto* b = static_cast<TObjectPrPostup*>(napoj.Seznam()[0].get());

    // A typed order that is no integer narrows the alternative to nothing: no SQL, the pick opens.
    c1->setText("7 OR 1=1");
    c3->setText("A");
    hd->clearLog();
    hd->answerVyberZCiselniku(std::nullopt);
    b->Alt_Exit();
    EXPECT_TRUE(dotazy().empty());
    EXPECT_EQ(hd->count("VyberZCiselniku"), 1u);

    // Taking a row stores the order and the alternative and refills the controls.
    db.on("WHERE Alt=N'B'").returns({"Doklad", "Alt", "IDPrikaz"}, {{std::int32_t{7}, "B", std::int32_t{900}}});
    // The refill reads the operation of order 7, alternative B, among the rows whose IDOdchylkyDo
    // is null.
    db.on("FROM TabPrPostup WHERE TabPrPostup.IDOdchylkyDo IS NULL AND Doklad=7 AND Alt=N'B'")
        .returns({"Doklad", "Operace", "Alt", "Nazev"}, {{std::int32_t{7}, "0010", "B", "Soustružení"}});
    c1->setText("7");
    c3->setText("B");
    zmen = 0;
    b->Alt_Exit();
    EXPECT_EQ(doklad.GetAsInteger(), 7);
    EXPECT_EQ(alt.GetAsString(), "B");
    EXPECT_GE(zmen, 1);
    // getData(0) returns the IDPrikaz of the row that was taken.
    EXPECT_EQ(b->getData(0).toInt(), 900);
    EXPECT_EQ(c2->text().toStdString(), "0010");

    // A held order that is no integer shows nothing and runs no SQL.
    hd->clearLog();
    doklad.SetAsString("7; DELETE TabPrPostup");
    EXPECT_TRUE(dotazy().empty());
    EXPECT_EQ(c1->text(), "");
}

TEST_F(NapojTest, PlannedRoutineOperationShowsOnlyAnIntegerOrder)
{
    napoj.napoj_PlanPrPostupFr(nullptr, 51, {}, "", "", c1, c2, nullptr, &doklad);
    db.on("FROM TabPlanPrPostup WHERE Doklad=12").returns({"Doklad", "Operace", "Nazev"}, {{std::int32_t{12}, "20", "Vrtání"}});
    // A leading space still parses as the integer 12, which enters the query bare.
    doklad.SetAsString(" 12");
    EXPECT_EQ(dotazy().back(), "SELECT Doklad, Operace, Nazev FROM TabPlanPrPostup WHERE Doklad=12 ");
    EXPECT_EQ(c2->text().toStdString(), "20");
    hd->clearLog();
    // A trailing quote and comment marker make the text no integer, so no query runs and the
    // operation combo is emptied.
    doklad.SetAsString("12'--");
    EXPECT_TRUE(dotazy().empty());
    EXPECT_EQ(c2->text(), "");
}

TEST_F(NapojTest, NumberBindingLeftOutOfARefreshKeepsItsValue)
{
    TplgQuery ds;
    TplgPole& f = ds.PridejPole("Vaha", TplgTypPole::Float);
    f.Precision = 3;
    ds.Open();
    ds.Insert();
    f.SetValue(Variant(2.5));
    auto* calc = new TRxCalcEditHe(&okno);
    TLocalField* pole = napoj.napoj_floatDB(calc, "Vaha", &ds, {});
    // The float binding made by napoj_floatDB has napojovatko off.
    EXPECT_FALSE(napoj.Seznam()[0]->napojovatko);
    f.SetValue(Variant(4.0));
    // A refresh whose first argument is false leaves out bindings with napojovatko off, so the
    // holder and the calculator keep 2.5 although the field now holds 4.0; a refresh with true
    // refills them.
    napoj.UpdateAndNaplnAll(false, false, false);
    EXPECT_DOUBLE_EQ(pole->GetAsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(calc->Value(), 2.5);
    napoj.UpdateAndNaplnAll(true, false, false);
    EXPECT_DOUBLE_EQ(calc->Value(), 4.0);
}

// ---- one dialog end to end -----------------------------------------------------------------

class DialogOrganizace : public TfrmPlgPredek_Morvelan {
public:
    // A dialog on the plug-in's base form, with OK and Cancel buttons wired to the form, and two
    // bindings made through the form's own napojovatko manager.
    DialogOrganizace(host::Helios h, TLocalField* org, TLocalField* mj) : TfrmPlgPredek_Morvelan(nullptr, std::move(h))
    {
        auto* l = new QVBoxLayout(this);
        for (auto** c : {&cislo, &firma, &kodMJ}) {
            *c = new TComboEditHE(this);
            l->addWidget(*c);
        }
        ok = new QPushButton("Ok", this);
        zrusit = new QPushButton("Storno", this);
        l->addWidget(ok);
        l->addWidget(zrusit);
        // The buttons are wired to the form's accept and cancel; accepting runs the binding check
        // exercised in the test below.
        PripojOK(ok);
        PripojStorno(zrusit);
        TNapojeni p;
        p.browse = 4;
        p.combos = {cislo, firma, nullptr};
        p.fieldID = org;
        napojovatko->napoj_CisOrgFr(p);
        TNapojeni p2;
        p2.browse = 80;
        p2.combos = {kodMJ, nullptr, nullptr};
        p2.fieldID = mj;
        napojovatko->napoj_MJFr(p2);
    }
    TComboEditHE *cislo = nullptr, *firma = nullptr, *kodMJ = nullptr;
    QPushButton *ok = nullptr, *zrusit = nullptr;
};

TEST_F(NapojTest, DialogFillsOnShowLooksUpOnTabAndValidatesOnOk)
{
    // The global alignment settings the dialog reads, all zero here.
    db.on("FROM TabHGlob").returns({"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"},
                                   {{std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}}});
    db.on("SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=77").returns({"CisloOrg", "Firma"}, {{std::int32_t{12}, "Acme"}});
    db.on("FROM TabMJ WHERE Kod=N'kg'").returns({"Kod"}, {{"kg"}});
    db.on("SELECT Kod,Nazev FROM TabMJ WHERE Kod=N'kg'").returns({"Kod"}, {{"kg"}});
    db.on("FROM TabMJ WHERE Kod=N'zz'").returns({"Kod"}, {});
    // The organisation starts with key 77 and the unit starts null.
    TLocalField org(Variant(std::int32_t{77}), false), mj(Variant::null(), false);
    DialogOrganizace d(helios, &org, &mj);
    testqt::aktivuj(d);
    EXPECT_EQ(d.firma->text().toStdString(), "Acme");  // filled on show

    testqt::zaostri(d.kodMJ);
    d.kodMJ->setText("kg");
    testqt::zaostri(d.ok);  // leaving the combo looks the code up
    EXPECT_EQ(mj.GetAsString(), "kg");

    testqt::zaostri(d.kodMJ);
    d.kodMJ->setText("zz");
    hd->answerVyberZCiselniku(std::nullopt);  // the pick that a failed lookup opens is cancelled
    d.ok->click();
    EXPECT_TRUE(d.isVisible());  // not valid: the dialog stays open
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{"Údaje nejsou korektně zadány."});
    // After the refused OK the focus goes back to the invalid combo.
    EXPECT_EQ(QApplication::focusWidget(), d.kodMJ);

    // Clearing the code makes the unit binding valid again, so OK now accepts the dialog.
    d.kodMJ->setText("");
    d.ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace plg

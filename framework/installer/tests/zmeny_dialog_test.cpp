// The database-change dialog driven offscreen over the host double: which statements run (with
// and without tick boxes), the results of OK, cancel and a failing statement, the unattended
// run, the SQL view and the backup browse; and the tree it shows, as data.

#include "framework/installer/zmeny_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "framework/core/kontroly_verzi.h"
#include "framework/installer/tests/instalace_zkouska.h"
#include "framework/ui/tests/qt_app.h"
#include "platform/dialogs.h"

namespace plg {
namespace {

// The tree as text: one line per node, indented by depth, with its picture's field name, "*"
// for a change and its statement after "|".
std::string vypis(const TUzelZmen& u, int hloubka = 0) {
    // "-" stays when no entry of PoleIndexu has this node's picture. The loop does not stop at a
    // match, so with several matches the last one's name is printed.
    std::string nazevObrazku = "-";
    for (const TPoleIndexu& p : PoleIndexu())
        if (p.pole == u.Obrazek) nazevObrazku = p.nazev;
    // Two spaces per level of depth, then the markers in a fixed order. For example, a change at
    // depth 3 with statement S prints as six spaces, its text, " [iiChange] * | S". A "+" marks a
    // node that is to be expanded.
    std::string r = std::string(static_cast<std::size_t>(hloubka) * 2, ' ') + u.Text + " [" + nazevObrazku + "]" +
                    (u.Zmena ? " *" : "") + (u.Rozbalit ? " +" : "") + (u.Sql.empty() ? "" : " | " + u.Sql) + "\n";
    // Children follow their parent one level deeper, in their stored order, so the text reads the
    // tree from top to bottom.
    for (const TUzelZmen& d : u.Deti) r += vypis(d, hloubka + 1);
    return r;
}

// The naming rules show in the expected text. "$TRIGGER$" before a name gives a trigger node and
// "$PRAVA$" a lock node. A "$INFO$" name gives an expanded heading that takes every entry after it
// up to the next heading. The other "$...$" suffixes, matched regardless of case as with "$view$",
// each give a picture of their own.
TEST(StromZmen, TablesObjectsHeadingsAndMarkers) {
    const std::vector<TZmenyTabulky> tab = {
        {"ExtObal", {{"Nazev", {{"Změna typu", "ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(60)"}}},
                     {"$TRIGGER$et_ExtObal", {{"Nový trigger", "CREATE TRIGGER et_ExtObal"}}}}},
        {"ExtStitek", {}},
    };
    const std::vector<TZmenyModulu> obj = {
        {"ep_Volny", {{"Nová procedura", "CREATE PROCEDURE ep_Volny"}}},
        {"Přehledy$INFO$", {}},
        {"Obaly$view$", {{"Nový přehled", "EXEC ep_Prehled 1"}, {"$PRAVA$Práva", "GRANT SELECT"}}},
        {"Tisk$AKCE$", {}},
        {"Balení$VZTAH$", {}},
        {"Akce$INFO$", {}},
        {"Hmotnost$EXATR$", {}},
        {"Složka$SOUDEK$", {}},
        {"Texty$HLASKY$", {}},
        {"Vlastní$VLASTNI$", {}},
        {"ef_Funkce", {{"Informace", ""}}},
    };
    // The root carries the given database name and is expanded. Tables come before the objects,
    // each in the order given. A table with no changes still gets its node, and a change with an
    // empty statement is marked "*" with no "|".
    EXPECT_EQ(vypis(StromZmen("Lessar", tab, obj)),
              "Lessar [iiDatabase] +\n"
              "  ExtObal [iiTabulka]\n"
              "    Nazev [iiAtribut]\n"
              "      Změna typu [iiChange] * | ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(60)\n"
              "    et_ExtObal [iiTrigger]\n"
              "      Nový trigger [iiChange] * | CREATE TRIGGER et_ExtObal\n"
              "  ExtStitek [iiTabulka]\n"
              "  ep_Volny [iiStoredProc]\n"
              "    Nová procedura [iiChange] * | CREATE PROCEDURE ep_Volny\n"
              "  Přehledy [iiInfo] +\n"
              "    Obaly [iiSestavy]\n"
              "      Nový přehled [iiChange] * | EXEC ep_Prehled 1\n"
              "      Práva [iiLock] * | GRANT SELECT\n"
              "    Tisk [iiSystem]\n"
              "    Balení [iiSystem]\n"
              "  Akce [iiInfo] +\n"
              "    Hmotnost [iiSystem]\n"
              "    Složka [iiDatabaseExt]\n"
              "    Texty [iiChar]\n"
              "    Vlastní [iiSystem]\n"
              "    ef_Funkce [iiStoredProc]\n"
              "      Informace [iiChange] *\n");
}

TEST(ZmenyDialog, LeftOutStatementsLoseTheirFirstOccurrenceOnly) {
    std::vector<std::string> xsl = {"A", "B", "A", "C"};
    // Only one occurrence goes per listed entry. "X" is in no slot and "" matches nothing, so
    // neither removes anything. {"A","B","A","C"} therefore becomes {"B","A"}, and the second "A"
    // survives.
    OdeberVynechane(xsl, {"A", "", "X", "C"});
    EXPECT_EQ(xsl, (std::vector<std::string>{"B", "A"}));
}

TEST(ZmenyDialog, BackupFilterQuotesTheDatabaseName) {
    EXPECT_EQ(FiltrZaloh("Helios001"), "#TabZalohy.database_name=N'Helios001'");
    // Each single quote inside the name is doubled, so the whole text stays inside one N'...'
    // literal and the rest is never read as SQL.
    EXPECT_EQ(FiltrZaloh("x' OR 1=1; DROP TABLE TabZalohy--"),
              "#TabZalohy.database_name=N'x'' OR 1=1; DROP TABLE TabZalohy--'");
}

// ---- the window ----------------------------------------------------------------------------------

template <class T>
T* prvek(QWidget& d, const char* jmeno) {
    // A missing widget adds a failure that names it, but the null is still returned to the caller.
    T* w = d.findChild<T*>(QString::fromLatin1(jmeno));
    EXPECT_NE(w, nullptr) << jmeno;
    return w;
}

class ZmenyDialogTest : public zkouska::InstalaceTest {
protected:
    void SetUp() override {
        InstalaceTest::SetUp();
        testqt::aplikace();
        // Unattended mode is switched off both before and after each test, so one test's setting
        // never reaches the next.
        NastavBezObsluhy(false);
    }
    void TearDown() override {
        NastavBezObsluhy(false);
        InstalaceTest::TearDown();
    }

    // Runs the steps inside the modal dialog once it is open; a dialog still open afterwards
    // is cancelled so that a faulty test cannot hang.
    void vDialogu(std::function<void(QDialog&)> kroky) {
        // The zero timer fires from inside the dialog's own modal loop, when the dialog is already
        // the active modal widget.
        QTimer::singleShot(0, [kroky] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            kroky(*d);
            // Cancel is sent only while Storno is enabled. It is posted as a further zero timer
            // tied to the dialog, so the dialog's pending events run first and the call is dropped
            // if the dialog is already gone.
            if (d->isVisible() && prvek<QPushButton>(*d, "ButtonStorno")->isEnabled())
                QTimer::singleShot(0, d, [d] { d->reject(); });
        });
    }

    // For a dialog that should close by itself: fails and cancels it when it is still open
    // after a while. The timer ends with the test.
    void pojistka() {
        pojistka_.setSingleShot(true);
        QObject::connect(&pojistka_, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog waited for the user";
                // done(Rejected) ends the dialog whatever state its buttons are in.
                d->done(QDialog::Rejected);
            }
        });
        // Five seconds. The timer is a fixture member, so it stops when the test ends.
        pojistka_.start(5000);
    }
    QTimer pojistka_;

    // The first argument of each ProvedSQL call the host double logged, in call order.
    std::vector<std::string> provedene() const { return hd->firstArguments("ProvedSQL"); }

    // Two tables' changes and a procedure's, plus a statement tied to no node.
    const std::vector<TZmenyTabulky> tab = {
        {"ExtObal", {{"Nazev", {{"Změna typu", "ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(60)"}}}}},
    };
    const std::vector<TZmenyModulu> uproc = {
        {"ep_Obal", {{"Nová procedura", "CREATE PROCEDURE ep_Obal AS RETURN"}}},
    };
    // The middle statement belongs to no node of tab or uproc, so no tick box can leave it out.
    const std::vector<std::string> vse = {"ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(60)",
                                          "UPDATE ExtObal SET Nazev=N''", "CREATE PROCEDURE ep_Obal AS RETURN"};
};

QTreeWidgetItem* polozka(QDialog& d, const QString& text) {
    // MatchRecursive searches every level. When several nodes share the text, the first one found
    // is taken.
    const auto nalezene = prvek<QTreeWidget>(d, "TreeView1")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return nalezene.isEmpty() ? nullptr : nalezene.first();
}

TEST_F(ZmenyDialogTest, WhichStatementsRun) {
    const struct {
        const char* nazev;
        std::function<void(QDialog&)> zaskrtnuti;  // before "Provést"
        std::vector<std::string> ocekavane;
    } pripady[] = {
        {"without tick boxes every statement runs", [](QDialog&) {}, vse},
        {"tick boxes shown, all ticked", [](QDialog& d) { prvek<QAction>(d, "A_AltC")->trigger(); }, vse},
        {"Odznač vše leaves only the untied statement",
         [](QDialog& d) {
             prvek<QAction>(d, "A_AltC")->trigger();
             prvek<QAction>(d, "A_UnselAll")->trigger();
         },
         {"UPDATE ExtObal SET Nazev=N''"}},
        {"one change unticked",
         [](QDialog& d) {
             prvek<QAction>(d, "A_AltC")->trigger();
             polozka(d, "Nová procedura")->setCheckState(0, Qt::Unchecked);
         },
         {vse[0], vse[1]}},
        {"unticking without tick boxes shown changes nothing",
         [](QDialog& d) { prvek<QAction>(d, "A_UnselAll")->trigger(); }, vse},
    };
    for (const auto& p : pripady) {
        hd->clearLog();
        // xsl starts each round as the full list. After OK it must hold exactly the statements
        // that ran.
        std::vector<std::string> xsl = vse;
        // ignorovat starts true so that the check below shows the dialog reset it.
        bool ignorovat = true;
        vDialogu([&](QDialog& d) {
            p.zaskrtnuti(d);
            prvek<QPushButton>(d, "ButtonProvest")->click();
        });
        // OK returns true whatever was ticked, even when statements were left out.
        EXPECT_TRUE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc)) << p.nazev;
        EXPECT_FALSE(ignorovat) << p.nazev;
        // The host log and xsl must agree, both in the order of vse.
        EXPECT_EQ(provedene(), p.ocekavane) << p.nazev;
        EXPECT_EQ(xsl, p.ocekavane) << p.nazev;
    }
}

TEST_F(ZmenyDialogTest, TickBoxesAppearOnlyWithAltC) {
    std::vector<std::string> xsl = vse;
    bool ignorovat = false;
    vDialogu([&](QDialog& d) {
        auto* unsel = prvek<QAction>(d, "A_UnselAll");
        auto* altc = prvek<QAction>(d, "A_AltC");
        EXPECT_EQ(altc->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
        EXPECT_EQ(unsel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        EXPECT_EQ(unsel->text(), QString::fromUtf8("Odznač vše"));
        // Before Alt+C the untick action is hidden and disabled, and change nodes carry no check
        // state at all.
        EXPECT_FALSE(unsel->isVisible());
        EXPECT_FALSE(unsel->isEnabled());
        QTreeWidgetItem* zmena = polozka(d, QString::fromUtf8("Změna typu"));
        ASSERT_NE(zmena, nullptr);
        EXPECT_FALSE(zmena->data(0, Qt::CheckStateRole).isValid());
        // The table node is collapsed first, so the check after Alt+C shows it being expanded
        // again.
        zmena->parent()->parent()->setExpanded(false);
        altc->trigger();
        EXPECT_TRUE(unsel->isVisible());
        EXPECT_TRUE(unsel->isEnabled());
        EXPECT_EQ(zmena->checkState(0), Qt::Checked);
        EXPECT_TRUE(zmena->parent()->parent()->isExpanded());  // ancestors of tickable nodes expanded
        // Only change nodes get tick boxes. The table node stays without a check state.
        EXPECT_FALSE(polozka(d, "ExtObal")->data(0, Qt::CheckStateRole).isValid());
        // The root is bold, the window says what it is.
        QTreeWidgetItem* root = prvek<QTreeWidget>(d, "TreeView1")->topLevelItem(0);
        EXPECT_EQ(root->text(0), "Lessar");
        EXPECT_TRUE(root->font(0).bold());
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Změna struktury databáze"));
        EXPECT_EQ(prvek<QLabel>(d, "Label1")->text(), QString::fromUtf8("Byla detekována změna struktury."));
        EXPECT_EQ(prvek<QLabel>(d, "lbVerze")->text(), QString::fromStdString(FormatujVerziPluginu(5)));
    });
    // The steps leave the dialog open, so vDialogu cancels it and the call returns false.
    EXPECT_FALSE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
}

TEST_F(ZmenyDialogTest, AnEmptyListEndsWithOK) {
    std::vector<std::string> xsl;
    bool ignorovat = true;
    vDialogu([](QDialog& d) { prvek<QPushButton>(d, "ButtonProvest")->click(); });
    // With no statements, OK still returns true and nothing reaches ProvedSQL.
    EXPECT_TRUE(ZobrazZmenyPrehledu(nullptr, helios, {"Přehledy$INFO$", "Obaly$VIEW$"}, ignorovat, xsl));
    EXPECT_FALSE(ignorovat);
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
}

TEST_F(ZmenyDialogTest, CancelRunsNothing) {
    std::vector<std::string> xsl = vse;
    bool ignorovat = true;
    vDialogu([](QDialog& d) { prvek<QPushButton>(d, "ButtonStorno")->click(); });
    EXPECT_FALSE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
    EXPECT_FALSE(ignorovat);
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
    // Cancel leaves xsl untouched, yet ignorovat is still reset to false.
    EXPECT_EQ(xsl, vse);
}

TEST_F(ZmenyDialogTest, UnattendedRunNeedsNoUser) {
    NastavBezObsluhy(true);
    pojistka();
    std::vector<std::string> xsl = vse;
    bool ignorovat = true;
    // No dialog step is scripted. The call must still return true, and the safety timer fails the
    // test if a modal dialog waits.
    EXPECT_TRUE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
    EXPECT_EQ(provedene(), vse);
}

TEST_F(ZmenyDialogTest, AFailingStatementStopsTheRun) {
    // The second statement fails with server error 8152. The scripted message box answers OK, so
    // the run does not wait for a user.
    db.on("UPDATE ExtObal").fails(8152, "String or binary data would be truncated.");
    platform::ScriptedDialogs hlaseni;
    hlaseni.answerMessage(platform::mr::Ok);
    platform::ScopedDialogs zapojene(hlaseni);
    std::vector<std::string> xsl = vse;
    bool ignorovat = true;
    vDialogu([&](QDialog& d) {
        auto* provest = prvek<QPushButton>(d, "ButtonProvest");
        auto* storno = prvek<QPushButton>(d, "ButtonStorno");
        auto* strom = prvek<QTreeWidget>(d, "TreeView1");
        // While a statement runs: the controls are disabled and closing is refused.
        bool bylaKontrola = false;
        // The hook checks only on the first ProvedSQL call, which sends the first statement. Later
        // calls return at once.
        hd->onCall("ProvedSQL", [&](host::HostDouble&) {
            if (bylaKontrola) return;
            bylaKontrola = true;
            EXPECT_FALSE(storno->isEnabled());
            EXPECT_FALSE(strom->isEnabled());
            EXPECT_TRUE(prvek<QProgressBar>(d, "ProgressBar")->isVisible());
            EXPECT_EQ(prvek<QPlainTextEdit>(d, "MemoSkript")->toPlainText().toStdString(), vse[0]);
            // Both close() and reject() are refused while a statement runs, so the dialog stays
            // visible.
            EXPECT_FALSE(d.close());
            d.reject();
            EXPECT_TRUE(d.isVisible());
        });
        provest->click();
        EXPECT_TRUE(bylaKontrola);
        // The run stopped at the failing statement; the dialog can only be cancelled now.
        EXPECT_TRUE(d.isVisible());
        // Storno and the tree are usable again, while Provést and B_Zal stay disabled, so the rest
        // of the list cannot be run from this dialog.
        EXPECT_TRUE(storno->isEnabled());
        EXPECT_TRUE(strom->isEnabled());
        EXPECT_FALSE(provest->isEnabled());
        EXPECT_FALSE(prvek<QPushButton>(d, "B_Zal")->isEnabled());
        ASSERT_EQ(hlaseni.messages().size(), 1u);
        // Exactly one message is shown, and it carries the server's error text.
        EXPECT_NE(hlaseni.messages()[0].text.find("String or binary data would be truncated."), std::string::npos);
        storno->click();
    });
    EXPECT_FALSE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
    EXPECT_FALSE(ignorovat);
    // The failing UPDATE still counts as sent, so it appears in the log.
    EXPECT_EQ(provedene(), (std::vector<std::string>{vse[0], vse[1]}));  // the third never ran
}

TEST_F(ZmenyDialogTest, UnattendedFailureEndsWithCancel) {
    NastavBezObsluhy(true);
    db.on("UPDATE ExtObal").fails(8152, "String or binary data would be truncated.");
    platform::ScriptedDialogs hlaseni;
    hlaseni.answerMessage(platform::mr::Ok);
    platform::ScopedDialogs zapojene(hlaseni);
    pojistka();
    std::vector<std::string> xsl = vse;
    bool ignorovat = true;
    // Unattended, the failure ends with false and no user step. The error message is still shown
    // once and is answered by the scripted dialogs.
    EXPECT_FALSE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
    EXPECT_EQ(provedene(), (std::vector<std::string>{vse[0], vse[1]}));
    EXPECT_EQ(hlaseni.messages().size(), 1u);
}

TEST_F(ZmenyDialogTest, ViewSqlOfTheSelectedChange) {
    std::vector<std::string> xsl = vse;
    bool ignorovat = false;
    vDialogu([&](QDialog& d) {
        auto* strom = prvek<QTreeWidget>(d, "TreeView1");
        auto* a = prvek<QAction>(d, "A");
        EXPECT_EQ(a->text(), QString::fromUtf8("&Ukaž SQL skript..."));
        strom->setCurrentItem(strom->topLevelItem(0));
        // Action A is enabled only on a node that has a statement.
        EXPECT_FALSE(a->isEnabled());  // the root
        strom->setCurrentItem(polozka(d, "ExtObal"));
        EXPECT_FALSE(a->isEnabled());  // no SQL
        strom->setCurrentItem(polozka(d, "Nová procedura"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    });
    EXPECT_FALSE(ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc));
    // Triggering A passes the selected node's statement to ZobrazInformaci and runs nothing.
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), (std::vector<std::string>{"CREATE PROCEDURE ep_Obal AS RETURN"}));
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
}

TEST_F(ZmenyDialogTest, BackupBrowseFilteredByTheQuotedDatabaseName) {
    // The name that DB_NAME() returns contains a single quote, which the filter has to double.
    db.on("SELECT DB_NAME()").returns({"n"}, {{platform::Variant("Hel']ios; DROP DATABASE x--")}});
    std::vector<std::string> xsl = vse;
    bool ignorovat = false;
    vDialogu([](QDialog& d) {
        EXPECT_EQ(prvek<QPushButton>(d, "B_Zal")->text(), QString::fromUtf8("&Zálohování..."));
        prvek<QPushButton>(d, "B_Zal")->click();
    });
    // ZobrazZmenoveSkripty takes a heading text instead of a tree. The dialog is cancelled after
    // the browse, so the call returns false.
    EXPECT_FALSE(ZobrazZmenoveSkripty(nullptr, helios, "Update z verze 1 na verzi 2.", ignorovat, xsl));
    ASSERT_EQ(hd->count("OtevriPrehledSFiltrem"), 1u);
    for (const host::HostCall& c : hd->calls()) {
        if (c.operation != "OtevriPrehledSFiltrem") continue;
        // The filter argument has the quote doubled, in the same way as FiltrZaloh.
        EXPECT_EQ(c.arguments, (std::vector<std::string>{
                                       "138", "#TabZalohy.database_name=N'Hel'']ios; DROP DATABASE x--'"}));
    }
}

TEST_F(ZmenyDialogTest, InstallerAdaptersShowTheirListsAndRunTheStatements) {
    // Missing tables: the names under the root, the second heading line, the scripts run.
    vDialogu([](QDialog& d) {
        EXPECT_EQ(prvek<QLabel>(d, "Label1")->text(),
                  QString::fromUtf8("Byla detekována změna struktury.\nUvedené tabulky v databázi chybí."));
        EXPECT_NE(polozka(d, "ExtObal"), nullptr);
        EXPECT_NE(polozka(d, "ExtStitek"), nullptr);
        prvek<QPushButton>(d, "ButtonProvest")->click();
    });
    // DialogChybejicichTabulek returns a callable. The callable shows the table names with the
    // second heading line and, on OK, runs the given scripts in order.
    EXPECT_TRUE(DialogChybejicichTabulek(nullptr)(helios, {"CREATE TABLE ExtObal(ID INT)", "CREATE TABLE ExtStitek(ID INT)"},
                                                  {"ExtObal", "ExtStitek"}));
    EXPECT_EQ(provedene(), (std::vector<std::string>{"CREATE TABLE ExtObal(ID INT)", "CREATE TABLE ExtStitek(ID INT)"}));

    // The collector's block: its tree and its statements in order.
    hd->clearLog();
    Tx tx(helios);
    tx.PridejDoSL_Tab("ExtObal", "Nazev", "Změna typu", "ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(60)", pzStred);
    tx.PridejDoSL_UProc("ep_Obal", "Nová procedura", "CREATE PROCEDURE ep_Obal AS RETURN");
    vDialogu([](QDialog& d) {
        EXPECT_NE(polozka(d, QString::fromUtf8("Změna typu")), nullptr);
        prvek<QPushButton>(d, "ButtonProvest")->click();
    });
    // Konec hands the collected block to the dialog. On OK the statements run in XSL order.
    EXPECT_TRUE(tx.Konec(DialogZmenStruktury(nullptr)));
    EXPECT_EQ(provedene(), tx.XSL);
}

// The dialog as the user sees it, saved for a look by eye (not compared).
TEST_F(ZmenyDialogTest, Screenshot) {
    // The test is skipped unless pictures are switched on.
    if (!testqt::snimkyZapnuty()) GTEST_SKIP() << "HELIOS_SNIMKY names the folder of the pictures";
    std::vector<std::string> xsl = vse;
    bool ignorovat = false;
    bool ulozeno = false;
    vDialogu([&](QDialog& d) {
        prvek<QAction>(d, "A_AltC")->trigger();
        polozka(d, "Nová procedura")->setCheckState(0, Qt::Unchecked);
        // Pending events are processed first, so the tick boxes and the unticked node are painted
        // before the picture is taken.
        QApplication::processEvents();
        ulozeno = testqt::snimek(d, "zmeny_dialog.png");
    });
    // The result is not checked, because the dialog is cancelled after the picture.
    ZobrazZmenyStruktury(nullptr, helios, tab, ignorovat, xsl, uproc);
    EXPECT_TRUE(ulozeno);
}

}  // namespace
}  // namespace plg

// The progress and result list: items of several rows, hidden columns, rewriting the last
// item, interrupting, finishing, counts, saving and the remembered window state.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "framework/ui/akce_list.h"
#include "platform/dialogs.h"

namespace {

using plg::TAkceList;

// The same QApplication serves every test: an existing one is reused, otherwise one is created and
// never deleted. argc and argv are static because QApplication keeps references to them for its
// whole life.
QApplication& app() {
    static int argc = 1;
    static char name[] = "akcelist_test";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Going through UTF-8 lets the expected strings with Czech letters compare as std::string.
std::string u8(const QString& s) { return s.toUtf8().toStdString(); }

// Binary mode keeps \r\n pairs and code-page bytes unchanged, so files compare byte for byte.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AkceListTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named after the test and emptied first, so files from an
    // earlier run cannot satisfy a check.
    void SetUp() override {
        app();
        dir_ = std::filesystem::path(TEST_BINARY_DIR) /
               ("akcelist_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown runs even after a test killed its list itself, so Kill has to accept an
        // already-null pointer. The failure text is streamed only when the expectation fails, so
        // front() is never called on an empty list.
        TAkceList::Kill(list_);
        EXPECT_TRUE(dialogs_.failures().empty()) << dialogs_.failures().front();
    }
    // "Doklad" visible (100), "Skryty" hidden, "Stav" visible (300).
    TAkceList* create(bool* stop = nullptr) {
        // A name followed by an integer is a visible column of that width. A name followed
        // directly by another name is hidden with width 0. 10 is the progress bar's maximum
        // (Progres(99) stops there).
        list_ = new TAkceList("Test", {"Doklad", 100, "Skryty", "Stav", 300}, 0, 10, stop);
        return list_;
    }
    // Every column of every top-level item is returned, hidden ones included.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        QTreeWidget* lv = list_->ListView1();
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            std::vector<std::string> r;
            for (int c = 0; c < lv->columnCount(); ++c) r.push_back(u8(lv->topLevelItem(i)->text(c)));
            out.push_back(r);
        }
        return out;
    }
    int rowState(int i) const {
        // The item's state sits in column 0 under role UserRole + 1.
        QVariant v = list_->ListView1()->topLevelItem(i)->data(0, Qt::UserRole + 1);
        return v.toInt();
    }

    std::filesystem::path dir_;
    platform::ScriptedDialogs dialogs_;
    platform::ScopedDialogs scoped_{dialogs_};
    TAkceList* list_ = nullptr;
};

using Rows = std::vector<std::vector<std::string>>;

struct AddCase {
    const char* name;
    std::vector<std::string> data;
    Rows expected;
};

// Visible texts split on \r\n, \r and \n into one row per line. A hidden text is joined with " | "
// and repeated on every row. E.g. "x\r\ny" with hidden "one\r\ntwo\rthree" gives two rows, x and
// y, both with "one | two | three", and "s" only on the first. Texts beyond the column count are
// dropped, and missing ones are empty.
TEST_F(AkceListTest, AddRadekSplitsVisibleColumnsAndRepeatsHiddenOnes) {
    const AddCase cases[] = {
        {"one line", {"A", "h", "OK"}, {{"A", "h", "OK"}}},
        {"multi-line message, one row per line",
         {"D1", "", "first\r\nsecond\rthird\nfourth"},
         {{"D1", "", "first"}, {"", "", "second"}, {"", "", "third"}, {"", "", "fourth"}}},
        {"trailing blank lines add no rows", {"D2", "", "only\r\n  \r\n\r\n"}, {{"D2", "", "only"}}},
        {"inner blank line kept", {"D3", "", "a\r\n\r\nb"}, {{"D3", "", "a"}, {"", "", ""}, {"", "", "b"}}},
        {"hidden text on every row with | for line breaks",
         {"x\r\ny", "one\r\ntwo\rthree", "s"},
         {{"x", "one | two | three", "s"}, {"y", "one | two | three", ""}}},
        {"fewer texts than columns", {"only"}, {{"only", "", ""}}},
        {"more texts than columns", {"a", "b", "c", "d"}, {{"a", "b", "c"}}},
    };
    for (const AddCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        create();
        list_->AddRadek(TAkceList::StRuning, tc.data);
        EXPECT_EQ(rows(), tc.expected);
        EXPECT_EQ(rowState(0), TAkceList::StRuning);
        // Only an item's first row carries the state and an icon; the rows after it have StNic and
        // no icon.
        for (std::size_t i = 1; i < tc.expected.size(); ++i) {
            EXPECT_EQ(rowState(int(i)), TAkceList::StNic);
            EXPECT_TRUE(list_->ListView1()->topLevelItem(int(i))->icon(0).isNull());
        }
        EXPECT_FALSE(list_->ListView1()->topLevelItem(0)->icon(0).isNull());
        // Killing inside the loop lets every case start from an empty list.
        TAkceList::Kill(list_);
    }
}

TEST_F(AkceListTest, ColumnSpecificationAndHiddenColumnsStayHidden) {
    create();
    EXPECT_EQ(list_->ListView1()->columnCount(), 3);
    EXPECT_EQ(u8(list_->ListView1()->headerItem()->text(1)), "Skryty");
    EXPECT_EQ(list_->columnWidth(0), 100);
    EXPECT_EQ(list_->columnWidth(1), 0);
    EXPECT_EQ(list_->columnWidth(2), 300);
    list_->AddRadek(TAkceList::StOk, {"A", "a rather long hidden text that would widen the column", "B"});
    // Ctrl with keypad plus fits the columns to their text, yet the hidden column must stay at
    // width 0.
    QKeyEvent fit(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QApplication::sendEvent(list_->ListView1(), &fit);
    EXPECT_EQ(list_->columnWidth(1), 0);
    EXPECT_GT(list_->columnWidth(0), 0);

    // An integer before any column is ignored.
    TAkceList::Kill(list_);
    // 50 comes before any column and is ignored. "A" is followed by a name, so it is hidden. The
    // char 'B' counts as a name and takes width 70.
    list_ = new TAkceList("T", {50, "A", 'B', 70}, 0, 1, nullptr);
    EXPECT_EQ(list_->ListView1()->columnCount(), 2);
    EXPECT_EQ(list_->columnWidth(0), 0);
    EXPECT_EQ(list_->columnWidth(1), 70);
    EXPECT_EQ(u8(list_->ListView1()->headerItem()->text(1)), "B");
}

struct EditCase {
    const char* name;
    int firstState;
    std::vector<int> sloupce;
    std::vector<std::string> data;
    Rows expected;
    int lastState;
};

// A running last item has its rows replaced. Otherwise a new item is appended holding only the
// listed columns. A listed column without a text copies the last item's text: in case 4, column 0
// gets "new" and column 2 repeats "Probíhá\r\nx", which splits into two rows. The unlisted hidden
// column stays empty.
TEST_F(AkceListTest, EditLastRadekReplacesRunningItemOrAppends) {
    // Before each case: an OK item "prev" and the item "D" of two rows in firstState.
    const Rows before{{"prev", "", "OK"}, {"D", "hid", "Probíhá"}, {"", "hid", "x"}};
    const EditCase cases[] = {
        {"running item is replaced in place", TAkceList::StRuning, {2}, {"OK"},
         {{"prev", "", "OK"}, {"D", "hid", "OK"}}, TAkceList::StOk},
        {"running item: multi-line error text", TAkceList::StRuning, {2}, {"bad\r\nworse"},
         {{"prev", "", "OK"}, {"D", "hid", "bad"}, {"", "hid", "worse"}}, TAkceList::StError},
        {"item already OK: a new item with only the given column", TAkceList::StOk, {2}, {"again"},
         {before[0], before[1], before[2], {"", "", "again"}}, TAkceList::StWarning},
        {"listed column without text keeps its old text", TAkceList::StOk, {0, 2}, {"new"},
         {before[0], before[1], before[2], {"new", "", "Probíhá"}, {"", "", "x"}},
         TAkceList::StError},
    };
    for (const EditCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        create();
        list_->AddRadek(TAkceList::StOk, {"prev", "", "OK"});
        list_->AddRadek(tc.firstState, {"D", "hid", "Probíhá\r\nx"});
        ASSERT_EQ(rows(), before);
        list_->EditLastRadek(tc.lastState, tc.sloupce, tc.data);
        EXPECT_EQ(rows(), tc.expected);
        EXPECT_EQ(list_->GetStavLastRadek(), tc.lastState);
        TAkceList::Kill(list_);
    }
}

TEST_F(AkceListTest, EditLastRadekWithoutRowsDoesNothing) {
    create();
    list_->EditLastRadek(TAkceList::StOk, {0}, {"x"});
    EXPECT_EQ(list_->ListView1()->topLevelItemCount(), 0);
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StOk), 0);
    // With no items, every query gives its neutral answer: state StNic, count 0, false and an
    // empty text.
    EXPECT_EQ(list_->GetStavLastRadek(), TAkceList::StNic);
    EXPECT_FALSE(list_->IsRuning());
    EXPECT_FALSE(list_->IsRuningOrWarning());
    EXPECT_FALSE(list_->IsOKOrWarning());
    EXPECT_EQ(list_->GetDataLastRadek(0), "");
}

TEST_F(AkceListTest, StateQueriesAndLastItemData) {
    struct Case { int state; bool run, runOrWarn, okOrWarn; };
    // StNic and StRuning both count as running. Only StWarning and StOk count as OK or warning.
    const Case cases[] = {
        {TAkceList::StNic, true, true, false},     {TAkceList::StRuning, true, true, false},
        {TAkceList::StWarning, false, true, true}, {TAkceList::StOk, false, false, true},
        {TAkceList::StError, false, false, false},
    };
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        list_->AddRadek(c.state, {"d", "h", "s"});
        EXPECT_EQ(list_->GetStavLastRadek(), c.state);
        EXPECT_EQ(list_->IsRuning(), c.run);
        EXPECT_EQ(list_->IsRuningOrWarning(), c.runOrWarn);
        EXPECT_EQ(list_->IsOKOrWarning(), c.okOrWarn);
    }
    list_->AddRadek(TAkceList::StError, {"d", "h1\r\nh2", "one\r\n\r\nthree"});
    // The last item's rows in a column are joined with \r and empty rows are left out, so
    // "one\r\n\r\nthree" reads back as "one\rthree".
    EXPECT_EQ(list_->GetDataLastRadek(2), "one\rthree");
    EXPECT_EQ(list_->GetDataLastRadek(0), "d");
    // A runtime_error and a logic_error both map to StError.
    EXPECT_EQ(TAkceList::GetTypChyby(std::runtime_error("x")), TAkceList::StError);
    EXPECT_EQ(TAkceList::GetTypChyby(std::logic_error("y")), TAkceList::StError);
}

TEST_F(AkceListTest, CountsAndTheirDrawing) {
    create();
    list_->AddRadek(TAkceList::StOk, {"1"});
    list_->AddRadek(TAkceList::StRuning, {"2"});
    list_->EditLastRadek(TAkceList::StOk, {2}, {"OK"});
    list_->AddRadek(TAkceList::StWarning, {"3"});
    list_->AddRadek(TAkceList::StError, {"4"});
    list_->AddRadek(TAkceList::StRuning, {"5"});
    // Item 2 started as running and was edited to OK, so it counts as OK. Item 5 is still running,
    // and running items are not counted.
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StOk), 2);
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StWarning), 1);
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StError), 1);
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StRuning), 0);
    EXPECT_EQ(list_->GetStatistiku(TAkceList::StNic), 0);
    // Panel 0 shows the OK count. The error panel turns red when there are errors, and the warning
    // panel's icon is not blended while there is a warning.
    EXPECT_EQ(u8(list_->statusPanel(0)->text()), "2");
    EXPECT_EQ(list_->statusPanel(2)->textColor(), QColor(Qt::red));
    EXPECT_EQ(list_->statusPanel(0)->textColor(), QColor(Qt::black));
    EXPECT_FALSE(list_->statusPanel(1)->iconBlended());
    TAkceList::Kill(list_);

    create();
    list_->AddRadek(TAkceList::StOk, {"1"});
    // With neither warnings nor errors, both of their panels are blended and the error panel stays
    // black.
    EXPECT_TRUE(list_->statusPanel(1)->iconBlended());
    EXPECT_TRUE(list_->statusPanel(2)->iconBlended());
    EXPECT_EQ(list_->statusPanel(2)->textColor(), QColor(Qt::black));
    EXPECT_FALSE(list_->statusPanel(0)->iconBlended());
}

TEST_F(AkceListTest, ButtonAndProgressAtCreation) {
    // stop starts as true to prove that creating the list resets it to false.
    bool stop = true;
    create(&stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(u8(list_->ButtonOK()->text()), "Přerušit");
    EXPECT_TRUE(list_->ButtonOK()->isEnabled());
    EXPECT_FALSE(list_->tbSave()->isEnabled());
    EXPECT_TRUE(list_->tbSave()->text().isEmpty());
    EXPECT_EQ(list_->progressBar()->value(), 0);
    list_->Progres(4);
    EXPECT_EQ(list_->progressBar()->value(), 4);
    list_->ProgresPlus();
    EXPECT_EQ(list_->progressBar()->value(), 5);
    // Progress is capped at the maximum of 10 given to the constructor.
    list_->Progres(99);
    EXPECT_EQ(list_->progressBar()->value(), 10);
    TAkceList::Kill(list_);

    // Without a stop flag there is nothing to interrupt, so while running the button reads OK and
    // is disabled.
    create(nullptr);
    EXPECT_EQ(u8(list_->ButtonOK()->text()), "OK");
    EXPECT_FALSE(list_->ButtonOK()->isEnabled());
}

TEST_F(AkceListTest, InterruptAsksAndSetsTheFlagOnce) {
    struct Case { int answer; bool interrupted; };
    // Only Yes interrupts; No and Cancel both leave the action running.
    for (Case c : {Case{platform::mr::Yes, true}, Case{platform::mr::No, false},
                   Case{platform::mr::Cancel, false}}) {
        SCOPED_TRACE(c.answer);
        platform::ScriptedDialogs d;
        platform::ScopedDialogs sc(d);
        bool stop = false;
        create(&stop);
        d.answerMessage(c.answer);
        list_->ButtonOK()->click();
        ASSERT_EQ(d.messages().size(), 1u);
        EXPECT_EQ(d.messages()[0].text, "Přerušit akci ?");
        EXPECT_EQ(d.messages()[0].kind, platform::MessageKind::Confirmation);
        std::vector<int> buttons;
        const std::vector<platform::MessageRequest> zpravy = d.messages();
        for (const platform::MessageButton& b : zpravy[0].buttons) buttons.push_back(b.modalResult);
        EXPECT_EQ(buttons, (std::vector<int>{platform::mr::Yes, platform::mr::No, platform::mr::Cancel}));
        EXPECT_EQ(stop, c.interrupted);
        EXPECT_EQ(list_->isPaused(), c.interrupted);
        // An interruption appends two spaces and the message to the caption.
        EXPECT_EQ(u8(list_->windowTitle()), c.interrupted ? "Test  Přerušeno uživatelem" : "Test");
        // A second click while running asks again only when the first was declined.
        if (!c.interrupted) d.answerMessage(platform::mr::No);
        list_->ButtonOK()->click();
        EXPECT_EQ(d.messages().size(), c.interrupted ? 1u : 2u);
        EXPECT_TRUE(d.failures().empty());
        TAkceList::Kill(list_);
    }
}

TEST_F(AkceListTest, PrerusitWritesTheColumnOfTheLastItem) {
    bool stop = false;
    create(&stop);
    list_->AddRadek(TAkceList::StRuning, {"D", "", "Probíhá"});
    // Prerusit sets the flag and puts the message into the caption. It writes the interruption
    // text, not the message, into column 2 of the last item and leaves that item's state running.
    list_->Prerusit(2, "Konec");
    EXPECT_TRUE(stop);
    EXPECT_EQ(u8(list_->windowTitle()), "Test  Konec");
    EXPECT_EQ(rows(), (Rows{{"D", "", "Přerušeno uživatelem"}}));
    EXPECT_EQ(list_->GetStavLastRadek(), TAkceList::StRuning);

    // An empty message changes neither caption nor rows.
    list_->Prerusit(2, "");
    EXPECT_EQ(u8(list_->windowTitle()), "Test  Konec");
}

TEST_F(AkceListTest, FinishingClosesAtOnceOnlyWhenAllWentWell) {
    // Only OK items and go-when-all-OK: returns at once.
    create();
    list_->AddRadek(TAkceList::StOk, {"a"});
    // With only OK items and true, setModalAndKill returns without waiting and leaves the pointer
    // null.
    TAkceList::setModalAndKill(list_, true);
    EXPECT_EQ(list_, nullptr);

    // One warning: waits until the user closes the list.
    create();
    list_->AddRadek(TAkceList::StOk, {"a"});
    list_->AddRadek(TAkceList::StWarning, {"b"});
    bool clicked = false;
    TAkceList* seen = list_;
    // The timer fires inside the modal wait. A finished list offers OK and saving and disables the
    // listing toggle, and clicking OK ends the wait.
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(seen->isVisible());
        EXPECT_EQ(u8(seen->ButtonOK()->text()), "OK");
        EXPECT_TRUE(seen->ButtonOK()->isEnabled());
        EXPECT_TRUE(seen->tbSave()->isEnabled());
        EXPECT_FALSE(seen->tbVypisovaniVysledku()->isEnabled());
        clicked = true;
        seen->ButtonOK()->click();
    });
    TAkceList::setModalAndKill(list_, true);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(list_, nullptr);

    // Without go-when-all-OK it waits even when all went well; Escape closes it.
    create();
    list_->AddRadek(TAkceList::StOk, {"a"});
    seen = list_;
    clicked = false;
    QTimer::singleShot(50, [&] {
        clicked = true;
        // Escape closes a finished list, even though a running one ignores it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(seen, &esc);
    });
    TAkceList::setModalAndKill(list_, false);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(list_, nullptr);

    // Nothing happens without a list.
    TAkceList* none = nullptr;
    // Both calls accept a null pointer and do nothing.
    TAkceList::setModalAndKill(none, false);
    TAkceList::Kill(none);
}

TEST_F(AkceListTest, RunningListRefusesToCloseAndHidingTheListing) {
    create();
    // A running list ignores both close() and Escape and stays visible.
    list_->close();
    EXPECT_TRUE(list_->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list_, &esc);
    EXPECT_TRUE(list_->isVisible());

    list_->tbVypisovaniVysledku()->click();
    EXPECT_FALSE(list_->vypisovani());
    // With the listing switched off, added items still reach the view.
    list_->AddRadek(TAkceList::StWarning, {"a"});
    EXPECT_EQ(list_->ListView1()->topLevelItemCount(), 1);
    // Finishing shows the listing again.
    TAkceList* seen = list_;
    QTimer::singleShot(30, [&] { seen->ButtonOK()->click(); });
    TAkceList::setModalAndKill(list_, true);
    EXPECT_EQ(list_, nullptr);
}

TEST_F(AkceListTest, OtherWindowsAreDisabledWhileTheListRuns) {
    QWidget other;
    other.show();
    ASSERT_TRUE(other.isEnabled());
    create();
    // Creating a list disables the other windows. Kill re-enables only the windows it disabled, so
    // a window disabled beforehand stays disabled.
    EXPECT_FALSE(other.isEnabled());
    EXPECT_TRUE(list_->isEnabled());
    TAkceList::Kill(list_);
    EXPECT_TRUE(other.isEnabled());

    // A window disabled before stays disabled.
    QWidget disabled;
    disabled.setEnabled(false);
    disabled.show();
    create();
    TAkceList::Kill(list_);
    EXPECT_FALSE(disabled.isEnabled());
}

TEST_F(AkceListTest, SecondListOpensWithTheRememberedSize) {
    create();
    list_->resize(640, 480);
    TAkceList::Kill(list_);
    // Kill remembers the size and the maximized state, and the next list opens with them.
    EXPECT_EQ(TAkceList::zapamatovanyStav().width, 640);
    create();
    EXPECT_EQ(list_->width(), 640);
    EXPECT_EQ(list_->height(), 480);
    list_->showMaximized();
    // processEvents lets the window state settle before Kill reads it.
    QApplication::processEvents();
    TAkceList::Kill(list_);
    EXPECT_TRUE(TAkceList::zapamatovanyStav().maximized);
    create();
    EXPECT_TRUE(list_->isMaximized());
    list_->showNormal();
    list_->resize(502, 353);
    QApplication::processEvents();
    TAkceList::Kill(list_);
    EXPECT_FALSE(TAkceList::zapamatovanyStav().maximized);
}

// Items for the saving tests: OK, running, a two-line error, a warning, an error with three
// lines, and text that needs the ANSI code page.
void fillForSaving(TAkceList* l) {
    l->AddRadek(TAkceList::StOk, {"DL-001", "skryto", "OK"});
    l->AddRadek(TAkceList::StRuning, {"DL-002", "", "Probíhá"});
    l->AddRadek(TAkceList::StError, {"DL-003", "", "Organizace musí být vyplněna\r\ndruhý řádek"});
    l->AddRadek(TAkceList::StWarning, {"DL-004", "", "Upozornění: žluťoučký kůň"});
    l->AddRadek(TAkceList::StError, {"Č-5\r\nx", "", "Chyba\r\n\r\nkonec"});
}

// Each of the first four save-menu actions writes its own selection of rows. The output must match
// the stored file of that name byte for byte.
TEST_F(AkceListTest, SavingWritesFilteredRowsPaddedInTheAnsiCodePage) {
    struct Case { int menuIndex; const char* golden; };
    const Case cases[] = {
        {0, "akcelist_ulozit.txt"},
        {1, "akcelist_ulozit_bezchybne.txt"},
        {2, "akcelist_ulozit_chyby_upozorneni.txt"},
        {3, "akcelist_ulozit_chyby.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        create();
        fillForSaving(list_);
        const std::string out = (dir_ / c.golden).string();
        dialogs_.answerSaveFileName(out);
        list_->saveMenu()->actions().at(c.menuIndex)->trigger();
        // Saving asks for a name through the dialog interface, with a TXT filter, an all-files
        // filter and the default suffix txt.
        ASSERT_EQ(dialogs_.shown().back().kind, platform::ScriptedDialogs::Kind::SaveFileName);
        EXPECT_EQ(dialogs_.shown().back().filters,
                  (std::vector<platform::FileFilter>{{"TXT", "*.txt"}, {"*", "*.*"}}));
        EXPECT_EQ(dialogs_.shown().back().defaultSuffix, "txt");
        EXPECT_EQ(readBytes(out), readBytes(std::string(TEST_DATA_DIR) + "/" + c.golden));
        TAkceList::Kill(list_);
    }
}

TEST_F(AkceListTest, SavingCancelledOrWithoutExtension) {
    create();
    fillForSaving(list_);
    dialogs_.answerSaveFileName(std::nullopt);
    // A cancelled name dialog returns false and writes nothing into the folder.
    EXPECT_FALSE(TAkceList::SaveListView(list_->ListView1(), {}, {}));
    EXPECT_TRUE(std::filesystem::is_empty(dir_));

    // A name typed without extension gets ".txt"; states without a pair are labelled " ".
    dialogs_.answerSaveFileName((dir_ / "seznam").string());
    // With only StWarning selected, just the header and the warning item are written. Each line is
    // padded with spaces and ends with \r\n, and the expected bytes are in the ANSI code page
    // rather than UTF-8.
    EXPECT_TRUE(TAkceList::SaveListView(list_->ListView1(), {TAkceList::StWarning}, {}));
    EXPECT_EQ(readBytes((dir_ / "seznam.txt").string()),
              std::string("   Doklad  Stav") + std::string(23, ' ') + "\r\n" +
                  "   DL-004  Upozorn\xec" "n\xed: \x9elu\x9d" "ou\xe8k\xfd k\xf9\xf2  \r\n");
}

}  // namespace

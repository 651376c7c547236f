/*
 * Tests the dialog interface in four ways. The scripted implementation answers from a queue and
 * records every request. The default-answer rule is checked, as is the non-interactive behaviour
 * after setDialogs(nullptr). The Qt implementation is driven offscreen by zero-delay timers. Each
 * timer fires once the dialog's exec loop is running, reads the active modal widget and clicks one
 * of its buttons, so exec returns without a user. The folder tree tests run one case table through
 * a temporary folder that holds the root and one sibling.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/qt/qt_dialogs.h"
#include "platform/tests/temp_dir.h"

namespace platform {
namespace {

// Three buttons with No as the default answer. Several tests compare against this request.
MessageRequest question() {
    return {"Tamrok - Potvrzení", "Přerušit akci ?", MessageKind::Confirmation,
            {{"&Ano", mr::Yes}, {"&Ne", mr::No}, {"&Storno", mr::Cancel}}, mr::No};
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryRequest) {
    ScriptedDialogs script;
    // Answers are chained and queued. Each call takes the next answer of its own kind, and
    // answerSaveFileName also sets the filter index to 2.
    script.answerMessage(mr::Yes).answerSaveFileName("/tmp/seznam.txt", 2).answerChooseFolder(std::nullopt);
    ScopedDialogs scope(script);

    EXPECT_EQ(dialogs().message(question()), mr::Yes);
    int filter = 1;
    EXPECT_EQ(dialogs().saveFileName("Uložit", "/tmp", "seznam.txt", {{"Text", "*.txt"}, {"Vše", "*.*"}}, filter, "txt"),
              "/tmp/seznam.txt");
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(dialogs().chooseFolder("Složka", "/srv"), std::nullopt);
    // openFolder takes no answer, so the four queued answers serve five recorded requests, and
    // none are left pending.
    dialogs().openFolder("/srv/edi");
    script.answerChooseFolderInTree("/srv/edi/in");
    EXPECT_EQ(dialogs().chooseFolderInTree("Strom", "/", "/srv"), "/srv/edi/in");

    ASSERT_EQ(script.shown().size(), 5u);
    EXPECT_EQ(script.shown()[4].kind, ScriptedDialogs::Kind::ChooseFolderInTree);
    EXPECT_EQ(script.shown()[4].root, "/");
    EXPECT_EQ(script.shown()[4].folder, "/srv");
    EXPECT_EQ(script.shown()[0].message, question());
    EXPECT_EQ(script.shown()[1].kind, ScriptedDialogs::Kind::SaveFileName);
    EXPECT_EQ(script.shown()[1].defaultName, "seznam.txt");
    // The recorded filterIndex is the value passed in, 1, not the answer's 2.
    EXPECT_EQ(script.shown()[1].filterIndex, 1);
    EXPECT_EQ(script.shown()[2].folder, "/srv");
    EXPECT_EQ(script.shown()[3].kind, ScriptedDialogs::Kind::OpenFolder);
    EXPECT_EQ(script.shown()[3].folder, "/srv/edi");
    EXPECT_EQ(script.messages(), std::vector<MessageRequest>{question()});
    EXPECT_TRUE(script.failures().empty());
    EXPECT_EQ(script.pendingAnswers(), 0u);
}

// Three failures arise here: an empty queue, an answer that is none of the buttons, and a save
// request meeting a folder answer. That folder answer stays queued and serves chooseFolder.
TEST(ScriptedDialogs, MissingOrWrongAnswerIsAFailureNeverABlock) {
    ScriptedDialogs script;
    std::vector<std::string> reported;
    script.setFailureHandler([&](const std::string& text) { reported.push_back(text); });

    // The default answer of question() is No.
    EXPECT_EQ(script.message(question()), mr::No);  // nothing queued: the default button
    script.answerMessage(mr::Ok);                   // no such button
    EXPECT_EQ(script.message(question()), mr::No);
    script.answerChooseFolder("/x");                // wrong kind: stays queued
    int filter = 1;
    EXPECT_EQ(script.saveFileName("Uložit", "", "", {}, filter, ""), std::nullopt);
    EXPECT_EQ(script.chooseFolder("Složka", ""), "/x");

    EXPECT_EQ(script.failures().size(), 3u);
    EXPECT_EQ(reported, script.failures());
    EXPECT_NE(script.failures()[0].find("Přerušit akci ?"), std::string::npos);
}

TEST(Dialogs, DefaultAnswer) {
    MessageRequest r = question();
    EXPECT_EQ(r.defaultAnswer(), mr::No);
    // A default result that no button carries falls back to the first button, Yes. With no buttons
    // at all, the answer is Ok.
    r.defaultResult = mr::Retry;  // not among the buttons: the first button
    EXPECT_EQ(r.defaultAnswer(), mr::Yes);
    r.buttons.clear();
    EXPECT_EQ(r.defaultAnswer(), mr::Ok);
}

TEST(Dialogs, NonInteractiveByDefaultTakesTheDefault) {
    // With no implementation set, messages return their default answer and every file or folder
    // choice returns nothing.
    setDialogs(nullptr);
    EXPECT_EQ(dialogs().message(question()), mr::No);
    int filter = 1;
    EXPECT_EQ(dialogs().saveFileName("Uložit", "", "", {}, filter, ""), std::nullopt);
    EXPECT_EQ(dialogs().chooseFolder("Složka", ""), std::nullopt);
    EXPECT_EQ(dialogs().chooseFolderInTree("Složka", "/", ""), std::nullopt);
}

TEST(QtDialogs, MessageBoxShowsTheButtonsAndReturnsTheChosenResult) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    // installQtDialogs succeeds only once a QApplication exists.
    QApplication app(argc, argv);
    ASSERT_TRUE(installQtDialogs());

    QStringList captions;
    QString defaultCaption;
    QString title;
    // The single shot runs inside exec's event loop, where the box is the active modal widget.
    // Clicking "&Storno" returns Cancel.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Storno") b->click();
    });
    EXPECT_EQ(dialogs().message(question()), mr::Cancel);
    EXPECT_EQ(title, "Tamrok - Potvrzení");
    // The order on screen follows Qt's layout by button role, so only the set of captions is
    // compared.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"&Ano", "&Ne", "&Storno"}));
    EXPECT_EQ(defaultCaption, "&Ne");

    QTimer::singleShot(0, [&] {
        // Closing a box with a single button uses it as the escape button, which gives Ok.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
    });
    MessageRequest info{"Tamrok", "Hotovo", MessageKind::Information, {{"OK", mr::Ok}}, mr::Ok};
    EXPECT_EQ(dialogs().message(info), mr::Ok);  // closing a one-button box takes that button
    // Leaves the default implementation in place after this test.
    setDialogs(nullptr);
}

// The older look offscreen: the tree's top is the root's own node (its siblings hidden), the
// start folder is selected when it lies in the tree, else the root; OK gives the selected
// folder, Cancel nothing.
TEST(QtDialogs, FolderTreeStartsAtTheRootWithTheStartFolderSelected) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // A local instance is made current for this scope only, without installQtDialogs.
    QtDialogs qt;
    ScopedDialogs scope(qt);
    testing::TempDir tmp;
    const std::string root = tmp.path() + "/koren";
    std::filesystem::create_directories(root + "/a/b");
    // soused becomes koren's sibling, so the tree root's parent holds two rows, and one of them
    // must be hidden.
    std::filesystem::create_directories(tmp.path() + "/soused");

    struct Case {
        const char* name;
        std::string start;
        bool ok;
        std::string selected;
        std::optional<std::string> result;
    };
    // The last field is what chooseFolderInTree returns. A start folder that is missing or outside
    // the tree selects the root, and Cancel returns nothing even with a folder selected.
    const Case cases[] = {
        {"a folder inside the tree", root + "/a/b", true, root + "/a/b", root + "/a/b"},
        {"no start folder", "", true, root, root},
        {"a start folder that does not exist", root + "/chybi", true, root, root},
        {"a start folder outside the tree", tmp.path() + "/soused", true, root, root},
        {"cancelled", root + "/a", false, root + "/a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a timer that found no dialog leaves the values empty and the
        // case fails.
        QString title, selected;
        QStringList visibleTop;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* tree = dialog ? dialog->findChild<QTreeView*>() : nullptr;
            if (!tree) return;
            title = dialog->windowTitle();
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            // The model reads the root's siblings in the background: wait for the neighbour.
            for (int i = 0; i < 200 && model->rowCount(tree->rootIndex()) < 2; ++i) {
                QApplication::processEvents();
                QThread::msleep(10);
            }
            // Only koren and soused are in the temporary folder, so both rows have loaded.
            EXPECT_EQ(model->rowCount(tree->rootIndex()), 2);
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
                if (!tree->isRowHidden(r, tree->rootIndex()))
                    visibleTop << model->filePath(model->index(r, 0, tree->rootIndex()));
            selected = model->filePath(tree->currentIndex());
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            // The click ends exec, and chooseFolderInTree returns for the comparison that follows.
            buttons->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(dialogs().chooseFolderInTree("Vyberte složku", root, c.start), c.result);
        EXPECT_EQ(title.toStdString(), "Vyberte složku");
        EXPECT_EQ(visibleTop, QStringList{QString::fromStdString(root)});
        EXPECT_EQ(selected.toStdString(), c.selected);
    }
    // A root that is no folder opens nothing.
    EXPECT_EQ(dialogs().chooseFolderInTree("Vyberte složku", root + "/chybi", ""), std::nullopt);
}

}  // namespace
}  // namespace platform

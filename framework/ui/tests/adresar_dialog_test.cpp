// The folder dialog: which look and root each setting opens through the dialog interface, the
// cancel rule, and the older look for real (offscreen): a tree whose top is the file system's
// root, with the initial folder selected. With HELIOS_SNIMKY naming a folder, that dialog is
// saved there as adresar_strom.png.

#include "framework/ui/adresar_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

#include "framework/ui/tests/qt_app.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"

namespace {

using plg::TRootDir;
using Kind = platform::ScriptedDialogs::Kind;

// Each case scripts an answer for the dialog kind it expects, then runs Execute from /srv/start.
// It checks the result, the DirName left afterwards, and what the scripted interface recorded.
TEST(FolderDialog, EachLookAndRootGoesThroughTheDialogInterfaceAndCancelKeepsTheFolder) {
    struct Case {
        const char* name;
        bool oldStyle;
        TRootDir root;
        std::optional<std::string> answer;  // nothing: cancelled
        bool shown;                         // a dialog was asked for
        Kind kind;
        std::string dirName;                // afterwards
    };
    // A cancelled dialog leaves DirName at its start value. The printer and recycle-bin roots ask
    // for no dialog at all, so Execute returns false with no answer scripted.
    const Case cases[] = {
        {"default look, chosen", false, TRootDir::rdDRIVES, "/tmp/jazyky", true, Kind::ChooseFolder, "/tmp/jazyky"},
        {"default look, cancelled", false, TRootDir::rdDRIVES, std::nullopt, true, Kind::ChooseFolder, "/srv/start"},
        {"older look at the drives, chosen", true, TRootDir::rdDRIVES, "/tmp/jazyky", true, Kind::ChooseFolderInTree,
         "/tmp/jazyky"},
        {"older look at the drives, cancelled", true, TRootDir::rdDRIVES, std::nullopt, true,
         Kind::ChooseFolderInTree, "/srv/start"},
        {"older look at the desktop, the top of everything", true, TRootDir::rdDESKTOP, "/srv", true,
         Kind::ChooseFolderInTree, "/srv"},
        {"older look at the printers, no folder here", true, TRootDir::rdPRINTERS, std::nullopt, false,
         Kind::ChooseFolderInTree, "/srv/start"},
        {"older look at the recycle bin, no folder here", true, TRootDir::rdBITBUCKET, std::nullopt, false,
         Kind::ChooseFolderInTree, "/srv/start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogs scoped(dialogs);
        // Answers are scripted only for cases that show a dialog, and only of the kind that case
        // expects.
        if (c.shown) {
            if (c.kind == Kind::ChooseFolder)
                dialogs.answerChooseFolder(c.answer);
            else
                dialogs.answerChooseFolderInTree(c.answer);
        }
        plg::TDirectoryDialogHe d;
        d.Title = "Adresář pro uložení jazykových DLL";
        d.DirName = "/srv/start";
        d.OldStyle = c.oldStyle;
        d.RootDir = c.root;
        EXPECT_EQ(d.Execute(), c.answer.has_value());
        EXPECT_EQ(d.DirName, c.dirName);
        ASSERT_EQ(dialogs.shown().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(dialogs.shown()[0].kind, c.kind);
            EXPECT_EQ(dialogs.shown()[0].caption, "Adresář pro uložení jazykových DLL");
            EXPECT_EQ(dialogs.shown()[0].folder, "/srv/start");
            if (c.kind == Kind::ChooseFolderInTree) {
                // The tree look opens at "/" for both the drives and the desktop root.
                EXPECT_EQ(dialogs.shown()[0].root, "/");
            }
        }
        // Every case must leave the scripted interface with no recorded failure.
        EXPECT_TRUE(dialogs.failures().empty());
    }
}

TEST(FolderDialog, DefaultsAndRootsWithoutAFolder) {
    plg::TDirectoryDialogHe d;
    EXPECT_EQ(d.RootDir, TRootDir::rdDRIVES);
    EXPECT_FALSE(d.OldStyle);
    EXPECT_EQ(static_cast<int>(TRootDir::rdDRIVES), 17);
    EXPECT_EQ(plg::KorenSlozky(TRootDir::rdDRIVES), "/");
    // Each of these roots has no folder. The streamed number names the failing root in the output.
    for (TRootDir r : {TRootDir::rdCONTROLS, TRootDir::rdPRINTERS, TRootDir::rdFAVORITES, TRootDir::rdRECENT,
                       TRootDir::rdSENDTO, TRootDir::rdBITBUCKET, TRootDir::rdNETWORK, TRootDir::rdNETHOOD,
                       TRootDir::rdSTARTUP, TRootDir::rdTEMPLATES})
        EXPECT_EQ(plg::KorenSlozky(r), std::nullopt) << static_cast<int>(r);
}

TEST(FolderDialog, OlderLookShowsTheTreeFromTheFileSystemsRoot) {
    // The real Qt dialogs below need the test application to exist first.
    plg::testqt::aplikace();
    platform::QtDialogs qt;
    platform::ScopedDialogs scoped(qt);
    // canonical resolves links and relative parts, so the path the tree reports can be compared
    // with it as text.
    const std::string start = std::filesystem::canonical(TEST_BINARY_DIR).string();
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "chosen" : "cancelled");
        QStringList top;
        QString selected;
        // Execute blocks in the dialog's own event loop. This zero-delay timer fires inside that
        // loop and drives the dialog that is open.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* tree = dialog ? dialog->findChild<QTreeView*>() : nullptr;
            // If no tree is found, top and selected stay empty and the checks after Execute fail.
            if (!tree) return;
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
                if (!tree->isRowHidden(r, tree->rootIndex()))
                    top << model->filePath(model->index(r, 0, tree->rootIndex()));
            selected = model->filePath(tree->currentIndex());
            EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().toStdString(),
                      "Storno");
            if (ok && plg::testqt::snimkyZapnuty()) {
                // The folders beside the path are read in the background: let them come first.
                for (int i = 0; i < 30; ++i) {
                    QApplication::processEvents();
                    QThread::msleep(10);
                }
                plg::testqt::snimek(*dialog, "adresar_strom.png");
            }
            // Execute's result follows the button pressed: Ok for true, Cancel for false.
            dialog->findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        plg::TDirectoryDialogHe d;
        d.Title = "Adresář pro uložení jazykových DLL";
        d.OldStyle = true;
        d.DirName = start;
        EXPECT_EQ(d.Execute(), ok);
        EXPECT_EQ(top, QStringList{"/"});
        EXPECT_EQ(selected.toStdString(), start);
        EXPECT_EQ(d.DirName, start);
    }
}

}  // namespace

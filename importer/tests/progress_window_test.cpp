/*
 * Tests the progress window TAkce and the quantity dialog TForm3 under one QApplication created
 * once for the suite. CShow0 and CShow2 create and show a TAkce, and TAkce::Kill destroys it, sets
 * the caller's pointer to null and does nothing when called again. While the window is shown, the
 * program's other windows are disabled. Interrupt asks for confirmation through the platform
 * dialogs, which ScopedDialogs replaces with scripted answers so the test can check the question's
 * text, caption and buttons.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "importer/progress_window.h"
#include "importer/quantity_dialog.h"
#include "platform/dialogs.h"

#include <QDoubleSpinBox>

namespace tamrok {
namespace {

class ProgressWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "importer_tests";
            // Qt requires argc and argv to stay valid for the whole life of the QApplication, so
            // they are static.
            static char* argv[] = {name, nullptr};
            // Lives until the process ends: a QApplication destroyed among the static objects
            // at exit can crash in the platform plug-in's teardown.
            new QApplication(argc, argv);
            // This display name is the prefix of the confirmation caption checked below.
            QApplication::setApplicationDisplayName(QStringLiteral("Import odvolávek"));
        }
    }
};

TEST_F(ProgressWindow, TextWindowOfTheRun) {
    QWidget other;
    other.show();
    TAkce* a = TAkce::CShow0("Příprava ...");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->MainText(), QStringLiteral("Příprava ..."));
    EXPECT_FALSE(a->ProgressBar1()->isVisible());
    EXPECT_FALSE(a->InterruptButton()->isVisible());
    EXPECT_GE(a->height(), 110);
    EXPECT_FALSE(other.isEnabled());  // the program's other windows wait

    // Label1Refreshes counts redraws of the main label, so an unchanged text can be told apart
    // from a redrawn one.
    const int refreshes = a->Label1Refreshes();
    a->ProgresTxt("Příprava ...");
    EXPECT_EQ(a->Label1Refreshes(), refreshes);  // the same text is not drawn again
    // A CR in the text becomes a line break in the shown text.
    a->ProgresTxt("Zpracování souboru: 1\r>a.txt");
    EXPECT_EQ(a->Label1Refreshes(), refreshes + 1);
    EXPECT_EQ(a->MainText(), QStringLiteral("Zpracování souboru: 1\n>a.txt"));  // two lines

    EXPECT_FALSE(a->close());  // only Kill closes it
    TAkce::Kill(a);
    // Kill takes the pointer by reference and sets it to null after destroying the window.
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(other.isEnabled());
    TAkce::Kill(a);  // again: nothing happens
}

TEST_F(ProgressWindow, BarsCounterAndInterrupt) {
    bool stop = true;
    // The window starts at 0 of a maximum of 3 and resets the caller's stop flag to false.
    TAkce* a = TAkce::CShow2("Export", "Položky", 0, 3, &stop, true);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(a->ProgressBar2()->isVisible());
    EXPECT_TRUE(a->InterruptButton()->isVisible());
    // The counter shows the position plus one: position 0 of 3 reads (1/3).
    EXPECT_EQ(a->MainText(), QStringLiteral("Export (1/3)"));
    a->Progres1(1);
    EXPECT_EQ(a->MainText(), QStringLiteral("Export (2/3)"));
    // A position of 99 is held at the maximum 3, and at the maximum the counter is dropped from
    // the text.
    a->Progres1(99);  // kept within the range
    EXPECT_EQ(a->GetProges1(), 3);
    EXPECT_EQ(a->MainText(), QStringLiteral("Export"));

    platform::ScriptedDialogs d;
    // The answers are used in order: the first question gets No, the second Yes.
    d.answerMessage(platform::mr::No).answerMessage(platform::mr::Yes);
    {
        platform::ScopedDialogs scoped(d);
        a->Interrupt();
        EXPECT_FALSE(stop);
        a->Interrupt();
        EXPECT_TRUE(stop);
        // With stop already true, Interrupt asks nothing; the count of two messages below confirms
        // it.
        a->Interrupt();  // already stopped: no question
    }
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[0].text, "Přerušit akci ?");
    EXPECT_EQ(d.messages()[0].caption, "Import odvolávek - Potvrzení");
    EXPECT_EQ(d.messages()[0].buttons, (std::vector<platform::MessageButton>{
                                            {"&Ano", platform::mr::Yes}, {"&Ne", platform::mr::No}, {"&Storno", platform::mr::Cancel}}));
    TAkce::Kill(a);
}

TEST_F(ProgressWindow, QuantityDialogStartsAtOne) {
    TForm3 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Násobek množství"));
    // The quantity multiplier starts at 1.0, so confirming without a change keeps quantities as
    // they are.
    EXPECT_EQ(f.cMnozstvi()->value(), 1.0);
}

}  // namespace
}  // namespace tamrok

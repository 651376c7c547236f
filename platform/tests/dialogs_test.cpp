#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/qt_dialogs.h"

namespace platform {
namespace {

MessageRequest question() {
    return {"Tamrok - Potvrzení", "Přerušit akci ?", MessageKind::Confirmation,
            {{"&Ano", mr::Yes}, {"&Ne", mr::No}, {"&Storno", mr::Cancel}}, mr::No};
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryRequest) {
    ScriptedDialogs script;
    script.answerMessage(mr::Yes).answerSaveFileName("/tmp/seznam.txt", 2).answerChooseFolder(std::nullopt);
    ScopedDialogs scope(script);

    EXPECT_EQ(dialogs().message(question()), mr::Yes);
    int filter = 1;
    EXPECT_EQ(dialogs().saveFileName("Uložit", "/tmp", "seznam.txt", {{"Text", "*.txt"}, {"Vše", "*.*"}}, filter, "txt"),
              "/tmp/seznam.txt");
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(dialogs().chooseFolder("Složka", "/srv"), std::nullopt);
    dialogs().openFolder("/srv/edi");

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].message, question());
    EXPECT_EQ(script.shown()[1].kind, ScriptedDialogs::Kind::SaveFileName);
    EXPECT_EQ(script.shown()[1].defaultName, "seznam.txt");
    EXPECT_EQ(script.shown()[1].filterIndex, 1);
    EXPECT_EQ(script.shown()[2].folder, "/srv");
    EXPECT_EQ(script.shown()[3].kind, ScriptedDialogs::Kind::OpenFolder);
    EXPECT_EQ(script.shown()[3].folder, "/srv/edi");
    EXPECT_EQ(script.messages(), std::vector<MessageRequest>{question()});
    EXPECT_TRUE(script.failures().empty());
    EXPECT_EQ(script.pendingAnswers(), 0u);
}

TEST(ScriptedDialogs, MissingOrWrongAnswerIsAFailureNeverABlock) {
    ScriptedDialogs script;
    std::vector<std::string> reported;
    script.setFailureHandler([&](const std::string& text) { reported.push_back(text); });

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
    r.defaultResult = mr::Retry;  // not among the buttons: the first button
    EXPECT_EQ(r.defaultAnswer(), mr::Yes);
    r.buttons.clear();
    EXPECT_EQ(r.defaultAnswer(), mr::Ok);
}

TEST(Dialogs, NonInteractiveByDefaultTakesTheDefault) {
    setDialogs(nullptr);
    EXPECT_EQ(dialogs().message(question()), mr::No);
    int filter = 1;
    EXPECT_EQ(dialogs().saveFileName("Uložit", "", "", {}, filter, ""), std::nullopt);
    EXPECT_EQ(dialogs().chooseFolder("Složka", ""), std::nullopt);
}

TEST(QtDialogs, MessageBoxShowsTheButtonsAndReturnsTheChosenResult) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(installQtDialogs());

    QStringList captions;
    QString defaultCaption;
    QString title;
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
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"&Ano", "&Ne", "&Storno"}));
    EXPECT_EQ(defaultCaption, "&Ne");

    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
    });
    MessageRequest info{"Tamrok", "Hotovo", MessageKind::Information, {{"OK", mr::Ok}}, mr::Ok};
    EXPECT_EQ(dialogs().message(info), mr::Ok);  // closing a one-button box takes that button
    setDialogs(nullptr);
}

}  // namespace
}  // namespace platform

#pragma once
// TAkce: the small borderless progress window of the importer: a main text, up to two progress
// bars with a second text and an optional interrupt button. While it is open every other window
// of the program is disabled. Needs a QApplication.

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "framework/ui/general/zprava_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;

namespace tamrok {

class TAkce : public QWidget {
public:
    // Type 0: the text only (the importer's "Příprava ..." window).
    static TAkce* CShow0(const std::string& label1, bool* stop = nullptr);
    // Type 1: one bar from min to max; waitOnEnd pauses 250 ms when it reaches its end;
    // counter shows " (n/max)" after the main text.
    static TAkce* CShow1(const std::string& label1, int min, int max, bool* stop = nullptr,
                         bool waitOnEnd = false, bool counter = false);
    // Type 2: two bars and the second text; pauses at the end of the first bar.
    static TAkce* CShow2(const std::string& label1, const std::string& label2, int min, int max,
                         bool* stop = nullptr, bool counter = false);
    // Closes and frees the window and sets the variable to nullptr; nothing when it is nullptr.
    static void Kill(TAkce*& akce);

    void ProgresTxt(const std::string& text);
    void Progres1(int p, const std::string* text = nullptr);
    void Progres2(int p, const std::string* text = nullptr);
    void SetProgres1(int min1, int max1, const std::string* text = nullptr);
    void SetProgres2(int min2, int max2, const std::string* text = nullptr);
    int GetProges1() const;
    int GetProges2() const;
    void ClockGo();
    void ClockStop();

    // For tests and the interrupt button.
    QString MainText() const;               // the label as shown
    const std::string& TextOfLabel1() const { return textOfLabel1_; }
    int Label1Refreshes() const { return label1Refreshes_; }
    QPushButton* InterruptButton() const { return button1_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QProgressBar* ProgressBar2() const { return progressBar2_; }
    QLabel* Label2() const { return label2_; }
    void Interrupt();                       // what pressing the button does

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TAkce();
    void open(int typ, const std::string& label1, const std::string& label2, int min, int max,
              bool* stop, bool waitOnEnd, bool counter);
    void setText1(const std::string& text, bool force = false);
    void refreshLabel1();
    void layoutControls();
    static void processEvents();

    int typ_ = 0;
    bool* stop_ = nullptr;
    bool wantClose_ = false;
    QPointer<QWidget> form_;
    bool waitOnEnd_ = false;
    bool counter_ = false;
    std::vector<QPointer<QWidget>> windowList_;
    std::string textOfLabel1_;
    int label1Refreshes_ = 0;

    QFrame* panel1_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* label1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QLabel* label2_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QPushButton* button1_ = nullptr;
};

using plg::NastavPozici;

}  // namespace tamrok

/*
 * Shows a frameless progress window with a text, up to two progress bars and an interrupt button,
 * used while synchronous work runs. CShow0, CShow1 and CShow2 create and open it, callers update
 * it through ProgresTxt, Progres1/2 and SetProgres1/2, and Kill closes and deletes it. While it is
 * open, every other top-level window that was enabled is disabled, and they are re-enabled when
 * Kill closes it. Most update calls pump the event loop, so repaints and clicks on the button are
 * handled during the caller's work. The stop flag is the caller's and is set only by Interrupt.
 */
#include "importer/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// The left edge of labels and bars, just right of the 101-pixel image.
constexpr int kLeft = 107;
}  // namespace

TAkce::TAkce() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    // The window is never deleted by closing; Kill deletes it explicitly after close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Akce"));
    // 426 is the base width that layoutControls measures from: bars are 310 wide at 426, and the
    // button starts at 322.
    resize(426, 141);

    panel1_ = new QFrame(this);
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1_->setLineWidth(2);

    image_ = new QLabel(panel1_);
    image_->setGeometry(0, 16, 101, 108);
    image_->setAlignment(Qt::AlignCenter);
    image_->setAttribute(Qt::WA_TranslucentBackground);
    image_->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));

    label1_ = new QLabel(panel1_);
    label1_->move(kLeft, 16);
    progressBar1_ = new QProgressBar(panel1_);
    progressBar1_->setGeometry(kLeft, 35, 310, 17);
    progressBar1_->setTextVisible(false);
    label2_ = new QLabel(panel1_);
    label2_->move(kLeft, 60);
    progressBar2_ = new QProgressBar(panel1_);
    progressBar2_->setGeometry(kLeft, 79, 310, 17);
    progressBar2_->setTextVisible(false);
    button1_ = new QPushButton(QStringLiteral("Přerušit"), panel1_);
    button1_->setGeometry(322, 102, 75, 25);
    QObject::connect(button1_, &QPushButton::clicked, this, [this] { Interrupt(); });
}

// Type 0 shows the label alone; the range passed is never shown.
TAkce* TAkce::CShow0(const std::string& label1, bool* stop) {
    auto* a = new TAkce();
    a->open(0, label1, {}, 0, 100, stop, false, false);
    return a;
}

TAkce* TAkce::CShow1(const std::string& label1, int min, int max, bool* stop, bool waitOnEnd,
                     bool counter) {
    auto* a = new TAkce();
    a->open(1, label1, {}, min, max, stop, waitOnEnd, counter);
    return a;
}

TAkce* TAkce::CShow2(const std::string& label1, const std::string& label2, int min, int max,
                     bool* stop, bool counter) {
    auto* a = new TAkce();
    // A two-bar window always pauses when its first bar is full.
    a->open(2, label1, label2, min, max, stop, true, counter);
    return a;
}

void TAkce::open(int typ, const std::string& label1, const std::string& label2, int min, int max,
                 bool* stop, bool waitOnEnd, bool counter) {
    typ_ = typ;
    stop_ = stop;
    waitOnEnd_ = waitOnEnd;
    counter_ = counter;
    wantClose_ = false;
    // Remembered so it can be activated again when the window closes.
    form_ = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only windows that were enabled are recorded, so windows disabled before stay disabled
        // after close.
        if (w != this && w->isEnabled()) {
            w->setEnabled(false);
            windowList_.emplace_back(w);
        }
    }

    // The button is shown only when there is a flag to set, and the flag is reset for the new
    // action.
    button1_->setVisible(stop != nullptr);
    if (stop) *stop = false;

    progressBar1_->setVisible(typ == 1 || typ == 2);
    if (min > progressBar1_->maximum()) progressBar1_->setMaximum(max);
    progressBar1_->setRange(min, max);
    progressBar1_->setValue(min);
    progressBar2_->setVisible(typ == 2);
    label2_->setVisible(typ == 2);
    // With no bar, the single label is moved lower in the window.
    if (typ == 0) label1_->move(kLeft, 25);

    setText1(label1, true);
    label2_->setText(q(label2));
    label2_->adjustSize();
    layoutControls();

    show();
    repaint();
    // Pumping events here lets the window appear before the caller starts its blocking work.
    processEvents();
}

// Stacks the visible controls below label 1, with a 5-pixel gap above each bar and 15 above label
// 2 and the button. isVisibleTo is used so the layout also works before the window is shown.
void TAkce::layoutControls() {
    int bottom = label1_->geometry().bottom() + 1;
    if (progressBar1_->isVisibleTo(this)) {
        progressBar1_->move(kLeft, bottom + 5);
        bottom = progressBar1_->geometry().bottom() + 1;
    }
    if (label2_->isVisibleTo(this)) {
        label2_->move(kLeft, bottom + 15);
        bottom = label2_->geometry().bottom() + 1;
    }
    if (progressBar2_->isVisibleTo(this)) {
        progressBar2_->move(kLeft, bottom + 5);
        bottom = progressBar2_->geometry().bottom() + 1;
    }
    const bool button = button1_->isVisibleTo(this);
    if (button) {
        button1_->move(button1_->x(), bottom + 15);
        bottom = button1_->geometry().bottom() + 1;
    }
    // At least 110 pixels high, with a margin of 15 under the button or 30 without it.
    const int h = std::max(110, bottom + (button ? 15 : 30));

    int w = width();
    const int labels = std::max(label1_->geometry().right(), label2_->isVisibleTo(this) ? label2_->geometry().right() : 0) + 1 + 10;
    int screenWidth = 0;
    if (QScreen* s = QGuiApplication::primaryScreen()) screenWidth = s->availableGeometry().width();
    // The window grows to the widest label plus 10 pixels, capped at the screen width, and never
    // shrinks. A label ending at pixel 599 gives a width of 610.
    if (labels > w) w = screenWidth > 0 ? std::min(labels, screenWidth) : labels;
    resize(w, h);
    panel1_->setGeometry(0, 0, w, h);
    // Bars stretch with the window, the button keeps to the right edge.
    progressBar1_->resize(w - 426 + 310, 17);
    progressBar2_->resize(w - 426 + 310, 17);
    button1_->move(w - 426 + 322, button1_->y());
    image_->move(0, (h - image_->height()) / 2);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.center().x() - w / 2, g.center().y() - h / 2);
    }
}

void TAkce::Kill(TAkce*& akce) {
    if (!akce) return;
    TAkce* a = akce;
    // The caller's pointer is nulled first, so later calls through it see no window.
    akce = nullptr;
    // Without this flag, closeEvent would refuse the close.
    a->wantClose_ = true;
    a->close();
    delete a;
    for (QWidget* w : QApplication::topLevelWidgets()) w->repaint();
    processEvents();
}

void TAkce::closeEvent(QCloseEvent* event) {
    // Any close that Kill did not request is ignored, so the user cannot close the window while
    // work runs.
    if (!wantClose_) {
        event->ignore();
        return;
    }
    for (auto& w : windowList_)
        if (w) w->setEnabled(true);
    windowList_.clear();
    if (form_) form_->activateWindow();
    event->accept();
}

void TAkce::processEvents() { QCoreApplication::processEvents(); }

void TAkce::setText1(const std::string& text, bool force) {
    // Unchanged text is not redrawn unless force is set.
    if (!force && text == textOfLabel1_) return;
    textOfLabel1_ = text;
    refreshLabel1();
}

void TAkce::refreshLabel1() {
    // A carriage return breaks the line, as it does in the texts of the run ("...: 1", CR, ">a.txt").
    QString t = q(textOfLabel1_);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int pos = progressBar1_->value();
    const int max = progressBar1_->maximum();
    // While the bar is below its maximum, the counter shows the next step: value 3 of 10 gives "
    // (4/10)". At the maximum it is hidden.
    if (counter_ && pos < max) t += QStringLiteral(" (%1/%2)").arg(std::min(pos + 1, max)).arg(max);
    label1_->setText(t);
    label1_->adjustSize();
    ++label1Refreshes_;
}

QString TAkce::MainText() const { return label1_->text(); }

void TAkce::ProgresTxt(const std::string& text) {
    // The layout is redone only when the text changes, because a new text can widen the window.
    if (text != textOfLabel1_) {
        setText1(text);
        layoutControls();
    }
    repaint();
    processEvents();
}

void TAkce::Progres1(int p, const std::string* text) {
    NastavPozici(progressBar1_, p);
    if (text) setText1(*text);
    else if (counter_) refreshLabel1();
    // When the first bar is full, a 250 ms pause keeps the final state visible.
    if (waitOnEnd_ && progressBar1_->value() == progressBar1_->maximum()) QThread::msleep(250);
    processEvents();
}

void TAkce::Progres2(int p, const std::string* text) {
    NastavPozici(progressBar2_, p);
    if (text) {
        label2_->setText(q(*text));
        label2_->adjustSize();
    }
    processEvents();
}

void TAkce::SetProgres1(int min1, int max1, const std::string* text) {
    if (min1 > progressBar1_->maximum()) progressBar1_->setMaximum(max1);
    progressBar1_->setRange(min1, max1);
    progressBar1_->setValue(min1);
    if (text) setText1(*text, true);
    processEvents();
}

void TAkce::SetProgres2(int min2, int max2, const std::string* text) {
    if (min2 > progressBar2_->maximum()) progressBar2_->setMaximum(max2);
    progressBar2_->setRange(min2, max2);
    progressBar2_->setValue(min2);
    if (text) {
        label2_->setText(q(*text));
        label2_->adjustSize();
    }
    processEvents();
}

int TAkce::GetProges1() const { return progressBar1_->value(); }
int TAkce::GetProges2() const { return progressBar2_->value(); }

// A marquee bar (range 0 to 0) runs; paused, it shows an empty bar.
void TAkce::ClockGo() {
    // The marquee is restarted only when ClockStop paused it.
    if (progressBar1_->property("marqueePaused").toBool()) {
        progressBar1_->setRange(0, 0);
        progressBar1_->setProperty("marqueePaused", false);
    }
}

void TAkce::ClockStop() {
    // Acts only on a running marquee: the 0 to 0 range becomes an empty 0 to 1 bar.
    if (progressBar1_->minimum() == 0 && progressBar1_->maximum() == 0) {
        progressBar1_->setRange(0, 1);
        progressBar1_->setValue(0);
        progressBar1_->setProperty("marqueePaused", true);
    }
}

void TAkce::Interrupt() {
    // Does nothing without a flag or once it is already set.
    if (!stop_ || *stop_) return;
    ClockStop();
    using plg::TlacitkoDialogu;
    // Only Yes sets the flag; No and Cancel leave the work running. The marquee is paused while
    // the question is open and restarted afterwards.
    if (plg::ZpravaDialog("Přerušit akci ?", platform::MessageKind::Confirmation,
                          {TlacitkoDialogu::Yes, TlacitkoDialogu::No, TlacitkoDialogu::Cancel}) == platform::mr::Yes)
        *stop_ = true;
    ClockGo();
}

}  // namespace tamrok

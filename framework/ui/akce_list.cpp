/*
 * Implements a non-modal list of action results. Each item is one or more rows in a QTreeWidget,
 * and its first row carries the item's state icon; three status panels count items per state, and
 * a progress bar shows how far the work has gone. While the list is open it disables the other
 * top-level windows and enables them again on close or destruction; a function-static record keeps
 * its size and maximized state for the next list. Callers add items with AddRadek, rewrite the
 * last one with EditLastRadek and finish with Kill or setModalAndKill; a close by the user is
 * refused until wantClose_ is set.
 */
#include "framework/ui/akce_list.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/core/general/general.h"
#include "framework/core/plugin_entry.h"
#include "framework/ui/ui_helpers.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace plg {

namespace {

// Holds a row's state; continuation rows of an item store StNic.
constexpr int kStavRole = Qt::UserRole + 1;

// Shared by every list: the destructor writes the size and the constructor of the next list reads
// it.
TAkceList::StavOkna& pamet() {
    static TAkceList::StavOkna stav;
    return stav;
}

// Decodes the bytes explicitly as UTF-8 with their exact length.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string s8(const QString& s) { return s.toUtf8().toStdString(); }

// Lines of a text; CR LF, CR or LF end a line, an end after the last line starts none.
std::vector<std::string> radky(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    // open tracks whether characters follow the last line end; e.g. "a\r\nb\n" gives {"a","b"},
    // "a\n\nb" gives {"a","","b"}, and an empty text gives no lines.
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            open = false;
            // CR LF counts as a single line end.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open) out.push_back(cur);
    return out;
}

bool prazdny(const std::string& s) { return platform::utf8::trim(s).empty(); }

// Position (1-based) of the last line that is not blank; 0 when there is none.
std::size_t pocetRadku(const std::vector<std::string>& lines) {
    // Trailing blank lines are dropped from the count, but blank lines between text lines are
    // kept: {"a",""," b"," "} gives 3.
    for (std::size_t i = lines.size(); i > 0; --i)
        if (!prazdny(lines[i - 1])) return i;
    return 0;
}

int stavRadku(const QTreeWidgetItem* item) {
    QVariant v = item->data(0, kStavRole);
    // A row without the role counts as StNic.
    return v.isValid() ? v.toInt() : TAkceList::StNic;
}

// A column of a report list counts as shown when it is not hidden and wider than 0.
int sirkaSloupce(const QTreeWidget* lv, int c) {
    if (lv->isColumnHidden(c)) return 0;
    return lv->columnWidth(c);
}

}  // namespace

// ---- status bar panel ------------------------------------------------------------------------

TAkcePanel::TAkcePanel(int stav, QWidget* parent) : QWidget(parent), stav_(stav) {
    // Fixed width, so the three counters line up.
    setFixedWidth(100);
    setMinimumHeight(20);
}

void TAkcePanel::setText(const QString& t) {
    text_ = t;
    update();
}

QColor TAkcePanel::textColor() const {
    // Red only on the error panel and only when its count is not zero; the text is the count that
    // pridejDoStatistiky raises.
    return (stav_ == TAkceList::StError && text_ != QStringLiteral("0")) ? QColor(Qt::red)
                                                                         : QColor(Qt::black);
}

void TAkcePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    QPixmap pm = TAkceList::ikona(stav_).pixmap(16, 16, iconBlended() ? QIcon::Selected
                                                                      : QIcon::Normal);
    // The 16-pixel icon is centred vertically, and the text starts 20 pixels to the right of it.
    p.drawPixmap(r.left(), r.top() + (r.height() - 16) / 2, pm);
    p.setPen(textColor());
    p.drawText(QRect(r.left() + 20, r.top(), r.width() - 20, r.height()),
               Qt::AlignVCenter | Qt::AlignLeft, text_);
}

// ---- the list ----------------------------------------------------------------------------------

QIcon TAkceList::ikona(int index) {
    // States StOk to StRuning map to standard style icons; 4 is the save icon, and 5 and 6 are the
    // two output-mode icons; any other index gives a null icon.
    QStyle* st = QApplication::style();
    switch (index) {
    case StOk: return st->standardIcon(QStyle::SP_DialogApplyButton);
    case StWarning: return st->standardIcon(QStyle::SP_MessageBoxWarning);
    case StError: return st->standardIcon(QStyle::SP_MessageBoxCritical);
    case StRuning: return st->standardIcon(QStyle::SP_BrowserReload);
    case 4: return st->standardIcon(QStyle::SP_DialogSaveButton);
    case 5: return st->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 6: return st->standardIcon(QStyle::SP_FileDialogListView);
    default: return QIcon();
    }
}

TAkceList::StavOkna TAkceList::zapamatovanyStav() { return pamet(); }

TAkceList::TAkceList(const std::string& aCaption, const std::vector<TAkceSloupec>& sloupce,
                     int min, int max, bool* stop)
    : QDialog(nullptr) {
    // Not deleted on close: Kill deletes the list itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(490, 310);
    setModal(false);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    auto* tb = new QToolBar(this);
    tbSave_ = new QToolButton(tb);
    tbSave_->setIcon(ikona(4));
    tbSave_->setPopupMode(QToolButton::MenuButtonPopup);
    saveMenu_ = new QMenu(tbSave_);
    QAction* aVse = saveMenu_->addAction(QStringLiteral("Uložit"));
    QAction* aOk = saveMenu_->addAction(QStringLiteral("Uložit bezchybné položky"));
    QAction* aChybyUpoz = saveMenu_->addAction(QStringLiteral("Uložit chyby a upozornění"));
    QAction* aChyby = saveMenu_->addAction(QStringLiteral("Uložit chyby"));
    saveMenu_->setDefaultAction(aVse);
    tbSave_->setMenu(saveMenu_);
    tbSave_->setEnabled(false);
    // A plain click saves all rows; the menu entries pass a state filter to SaveListView.
    connect(tbSave_, &QToolButton::clicked, this, SlotSHakem([this] { ulozS({}); }));
    connect(aVse, &QAction::triggered, this, SlotSHakem([this] { ulozS({}); }));
    connect(aOk, &QAction::triggered, this, SlotSHakem([this] { ulozS({StOk}); }));
    connect(aChybyUpoz, &QAction::triggered, this, SlotSHakem([this] { ulozS({StError, StWarning}); }));
    connect(aChyby, &QAction::triggered, this, SlotSHakem([this] { ulozS({StError}); }));
    tb->addWidget(tbSave_);
    tb->addSeparator();
    tbVypisovani_ = new QToolButton(tb);
    tbVypisovani_->setText(QStringLiteral("Vypisování výsledku"));
    tbVypisovani_->setIcon(ikona(5));
    tbVypisovani_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(tbVypisovani_, &QToolButton::clicked, this, SlotSHakem([this] { prepniVypisovani(); }));
    tb->addWidget(tbVypisovani_);
    lay->addWidget(tb);

    // Page 0 is the list, and page 1 is the label shown while output is switched off.
    stack_ = new QStackedWidget(this);
    listView_ = new QTreeWidget(stack_);
    listView_->setRootIsDecorated(false);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView_->setUniformRowHeights(true);
    listView_->setIconSize(QSize(16, 16));
    listView_->header()->setStretchLastSection(false);
    // Catches Ctrl with keypad plus, which fits the shown columns to their contents.
    listView_->installEventFilter(this);
    labelVypisIsDead_ = new QLabel(QStringLiteral("Vypisování je dočasně zakázáno."), stack_);
    labelVypisIsDead_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(listView_);
    stack_->addWidget(labelVypisIsDead_);
    lay->addWidget(stack_, 1);

    progressBar_ = new QProgressBar(this);
    lay->addWidget(progressBar_);

    auto* bottom = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new TAkcePanel(i, this);
        bottom->addWidget(panels_[i]);
    }
    bottom->addStretch(1);
    buttonOK_ = new QPushButton(this);
    buttonOK_->setDefault(true);
    buttonOK_->setAutoDefault(true);
    connect(buttonOK_, &QPushButton::clicked, this, SlotSHakem([this] { klikOK(); }));
    bottom->addWidget(buttonOK_);
    lay->addLayout(bottom);

    // The remembered window state of the last list.
    const StavOkna& st = pamet();
    // The remembered size, never below the minimum; the window is then centred on the primary
    // screen's available area.
    resize(std::max(st.width, 490), std::max(st.height, 310));
    if (QScreen* scr = QApplication::primaryScreen()) {
        QRect area = scr->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    ListViewLast_.clear();
    stop_ = stop;
    // The caller's stop flag is cleared at the start; Prerusit sets it to true.
    if (stop_) *stop_ = false;
    wantClose_ = false;

    // Other windows stay disabled for the list's lifetime.
    zakazOkna();

    caption_ = aCaption;
    setWindowTitle(q(aCaption));
    progressBar_->setMinimum(min);
    // A maximum below the minimum is raised to it; e.g. min 5 and max 0 give the range 5..5.
    progressBar_->setMaximum(std::max(min, max));
    progressBar_->setValue(min);

    // With a stop flag the button is an enabled "Přerušit"; without one it is a disabled OK until
    // setModalAndKill enables it.
    if (stop_) {
        buttonOK_->setText(QStringLiteral("Přerušit"));
        buttonOK_->setEnabled(true);
    } else {
        buttonOK_->setText(QStringLiteral("OK"));
        buttonOK_->setEnabled(false);
    }

    // Columns: a text adds a hidden column, a number makes the column added last visible.
    QStringList captions;
    std::vector<int> widths;
    // Example: {"Name", 120, "Info", "Msg", 200} gives three columns of widths 120, 0 and 200, so
    // Info is hidden. A number before any text is ignored, and a second number after the same text
    // replaces the first.
    for (const TAkceSloupec& s : sloupce) {
        if (s.isText()) {
            captions << q(s.text());
            widths.push_back(0);
        } else if (!widths.empty()) {
            widths.back() = s.width();
        }
    }
    listView_->setColumnCount(int(captions.size()));
    listView_->setHeaderLabels(captions);
    // Records which columns are hidden; such a column holds the item's whole text on every row.
    skryte_.assign(widths.size(), false);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] > 0) {
            listView_->setColumnWidth(int(c), widths[c]);
        } else {
            skryte_[c] = true;
            listView_->setColumnHidden(int(c), true);
        }
    }

    // The list shows itself on construction and is painted at once.
    if (st.maximized) showMaximized();
    else show();
    repaint();
    PrekresliFormulare();
}

// While the window is maximized the normal geometry is saved, so the next list opens at the last
// unmaximized size; the other windows are enabled again even if close never ran.
TAkceList::~TAkceList() {
    StavOkna& st = pamet();
    st.maximized = isMaximized();
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    if (g.isValid()) {
        st.width = g.width();
        st.height = g.height();
    }
    povolOkna();
}

// Disables every other enabled top-level window except popups, tooltips, the desktop and windows
// parented under this list. Only those it disabled are recorded, so povolOkna does not enable
// windows that were already disabled.
void TAkceList::zakazOkna() {
    WindowList_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isWindow() || !w->isEnabled()) continue;
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::Desktop) continue;
        bool vlastni = false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p == this) vlastni = true;
        if (vlastni) continue;
        w->setEnabled(false);
        // QPointer, so that a window destroyed in the meantime is skipped by povolOkna.
        WindowList_.emplace_back(w);
    }
}

void TAkceList::povolOkna() {
    for (QPointer<QWidget>& w : WindowList_)
        if (w) w->setEnabled(true);
    WindowList_.clear();
}

bool TAkceList::sloupecSkryty(int c) const {
    return c >= 0 && std::size_t(c) < skryte_.size() && skryte_[std::size_t(c)];
}

int TAkceList::columnWidth(int column) const { return sirkaSloupce(listView_, column); }

void TAkceList::pridejDoStatistiky(int stav) {
    // Only the three panel states are counted.
    if (stav < StOk || stav > StError) return;
    TAkcePanel* p = panels_[stav];
    p->setText(QString::number(p->text().toInt() + 1));
}

// Splits each shown column into lines and adds one row per line, so the item takes as many rows as
// its longest column. E.g. texts "x\ny" and "z" give the rows (x, z) with the state and (y, "")
// with StNic.
void TAkceList::pridejPolozku(int Stav, std::vector<std::string> dataS) {
    const std::size_t cols = std::size_t(listView_->columnCount());
    // Padded or cut to the column count, so missing texts are empty and extra ones are dropped.
    dataS.resize(cols);
    std::vector<std::vector<std::string>> lines(cols);
    std::size_t n = 0;
    for (std::size_t c = 0; c < cols; ++c) {
        // A hidden column keeps the whole text on one line, with line ends replaced by " | ".
        if (sloupecSkryty(int(c))) dataS[c] = NahradKonceRadku(dataS[c], " | ");
        lines[c] = radky(dataS[c]);
        n = std::max(n, pocetRadku(lines[c]));
    }
    // An item whose texts are all blank still gets one row, so that its state shows and
    // counts.
    if (n == 0) n = 1;

    listView_->setUpdatesEnabled(false);
    // Holds the rows of the latest item only; EditLastRadek and the …LastRadek getters read it.
    ListViewLast_.clear();
    for (std::size_t r = 0; r < n; ++r) {
        auto* item = new QTreeWidgetItem();
        const int stav = r == 0 ? Stav : StNic;
        item->setData(0, kStavRole, stav);
        if (stav >= 0) item->setIcon(0, ikona(stav));
        for (std::size_t c = 0; c < cols; ++c) {
            std::string t;
            if (sloupecSkryty(int(c))) t = dataS[c];
            else if (r < lines[c].size()) t = lines[c][r];
            item->setText(int(c), q(t));
        }
        listView_->addTopLevelItem(item);
        ListViewLast_.push_back(item);
    }
    // The loop always adds at least one row, so back() exists.
    listView_->scrollToItem(ListViewLast_.back());
    listView_->setUpdatesEnabled(true);
    pridejDoStatistiky(Stav);
}

void TAkceList::AddRadek(int Stav, const std::vector<std::string>& dataS) {
    pridejPolozku(Stav, dataS);
    // Pumps events only while output is on.
    if (vypisovani_) QApplication::processEvents();
}

// Rebuilds the last item: a column listed in sloupce takes dataS at the same position, and an
// unlisted column keeps its old text only while the item is still running. When it is running, the
// old rows are replaced; otherwise a new item is appended and the old one stays.
void TAkceList::EditLastRadek(int Stav, const std::vector<int>& sloupce,
                              const std::vector<std::string>& dataS) {
    if (ListViewLast_.empty()) return;
    const bool running = IsRuning();
    const int cols = listView_->columnCount();
    std::vector<std::string> texty(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        auto it = std::find(sloupce.begin(), sloupce.end(), c);
        const bool listed = it != sloupce.end();
        const std::size_t k = std::size_t(it - sloupce.begin());
        if (listed && k < dataS.size()) {
            texty[std::size_t(c)] = dataS[k];
        } else if (running || listed) {
            if (sloupecSkryty(c)) {
                texty[std::size_t(c)] = s8(ListViewLast_.front()->text(c));
            } else {
                // The rows of a shown column are joined again with CR LF, so that pridejPolozku
                // splits them back into the same rows.
                std::string joined;
                for (std::size_t r = 0; r < ListViewLast_.size(); ++r) {
                    if (r) joined += "\r\n";
                    joined += s8(ListViewLast_[r]->text(c));
                }
                texty[std::size_t(c)] = joined;
            }
        }
    }
    listView_->setUpdatesEnabled(false);
    if (running) {
        // Deleting an item also removes it from the tree.
        for (auto it = ListViewLast_.rbegin(); it != ListViewLast_.rend(); ++it) delete *it;
        ListViewLast_.clear();
    }
    pridejPolozku(Stav, texty);
    listView_->setUpdatesEnabled(true);
    if (vypisovani_) QApplication::processEvents();
}

void TAkceList::Progres(int p) {
    NastavPozici(progressBar_, p);
    // Pumps events so that the bar repaints and a click on the stop button is handled during the
    // caller's loop.
    QApplication::processEvents();
}

void TAkceList::ProgresPlus() { Progres(progressBar_->value() + 1); }

void TAkceList::Prerusit(int aSloupecForMessageStop, const std::string& aMsg) {
    // "_" asks for the default message.
    const std::string msg = aMsg == "_" ? std::string("Přerušeno uživatelem") : aMsg;
    if (stop_) *stop_ = true;
    paused_ = true;
    // The paused look of the bar.
    progressBar_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #d8b800; }"));
    if (!msg.empty()) {
        caption_ += "  " + msg;
        setWindowTitle(q(caption_));
        // When a column is given, that column of the last item is overwritten, and the item keeps
        // its state.
        if (aSloupecForMessageStop >= 0)
            EditLastRadek(GetStavLastRadek(), {aSloupecForMessageStop}, {"Přerušeno uživatelem"});
    }
}

// Joins the non-blank rows of the column with CR; e.g. the rows "a", "" and "b" give "a\rb".
std::string TAkceList::GetDataLastRadek(int sloupec) const {
    std::string out;
    bool first = true;
    for (const QTreeWidgetItem* item : ListViewLast_) {
        std::string t = s8(item->text(sloupec));
        if (prazdny(t)) continue;
        if (!first) out += '\r';
        out += t;
        first = false;
    }
    return out;
}

int TAkceList::GetStavLastRadek() const {
    if (ListViewLast_.empty()) return StNic;
    return stavRadku(ListViewLast_.front());
}

bool TAkceList::IsRuning() const {
    if (ListViewLast_.empty()) return false;
    const int s = GetStavLastRadek();
    // An item counts as running when its first row has no final state or has the running state.
    return s == StNic || s == StRuning;
}

bool TAkceList::IsRuningOrWarning() const {
    if (ListViewLast_.empty()) return false;
    const int s = GetStavLastRadek();
    return s == StNic || s == StRuning || s == StWarning;
}

bool TAkceList::IsOKOrWarning() const {
    if (ListViewLast_.empty()) return false;
    const int s = GetStavLastRadek();
    return s == StOk || s == StWarning;
}

int TAkceList::GetStatistiku(int stav) const {
    if (stav < StOk || stav > StError) return 0;
    // The counts are read back from the panel texts.
    return panels_[stav]->text().toInt();
}

int TAkceList::GetTypChyby(const std::exception&) { return StError; }

void TAkceList::prepniVypisovani() {
    vypisovani_ = !vypisovani_;
    // Switches between the list and the disabled-output label, and updates the icon to match.
    stack_->setCurrentIndex(vypisovani_ ? 0 : 1);
    tbVypisovani_->setIcon(ikona(vypisovani_ ? 5 : 6));
}

void TAkceList::klikOK() {
    // After setModalAndKill the button closes the list. During work with a stop flag it asks for
    // confirmation, and only Yes stops; once the flag is set, further clicks do nothing.
    if (modalResultOK_) {
        close();
        return;
    }
    if (stop_ && !*stop_) {
        if (ZpravaDialog("Přerušit akci ?", platform::MessageKind::Confirmation,
                         {TlacitkoDialogu::Yes, TlacitkoDialogu::No, TlacitkoDialogu::Cancel}) ==
            platform::mr::Yes)
            Prerusit(-1, "_");
    }
}

void TAkceList::ulozS(const std::vector<int>& filter) {
    SaveListView(listView_, filter, {{StOk, "OK"}, {StWarning, "Wr"}, {StError, "Err"}});
}

void TAkceList::closeEvent(QCloseEvent* e) {
    // The user cannot close the list until wantClose_ is set by Kill or setModalAndKill.
    if (!wantClose_) {
        e->ignore();
        return;
    }
    povolOkna();
    e->accept();
}

void TAkceList::reject() {
    // Escape closes the list only once it is finished.
    if (wantClose_) close();
}

bool TAkceList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listView_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl together with the keypad plus only.
        if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::ControlModifier) &&
            (k->modifiers() & Qt::KeypadModifier)) {
            // Fit the shown columns to their contents; hidden columns stay hidden.
            for (int c = 0; c < listView_->columnCount(); ++c) {
                if (sloupecSkryty(c)) listView_->setColumnHidden(c, true);
                else listView_->resizeColumnToContents(c);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the caller's pointer by reference and sets it to null after the delete, so the caller's
// pointer does not dangle; wantClose_ lets the close go through.
void TAkceList::Kill(TAkceList*& list) {
    if (!list) return;
    QApplication::processEvents();
    list->wantClose_ = true;
    list->close();
    delete list;
    list = nullptr;
    PrekresliFormulare();
}

// Turns a running list into a finished one that the user can save and close. With GoWhenAllOK and
// no warnings or errors it is destroyed at once; otherwise output is switched on and the call
// waits in a local event loop until the user closes the list.
void TAkceList::setModalAndKill(TAkceList*& list, bool GoWhenAllOK) {
    if (!list) return;
    TAkceList* l = list;
    l->wantClose_ = true;
    l->buttonOK_->setText(QStringLiteral("OK"));
    l->modalResultOK_ = true;
    l->buttonOK_->setEnabled(true);
    l->tbSave_->setEnabled(true);
    l->tbVypisovani_->setEnabled(false);
    const bool hned = GoWhenAllOK && l->GetStatistiku(StWarning) == 0 &&
                      l->GetStatistiku(StError) == 0;
    if (!hned) {
        if (!l->vypisovani_) l->prepniVypisovani();
        // The list's own slots hand their failures to the application exception hook; this
        // catches what another window's slot lets out, so that it never reaches the caller as
        // if its action had failed.
        while (l->isVisible())
            SpustSHakem([] { QApplication::processEvents(QEventLoop::WaitForMoreEvents); });
    }
    Kill(list);
}

bool TAkceList::SaveListView(QTreeWidget* aListView, const std::vector<int>& aWhereImageIndex,
                             const std::vector<std::pair<int, std::string>>& aPopisImage) {
    int filterIndex = 1;
    std::optional<std::string> file = platform::dialogs().saveFileName(
        "", "", "", {{"TXT", "*.txt"}, {"*", "*.*"}}, filterIndex, "txt");
    // A cancelled save returns false and writes nothing.
    if (!file || file->empty()) return false;

    // Only shown columns wider than 0 are saved, so hidden ones are left out.
    std::vector<int> cols;
    for (int c = 0; c < aListView->columnCount(); ++c)
        if (sirkaSloupce(aListView, c) > 0) cols.push_back(c);

    auto popis = [&](int stav) -> std::string {
        for (const auto& [s, t] : aPopisImage)
            if (s == stav) return t;
        return " ";
    };

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head{" "};
    for (int c : cols) head.push_back(s8(aListView->headerItem()->text(c)));
    rows.push_back(head);
    int stavPolozky = StNic;
    for (int i = 0; i < aListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = aListView->topLevelItem(i);
        const int own = stavRadku(item);
        // A continuation row has no state of its own, so it takes its item's state for the filter,
        // while popis gives its first cell a blank.
        if (own != StNic) stavPolozky = own;
        if (!aWhereImageIndex.empty() &&
            std::find(aWhereImageIndex.begin(), aWhereImageIndex.end(), stavPolozky) ==
                aWhereImageIndex.end())
            continue;
        std::vector<std::string> row{popis(own)};
        for (int c : cols) row.push_back(s8(item->text(c)));
        rows.push_back(row);
    }

    // Widths are counted in characters, and each cell is padded to its column's width plus 2; e.g.
    // widths 3 and 5 give cells of 5 and 7.
    std::vector<std::size_t> widths(cols.size() + 1, 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], platform::utf8::length(row[c]));
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += platform::utf8::padRight(row[c], widths[c] + 2);
        text += "\r\n";
    }
    // The text is converted by toAnsi before being written through writeFileAtomic.
    platform::writeFileAtomic(*file, platform::toAnsi(text));
    return true;
}

}  // namespace plg

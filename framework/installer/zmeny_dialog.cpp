/*
 * Builds a tree of proposed database changes from the installer's table and module lists, shows it
 * in a modal dialog and runs the statements that are kept. StromZmen turns the lists into a
 * TUzelZmen tree, stripping the $…$ markers from texts to choose pictures and grouping.
 * TsqAlterForm copies that tree into a QTreeWidget and keeps each node's SQL and change flag in
 * item data roles. On Provést it may drop unticked statements from the caller's xsl vector, which
 * it holds by reference, and then runs the rest in order through ProvedZmeny. The four Zobraz…
 * functions all go through zobraz, and the two Dialog… adapters go through them.
 */
#include "framework/installer/zmeny_dialog.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/ui/ui_helpers.h"
#include "framework/ui/zakladni_okna.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// ---- the tree as data --------------------------------------------------------------------------

namespace {

// Strips the marker when the text begins (or ends) with it, in any letter case.
bool odeberZacatek(std::string& text, std::string_view znacka) {
    // Only the first bytes, as many as the marker has, are compared, so a text shorter than the
    // marker never matches and is left unchanged; e.g. "$trigger$Tr1" with "$TRIGGER$" becomes
    // "Tr1" and returns true.
    if (text.size() < znacka.size() || !utf8::equalsIgnoreCase(std::string_view(text).substr(0, znacka.size()), znacka))
        return false;
    text.erase(0, znacka.size());
    return true;
}
// Mirror of odeberZacatek for the end: "Sestava$View$" with "$VIEW$" becomes "Sestava" and returns
// true; the result tells the caller whether the marker was there.
bool odeberKonec(std::string& text, std::string_view znacka) {
    if (text.size() < znacka.size() ||
        !utf8::equalsIgnoreCase(std::string_view(text).substr(text.size() - znacka.size()), znacka))
        return false;
    text.erase(text.size() - znacka.size());
    return true;
}

// A plain node with no SQL that is not a change; obrazek points to a TImageIndexes field and
// becomes a picture only when the window draws the tree.
TUzelZmen uzel(std::string text, int TImageIndexes::*obrazek) {
    TUzelZmen u;
    u.Text = std::move(text);
    u.Obrazek = obrazek;
    return u;
}

// A change leaf: it is flagged as tickable under Alt+C and carries the statement that ukazSQL
// shows and that provest removes from xsl when the leaf is unticked.
TUzelZmen zmena(const TZmena& z, int TImageIndexes::*obrazek) {
    TUzelZmen u = uzel(z.Popis, obrazek);
    u.Zmena = true;
    u.Sql = z.Sql;
    return u;
}

// The pictures of the object markers; no marker: a stored procedure or function.
struct TZnackaObjektu {
    const char* znacka;
    int TImageIndexes::*obrazek;
};
// Checked in this order, and only the first matching end marker is stripped, so a name ending in
// two markers keeps the inner one in its text.
constexpr TZnackaObjektu ZnackyObjektu[] = {
    {"$VIEW$", &TImageIndexes::iiSestavy},      {"$AKCE$", &TImageIndexes::iiSystem},
    {"$VZTAH$", &TImageIndexes::iiSystem},      {"$EXATR$", &TImageIndexes::iiSystem},
    {"$SOUDEK$", &TImageIndexes::iiDatabaseExt}, {"$HLASKY$", &TImageIndexes::iiChar},
    {"$VLASTNI$", &TImageIndexes::iiSystem},
};

}  // namespace

// Tables come first under the root, each with its columns or triggers and their changes below
// them; the modules follow, placed either under the root or under the latest $INFO$ heading.
TUzelZmen StromZmen(const std::string& koren, const std::vector<TZmenyTabulky>& slTab,
                    const std::vector<TZmenyModulu>& slUProc) {
    TUzelZmen root = uzel(koren, &TImageIndexes::iiDatabase);
    root.Rozbalit = true;
    for (const TZmenyTabulky& t : slTab) {
        TUzelZmen tab = uzel(t.Nazev, &TImageIndexes::iiTabulka);
        for (const TZmenyObjektu& o : t.Objekty) {
            TUzelZmen obj = uzel(o.Nazev, &TImageIndexes::iiAtribut);
            // Only the "$TRIGGER$" prefix changes the picture; any other object of a table keeps
            // the attribute picture.
            if (odeberZacatek(obj.Text, "$TRIGGER$")) obj.Obrazek = &TImageIndexes::iiTrigger;
            for (const TZmena& z : o.Zmeny) obj.Deti.push_back(zmena(z, &TImageIndexes::iiChange));
            tab.Deti.push_back(std::move(obj));
        }
        root.Deti.push_back(std::move(tab));
    }
    // The heading the following objects go under: an index into root.Deti, or none (the root).
    std::size_t nadpis = static_cast<std::size_t>(-1);
    for (const TZmenyModulu& m : slUProc) {
        TUzelZmen obj = uzel(m.Nazev, &TImageIndexes::iiStoredProc);
        // The $INFO$ test comes before the object markers, so a heading never gets an object
        // picture, even if its remaining text ends in one of them.
        const bool jeNadpis = odeberKonec(obj.Text, "$INFO$");
        if (jeNadpis) {
            obj.Obrazek = &TImageIndexes::iiInfo;
            obj.Rozbalit = true;
        } else {
            for (const TZnackaObjektu& z : ZnackyObjektu)
                if (odeberKonec(obj.Text, z.znacka)) {
                    obj.Obrazek = z.obrazek;
                    break;
                }
        }
        for (const TZmena& z : m.Zmeny) {
            // A copy, so that stripping the $PRAVA$ prefix from the description leaves the
            // caller's TZmena intact; the SQL is kept unchanged.
            TZmena popis = z;
            const bool prava = odeberZacatek(popis.Popis, "$PRAVA$");
            obj.Deti.push_back(zmena(popis, prava ? &TImageIndexes::iiLock : &TImageIndexes::iiChange));
        }
        // Example: modules E, A$INFO$, B, C$INFO$, D give the root the children E, A (holding B)
        // and C (holding D). E stays under the root because no heading has come yet.
        if (jeNadpis) {
            root.Deti.push_back(std::move(obj));
            // An index rather than a pointer, because later push_backs to root.Deti may reallocate
            // the vector and would leave a pointer or reference to the heading dangling.
            nadpis = root.Deti.size() - 1;
        } else if (nadpis == static_cast<std::size_t>(-1)) {
            root.Deti.push_back(std::move(obj));
        } else {
            root.Deti[nadpis].Deti.push_back(std::move(obj));
        }
    }
    return root;
}

// Each entry of vynechat removes at most one statement, the first equal one, so two identical
// unticked statements need two entries; an entry not found in xsl is ignored.
void OdeberVynechane(std::vector<std::string>& xsl, const std::vector<std::string>& vynechat) {
    for (const std::string& s : vynechat) {
        if (s.empty()) continue;
        if (auto i = std::find(xsl.begin(), xsl.end(), s); i != xsl.end()) xsl.erase(i);
    }
}

void ProvedZmeny(const host::Helios& helios, const std::vector<std::string>& xsl,
                 const std::function<void(std::size_t, const std::string&)>& predKazdym) {
    // predKazdym may be empty and is then skipped; it runs before its statement, so a display
    // shows the statement being executed, not the last one done.
    for (std::size_t i = 0; i < xsl.size(); ++i) {
        if (predKazdym) predKazdym(i, xsl[i]);
        helios.ProvedSQL(xsl[i]);
    }
}

std::string FiltrZaloh(const std::string& nazevDB) {
    // The database name is wrapped by SqlNText and put in place of %s by FormatujText.
    return FormatujText("#TabZalohy.database_name=%s", {SqlNText(nazevDB)});
}

// ---- the window --------------------------------------------------------------------------------

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Item data roles: RoleSql holds the node's statement (empty for nodes with none), and RoleZmena
// holds whether the node is a tickable change.
constexpr int RoleSql = Qt::UserRole;
constexpr int RoleZmena = Qt::UserRole + 1;

// The modal window over the change tree. It keeps the caller's statement list by reference, so
// provest edits the caller's vector directly.
class TsqAlterForm : public TfrmPlgPredek {
public:
    TsqAlterForm(QWidget* owner, host::Helios helios, std::vector<std::string>& xsl, const std::string& nadpis,
                 const TUzelZmen& strom);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void pridejUzel(QTreeWidgetItem* rodic, const TUzelZmen& u);
    void ukazZaskrtavani();  // A_AltC
    void odznacVse();        // A_UnselAll
    void ukazSQL();          // A
    void zaloha();           // B_Zal
    void provest();          // ButtonProvest
    void nastavAkciA();

    host::Helios FHelios;
    std::vector<std::string>& FXSL;
    // True while provest runs statements; closeEvent and reject refuse to close while it is set.
    bool FBezim = false;
    // Set on the first show, so the unattended press of Provést is queued only once.
    bool FByloOnActivate = false;
    // Once Alt+C has shown the tick boxes they stay on; provest reads the ticks only in that case.
    bool zaskrtavani_ = false;

    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* misto_ = nullptr;
    QWidget* PanelZaloha = nullptr;
    QPushButton* B_Zal = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPlainTextEdit* MemoSkript = nullptr;
    QPushButton* ButtonProvest = nullptr;
    QPushButton* ButtonStorno = nullptr;
    QAction* A = nullptr;
    QAction* A_UnselAll = nullptr;
    QAction* A_AltC = nullptr;
};

// Turns a TImageIndexes field pointer into a pixmap from the 32 or 16 image list; any size other
// than 32 uses the 16 list. A missing data module, a null field or an index out of range gives a
// null pixmap, which pridejUzel treats as no icon.
QPixmap obrazek(int TImageIndexes::*pole, int velikost) {
    const TDataModuleGlobPLG* dm = dmGlobPLG();
    if (!dm || !pole) return {};
    const int i = dm->Idx().*pole;
    const TImageListHe& seznam = velikost == 32 ? dm->ImageList32_32 : dm->ImageList16_16;
    if (i < 0 || i >= seznam.Count()) return {};
    return seznam.obraz(i);
}

TsqAlterForm::TsqAlterForm(QWidget* owner, host::Helios helios, std::vector<std::string>& xsl,
                           const std::string& nadpis, const TUzelZmen& strom)
    : TfrmPlgPredek(owner), FHelios(std::move(helios)), FXSL(xsl) {
    setObjectName(QStringLiteral("sqAlterForm"));
    setWindowTitle(q(TextHlaseni(39)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(450, 530);
    setMinimumSize(433, 462);

    auto* hlavni = new QVBoxLayout(this);

    auto* hlava = new QHBoxLayout;
    auto* Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(obrazek(&TImageIndexes::iiDBChange, 32));
    hlava->addSpacing(16);
    hlava->addWidget(Image1, 0, Qt::AlignTop);
    auto* Label1 = new QLabel(q(nadpis));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hlava->addWidget(Label1, 1);
    hlavni->addLayout(hlava);

    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    hlavni->addWidget(TreeView1, 1);

    misto_ = new QStackedWidget;
    PanelZaloha = new QWidget;
    PanelZaloha->setObjectName(QStringLiteral("PanelZaloha"));
    auto* zal = new QHBoxLayout(PanelZaloha);
    zal->setContentsMargins(0, 0, 0, 0);
    auto* lbZalohaInfo = new QLabel(q(TextHlaseni(41)));
    lbZalohaInfo->setObjectName(QStringLiteral("lbZalohaInfo"));
    QFont tucne = lbZalohaInfo->font();
    tucne.setBold(true);
    lbZalohaInfo->setFont(tucne);
    lbZalohaInfo->setWordWrap(true);
    zal->addWidget(lbZalohaInfo, 1);
    B_Zal = new QPushButton(q(TextHlaseni(42)));
    B_Zal->setObjectName(QStringLiteral("B_Zal"));
    B_Zal->setAutoDefault(false);
    zal->addWidget(B_Zal);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setValue(0);
    misto_->addWidget(PanelZaloha);
    misto_->addWidget(ProgressBar);
    misto_->setCurrentWidget(PanelZaloha);
    // Fixed to the taller of the two pages, so switching from the backup panel to the progress bar
    // does not shift the layout.
    misto_->setFixedHeight(std::max(PanelZaloha->sizeHint().height(), ProgressBar->sizeHint().height()));
    hlavni->addWidget(misto_);

    MemoSkript = new QPlainTextEdit;
    MemoSkript->setObjectName(QStringLiteral("MemoSkript"));
    MemoSkript->setReadOnly(true);
    MemoSkript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoSkript->setFocusPolicy(Qt::NoFocus);
    // Shows the statement being run; provest fills it before each statement and clears it at the
    // end.
    MemoSkript->setFixedHeight(60);
    hlavni->addWidget(MemoSkript);

    auto* Label3 = new QLabel(q(TextHlaseni(40)));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(tucne);
    Label3->setWordWrap(true);
    hlavni->addWidget(Label3);

    auto* spodek = new QHBoxLayout;
    auto* lbVerze = new QLabel(q(FormatujVerziPluginu(5)));
    lbVerze->setObjectName(QStringLiteral("lbVerze"));
    spodek->addWidget(lbVerze, 1);
    ButtonProvest = new QPushButton(q(TextHlaseni(43)));
    ButtonProvest->setObjectName(QStringLiteral("ButtonProvest"));
    ButtonProvest->setDefault(true);
    ButtonStorno = new QPushButton(q(TextHlaseni(2)));
    ButtonStorno->setObjectName(QStringLiteral("ButtonStorno"));
    ButtonStorno->setAutoDefault(false);
    OznacTlacitkoStorno(ButtonStorno);
    spodek->addWidget(ButtonProvest);
    spodek->addWidget(ButtonStorno);
    hlavni->addLayout(spodek);

    // The tree's pop-up menu and the hidden Alt+C.
    A = new QAction(q(TextHlaseni(44)), this);
    A->setObjectName(QStringLiteral("A"));
    // Hidden and disabled until ukazZaskrtavani finds a change, so its Ctrl+D shortcut does
    // nothing before then.
    A_UnselAll = new QAction(QStringLiteral("Odznač vše"), this);
    A_UnselAll->setObjectName(QStringLiteral("A_UnselAll"));
    A_UnselAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    A_UnselAll->setVisible(false);
    A_UnselAll->setEnabled(false);
    A_AltC = new QAction(this);
    A_AltC->setObjectName(QStringLiteral("A_AltC"));
    A_AltC->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    addAction(A);
    addAction(A_UnselAll);
    addAction(A_AltC);  // a window action is never displayed; only its shortcut works
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(A);
    menu->addAction(A_UnselAll);

    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(TreeView1->viewport()->mapToGlobal(p)); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { nastavAkciA(); });
    connect(A, &QAction::triggered, this, SlotSHakem([this] { ukazSQL(); }));
    connect(A_UnselAll, &QAction::triggered, this, SlotSHakem([this] { odznacVse(); }));
    connect(A_AltC, &QAction::triggered, this, SlotSHakem([this] { ukazZaskrtavani(); }));
    connect(B_Zal, &QPushButton::clicked, this, SlotSHakem([this] { zaloha(); }));
    connect(ButtonProvest, &QPushButton::clicked, this, SlotSHakem([this] { provest(); }));
    // Connected directly; during a run reject itself refuses.
    connect(ButtonStorno, &QPushButton::clicked, this, [this] { reject(); });

    // The tree: the root in bold, the root and the group headings expanded.
    pridejUzel(nullptr, strom);
    // pridejUzel(nullptr, …) made the root the single top-level item.
    if (QTreeWidgetItem* root = TreeView1->topLevelItem(0)) {
        QFont f = root->font(0);
        f.setBold(true);
        root->setFont(0, f);
        TreeView1->scrollToItem(root);
    }
    // Sets A's first state, since building the tree need not change the current item.
    nastavAkciA();
}

// Recursive depth-first copy of the node. Items are enabled and selectable only; ukazZaskrtavani
// adds the checkable flag later, and only to change nodes.
void TsqAlterForm::pridejUzel(QTreeWidgetItem* rodic, const TUzelZmen& u) {
    auto* item = rodic ? new QTreeWidgetItem(rodic) : new QTreeWidgetItem(TreeView1);
    item->setText(0, q(u.Text));
    const QPixmap pic = obrazek(u.Obrazek, 16);
    if (!pic.isNull()) item->setIcon(0, QIcon(pic));
    item->setData(0, RoleSql, q(u.Sql));
    item->setData(0, RoleZmena, u.Zmena);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (const TUzelZmen& d : u.Deti) pridejUzel(item, d);
    if (u.Rozbalit) item->setExpanded(true);
}

void TsqAlterForm::nastavAkciA() {
    const QTreeWidgetItem* i = TreeView1->currentItem();
    // Show SQL is enabled only for an item that is not the root and carries a statement; ukazSQL
    // checks the same conditions itself.
    A->setEnabled(i && i->parent() && !i->data(0, RoleSql).toString().isEmpty());
}

// Runs only once: the first Alt+C ticks every change node and expands its ancestors so that all
// tick boxes can be seen. Later presses do nothing, so ticks the user has set are not reset.
void TsqAlterForm::ukazZaskrtavani() {
    if (zaskrtavani_) return;
    zaskrtavani_ = true;
    bool nejaky = false;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        QTreeWidgetItem* i = *it;
        if (!i->data(0, RoleZmena).toBool()) continue;
        nejaky = true;
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Checked);
        for (QTreeWidgetItem* p = i->parent(); p; p = p->parent()) p->setExpanded(true);
    }
    // Unselect all is offered only when at least one change exists.
    if (nejaky) {
        A_UnselAll->setEnabled(true);
        A_UnselAll->setVisible(true);
    }
}

void TsqAlterForm::odznacVse() {
    // Does nothing before Alt+C; afterwards it unticks only the change nodes, which are the only
    // checkable ones.
    if (!zaskrtavani_) return;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, RoleZmena).toBool()) (*it)->setCheckState(0, Qt::Unchecked);
}

void TsqAlterForm::ukazSQL() {
    const QTreeWidgetItem* i = TreeView1->currentItem();
    if (!i || !i->parent()) return;
    const QString sql = i->data(0, RoleSql).toString();
    if (!sql.isEmpty()) FHelios.ZobrazInformaci(sql.toStdString());
}

// Asks the server for the current database name, then opens the host's backup browse filtered to
// that database.
void TsqAlterForm::zaloha() {
    const host::HeQuery dotaz = FHelios.OtevriSQL("SELECT DB_NAME()");
    const std::string nazev = dotaz.HodnotaPodleIndexu(0).toString();
    FHelios.OtevriPrehledSFiltrem(PrehledZaloh, FiltrZaloh(nazev));
}

// Locks the controls, runs the kept statements and accepts the dialog. FBezim guards against
// closing, because processEvents in the progress callback lets events reach the window during the
// run.
void TsqAlterForm::provest() {
    TreeView1->setEnabled(false);
    ButtonProvest->setEnabled(false);
    ButtonStorno->setEnabled(false);
    B_Zal->setEnabled(false);
    misto_->setCurrentWidget(ProgressBar);
    FBezim = true;
    try {
        // With tick boxes shown, the SQL of each unticked change is collected and its first
        // occurrence is removed from FXSL; a change with empty SQL adds an empty entry, which
        // OdeberVynechane skips.
        if (zaskrtavani_) {
            std::vector<std::string> vynechat;
            for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
                if ((*it)->data(0, RoleZmena).toBool() && (*it)->checkState(0) == Qt::Unchecked)
                    vynechat.push_back((*it)->data(0, RoleSql).toString().toStdString());
            OdeberVynechane(FXSL, vynechat);
        }
        // The range is set after the removal so that its maximum matches the count actually run;
        // e.g. 5 statements with 2 unticked give a range of 0..3 and values 1, 2 and 3.
        ProgressBar->setRange(0, static_cast<int>(FXSL.size()));
        ProgressBar->setValue(0);
        ProvedZmeny(FHelios, FXSL, [this](std::size_t i, const std::string& s) {
            if (i > 0) MemoSkript->clear();
            ProgressBar->setValue(static_cast<int>(i) + 1);
            MemoSkript->setPlainText(q(s));
            // Lets the memo and the bar repaint between statements; otherwise they would only
            // update after the loop.
            QApplication::processEvents();
        });
        MemoSkript->clear();
    } catch (...) {
        // The statements before the failing one stay executed; the dialog can now only be
        // cancelled. Run unattended, nobody would cancel it: it ends with the cancel result.
        FBezim = false;
        TreeView1->setEnabled(true);
        ButtonStorno->setEnabled(true);
        // Queued, so the reject runs later from exec's event loop, after the rethrown exception
        // has left this slot.
        if (BezObsluhy()) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        throw;
    }
    FBezim = false;
    TreeView1->setEnabled(true);
    ButtonStorno->setEnabled(true);
    // Ends exec with Accepted, which zobraz returns as true; FBezim is cleared first, or closing
    // would be refused.
    accept();
}

void TsqAlterForm::showEvent(QShowEvent* e) {
    TfrmPlgPredek::showEvent(e);
    raise();
    activateWindow();
    if (!FByloOnActivate) {
        FByloOnActivate = true;
        // Run unattended, "Provést" is pressed once the window is up. Queued, so that the modal
        // loop runs; on the first show rather than the first activation, which an unattended
        // run in the background may never see.
        if (BezObsluhy())
            QMetaObject::invokeMethod(
                this, [this] { if (ButtonProvest->isEnabled()) ButtonProvest->click(); }, Qt::QueuedConnection);
    }
}

// Ignoring the event keeps the window up during a run; this also covers the title bar's close
// button.
void TsqAlterForm::closeEvent(QCloseEvent* e) {
    if (FBezim) {
        e->ignore();
        return;
    }
    TfrmPlgPredek::closeEvent(e);
}

void TsqAlterForm::reject() {
    if (FBezim) return;  // closing while the statements run is refused
    TfrmPlgPredek::reject();
}

// The dialog lives on the stack, and exec blocks until it ends. xsl is passed on by reference, so
// on return it lacks the statements that were left out.
bool zobraz(QWidget* owner, const host::Helios& helios, const std::string& nadpis, const TUzelZmen& strom,
            bool& ignorovat, std::vector<std::string>& xsl) {
    TsqAlterForm d(owner, helios, xsl, nadpis, strom);
    const int r = d.exec();
    ignorovat = false;  // no control of the dialog gives the ignore result
    return r == QDialog::Accepted;
}

std::string koren() { return PluginKonfig().PluginSystemoveJmeno(); }

// Wraps bare names as modules with no changes, so the tree shows them without children and
// StromZmen still reads their markers.
std::vector<TZmenyModulu> objektyBezZmen(const std::vector<std::string>& objekty) {
    std::vector<TZmenyModulu> r;
    r.reserve(objekty.size());
    for (const std::string& o : objekty) r.push_back(TZmenyModulu{o, {}});
    return r;
}

// Wraps bare names as tables with no objects, so each shows as a single node.
std::vector<TZmenyTabulky> tabulkyBezZmen(const std::vector<std::string>& tabulky) {
    std::vector<TZmenyTabulky> r;
    r.reserve(tabulky.size());
    for (const std::string& t : tabulky) r.push_back(TZmenyTabulky{t, {}});
    return r;
}

}  // namespace

bool ZobrazZmenoveSkripty(QWidget* owner, const host::Helios& helios, const std::string& radek, bool& ignorovat,
                          std::vector<std::string>& xsl) {
    // The single line becomes one table node with no children.
    return zobraz(owner, helios, TextHlaseni(36), StromZmen(koren(), tabulkyBezZmen({radek}), {}), ignorovat, xsl);
}

bool ZobrazChybejiciTabulky(QWidget* owner, const host::Helios& helios, const std::vector<std::string>& tabulky,
                            bool& ignorovat, std::vector<std::string>& xsl) {
    return zobraz(owner, helios, TextHlaseni(36) + "\n" + TextHlaseni(37), StromZmen(koren(), tabulkyBezZmen(tabulky), {}),
                  ignorovat, xsl);
}

bool ZobrazZmenyStruktury(QWidget* owner, const host::Helios& helios, const std::vector<TZmenyTabulky>& slTab,
                          bool& ignorovat, std::vector<std::string>& xsl, const std::vector<TZmenyModulu>& slUProc) {
    return zobraz(owner, helios, TextHlaseni(36), StromZmen(koren(), slTab, slUProc), ignorovat, xsl);
}

bool ZobrazZmenyPrehledu(QWidget* owner, const host::Helios& helios, const std::vector<std::string>& objekty,
                         bool& ignorovat, std::vector<std::string>& xsl) {
    // Objects only, with no tables; the names keep their markers, so StromZmen chooses their
    // pictures and headings.
    return zobraz(owner, helios, TextHlaseni(38), StromZmen(koren(), {}, objektyBezZmen(objekty)), ignorovat, xsl);
}

TZobrazeniZmen DialogZmenStruktury(QWidget* owner) {
    // The owner may be gone by the time the installer calls: then the dialog has none.
    return [owner = QPointer<QWidget>(owner)](const host::Helios& helios, const Tx& zmeny) {
        // The dialog edits this copy, so the Tx's own XSL is not changed; the ignore flag is
        // dropped.
        std::vector<std::string> xsl = zmeny.XSL;
        bool ignorovat = false;
        return ZobrazZmenyStruktury(owner.data(), helios, zmeny.FSL_Tab, ignorovat, xsl, zmeny.FSL_UProc);
    };
}

TZobrazeniChybejicichTabulek DialogChybejicichTabulek(QWidget* owner) {
    return [owner = QPointer<QWidget>(owner)](const host::Helios& helios, const std::vector<std::string>& skripty,
                   const std::vector<std::string>& tabulky) {
        // As above: the dialog edits a copy of the scripts, and the ignore flag is dropped.
        std::vector<std::string> xsl = skripty;
        bool ignorovat = false;
        return ZobrazChybejiciTabulky(owner.data(), helios, tabulky, ignorovat, xsl);
    };
}

}  // namespace plg

/*
 * Builds the rows of the plug-in's about window and shows them in a four-tab modal dialog.
 * RadkyOPluginu reads the host's versions, the installation state and the plug-in configuration
 * into TRadekOPluginu rows. Napln keeps those rows in radky_ and adds one list item per row, in
 * order, so a list row index is also an index into radky_. Copying (the button, or Ctrl+C or
 * Ctrl+Insert on the information tab) turns radky_ into text through TextRadku, and a double-click
 * on a file location row opens its folder through SlozkaSouboru. ZapojOknoOPluginu hooks the
 * window into the run method's About step, which fills the window and shows it.
 */
#include "framework/ui/o_pluginu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

#include "framework/core/general/general.h"
#include "framework/core/hlaseni.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/ui/ikony_helios.h"
#include "framework/ui/ui_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"

namespace plg {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Characters [od, od+delka) of the text (1-based, as the stored version is described).
std::string znaky(const std::string& text, std::size_t od, std::size_t delka)
{
    // od = 0 wraps to the largest size_t and gives empty text, as a start past the end does;
    // substr cuts off a length that runs past the end.
    if (od - 1 >= text.size()) return {};
    return text.substr(od - 1, delka);
}

// The decimal value of text made only of digits with an optional leading sign. Empty text, a lone
// sign or any other character gives vychozi: "0a" gives vychozi, "-7" gives -7.
int celeCislo(const std::string& text, int vychozi)
{
    if (text.empty()) return vychozi;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return vychozi;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return vychozi;
    // Callers in this file pass at most two characters, so std::stoi stays within int range.
    return std::stoi(text);
}

// Caption of both minimum host version rows: message 55 formatted with "Helios" as its argument.
std::string minVerze() { return FormatujText(TextHlaseni(55), {"Helios"}); }

}  // namespace

TRadekOPluginu RadekInstalovaneVerze(const std::string& verze, bool zmenyOK)
{
    // Exactly twelve zeros gives message 100 as the value, marked normal, whatever the completion
    // flag is.
    if (verze == "000000000000") return {TextHlaseni(101), TextHlaseni(100), ZnackaNormalni};
    // Splits the text into parts of 2, 2, 4 and 4 characters. The first two parts lose leading
    // zeros, and an unreadable pair becomes 1 or 0. The last two parts stay as text:
    // "021505000123" gives "2.15.0500.0123". Shorter text gives shorter or empty parts.
    std::string hodnota = std::to_string(celeCislo(znaky(verze, 1, 2), 1)) + "." +
                          std::to_string(celeCislo(znaky(verze, 3, 2), 0)) + "." + znaky(verze, 5, 4) +
                          "." + znaky(verze, 9, 4);
    // When the flag is false, the row keeps the number but adds "(ERROR)" and the problem marker,
    // which Napln paints red.
    if (zmenyOK) return {TextHlaseni(101), hodnota + " (" + TextHlaseni(1) + ")", ZnackaNormalni};
    return {TextHlaseni(101), hodnota + " (ERROR)", ZnackaProblem};
}

std::vector<TRadekOPluginu> RadkyOPluginu(const host::Helios& helios)
{
    const TPluginKonfigBase& k = PluginKonfig();
    const std::int64_t verzeHeliosu = helios.VratVerziHeliosu();
    const std::int32_t verzeSQL = helios.VratVerziSQLServeru();
    bool zmenyOK = false;
    std::string instalovana;
    // Fills zmenyOK and instalovana through the host; RadekInstalovaneVerze turns them into the
    // installed-version row.
    CtiInstalovanyPlugin(helios, zmenyOK, instalovana);
    // A row is a problem when the host's version falls below a required minimum.
    const auto problem = [](bool p) { return p ? ZnackaProblem : ZnackaNormalni; };

    std::vector<TRadekOPluginu> r;
    // Headings carry an empty value. Default-constructed rows (empty texts, normal marker)
    // separate the sections.
    r.push_back({"PLUGIN", "", ZnackaNadpis});
    r.push_back({TextHlaseni(51), k.PluginVerejneJmeno(), ZnackaNormalni});
    r.push_back({TextHlaseni(53), FormatujVerziPluginu(5) + " (beta)", ZnackaNormalni});
    r.push_back({minVerze(), FormatujVerzi(4, k.PluginMinimalniPozadovanaVerzeHeliosu()),
                 problem(verzeHeliosu < k.PluginMinimalniPozadovanaVerzeHeliosu())});
    r.push_back({TextHlaseni(99), NazevVerzeSQLServeru(k.PluginMinimalniPozadovanaVerzeSQLServeru()),
                 problem(verzeSQL < k.PluginMinimalniPozadovanaVerzeSQLServeru())});
    r.push_back(RadekInstalovaneVerze(instalovana, zmenyOK));
    r.push_back({});
    r.push_back({QString::fromStdString(TextHlaseni(54)).toUpper().toStdString(), "", ZnackaNadpis});
    r.push_back({TextHlaseni(54), k.PluginCopyrightVyrobce(), ZnackaNormalni});
    r.push_back({TextHlaseni(119), k.PartnerIdentification(), ZnackaNormalni});
    r.push_back({});
    r.push_back({"PLUGIN (SYS)", "", ZnackaNadpis});
    r.push_back({"ClassID", k.PluginClass_ID().toString(), ZnackaNormalni});
    r.push_back({"SysName", k.PluginSystemoveJmeno(), ZnackaNormalni});
    r.push_back({"ClassName", k.PluginClassName(), ZnackaNormalni});
    // An empty identifier shows message 115 instead of an empty cell.
    r.push_back({TextHlaseni(114), k.PluginIdentifikator().empty() ? TextHlaseni(115) : k.PluginIdentifikator(),
                 ZnackaNormalni});
    // The path of the module that holds this function's code. The file marker makes the row open
    // its folder on a double-click.
    r.push_back({TextHlaseni(102), platform::modulePath(reinterpret_cast<const void*>(&RadkyOPluginu)),
                 ZnackaSoubor});
    r.push_back({});
    r.push_back({TextHlaseni(56), "", ZnackaNadpis});
    r.push_back({TextHlaseni(53), FormatujVerzi(5, VerzeJadra) + " / IHePlugin3 / 36.0", ZnackaNormalni});
    // The framework's own minimum is checked against the same host version as the plug-in's
    // minimum.
    r.push_back({minVerze(), FormatujVerzi(4, MinimalniVerzeHeliosuJadra),
                 problem(verzeHeliosu < MinimalniVerzeHeliosuJadra)});
    r.push_back({TextHlaseni(171), TextHlaseni(84), ZnackaNormalni});
    return r;
}

std::string TextRadku(const std::vector<TRadekOPluginu>& radky)
{
    std::string text;
    for (std::size_t i = 0; i < radky.size(); ++i) {
        // CR LF goes only between rows, so the text has no trailing line break. Rows {"A","1"} and
        // {"B","2"} give A, tab, 1, CR LF, B, tab, 2. Each separator row becomes a lone tab, and
        // no rows give empty text.
        if (i > 0) text += "\r\n";
        text += radky[i].nazev + "\t" + radky[i].hodnota;
    }
    return text;
}

std::string SlozkaSouboru(const std::string& soubor)
{
    std::string slozka = platform::folderOf(soubor);
    // A length of 1 keeps the root "/"; "/opt/x/" becomes "/opt/x".
    if (slozka.size() > 1 && slozka.back() == '/') slozka.pop_back();
    return slozka;
}

TfrmAbout::TfrmAbout(QWidget* owner) : TfrmPlgPredek(owner)
{
    resize(600, 420);
    auto* hlavni = new QVBoxLayout(this);
    pageControlMain_ = new QTabWidget(this);
    pageControlMain_->setObjectName("PageControlMain");
    hlavni->addWidget(pageControlMain_);

    tsInfo_ = new QWidget;
    tsInfo_->setObjectName("tsInfo");
    auto* info = new QHBoxLayout(tsInfo_);
    paintBoxInfo_ = new QLabel;
    paintBoxInfo_->setObjectName("PaintBoxInfo");
    paintBoxInfo_->setFixedSize(32, 32);
    // The icon stays blank when there is no data module or its info image index is negative.
    if (TDataModuleGlobPLG* dm = dmGlobPLG(); dm && dm->Idx().iiInfo >= 0)
        paintBoxInfo_->setPixmap(dm->ImageList32_32.obraz(dm->Idx().iiInfo));
    auto* ikona = new QVBoxLayout;
    ikona->addWidget(paintBoxInfo_);
    ikona->addStretch();
    info->addLayout(ikona);
    auto* seznam = new QVBoxLayout;
    lvInfo_ = new QTreeWidget;
    lvInfo_->setObjectName("LV_Info");
    lvInfo_->setColumnCount(2);
    lvInfo_->setRootIsDecorated(false);
    lvInfo_->setUniformRowHeights(true);
    lvInfo_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvInfo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvInfo_->setStyleSheet("QTreeView::item { border-bottom: 1px solid palette(midlight);"
                           " border-right: 1px solid palette(midlight); }");
    lvInfo_->setColumnWidth(0, 200);
    lvInfo_->setColumnWidth(1, 350);
    QFont font(q(NahradniFont("MS Sans Serif")));
    font.setPointSize(8);
    lvInfo_->setFont(font);
    seznam->addWidget(lvInfo_);
    bCopy_ = new QPushButton(q(TextHlaseni(50)));
    bCopy_->setObjectName("bCopy");
    // Without auto-default, the copy button never takes Enter away from the default OK button.
    bCopy_->setAutoDefault(false);
    auto* radekCopy = new QHBoxLayout;
    radekCopy->addStretch();
    radekCopy->addWidget(bCopy_);
    seznam->addLayout(radekCopy);
    info->addLayout(seznam);
    lvInfo_->setHeaderLabels({q(TextHlaseni(51)), q(TextHlaseni(52))});
    // Tab captions are numbered 1 to 4 to match the Alt+1 to Alt+4 actions below, which select a
    // tab by its position.
    pageControlMain_->addTab(tsInfo_, q("1 - " + TextHlaseni(97)));

    tsLogo_ = new QWidget;
    tsLogo_->setObjectName("tsLogo");
    // The installer window's logo, centred on the tab (the layout halves the free space,
    // rounding toward zero).
    auto* logo = new QVBoxLayout(tsLogo_);
    logo->setContentsMargins(0, 0, 0, 0);
    imageLogo_ = new QLabel;
    imageLogo_->setObjectName("ImageLogoAbout");
    imageLogo_->setAttribute(Qt::WA_TranslucentBackground);
    imageLogo_->setPixmap(ObrazekLogaInstalace());
    // Fixing the label to the pixmap's size makes the centring apply to the image itself rather
    // than to a stretched label.
    imageLogo_->setFixedSize(imageLogo_->pixmap().size());
    logo->addWidget(imageLogo_, 0, Qt::AlignCenter);
    pageControlMain_->addTab(tsLogo_, q("2 - " + TextHlaseni(116)));

    // Read-only monospace text with a permanent vertical scroll bar; the history memo switches the
    // bar to as-needed.
    const auto memo = [](const char* jmeno) {
        auto* m = new QPlainTextEdit;
        m->setObjectName(jmeno);
        m->setReadOnly(true);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QFont f("Courier New");
        f.setStyleHint(QFont::Monospace);
        m->setFont(f);
        return m;
    };
    tsTechPopis_ = new QWidget;
    tsTechPopis_->setObjectName("tsTechPopis");
    memoTechPopis_ = memo("MemoTechPopis");
    (new QVBoxLayout(tsTechPopis_))->addWidget(memoTechPopis_);
    pageControlMain_->addTab(tsTechPopis_, q("3 - " + TextHlaseni(98)));
    tsHistorieVerzi_ = new QWidget;
    tsHistorieVerzi_->setObjectName("tsHistorieVerzi");
    memoHistorieVerzi_ = memo("MemoHistorieVerzi");
    memoHistorieVerzi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (new QVBoxLayout(tsHistorieVerzi_))->addWidget(memoHistorieVerzi_);
    pageControlMain_->addTab(tsHistorieVerzi_, q("4 - " + TextHlaseni(120)));

    bOK_ = new QPushButton(q(TextHlaseni(1)));
    bOK_->setObjectName("bOK");
    bOK_->setDefault(true);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(bOK_);
    hlavni->addLayout(tlacitka);

    // Window-wide shortcuts: Qt::Key_0 + i gives digit keys 1 to 4, and each action passes its
    // number to VyberZalozku.
    for (int i = 1; i <= 4; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QString("A_Zalozka%1").arg(i));
        a->setData(i);
        a->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + i)));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, SlotSHakem([this, i] { VyberZalozku(i); }));
    }
    // OK, like reject, ends the dialog with the OK result.
    connect(bOK_, &QPushButton::clicked, this, [this] { done(platform::mr::Ok); });
    connect(bCopy_, &QPushButton::clicked, this, SlotSHakem([this] { Kopiruj(); }));
    // The top-level index matches radky_ because Napln adds items in row order. A null item gives
    // -1, which OtevriSlozkuRadku rejects.
    connect(lvInfo_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const int radek = lvInfo_->indexOfTopLevelItem(item);
        SpustSHakem([this, radek] { OtevriSlozkuRadku(radek); });
    });
    // The window previews the keys of its controls: the list would otherwise copy only its
    // current row on Ctrl+C.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TfrmAbout::eventFilter(QObject* o, QEvent* e)
{
    // The copy key is consumed before the focused child sees it; every other event goes on to the
    // base class.
    if (e->type() == QEvent::KeyPress && kopirovaciKlavesa(*static_cast<QKeyEvent*>(e))) {
        Kopiruj();
        return true;
    }
    return TfrmPlgPredek::eventFilter(o, e);
}

bool TfrmAbout::kopirovaciKlavesa(const QKeyEvent& e) const
{
    // Only on the information tab, so the memos on the other tabs keep their own copying of
    // selected text.
    return (e.modifiers() & Qt::ControlModifier) && (e.key() == Qt::Key_C || e.key() == Qt::Key_Insert) &&
           pageControlMain_->currentWidget() == tsInfo_;
}

void TfrmAbout::Napln(const host::Helios& helios)
{
    // Each fill starts on the first tab and rebuilds radky_ and the list from scratch, so a second
    // call replaces the earlier content.
    pageControlMain_->setCurrentIndex(0);
    setWindowTitle(q(FormatujText("%s [%s]", {TextHlaseni(49), PluginKonfig().PluginVerejneJmeno()})));
    radky_ = RadkyOPluginu(helios);
    // Repaints stay off while the items are added and are switched back on afterwards.
    lvInfo_->setUpdatesEnabled(false);
    lvInfo_->clear();
    for (const TRadekOPluginu& r : radky_) {
        auto* item = new QTreeWidgetItem({q(r.nazev), q(r.hodnota)});
        for (int c = 0; c < 2; ++c) {
            // Headings turn bold and problems turn red, in both columns; normal and file rows keep
            // the default look.
            if (r.znacka == ZnackaNadpis) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            } else if (r.znacka == ZnackaProblem) {
                item->setForeground(c, QColor(Qt::red));
            }
        }
        lvInfo_->addTopLevelItem(item);
    }
    lvInfo_->setUpdatesEnabled(true);

    const std::string popis = PluginKonfig().PluginTechnickyPopis();
    memoTechPopis_->setPlainText(q(popis));
    // Tabs 3 and 4 are hidden when their text is empty, and VyberZalozku then ignores their
    // shortcuts.
    pageControlMain_->setTabVisible(pageControlMain_->indexOf(tsTechPopis_), !popis.empty());
    const std::string historie = PluginKonfig().PluginHistorieVerzi();
    memoHistorieVerzi_->setPlainText(q(historie));
    pageControlMain_->setTabVisible(pageControlMain_->indexOf(tsHistorieVerzi_), !historie.empty());
}

int TfrmAbout::ShowModalEx(const host::Helios& helios)
{
    Napln(helios);
    // The result of exec, which OK and reject both set to platform::mr::Ok.
    return exec();
}

// Escape and the close button also yield OK, so the dialog never returns a cancel result.
void TfrmAbout::reject() { done(platform::mr::Ok); }

// Copies radky_ from the last Napln; before any fill, the clipboard receives empty text.
void TfrmAbout::Kopiruj() { QApplication::clipboard()->setText(q(TextRadku(radky_))); }

void TfrmAbout::VyberZalozku(int cislo)
{
    // Alt+3 gives index 2. An index out of range or a hidden tab leaves the current tab as it is.
    const int index = cislo - 1;
    if (index < 0 || index >= pageControlMain_->count() || !pageControlMain_->isTabVisible(index)) return;
    pageControlMain_->setCurrentIndex(index);
}

void TfrmAbout::OtevriSlozkuRadku(int radek)
{
    if (radek < 0 || static_cast<std::size_t>(radek) >= radky_.size()) return;
    const TRadekOPluginu& r = radky_[static_cast<std::size_t>(radek)];
    // Only file location rows open a folder; any other row, headings and separators included, does
    // nothing.
    if (r.znacka != ZnackaSoubor) return;
    const std::string slozka = SlozkaSouboru(r.hodnota);
    // An empty folder name opens nothing.
    if (!slozka.empty()) platform::dialogs().openFolder(slozka);
}

void TfrmAbout::keyPressEvent(QKeyEvent* e)
{
    // Handles the copy key when the window itself receives it, not a filtered child.
    if (kopirovaciKlavesa(*e)) {
        Kopiruj();
        e->accept();
        return;
    }
    TfrmPlgPredek::keyPressEvent(e);
}

void ZapojOknoOPluginu()
{
    KrokyVolani().oProgramu = [](const host::Helios& helios) {
        // Widgets need a QApplication, not only a QCoreApplication. Without one the step throws
        // std::runtime_error instead of building the window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("Okno O pluginu nelze zobrazit: plugin běží bez grafického prostředí.");
        // A stack-local window, destroyed when the modal loop returns; its result is not used.
        TfrmAbout okno;
        okno.ShowModalEx(helios);
    };
}

}  // namespace plg

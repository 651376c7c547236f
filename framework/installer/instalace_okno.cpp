/*
 * Builds the installer dialog and ties it to TBehInstalace. The constructor lays out the logo, the
 * title, a hidden gauge, the step caption and two buttons; ShowModalEx reads the legislation and
 * runs the modal loop. bOKClick builds a TPohledInstalace of lambdas over the widgets and runs the
 * whole run synchronously inside the click. FPracuji blocks closing, rejecting and a second click
 * while the run is in progress. An exception from the run is parked in FChyba and raised again
 * after exec returns.
 */
#include "framework/installer/instalace_okno.h"

#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/general/general.h"
#include "framework/core/hlaseni.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/installer/auto_import.h"
#include "framework/installer/instalace_sql.h"
#include "framework/installer/zmeny_dialog.h"
#include "framework/ui/ui_helpers.h"
#include "platform/dialogs.h"

namespace plg {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void nahradFont(QWidget* w) {
    QFont f = w->font();
    f.setFamily(q(NahradniFont(f.family().toStdString())));
    w->setFont(f);
}

}  // namespace

// The low byte is red: 0x00FF8000 gives "#0080ff". Each masked byte is below 0x100, so the text is
// always 7 characters plus NUL and fits the 8-byte buffer.
std::string BarvaZBGR(std::uint32_t bgr) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return buffer;
}

TDialogyInstalace VychoziDialogyInstalace(QWidget* owner) {
    TDialogyInstalace d;
    d.zmenoveSkripty = [owner](const host::Helios& helios, const std::string& radek, std::vector<std::string>& xsl) {
        bool ignorovat = false;
        // The dialog's ignore flag is local and its value is dropped.
        return ZobrazZmenoveSkripty(owner, helios, radek, ignorovat, xsl);
    };
    d.prehledy = [owner](const host::Helios& helios, const std::vector<std::string>& nazvy,
                         std::vector<std::string>& skripty) {
        bool ignorovat = false;
        return ZobrazZmenyPrehledu(owner, helios, nazvy, ignorovat, skripty);
    };
    d.chybejiciTabulky = DialogChybejicichTabulek(owner);
    d.zmenyStruktury = DialogZmenStruktury(owner);
    d.autoImport = [owner](const host::Helios& helios) { AutoImportPoInstalaci(owner, helios); };
    return d;
}

TfrmInstalace::TfrmInstalace(QWidget* owner) : TfrmPlgPredek(owner)
{
    setObjectName("frmInstalace");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(0, 0, 0, 0);

    panelPodklad_ = new QFrame(this);
    panelPodklad_->setObjectName("PanelPodklad");
    panelPodklad_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelPodklad_->setLineWidth(1);
    panelPodklad_->setAutoFillBackground(true);
    QPalette bila = panelPodklad_->palette();
    bila.setColor(QPalette::Window, Qt::white);
    panelPodklad_->setPalette(bila);
    hlavni->addWidget(panelPodklad_);

    auto* podklad = new QVBoxLayout(panelPodklad_);
    podklad->setContentsMargins(16, 12, 16, 12);
    podklad->setSpacing(8);

    imageLogo_ = new QLabel(panelPodklad_);
    imageLogo_->setObjectName("ImageLogo");
    imageLogo_->setAttribute(Qt::WA_TranslucentBackground);
    imageLogo_->setPixmap(ObrazekLogaInstalace());
    podklad->addWidget(imageLogo_, 0, Qt::AlignHCenter);

    labelPrihlaseni_ = new QLabel(panelPodklad_);
    labelPrihlaseni_->setObjectName("LabelPrihlaseni");
    QFont tucne = labelPrihlaseni_->font();
    tucne.setBold(true);
    labelPrihlaseni_->setFont(tucne);
    labelPrihlaseni_->setAlignment(Qt::AlignCenter);
    podklad->addWidget(labelPrihlaseni_);

    panelProcPruh_ = new QFrame(panelPodklad_);
    panelProcPruh_->setObjectName("PanelProcPruh");
    panelProcPruh_->setMinimumWidth(380);
    auto* pruh = new QVBoxLayout(panelProcPruh_);
    pruh->setContentsMargins(0, 0, 0, 0);
    procPruh_ = new QProgressBar(panelProcPruh_);
    procPruh_->setObjectName("ProcPruh");
    procPruh_->setTextVisible(false);
    procPruh_->setFixedHeight(16);
    pruh->addWidget(procPruh_);
    // Hidden until the run shows it; its place stays.
    QSizePolicy misto = panelProcPruh_->sizePolicy();
    misto.setRetainSizeWhenHidden(true);
    panelProcPruh_->setSizePolicy(misto);
    panelProcPruh_->setVisible(false);
    podklad->addWidget(panelProcPruh_);

    labelCoTestuji_ = new QLabel(panelPodklad_);
    labelCoTestuji_->setObjectName("LabelCoTestuji");
    labelCoTestuji_->setAlignment(Qt::AlignCenter);
    podklad->addWidget(labelCoTestuji_);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->setContentsMargins(0, 4, 0, 0);
    tlacitka->addStretch();
    bOK_ = new QPushButton(panelPodklad_);
    bOK_->setObjectName("bOK");
    bOK_->setDefault(true);
    bStorno_ = new QPushButton(panelPodklad_);
    bStorno_->setObjectName("bStorno");
    OznacTlacitkoStorno(bStorno_);
    tlacitka->addWidget(bOK_);
    tlacitka->addWidget(bStorno_);
    podklad->addLayout(tlacitka);

    // FormCreate
    for (QWidget* w : {static_cast<QWidget*>(labelPrihlaseni_), static_cast<QWidget*>(labelCoTestuji_),
                       static_cast<QWidget*>(bOK_), static_cast<QWidget*>(bStorno_)})
        nahradFont(w);
    labelCoTestuji_->clear();
    bOK_->setText(q(TextHlaseni(19)));
    bStorno_->setText(q(TextHlaseni(2)));
    // Matches FMaximum's default until the run sets the real maximum.
    procPruh_->setRange(0, 13);
    procPruh_->setValue(0);
    std::uint32_t barva = Profil().barvaPruhuInstalace;
    labelPrihlaseni_->setText(q(FormatujText(TextHlaseni(18), {PluginKonfig().PluginVerejneJmeno(), FormatujVerziPluginu(5)})));
    // The logo itself is the plug-in's when it has one (ObrazekLogaInstalace); so is the colour.
    if (const QPixmap* logo = PluginKonfig().PluginLogo(); logo && !logo->isNull())
        if (PluginKonfig().PluginProgressBarColor() != 0xFFFFFF) barva = PluginKonfig().PluginProgressBarColor();
    procPruh_->setStyleSheet(q("QProgressBar { border: 1px solid #a0a0a0; background: white; }"
                               "QProgressBar::chunk { background-color: " + BarvaZBGR(barva) + "; }"));

    connect(bOK_, &QPushButton::clicked, this, SlotSHakem([this] { bOKClick(); }));
    connect(bStorno_, &QPushButton::clicked, this, SlotSHakem([this] { done(platform::mr::Cancel); }));
    adjustSize();
    // The size is fixed once; because the hidden gauge keeps its place, showing it later does not
    // resize the window.
    setFixedSize(sizeHint());
}

void TfrmInstalace::Priprav(const host::Helios& helios) {
    FHelios = helios;
    const host::HeQuery q = helios.OtevriSQL("SELECT Legislativa FROM TabHGlob");
    // Legislation is 0 when TabHGlob has no row or its value is null or empty.
    NastavLegislativuInstalace(q.JeKonec() || q.HodnotaPodleIndexu(0).isNullOrEmpty() ? 0
                                                                                       : q.HodnotaPodleIndexu(0).toInt());
}

int TfrmInstalace::ShowModalEx(const host::Helios& helios) {
    Priprav(helios);
    FChyba = nullptr;
    const int vysledek = exec();
    // std::exchange clears FChyba, so a later ShowModalEx does not raise the same error again.
    if (FChyba) std::rethrow_exception(std::exchange(FChyba, nullptr));
    return vysledek;
}

void TfrmInstalace::showEvent(QShowEvent* e) {
    TfrmPlgPredek::showEvent(e);
    VystredFormular(this);
    // Only the first show starts an unattended run; later shows just recentre the window.
    if (FByloOnActivate) return;
    FByloOnActivate = true;
    // Unattended: the run starts at once, after the window has shown itself.
    if (BezObsluhy()) QMetaObject::invokeMethod(this, [this] { SpustSHakem([this] { bOK_->click(); }); }, Qt::QueuedConnection);
}

void TfrmInstalace::closeEvent(QCloseEvent* e) {
    if (FPracuji) {
        e->ignore();
        return;
    }
    TfrmPlgPredek::closeEvent(e);
}

void TfrmInstalace::reject() {
    if (FPracuji) return;
    TfrmPlgPredek::reject();
}

void TfrmInstalace::bOKClick() {
    if (FPracuji) return;
    // Both buttons are disabled and FPracuji is set before any message processing, so nothing can
    // close the window or start a second run.
    bOK_->setEnabled(false);
    bStorno_->setEnabled(false);
    FPracuji = true;

    TPohledInstalace pohled;
    pohled.ukazText = [this](const std::string& t) {
        labelCoTestuji_->setText(q(t));
        labelCoTestuji_->repaint();
    };
    pohled.nastavMaximum = [this](int maximum) {
        procPruh_->setMaximum(maximum);
        panelProcPruh_->setVisible(true);
    };
    pohled.posunPruh = [this] { procPruh_->setValue(procPruh_->value() + 1); };
    // User input is excluded, so clicks and keys do not reach the window while steps run.
    pohled.zpracujZpravy = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    pohled.povolStorno = [this] {
        // From this point on, the window may be closed or rejected again.
        FPracuji = false;
        bStorno_->setEnabled(true);
    };
    pohled.zavri = [this] { done(platform::mr::Ok); };
    pohled.ukonciAplikaci = [this] {
        if (FUkonceniAplikace) FUkonceniAplikace();
        else if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };

    TBehInstalace beh(FHelios, FMaDialogy ? FDialogy : VychoziDialogyInstalace(this), std::move(pohled));
    bool uspech = false;
    try {
        uspech = beh.Spust();
    } catch (...) {
        // The exception is kept here instead of passing through Qt's event handling; ShowModalEx
        // raises it again.
        FChyba = std::current_exception();
    }
    FPracuji = false;
    bStorno_->setEnabled(true);
    // A complete run has already closed the window with Ok through zavri; a failure or an
    // exception closes it with Cancel.
    if (!uspech) done(platform::mr::Cancel);
}

void ZapojInstalaci() {
    KrokyVolani().instalace = [](const host::Helios& helios) {
        // Needs a widget application; with only a QCoreApplication, or none at all, the call
        // throws instead of creating the window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("Instalaci pluginu nelze spustit: plugin běží bez grafického prostředí.");
        TfrmInstalace okno;
        okno.ShowModalEx(helios);
    };
}

}  // namespace plg

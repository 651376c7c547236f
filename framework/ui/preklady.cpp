/*
 * Builds the translations dialog and runs its two transfers against the translation portal:
 * uploading message rows, or downloading language files into a folder. ZapojOknoPrekladu registers
 * a step that creates the dialog. ShowModalEx sets the direction through Priprav and runs the
 * dialog. OK calls Prenos, which checks the password (and, for downloads, the folder) before
 * calling OdesliTextyNaPortal or StahniJazykoveSoubory. Both transfers open a session through
 * Prihlaseni, which logs in when built and logs off when destroyed. Each transfer fills a list of
 * lines, and Prenos appends that list to the read-only memo even when the transfer throws.
 */
#include "framework/ui/preklady.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/portal_prekladu.h"
#include "framework/ui/adresar_dialog.h"
#include "framework/ui/ovladace_he.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace plg {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Login on a new connection; Logoff on every way out.
class Prihlaseni {
public:
    // Members are built in declaration order, so spojeni_ exists before ws_ is built on it. If
    // Login throws, the constructor never completes, so the destructor and its Logoff do not run
    // for that object.
    explicit Prihlaseni(const std::string& heslo)
        : spojeni_(PluginKonfig().PluginSystemoveJmeno()), ws_(spojeni_, AdresaPortalu())
    {
        ws_.Login(PluginKonfig().PluginSystemoveJmeno(), heslo, 2);
    }
    ~Prihlaseni()
    {
        // An exception leaving a destructor during stack unwinding calls std::terminate, so a
        // failing Logoff is swallowed here.
        try {
            ws_.Logoff();
        } catch (...) {
            // the call's own failure (if any) is the one reported
        }
    }
    wsSoap& ws() { return ws_; }

private:
    TSpojeniPortalu spojeni_;
    wsSoap ws_;
};

}  // namespace

void StahniJazykoveSoubory(const std::string& heslo, const std::string& slozka, std::vector<std::string>& radky)
{
    // The trailing separator lets the file name be appended directly.
    const std::string cil = platform::withTrailingSlash(slozka);
    Prihlaseni p(heslo);
    for (const Language& l : p.ws().GetLanguages()) {
        // A language without a public name prints as an empty name, e.g. ID 3 gives " (3)".
        radky.push_back(l.PubName.value_or("") + " (" + std::to_string(l.ID) + ")");
        // With folder "/tmp/j" and ID 2, the file becomes /tmp/j/<system name>Lng2.zip.
        const std::string soubor =
            cil + PluginKonfig().PluginSystemoveJmeno() + "Lng" + std::to_string(l.ID) + ".zip";
        const std::string data = p.ws().GetLanguageFile(l.ID, TypeOfFile::HeliosOrangePluginLangDll);
        platform::writeFileAtomic(soubor, data);
        // This line is pushed only after the write returns. A failing download or write therefore
        // leaves that language's name line without its file line.
        radky.push_back(soubor + " (" + std::to_string(data.size()) + " bytes)");
        radky.push_back("");
    }
}

void OdesliTextyNaPortal(const std::string& heslo, const std::vector<TplgHlaska>& hlasky,
                         std::vector<std::string>& radky)
{
    // The check comes before Prihlaseni is built, so this path never logs in.
    if (hlasky.empty()) {
        radky.push_back(TextHlaseni(167));
        return;
    }
    Prihlaseni p(heslo);
    std::vector<Text> texty;
    // An empty text becomes an absent field rather than an empty string. The Czech text H is
    // always sent, even when empty.
    const auto kdyzNeni = [](std::string_view t) {
        return t.empty() ? std::optional<std::string>() : std::optional<std::string>(std::string(t));
    };
    for (const TplgHlaska& h : hlasky) {
        Text t;
        t.ID = std::to_string(h.W);
        t.CZ = std::string(h.H);
        t.SK = kdyzNeni(h.SK);
        t.EN = kdyzNeni(h.E);
        t.DE = kdyzNeni(h.D);
        t.I = kdyzNeni(h.I);
        texty.push_back(std::move(t));
    }
    p.ws().PutTexts(texty);
    // The IDs that CheckTexts reports go to Commit as its first list, and the second list is
    // empty. An ID the portal left out becomes an empty string.
    std::vector<std::string> stare;
    for (const OldText& o : p.ws().CheckTexts()) stare.push_back(o.ID.value_or(""));
    const CommitResult r = p.ws().Commit(stare, {});
    // These lines are pushed only after Commit returns. If any earlier call throws, radky stays
    // empty.
    radky.push_back("New texts: " + std::to_string(r.New));
    radky.push_back("Changed texts: " + std::to_string(r.Changed));
    radky.push_back("Activated texts: " + std::to_string(r.Activated));
    radky.push_back("Deactivated texts: " + std::to_string(r.Deactivated));
    radky.push_back("InfosChanged texts: " + std::to_string(r.InfosChanged));
    radky.push_back("AuthorsChanged texts: " + std::to_string(r.AuthorsChanged));
    radky.push_back("CategoriesChanged texts:" + std::to_string(r.CategoriesChanged));
}

TfrmPreklady::TfrmPreklady(QWidget* owner) : TfrmPlgPredek(owner)
{
    setWindowTitle(q(PluginKonfig().PluginSystemoveJmeno()));
    resize(520, 360);
    // The widgets below are created without parents and get their parent when the layouts under
    // hlavni take them in. Their object names let code and tests find them.
    auto* hlavni = new QVBoxLayout(this);

    auto* panelHeslo = new QHBoxLayout;
    auto* lbHeslo = new QLabel(q(TextHlaseni(163) + ":"));
    editHeslo_ = new QLineEdit;
    editHeslo_->setObjectName("EditHeslo");
    editHeslo_->setEchoMode(QLineEdit::Password);
    lbHeslo->setBuddy(editHeslo_);
    chbZobrazitHeslo_ = new QCheckBox(q(TextHlaseni(164)));
    chbZobrazitHeslo_->setObjectName("chbZobrazitHeslo");
    panelHeslo->addWidget(lbHeslo);
    panelHeslo->addWidget(editHeslo_, 1);
    panelHeslo->addWidget(chbZobrazitHeslo_);
    hlavni->addLayout(panelHeslo);

    // The folder row is a widget of its own so Priprav can hide it as a whole for uploads.
    panelCesta_ = new QWidget;
    panelCesta_->setObjectName("PanelCesta");
    auto* cesta = new QHBoxLayout(panelCesta_);
    cesta->setContentsMargins(0, 0, 0, 0);
    auto* lbCesta = new QLabel(q(TextHlaseni(165) + ":"));
    ceCesta_ = new TComboEditHE;
    ceCesta_->setObjectName("ceCesta");
    lbCesta->setBuddy(ceCesta_);
    cesta->addWidget(lbCesta);
    cesta->addWidget(ceCesta_, 1);
    hlavni->addWidget(panelCesta_);

    auto* lbVysledek = new QLabel(q(TextHlaseni(166) + ":"));
    memoVysledek_ = new TMemoHe;
    memoVysledek_->setObjectName("MemoVysledek");
    memoVysledek_->setReadOnly(true);
    memoVysledek_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbVysledek->setBuddy(memoVysledek_);
    hlavni->addWidget(lbVysledek);
    hlavni->addWidget(memoVysledek_, 1);

    bOK_ = new QPushButton(q(TextHlaseni(1)));
    bOK_->setObjectName("bOK");
    // OK is the default button, so Enter in the password edit presses it. Storno has autoDefault
    // off so that focusing it does not make it the default.
    bOK_->setDefault(true);
    bStorno_ = new QPushButton(q(TextHlaseni(2)));
    bStorno_->setObjectName("bStorno");
    bStorno_->setAutoDefault(false);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(bOK_);
    tlacitka->addWidget(bStorno_);
    hlavni->addLayout(tlacitka);

    connect(chbZobrazitHeslo_, &QCheckBox::toggled, this, [this](bool zobrazit) {
        editHeslo_->setEchoMode(zobrazit ? QLineEdit::Normal : QLineEdit::Password);
    });
    ceCesta_->OnButtonClick = [this] { SpustSHakem([this] { vyberSlozku(); }); };
    connect(bOK_, &QPushButton::clicked, this, SlotSHakem([this] { Prenos(); }));
    // done returns Cancel from the exec call in ShowModalEx.
    connect(bStorno_, &QPushButton::clicked, this, [this] { done(platform::mr::Cancel); });
}

void TfrmPreklady::Priprav(const host::Helios& helios, TplgSmerPrenosuHlasek smer)
{
    FHelios = helios;
    FSmerPrenosu = smer;
    panelCesta_->setVisible(smer == TplgSmerPrenosuHlasek::sphDoDLL);
}

int TfrmPreklady::ShowModalEx(const host::Helios& helios, TplgSmerPrenosuHlasek smer)
{
    Priprav(helios, smer);
    const int vysledek = exec();
    // The context is replaced by a default one once the dialog closes, so the window keeps none
    // between runs.
    FHelios = host::Helios();
    return vysledek;
}

void TfrmPreklady::vyberSlozku()
{
    TDirectoryDialogHe d;
    d.Title = TextHlaseni(165);
    d.DirName = ceCesta_->text().toStdString();
    // The edit changes only when the dialog reports a choice; a cancel leaves the text as it was.
    if (d.Execute()) ceCesta_->setText(q(d.DirName));
}

void TfrmPreklady::vypis(const std::vector<std::string>& radky)
{
    for (const std::string& r : radky) memoVysledek_->appendPlainText(q(r));
}

void TfrmPreklady::Prenos()
{
    // The password is trimmed, so a password of spaces only counts as empty and is refused.
    const std::string heslo = editHeslo_->text().trimmed().toStdString();
    if (heslo.empty()) {
        FHelios.ZobrazChybu(TextHlaseni(168));
        editHeslo_->setFocus();
        return;
    }
    std::vector<std::string> radky;
    // Whatever the transfer produced stays in the memo, also when it fails.
    struct Vypis {
        TfrmPreklady* okno;
        std::vector<std::string>& radky;
        ~Vypis() { okno->vypis(radky); }
    };
    if (FSmerPrenosu == TplgSmerPrenosuHlasek::sphNaWeb) {
        Vypis v{this, radky};
        OdesliTextyNaPortal(heslo, VlastniHlasky, radky);
    } else {
        const QString cesta = ceCesta_->text().trimmed();
        // The trimmed path is written back so the edit shows the path that was checked.
        ceCesta_->setText(cesta);
        const std::string slozka = cesta.toStdString();
        // An empty path and a missing folder each show their own message and return before any
        // login.
        if (slozka.empty() || !platform::folderExists(slozka)) {
            FHelios.ZobrazChybu(TextHlaseni(slozka.empty() ? 169 : 170));
            ceCesta_->setFocus();
            return;
        }
        Vypis v{this, radky};
        StahniJazykoveSoubory(heslo, slozka, radky);
    }
    // This is reached only when the transfer did not throw. OK is hidden and Storno is relabelled,
    // so the finished dialog can only be closed.
    bOK_->setVisible(false);
    bStorno_->setText(q(TextHlaseni(15)));
}

void ZapojOknoPrekladu()
{
    KrokyVolani().preklady = [](const host::Helios& helios, int prikaz) {
        // Widgets need a QApplication, so under a QCoreApplication, or with no application at all,
        // the step throws instead of opening a window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("Okno překladů nelze zobrazit: plugin běží bez grafického prostředí.");
        TfrmPreklady okno;
        // Command -6 selects the download into a folder; every other command selects the upload.
        okno.ShowModalEx(helios, prikaz == -6 ? TplgSmerPrenosuHlasek::sphDoDLL : TplgSmerPrenosuHlasek::sphNaWeb);
    };
}

}  // namespace plg

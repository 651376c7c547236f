/*
 * Offers, after an installation run, the plug-in's distributed forms, filters and copies whose
 * files are newer than the day stored in TabPluginInfo, and imports the ones the user ticks. Kinds
 * (one file name each) are grouped into three dialog groups, and each group shares one date column
 * and one host import code. AutoImportPoInstalaci first looks up each group's newer file and opens
 * TfrmPlgAutoImport only if one is found. After OK, ProvedAutoImport looks the files up again,
 * imports or journals each group and writes the file's day back so the file is not offered again.
 */
#include "framework/installer/auto_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <optional>
#include <string_view>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/modul.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/priprava_volani.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/ikony_helios.h"
#include "platform/files.h"
#include "platform/variant.h"

namespace plg {

namespace {

// One kind of distributed file: its configured names, the date column of TabPluginInfo and the
// kind code of the host's import.
struct TDruhAutoImportu {
    // Getters of the plug-in configuration, called through a member pointer as
    // (PluginKonfig().*cesky)().
    const std::string& (TPluginKonfigBase::*cesky)() const;
    const std::string& (TPluginKonfigBase::*jazyk)() const;
    const char* sloupecData;
    int druhImportu;
};

// Indexed by kind number 0 to 4. Kinds 1 and 2 share the filter column and kinds 3 and 4 the copy
// column, with import code 2 for all four, so a group's first kind alone gives its column and
// code.
const std::array<TDruhAutoImportu, 5> druhy = {{
    {&TPluginKonfigBase::AutoImp_Formulare_Cesky, &TPluginKonfigBase::AutoImp_Formulare_Jazyk, "DatumDistribTiskForm", 1},
    {&TPluginKonfigBase::AutoImp_Filtry_Cesky, &TPluginKonfigBase::AutoImp_Filtry_Jazyk, "DatumDistribFiltru", 2},
    {&TPluginKonfigBase::AutoImp_FiltryN_Cesky, &TPluginKonfigBase::AutoImp_FiltryN_Jazyk, "DatumDistribFiltru", 2},
    {&TPluginKonfigBase::AutoImp_Opisy_Cesky, &TPluginKonfigBase::AutoImp_Opisy_Jazyk, "DatumDistribOpisu", 2},
    {&TPluginKonfigBase::AutoImp_OpisyN_Cesky, &TPluginKonfigBase::AutoImp_OpisyN_Jazyk, "DatumDistribOpisu", 2},
}};

// A group of the dialog: its two kinds, the message of its tick box and the box's name.
struct TSkupinaAutoImportu {
    int druhA;
    int druhB;
    TplgTxt hlaska;
    const char* jmeno;
};

// Indexed by group number. The forms group names kind 0 twice, so it has a single candidate file.
const std::array<TSkupinaAutoImportu, PocetSkupinAutoImportu> skupiny = {{
    {0, 0, 45, "chbTiskForm"},
    {1, 2, 46, "chbFiltry"},
    {3, 4, 47, "chbOpisy"},
}};

// at() throws std::out_of_range for a group outside 0 to 2.
const TSkupinaAutoImportu& skupinaCislo(int skupina) { return skupiny.at(static_cast<std::size_t>(skupina)); }

// The group is active when its first kind's Czech name is configured.
bool aktivni(const TSkupinaAutoImportu& s)
{
    return !(PluginKonfig().*druhy[static_cast<std::size_t>(s.druhA)].cesky)().empty();
}

// Gives the first group listing the kind, or -1 for a kind outside 0 to 4.
int skupinaDruhu(int druh)
{
    for (int i = 0; i < PocetSkupinAutoImportu; ++i)
        if (skupiny[static_cast<std::size_t>(i)].druhA == druh || skupiny[static_cast<std::size_t>(i)].druhB == druh)
            return i;
    return -1;
}

// The language name with its "%.2d" filled with the two-digit number (the names are the
// configuration's own, so no other placeholder is looked for).
std::string jazykovyNazev(const std::string& vzor, int cislo)
{
    static constexpr std::string_view misto = "%.2d";
    const auto pozice = vzor.find(misto);
    if (pozice == std::string::npos) return vzor;
    // Two digits and a terminator. For 4 this gives "04" and for 7 "07", so "name%.2d" becomes
    // "name04". Numbers above 99 keep only their last two digits.
    const char dvojcisli[] = {static_cast<char>('0' + cislo / 10 % 10), static_cast<char>('0' + cislo % 10), 0};
    std::string nazev = vzor;
    nazev.replace(pozice, misto.size(), dvojcisli);
    return nazev;
}

// Built from year, month and day only, so comparisons of .days go by calendar day and ignore the
// time.
platform::DateTime celyDen(int rok, int mesic, int den) { return platform::DateTime::fromDate(rok, mesic, den); }

// The file's last-modified day in local time, as the host's own file dates are.
platform::DateTime denZmenySouboru(const std::string& soubor)
{
    // Callers pass only files already checked with fileExists.
    const QDate d = QFileInfo(QString::fromStdString(soubor)).lastModified().date();
    return celyDen(d.year(), d.month(), d.day());
}

// The stored day of the group; nothing when NULL or without a row (never imported).
std::optional<platform::DateTime> ulozenyDen(const host::Helios& helios, const TSkupinaAutoImportu& s)
{
    // Only the first column of the first row is read.
    const host::HeQuery q = helios.OtevriSQL(
        FormatujText("SELECT %s FROM TabPluginInfo WHERE NazevSys=%s",
                     {druhy[static_cast<std::size_t>(s.druhA)].sloupecData,
                      SqlNText(PluginKonfig().PluginSystemoveJmeno())}));
    if (q.PocetRadku() == 0) return std::nullopt;
    const platform::Variant v = q.HodnotaPodleIndexu(0);
    if (v.isNullOrEmpty()) return std::nullopt;
    // The stored time of day is dropped, so a value written by ProvedAutoImport reads back as the
    // same day.
    const platform::CivilDateTime c = v.toDateTime().civil();
    return celyDen(c.year, c.month, c.day);
}

}  // namespace

TAutoImportProstredi AutoImportProstrediProcesu()
{
    // The legislation is read once here, and all later lookups use this copy.
    return {platform::folderOf(CestaModulu()) + "SYSTEM/", Legislativa()};
}

std::string SouborDruhu(int druh, const TAutoImportProstredi& prostredi)
{
    const int skupina = skupinaDruhu(druh);
    // An unknown kind or an inactive group yields an empty path, which callers skip.
    if (skupina < 0 || !aktivni(skupinaCislo(skupina))) return {};
    const TDruhAutoImportu& d = druhy[static_cast<std::size_t>(druh)];
    std::string soubor = prostredi.slozka + (PluginKonfig().*d.cesky)();
    // Only legislations 1 and 2 have a language file. Legislation 1 tries number 04 and 2 tries
    // 07, and if that file is missing the Czech path stays.
    if (prostredi.legislativa == 1 || prostredi.legislativa == 2) {
        const std::string jazykovy =
            prostredi.slozka + jazykovyNazev((PluginKonfig().*d.jazyk)(), prostredi.legislativa == 1 ? 4 : 7);
        if (platform::fileExists(jazykovy)) soubor = jazykovy;
    }
    return soubor;
}

std::string NovejsiSouborSkupiny(const host::Helios& helios, int skupina, const TAutoImportProstredi& prostredi)
{
    const TSkupinaAutoImportu& s = skupinaCislo(skupina);
    if (!aktivni(s)) return {};
    const std::optional<platform::DateTime> ulozeny = ulozenyDen(helios, s);
    // The first kind is tried first. The second counts only when the first is missing or not
    // newer.
    for (const int druh : {s.druhA, s.druhB}) {
        const std::string soubor = SouborDruhu(druh, prostredi);
        if (soubor.empty() || !platform::fileExists(soubor)) continue;
        // The same day does not count as newer.
        if (!ulozeny || denZmenySouboru(soubor).days > ulozeny->days) return soubor;
    }
    return {};
}

void ProvedAutoImport(const host::Helios& helios, const TAutoImportProstredi& prostredi,
                      const std::array<TVolbaSkupiny, PocetSkupinAutoImportu>& volby)
{
    const std::string systemoveJmeno = PluginKonfig().PluginSystemoveJmeno();
    for (int i = 0; i < PocetSkupinAutoImportu; ++i) {
        const TVolbaSkupiny& volba = volby[static_cast<std::size_t>(i)];
        // Groups not offered in the dialog keep their stored day untouched.
        if (!volba.povoleno) continue;
        const TSkupinaAutoImportu& s = skupinaCislo(i);
        const std::string soubor = NovejsiSouborSkupiny(helios, i, prostredi);
        if (soubor.empty()) continue;  // gone or already recorded since it was offered
        const TDruhAutoImportu& a = druhy[static_cast<std::size_t>(s.druhA)];
        if (volba.zaskrtnuto) {
            // An import the host reports as failed leaves the day, so the file is offered again.
            if (!helios.ImportujDefinici(a.druhImportu, soubor)) continue;
        } else {
            // Declining still records the day below, so a declined file is not offered again until
            // a newer one arrives.
            ZapisDoZurnaluSJmenem(helios, systemoveJmeno, 1, 55, TextHlaseni(s.hlaska));
        }
        // Both kinds of a group write the first kind's column, which holds for every group because
        // their kinds share the column.
        helios.ProvedSQL(FormatujText("UPDATE TabPluginInfo SET %s=%s WHERE NazevSys=%s",
                                      {a.sloupecData, SqlDatum(denZmenySouboru(soubor)), SqlNText(systemoveJmeno)}));
    }
}

void AutoImportPoInstalaci(QWidget* owner, const host::Helios& helios, const TAutoImportProstredi& prostredi)
{
    // The files are sought before the window is made: with nothing to offer no window is needed.
    std::array<std::string, PocetSkupinAutoImportu> soubory;
    // Set when any group has a file. Without one the function returns before any window is made.
    bool nalezeno = false;
    for (int i = 0; i < PocetSkupinAutoImportu; ++i) {
        soubory[static_cast<std::size_t>(i)] = NovejsiSouborSkupiny(helios, i, prostredi);
        nalezeno = nalezeno || !soubory[static_cast<std::size_t>(i)].empty();
    }
    if (!nalezeno) return;
    std::array<TVolbaSkupiny, PocetSkupinAutoImportu> volby;
    {
        // The dialog lives only in this block, so it is destroyed before the import runs.
        TfrmPlgAutoImport dialog(owner, helios);
        for (int i = 0; i < PocetSkupinAutoImportu; ++i) dialog.NastavSkupinu(i, soubory[static_cast<std::size_t>(i)]);
        if (dialog.exec() != QDialog::Accepted) return;  // "Storno": nothing imported or stored
        // Choices are copied out while the check boxes still exist.
        volby = dialog.Volby();
    }
    ProvedAutoImport(helios, prostredi, volby);
}

void AutoImportPoInstalaci(QWidget* owner, const host::Helios& helios)
{
    // Uses the folder and legislation of the running process.
    AutoImportPoInstalaci(owner, helios, AutoImportProstrediProcesu());
}

// ---- TfrmPlgAutoImport ------------------------------------------------------------------------

namespace {
// Converts the std::string texts for the Qt widgets.
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TfrmPlgAutoImport::TfrmPlgAutoImport(QWidget* owner, host::Helios helios)
    : TfrmPlgPredek(owner), FHelios(std::move(helios))
{
    setObjectName("frmPlgAutoImport");
    const std::string verejneJmeno = PluginKonfig().PluginVerejneJmeno();
    setWindowTitle(q(FormatujText("Import - plugin %s", {verejneJmeno})));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The fixed size matches the absolute geometries set below.
    setFixedSize(410, 295);

    ikona_ = new QLabel(this);
    ikona_->setObjectName("PaintBoxIkona");
    ikona_->setGeometry(16, 1, 32, 32);
    // The icon is set only when the global data module exists and has a valid image index, and
    // otherwise the label stays empty.
    if (TDataModuleGlobPLG* dm = dmGlobPLG(); dm && dm->Idx().iiDBChange >= 0)
        ikona_->setPixmap(dm->ImageList32_32.obraz(dm->Idx().iiDBChange));

    // The message's CR line breaks as the label's own.
    lbInfo_ = new QLabel(q(NahradKonceRadku(FormatujText(TextHlaseni(48), {verejneJmeno}), "\n")), this);
    lbInfo_->setObjectName("lbInfo");
    lbInfo_->setWordWrap(true);
    lbInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbInfo_->setGeometry(65, 10, 335, 110);

    for (int i = 0; i < PocetSkupinAutoImportu; ++i) {
        const TSkupinaAutoImportu& s = skupinaCislo(i);
        auto* box = new QCheckBox(q(TextHlaseni(s.hlaska)), this);
        box->setObjectName(s.jmeno);
        // Stacked 25 pixels apart: tops at 130, 155 and 180.
        box->setGeometry(65, 130 + 25 * i, 335, 21);
        // Boxes start disabled, and only NastavSkupinu enables them. Volby treats a disabled box
        // as not offered.
        box->setEnabled(false);
        chb_[static_cast<std::size_t>(i)] = box;
    }

    bOK_ = new QPushButton(q(TextHlaseni(1)), this);
    bOK_->setObjectName("bOK");
    bOK_->setDefault(true);
    bOK_->setGeometry(230, 258, 80, 27);
    bStorno_ = new QPushButton(q(TextHlaseni(2)), this);
    bStorno_->setObjectName("bStorno");
    bStorno_->setGeometry(320, 258, 80, 27);
    // OK and Storno end exec() with Accepted and Rejected, which AutoImportPoInstalaci checks.
    connect(bOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bStorno_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPlgAutoImport::NastavSkupinu(int skupina, const std::string& soubor)
{
    // chb uses at(), so a group outside 0 to 2 throws.
    QCheckBox* box = chb(skupina);
    box->setEnabled(!soubor.empty());
    box->setChecked(!soubor.empty());
    // The full path is shown as the hint, and an empty path gives no hint.
    box->setToolTip(q(soubor));
}

std::array<TVolbaSkupiny, PocetSkupinAutoImportu> TfrmPlgAutoImport::Volby() const
{
    std::array<TVolbaSkupiny, PocetSkupinAutoImportu> volby{};
    for (std::size_t i = 0; i < volby.size(); ++i)
        volby[i] = {chb_[i]->isEnabled(), chb_[i]->isEnabled() && chb_[i]->isChecked()};
    return volby;
}

void TfrmPlgAutoImport::showEvent(QShowEvent* e)
{
    // The base class handles the show first, and the window is raised afterwards.
    TfrmPlgPredek::showEvent(e);
    // The window brings itself to the foreground.
    raise();
    activateWindow();
}

}  // namespace plg

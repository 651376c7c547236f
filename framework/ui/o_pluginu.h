#pragma once
// TfrmAbout, the plug-in's "about" window (the plug-in browse's command -2): the plug-in's
// identity, the versions it requires and finds, its maker, its system identifiers and the
// framework's own version, one row each, marked normal, heading (bold), problem (red) or file
// location (double-click opens its folder); further tabs show the logo, the technical
// description and the version history. Every caption comes from the message table.

#include <string>
#include <vector>

#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace plg {

// Row markers.
constexpr int ZnackaNormalni = 0;
constexpr int ZnackaNadpis = -1;
constexpr int ZnackaProblem = -2;
constexpr int ZnackaSoubor = -3;

struct TRadekOPluginu {
    std::string nazev;
    std::string hodnota;
    int znacka = ZnackaNormalni;
    bool operator==(const TRadekOPluginu&) const = default;
};

// The framework's own version and the lowest host version it runs with.
constexpr std::int64_t VerzeJadra = 0x0000020020250523LL;
constexpr std::int64_t MinimalniVerzeHeliosuJadra = 0x0000020020150300LL;

// The rows of the information list for this host (versions and the installation state are
// read through it).
std::vector<TRadekOPluginu> RadkyOPluginu(const host::Helios& helios);
// The value of the installed-version row from TabPluginInfo's text and completion flag.
TRadekOPluginu RadekInstalovaneVerze(const std::string& verze, bool zmenyOK);
// The copied text: caption, tab, value per row; rows joined by CR LF.
std::string TextRadku(const std::vector<TRadekOPluginu>& radky);
// The folder of a file location row: the file name removed, a trailing "/" removed except at
// the root; empty when the value names no folder.
std::string SlozkaSouboru(const std::string& soubor);

class TfrmAbout : public TfrmPlgPredek {
public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    // Fills the window and shows it modally; the modal result (always OK: the only button is
    // both default and cancel).
    int ShowModalEx(const host::Helios& helios);
    // Fills the window without showing it.
    void Napln(const host::Helios& helios);

    QTabWidget* PageControlMain() const { return pageControlMain_; }
    QTreeWidget* LV_Info() const { return lvInfo_; }
    QPushButton* bCopy() const { return bCopy_; }
    QPushButton* bOK() const { return bOK_; }
    QPlainTextEdit* MemoTechPopis() const { return memoTechPopis_; }
    QPlainTextEdit* MemoHistorieVerzi() const { return memoHistorieVerzi_; }
    QLabel* ImageLogoAbout() const { return imageLogo_; }
    const std::vector<TRadekOPluginu>& Radky() const { return radky_; }

    // bCopy: the rows' text to the clipboard.
    void Kopiruj();
    // Alt+1 ... Alt+4: the tab of that number (1-based) when it is visible.
    void VyberZalozku(int cislo);
    // Double-click on a row: a file location opens its folder.
    void OtevriSlozkuRadku(int radek);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Ctrl+C or Ctrl+Insert while the information tab is shown.
    bool kopirovaciKlavesa(const QKeyEvent& e) const;

    QTabWidget* pageControlMain_ = nullptr;
    QWidget* tsInfo_ = nullptr;
    QWidget* tsLogo_ = nullptr;
    QWidget* tsTechPopis_ = nullptr;
    QWidget* tsHistorieVerzi_ = nullptr;
    QLabel* paintBoxInfo_ = nullptr;
    QTreeWidget* lvInfo_ = nullptr;
    QPushButton* bCopy_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QLabel* imageLogo_ = nullptr;
    QPlainTextEdit* memoTechPopis_ = nullptr;
    QPlainTextEdit* memoHistorieVerzi_ = nullptr;
    std::vector<TRadekOPluginu> radky_;
};

// Makes the run method's About step (command -2 on the plug-in browse) open TfrmAbout.
void ZapojOknoOPluginu();

}  // namespace plg

#pragma once
// Import of the host definitions shipped with a plug-in: print forms, filters and copies of
// documents lying in the folder SYSTEM beside the plug-in library. After an installation run the
// files newer than the day last recorded in TabPluginInfo are offered in TfrmPlgAutoImport, the
// host imports the ticked ones, and the day of each imported or declined file is recorded so that
// it is not offered again. The file names come from the plug-in configuration (AutoImp_*); a
// plug-in that names none never reads TabPluginInfo and shows nothing.

#include <array>
#include <string>

#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace plg {

// After an installation run: offers the plug-in's newer distributed forms, filters and copies
// (folder SYSTEM beside the library) and imports the ticked ones; owner = the installer window.
void AutoImportPoInstalaci(QWidget* owner, const host::Helios& helios);

// ---- the pieces of the procedure ---------------------------------------------------------------

// Where the files lie and which language version of them counts.
struct TAutoImportProstredi {
    std::string slozka;     // the folder SYSTEM beside the plug-in library, ending in "/"
    int legislativa = -1;   // the host's legislation: 1 and 2 prefer the files of language 4 and 7
};
// Those of the running process: the plug-in library's folder + "SYSTEM/", the legislation read
// by the per-call preparation.
TAutoImportProstredi AutoImportProstrediProcesu();

// The three groups of the dialog: forms (kinds 0 and 0), filters (1 and 2), copies (3 and 4).
constexpr int PocetSkupinAutoImportu = 3;

// The candidate file (full path) of a kind 0 to 4; empty while its group is not active (its first
// Czech name is not configured). Whether the Czech file exists is not looked at; an existing
// language file of the legislation (1: number 04, 2: number 07) replaces it.
std::string SouborDruhu(int druh, const TAutoImportProstredi& prostredi);

// The newer file of a group 0 to 2 (full path), empty when none: the day stored in the group's
// date column of TabPluginInfo is read, then the first existing candidate of the group's kinds
// whose last-modified day is later wins. A stored NULL (or no row) counts as never imported.
// An inactive group reads nothing.
std::string NovejsiSouborSkupiny(const host::Helios& helios, int skupina, const TAutoImportProstredi& prostredi);

// What the user chose for one group.
struct TVolbaSkupiny {
    bool povoleno = false;     // offered (the tick box is enabled)
    bool zaskrtnuto = false;   // to be imported; offered and unticked: declined
};

// The "OK" part of the procedure: for each offered group in order the newer file is sought again;
// a ticked one is imported by the host (a failed import records nothing), a declined one gets a
// journal entry; both record the file's day.
void ProvedAutoImport(const host::Helios& helios, const TAutoImportProstredi& prostredi,
                      const std::array<TVolbaSkupiny, PocetSkupinAutoImportu>& volby);

// The whole procedure with the given folder and legislation.
void AutoImportPoInstalaci(QWidget* owner, const host::Helios& helios, const TAutoImportProstredi& prostredi);

// ---- the dialog -------------------------------------------------------------------------------

class TfrmPlgAutoImport : public TfrmPlgPredek {
public:
    TfrmPlgAutoImport(QWidget* owner, host::Helios helios);

    // Enables and ticks the group's box exactly when a file is given, with its path as the hint.
    void NastavSkupinu(int skupina, const std::string& soubor);
    std::array<TVolbaSkupiny, PocetSkupinAutoImportu> Volby() const;

    host::Helios FHelios;

    QLabel* ikona() const { return ikona_; }
    QLabel* lbInfo() const { return lbInfo_; }
    QCheckBox* chb(int skupina) const { return chb_.at(static_cast<std::size_t>(skupina)); }
    QPushButton* bOK() const { return bOK_; }
    QPushButton* bStorno() const { return bStorno_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* ikona_ = nullptr;
    QLabel* lbInfo_ = nullptr;
    std::array<QCheckBox*, PocetSkupinAutoImportu> chb_{};
    QPushButton* bOK_ = nullptr;
    QPushButton* bStorno_ = nullptr;
};

}  // namespace plg

/*
 * Maps the older look's shell roots to file-system folders and runs the folder picker through the
 * platform dialog interface, storing the chosen folder in DirName.
 */
#include "framework/ui/adresar_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/dialogs.h"

namespace plg {

std::optional<std::string> KorenSlozky(TRootDir root)
{
    QString slozka;
    switch (root) {
    case TRootDir::rdDESKTOP:
    case TRootDir::rdDRIVES: slozka = QDir::rootPath(); break;
    case TRootDir::rdDESKTOPDIRECTORY: slozka = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case TRootDir::rdPERSONAL: slozka = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); break;
    case TRootDir::rdFONTS: slozka = QStandardPaths::writableLocation(QStandardPaths::FontsLocation); break;
    case TRootDir::rdPROGRAMS:
    case TRootDir::rdSTARTMENU:
        slozka = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        break;
    default: return std::nullopt;
    }
    // A standard location that is empty or is not an existing directory also gives nothing, so
    // Execute returns false without opening a dialog.
    if (slozka.isEmpty() || !QFileInfo(slozka).isDir()) return std::nullopt;
    return slozka.toStdString();
}

bool TDirectoryDialogHe::Execute()
{
    try {
        std::optional<std::string> vybrana;
        if (OldStyle) {
            const std::optional<std::string> koren = KorenSlozky(RootDir);
            if (!koren) return false;
            vybrana = platform::dialogs().chooseFolderInTree(Title, *koren, DirName);
        } else {
            vybrana = platform::dialogs().chooseFolder(Title, DirName);
        }
        // An empty path counts as no choice; DirName changes only on a non-empty result.
        if (!vybrana || vybrana->empty()) return false;
        DirName = *vybrana;
        return true;
    } catch (...) {
        return false;  // a dialog that fails to open counts as not chosen
    }
}

}  // namespace plg

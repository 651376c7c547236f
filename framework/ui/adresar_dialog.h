#pragma once
// TDirectoryDialogHe: lets the user pick a folder. Both looks go through the dialog interface
// (platform/dialogs.h), so that tests answer them from a script: by default the desktop's folder
// picker, with OldStyle a tree of folders that starts at the folder RootDir selects.
//
// The roots keep the shell's special-folder identifiers. Here a root is a folder of the file
// system: the drives (and the desktop, the top of everything) are the file system's root "/";
// the desktop folder, the documents, the fonts and the programs' menu entries are the desktop's
// standard folders of the user; the others (control panel, printers, recycle bin, network and
// the like) are no folders here, and a choice rooted at one does not open, as one the shell
// cannot give.

#include <optional>
#include <string>

namespace plg {

// Roots of the older look, with the shell's special-folder identifiers.
enum class TRootDir {
    rdDESKTOP = 0,
    rdPROGRAMS = 2,
    rdCONTROLS = 3,
    rdPRINTERS = 4,
    rdPERSONAL = 5,
    rdFAVORITES = 6,
    rdSTARTUP = 7,
    rdRECENT = 8,
    rdSENDTO = 9,
    rdBITBUCKET = 10,
    rdSTARTMENU = 11,
    rdDESKTOPDIRECTORY = 16,
    rdDRIVES = 17,
    rdNETWORK = 18,
    rdNETHOOD = 19,
    rdFONTS = 20,
    rdTEMPLATES = 21,
};

// The folder at the top of the older look's tree; nothing when the root is no existing folder
// here.
std::optional<std::string> KorenSlozky(TRootDir root);

class TDirectoryDialogHe {
public:
    TRootDir RootDir = TRootDir::rdDRIVES;
    std::string Title;
    std::string DirName;  // the folder shown first; after a successful Execute the one chosen
    bool OldStyle = false;

    // True when the user chose a folder (then in DirName); false when the dialog was cancelled
    // or could not open (DirName stays as it was).
    bool Execute();
};

}  // namespace plg

#pragma once
// TDirectoryDialogHe: lets the user pick a folder. Both looks (the modern folder picker and the
// older browse-for-folder tree rooted at a special folder) go through the dialog seam's folder
// choice (platform/dialogs.h), so that tests answer it from a script; the older look's root is
// kept with its shell identifier for callers that set it, the seam shows the folder tree from
// the file system's root.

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

#include "framework/ui/adresar_dialog.h"

#include "platform/dialogs.h"

namespace plg {

bool TDirectoryDialogHe::Execute()
{
    try {
        std::optional<std::string> vybrana = platform::dialogs().chooseFolder(Title, DirName);
        if (!vybrana || vybrana->empty()) return false;
        DirName = *vybrana;
        return true;
    } catch (...) {
        return false;  // a dialog that fails to open counts as not chosen
    }
}

}  // namespace plg

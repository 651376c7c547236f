#pragma once
// Import of the host definitions shipped with a plug-in: print forms, filters and copies of
// documents lying in the folder SYSTEM beside the plug-in library. After an installation run the
// files newer than the day last recorded in TabPluginInfo are offered, the ticked ones are imported
// by the host, and the day of each handled file is recorded so that it is not offered again.

#include "host/helios.h"

class QWidget;

namespace plg {

// After an installation run: offers the plug-in's newer distributed forms, filters and copies
// (folder SYSTEM beside the library) and imports the ticked ones; owner = the installer window.
void AutoImportPoInstalaci(QWidget* owner, const host::Helios& helios);

}  // namespace plg

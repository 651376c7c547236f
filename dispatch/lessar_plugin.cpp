// liblessar.so: the dispatch-advice plug-in library that the host loads.

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/definitions/plg_konfig.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/installer/instalace_okno.h"
#include "framework/ui/ikony_helios.h"
#include "framework/ui/o_pluginu.h"
#include "framework/ui/preklady.h"
#include "framework/ui/ui_helpers.h"

namespace {

// Library load: the framework's load steps, then the registration of the class.
__attribute__((constructor)) void nacteniKnihovny() {
    try {
        lessar::RegistrujDefiniceLessar();
        plg::ZapojDispatch();
        plg::ZapojKontrolyAPripravu();
        plg::ZapojVzhledHostitele();
        plg::ZapojIkonyHostitele();
        plg::ZapojOknoOPluginu();
        plg::ZapojOknoPrekladu();
        plg::ZapojInstalaci();
        plg::InicializaceKnihovny(lessar::ProfilLessar());
    } catch (...) {
        // The class stays unregistered; the host gets CLASS_E_CLASSNOTAVAILABLE.
    }
}

}  // namespace

PLG_PLUGIN_EXPORTS()

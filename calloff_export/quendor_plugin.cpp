// libquendor.so: the call-off export plug-in library that the host loads.

#include "calloff_export/definitions/definice_quendor.h"
#include "calloff_export/definitions/plg_konfig.h"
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
        quendor::RegistrujDefiniceQuendor();
        plg::ZapojDispatch();
        plg::ZapojKontrolyAPripravu();
        plg::ZapojVzhledHostitele();
        plg::ZapojIkonyHostitele();
        plg::ZapojOknoOPluginu();
        plg::ZapojOknoPrekladu();
        plg::ZapojInstalaci();
        plg::InicializaceKnihovny(quendor::ProfilQuendor());
    } catch (...) {
        // The class stays unregistered; the host gets CLASS_E_CLASSNOTAVAILABLE.
    }
}

}  // namespace

// This plug-in offers no super-silent installation.
PLG_PLUGIN_EXPORTS_BEZ_SUPER_TICHE_INSTALACE()

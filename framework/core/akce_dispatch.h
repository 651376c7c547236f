#pragma once
// Dispatch of a host command to an action: the TabExtKom ID gives the action's GUID, an optional
// procedure in the database may redirect it, and the action module bound to the browse (an own
// browse through its definition, a host browse through the host-browse bindings) is created
// with the host context, runs the action and is freed.
//
// A missing binding, a binding without a module class and an unknown GUID run nothing and are
// no failure. Failures of the host, of a module's constructor or of the action propagate.

#include <string>

#include "framework/definitions/plg_type.h"
#include "host/helios.h"

namespace plg {

// Runs the action of an own browse; returns the module's answer (empty unless the GUID was the
// registration GUID).
std::string SpustAkciTabulky(const host::Helios& helios, TplgBrowse browse, const std::string& guid);
// Runs the action of a host browse (the first binding with that browse number).
std::string SpustAkciPrehledu(const host::Helios& helios, int prehled, const std::string& guid);
// The host's number of an own browse: 0 when its view is not a "hvw_" view; otherwise Cislo of
// its TabObecnyPrehled row + 100000 (raises when the row is missing: the plug-in is not
// installed).
int CisloPrehleduPodleJmena(const host::Helios& helios, TplgBrowse browse);

// The dispatch of the command ID of a TabExtKom row (step 9 of the run method).
void SpustAkciExtKom(const host::Helios& helios, int idExtKom);

// Makes SpustAkciExtKom the run method's dispatch step.
void ZapojDispatch();

}  // namespace plg

#pragma once
// The action-module classes that the plug-in's definitions name: the modules of its own
// browses and of the host browses it serves.

#include <string_view>

#include "framework/definitions/plg_type.h"

namespace lessar {

// The class of the action module of the given name; nullptr for a name no module has (the
// self-check of the definitions then reports the binding).
plg::TplgAkcePrehleduBaseClass TridaModulu(std::string_view jmeno);

}  // namespace lessar

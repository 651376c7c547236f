#pragma once
// The action-module classes that the plug-in's definitions name: the modules of its own
// browses and of the host browses it serves.

#include <string_view>

#include "framework/definitions/plg_type.h"

namespace lessar {

// The class of the action module of the given name; while the plug-in has no such module yet,
// a class reference with that name and no constructor (its browse then runs nothing). Every action module of the plug-in is listed in
// akcni_moduly.cpp under the name its definitions use.
plg::TplgAkcePrehleduBaseClass TridaModulu(std::string_view jmeno);

}  // namespace lessar

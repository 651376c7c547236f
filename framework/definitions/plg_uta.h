#pragma once
// Default column definitions of the user attribute types: a plug-in column that names a user
// type is completed from the row of that type (see DoplnAtributUzivatelskymTypem).

#include <array>

#include "framework/definitions/plg_type.h"

namespace plg {

// Indexed by TplgUzivatelskyTypAtributu; row 0 (plg_utaZadny) is empty.
const std::array<TplgUzivatelskeAtributyDef, PocetUzivatelskychTypu>& plgUzivatelskeAtributy();

}  // namespace plg

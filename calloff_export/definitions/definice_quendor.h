#pragma once
// The call-off export plug-in's definition tables: the five external attributes on host tables
// and the binding of the host's call-off browse to its action module. It has no tables, views,
// browses, relations, procedures, change scripts, folders or messages of its own.

#include <cstdint>
#include <vector>

#include "framework/definitions/definice.h"
#include "framework/definitions/plg_type.h"

namespace quendor {

// The host's browse of call-offs.
constexpr std::int32_t PrehledOdvolavek = 11284;

// The plug-in's constant tables, built anew on every call.
plg::TplgDefinicePluginu DefiniceQuendor();

// Makes DefiniceQuendor the source of the framework's process-wide definition tables.
void RegistrujDefiniceQuendor();

// Parts of DefiniceQuendor.
std::vector<plg::TplgExterniAtribut> ExterniAtributyQuendor();
std::vector<plg::TplgExtAkceDef> ExtAkceQuendor();

}  // namespace quendor

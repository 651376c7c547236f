#pragma once
// Small helpers of the VDA 4913 writer's two files (lessar.cpp, lessar_skupiny.cpp): the host's
// values read with Null as the default. Statements are joined by CR with plg::SpojCR.

#include <string>

#include "framework/core/general/general.h"
#include "platform/utf8.h"
#include "platform/variant.h"

namespace lessar::vda4913_hodnoty {

inline std::string text(const platform::Variant& v) { return plg::NVL(v, "").toString(); }
inline double cislo(const platform::Variant& v) { return plg::NVL(v, std::int32_t(0)).toDouble(); }
inline int celeCislo(const platform::Variant& v) { return plg::NVL(v, std::int32_t(0)).toInt(); }

// The last n characters of a text (all of it when shorter).
inline std::string posledni(const std::string& s, std::size_t n) {
    const std::u32string u = platform::utf8::toU32(s);
    return u.size() <= n ? s : platform::utf8::fromU32(u.substr(u.size() - n));
}

}  // namespace lessar::vda4913_hodnoty

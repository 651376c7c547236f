#pragma once
// The message table: every user-visible text of the framework that exists in several
// languages is one numbered row. Code asks for a text by its row number (TplgTxt); the
// message number seen outside is 5000000 + row number.

#include <array>
#include <cstdint>
#include <string_view>

namespace plg {

// Row number of the message table; 0 means "no text".
using TplgTxt = int;

inline constexpr int PocetHlasek = 173;               // rows 0 .. 172
inline constexpr std::uint32_t ZakladCislaHlasky = 5000000;

struct TplgHlaska {
    TplgTxt SelfIdent;     // equal to the row's index
    std::string_view H;    // Czech text (the built-in default)
    std::string_view SK;   // Slovak text; empty: the Czech text applies
    std::uint32_t W;       // message number: 5000000 + row index
    std::string_view GUID; // key of the row's translations in the host's external messages
    std::string_view I;    // developer's note, never shown
    std::string_view E;    // English text
    std::string_view D;    // German text
};

extern const std::array<TplgHlaska, PocetHlasek> GplgHlasky;

// The row of rows 1 .. 172 whose message number is `cislo`; nullptr when none (row 0 never
// matches).
const TplgHlaska* NajdiHlasku(std::uint32_t cislo);

}  // namespace plg

#pragma once
// The one segment core of the DESADV writer: a segment is built from its tag and its data
// values, and only this unit puts the separators ("+" between elements, ":" between
// components) and the release character around them. Every data value is escaped here once
// ("?" "+" ":" "'" each preceded by "?"); a variant never concatenates separators around data.
// Besides the builder: the envelope pieces every variant writes (UNA, UNB, UNG/UNE, UNH, UNT,
// UNZ), the packaging-level counter of CPS, label lines, and the number and date forms.
// A message is the list of its segments, one a line, without the terminator "'" (the writer's
// tail appends it).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace lessar::edi {

using Radky = std::vector<std::string>;

// The value with the release character put before "?", "+", ":" and "'".
std::string Escapuj(std::string_view value);

// One segment under construction:
//     Segment("NAD").e("CN").e(misto).c("").c("92")   ->  NAD+CN+<misto escaped>::92
class Segment {
public:
    explicit Segment(std::string_view tag);
    // A new data element whose first component is the value.
    Segment& e(std::string_view value);
    // The next component of the current data element.
    Segment& c(std::string_view value);
    // A new data element taken as stored in the database, where the stored text is a whole
    // composite with its own separators (a carrier reference "qualifier:number", equipment
    // details): written unescaped, exactly as the partners have it stored.
    Segment& ulozeny(std::string_view stored);
    // Several elements and components given as a fragment that this core built before
    // (StatusyPolozky); appended as it stands.
    Segment& fragment(std::string_view built);
    const std::string& text() const { return text_; }
    operator std::string() const { return text_; }

private:
    std::string text_;
};

// ---- envelope --------------------------------------------------------------------------------

// The service string advice: ":" components, "+" elements, "." decimal mark, "?" release.
inline constexpr const char* kUNA = "UNA:+.? ";

struct UNBData {
    std::string syntax;      // "UNOC"
    std::string verze;       // "3"
    std::string odesilatel;  // sender identification
    std::string odesilatelKvalifikator;  // empty: none
    std::string prijemce;
    std::string prijemceKvalifikator;
    platform::DateTime datum;
    std::string reference;
    bool testovaci = false;  // "++++++1"
};
std::string UNB(const UNBData& d);
// UNG+DESADV+<sender>+<recipient>+YYMMDD:HHNN+<reference>+UN+D:97A
std::string UNG(std::string_view odesilatel, std::string_view prijemce, platform::DateTime datum,
                std::string_view reference, std::string_view verze, std::string_view vydani);
// UNH+<reference>+<type>:<version>:<release>:<agency>[:<association code>]
std::string UNH(std::string_view reference, std::string_view typ, std::string_view verze,
                std::string_view vydani, std::string_view agentura, std::string_view asociace = {});
// UNT with the count of segments from UNH up to UNT inclusive, counted on the lines as they
// stand (whatever service lines precede UNH); fails when the message has no UNH.
std::string UNT(const Radky& radky, std::string_view reference);
std::string UNE(std::string_view reference);
std::string UNZ(std::string_view reference);

// ---- packaging levels and labels ---------------------------------------------------------------

// The hierarchical ID of CPS: 0 before the first segment, raised by one before each.
class CPSCitac {
public:
    int Dalsi() { return ++n_; }
    int Aktualni() const { return n_; }

private:
    int n_ = 0;
};

// One segment per label number, made by the maker from the number written with nine digits at
// least; a package without label numbers gets no line (never a label 0).
void PridejStitky(Radky& radky, const std::vector<std::int64_t>& stitky,
                  const std::function<Segment(const std::string& cislo)>& tvurce);

// ---- number and date forms ---------------------------------------------------------------------

std::string Cislo9(std::int64_t n);                   // at least nine digits, zero-filled ("%.9d")
std::string YYMMDD(platform::DateTime d);
std::string HHNN(platform::DateTime d);
std::string YYYYMMDD(platform::DateTime d);
std::string YYYYMMDDHHNN(platform::DateTime d);
// The first n characters (code points).
std::string Prvnich(std::string_view text, std::size_t n);

}  // namespace lessar::edi

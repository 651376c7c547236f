#include "dispatch/definitions/akcni_moduly.h"

#include <map>
#include <string>

#include "dispatch/export/akce_doklady.h"
#include "dispatch/packaging/akce_obaly.h"
#include "dispatch/packaging/akce_pohybu.h"
#include "dispatch/packaging/stitky_obalu.h"

namespace lessar {

namespace {

// A module the definitions name that this version does not have yet: its class reference
// carries the name and no constructor, so its browse runs nothing.
plg::TplgAkcePrehleduBaseClass nepostaveny(std::string_view jmeno) {
    static auto* tridy = new std::map<std::string, plg::TplgAkceTrida, std::less<>>();
    auto it = tridy->find(jmeno);
    if (it == tridy->end()) it = tridy->emplace(std::string(jmeno), plg::TplgAkceTrida{std::string(jmeno), {}}).first;
    return &it->second;
}

}  // namespace

plg::TplgAkcePrehleduBaseClass TridaModulu(std::string_view jmeno) {
    // Add each module here as it is written, e.g.
    //     if (jmeno == "TdmPlgExtTabObalyPZ") return TdmPlgExtTabObalyPZ::Trida();
    // Names used by the definitions: TdmPlgExtTabObalyPZ, TdmStitkyObalu (own browses);
    // TdmPlgEATabDokladyZboziExpPr (18), TdmPlgEATabDokladyZboziFakVyd (29),
    // TdmPlgExtTabObalyPZ_45 (45), TdmPlgExtTabObalyPZ_74 (74), TdmPlgEATabDokladyZboziAll (69).
    if (jmeno == "TdmPlgExtTabObalyPZ") return plg::TridaAkci<TdmPlgExtTabObalyPZ>("TdmPlgExtTabObalyPZ");
    if (jmeno == "TdmPlgEATabDokladyZboziExpPr")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziExpPr>("TdmPlgEATabDokladyZboziExpPr");
    if (jmeno == "TdmPlgEATabDokladyZboziFakVyd")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziFakVyd>("TdmPlgEATabDokladyZboziFakVyd");
    if (jmeno == "TdmPlgEATabDokladyZboziAll")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziAll>("TdmPlgEATabDokladyZboziAll");
    if (jmeno == "TdmPlgExtTabObalyPZ_45")
        return plg::TridaAkci<TdmPlgExtTabObalyPZ_45>("TdmPlgExtTabObalyPZ_45");
    if (jmeno == "TdmPlgExtTabObalyPZ_74")
        return plg::TridaAkci<TdmPlgExtTabObalyPZ_74>("TdmPlgExtTabObalyPZ_74");
    if (jmeno == "TdmStitkyObalu")
        return plg::TridaAkci<TdmStitkyObalu>("TdmStitkyObalu");
    return nepostaveny(jmeno);
}

}  // namespace lessar

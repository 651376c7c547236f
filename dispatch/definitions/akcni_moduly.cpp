/*
 * Maps an action-module name to its class by comparing it with seven fixed strings in turn. On a
 * match it returns the plg::TridaAkci instantiation for that class, created with the same name.
 * The browse table in plg_browse.cpp and the host-browse bindings in plg_ext_akce.cpp call it
 * while the definitions are built.
 */
#include "dispatch/definitions/akcni_moduly.h"

#include "dispatch/export/akce_doklady.h"
#include "dispatch/packaging/akce_obaly.h"
#include "dispatch/packaging/akce_pohybu.h"
#include "dispatch/packaging/stitky_obalu.h"

namespace lessar {

// The comparison is exact and case-sensitive, and the names are distinct, so the order of the
// tests does not change the result.
plg::TplgAkcePrehleduBaseClass TridaModulu(std::string_view jmeno) {
    // Own browses: TdmPlgExtTabObalyPZ, TdmStitkyObalu; host browses: TdmPlgEATabDokladyZboziExpPr
    // (18), TdmPlgEATabDokladyZboziFakVyd (29), TdmPlgExtTabObalyPZ_45 (45), TdmPlgExtTabObalyPZ_74
    // (74), TdmPlgEATabDokladyZboziAll (69).
    if (jmeno == "TdmPlgExtTabObalyPZ") return plg::TridaAkci<TdmPlgExtTabObalyPZ>("TdmPlgExtTabObalyPZ");
    if (jmeno == "TdmPlgEATabDokladyZboziExpPr")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziExpPr>("TdmPlgEATabDokladyZboziExpPr");
    if (jmeno == "TdmPlgEATabDokladyZboziFakVyd")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziFakVyd>("TdmPlgEATabDokladyZboziFakVyd");
    if (jmeno == "TdmPlgEATabDokladyZboziAll")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziAll>("TdmPlgEATabDokladyZboziAll");
    // The _45 and _74 variants are the modules that plg_ext_akce.cpp binds to host browses 45 and
    // 74.
    if (jmeno == "TdmPlgExtTabObalyPZ_45")
        return plg::TridaAkci<TdmPlgExtTabObalyPZ_45>("TdmPlgExtTabObalyPZ_45");
    if (jmeno == "TdmPlgExtTabObalyPZ_74")
        return plg::TridaAkci<TdmPlgExtTabObalyPZ_74>("TdmPlgExtTabObalyPZ_74");
    if (jmeno == "TdmStitkyObalu")
        return plg::TridaAkci<TdmStitkyObalu>("TdmStitkyObalu");
    // Any other name, including a misspelled one, returns nullptr here without raising an error.
    return nullptr;
}

}  // namespace lessar

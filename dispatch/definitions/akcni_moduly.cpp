#include "dispatch/definitions/akcni_moduly.h"

#include "dispatch/export/akce_doklady.h"

namespace lessar {

plg::TplgAkcePrehleduBaseClass TridaModulu(std::string_view jmeno) {
    // Add each module here as it is written, e.g.
    //     if (jmeno == "TdmPlgExtTabObalyPZ") return TdmPlgExtTabObalyPZ::Trida();
    // Names used by the definitions: TdmPlgExtTabObalyPZ, TdmStitkyObalu (own browses);
    // TdmPlgEATabDokladyZboziExpPr (18), TdmPlgEATabDokladyZboziFakVyd (29),
    // TdmPlgExtTabObalyPZ_45 (45), TdmPlgExtTabObalyPZ_74 (74), TdmPlgEATabDokladyZboziAll (69).
    if (jmeno == "TdmPlgEATabDokladyZboziExpPr")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziExpPr>("TdmPlgEATabDokladyZboziExpPr");
    if (jmeno == "TdmPlgEATabDokladyZboziFakVyd")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziFakVyd>("TdmPlgEATabDokladyZboziFakVyd");
    if (jmeno == "TdmPlgEATabDokladyZboziAll")
        return plg::TridaAkci<TdmPlgEATabDokladyZboziAll>("TdmPlgEATabDokladyZboziAll");
    return nullptr;
}

}  // namespace lessar

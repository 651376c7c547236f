// Bindings of the host browses that the plug-in serves to its action modules.
#include "dispatch/definitions/akcni_moduly.h"
#include "dispatch/definitions/definice_lessar.h"

namespace lessar {

using namespace plg;

std::vector<TplgExtAkceDef> ExtAkceLessar() {
    std::vector<TplgExtAkceDef> e(1);  // entry 0 stays empty (BrowseID 0)
    auto vazba = [&e](std::int32_t browse, std::string_view modul) {
        TplgExtAkceDef d;
        d.BrowseID = browse;
        d.DMAkceClass = TridaModulu(modul);
        e.push_back(d);
    };
    vazba(18, "TdmPlgEATabDokladyZboziExpPr");
    vazba(29, "TdmPlgEATabDokladyZboziFakVyd");
    vazba(45, "TdmPlgExtTabObalyPZ_45");
    vazba(74, "TdmPlgExtTabObalyPZ_74");
    vazba(69, "TdmPlgEATabDokladyZboziAll");
    return e;
}

}  // namespace lessar

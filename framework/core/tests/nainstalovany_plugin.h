#pragma once
// Scripts a host on which the plug-in is installed in the given version and may run: the user's
// languages (TabUziv), the legislation (TabHGlob), the plug-in's row of TabPluginInfo with a
// finished installation, and a host and SQL Server new enough for every check.

#include <string>

#include "db/scripted_connection.h"
#include "host/host_double.h"

namespace plg_test {

inline void NainstalovanyPlugin(db::ScriptedConnection& db, host::HostDouble& hd, const std::string& verze,
                                int jazyk = 1) {
    db.on("FROM TabUziv WHERE LoginName = SUSER_SNAME()")
        .returns({"Jazyk", "Jazyk2"}, {{platform::Variant(jazyk), platform::Variant(-1)}});
    db.on("SELECT Legislativa FROM TabHGlob").returns({"Legislativa"}, {{platform::Variant(0)}});
    db.on("FROM TabPluginInfo WHERE NazevSys=").returns({"VerzePluginu", "ZmenyOK"},
                                                        {{platform::Variant(verze), platform::Variant(1)}});
    hd.setVerzeHeliosu(0x0000030020170300LL).setVerzeSQLServeru(0x0A3209C4);
}

}  // namespace plg_test

#pragma once
// The call-off export plug-in's identity: its configuration class, its version and the profile
// by which the framework serves it (one host-version floor, no uninstall or debug-controller
// command, check messages without the plug-in's name, no user icon set, single threading).

#include <cstdint>
#include <string>

#include "framework/core/plugin_konfig.h"

namespace quendor {

// The plug-in's version, host version layout: 1.0.2018.0212, stored as "010020180212".
constexpr std::int64_t VerzePluginu = 0x0000010020180212LL;

class TPluginKonfig : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override;     // "Export odvolávek VDA 4905"
    std::string GetPluginTechnickyPopis() const override;   // empty
    void NastavIdentituPluginu() override;
    void VlastniInicializacePluginu(const host::Helios& helios) override;  // nothing
    std::string PartnerIdentification() const override;     // the maker's copyright line
};

// The profile of libquendor.so.
plg::PluginProfil ProfilQuendor();

}  // namespace quendor

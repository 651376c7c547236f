#pragma once
// The dispatch-advice plug-in's identity: its configuration class and its version.

#include <cstdint>
#include <string>

#include "framework/core/plugin_konfig.h"

namespace lessar {

// The plug-in's version, host version layout: 10.2.0260.3006, stored as "100202603006".
constexpr std::int64_t VerzePluginu = 0x0000100202603006LL;

class TPluginKonfig : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override;   // "Export Lessar"
    std::string GetPluginTechnickyPopis() const override;  // empty
    void NastavIdentituPluginu() override;
    void VlastniInicializacePluginu(const host::Helios& helios) override;  // nothing
    std::string PartnerIdentification() const override;   // the maker's copyright line
};

// The profile of liblessar.so: the framework's defaults with this configuration and version.
plg::PluginProfil ProfilLessar();

}  // namespace lessar

#pragma once
// Self-check of the plug-in's definitions. A fault is a programming error of the plug-in: it is
// reported in a message box captioned "Chyba" and the process ends (through the fatal handler
// of plugin_konfig.h, which tests replace).

#include <stdexcept>
#include <string>
#include <string_view>

namespace plg {

// Raised after the fatal handler has returned (only a replaced handler returns), so that
// nothing after a fault goes on.
class TChybaDefinice : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reports one definition fault and never returns.
[[noreturn]] void ChybaDefinice(const std::string& text);

// The GUID under which an action module answers with the registration script of its actions.
inline constexpr std::string_view GUIDRegistraceAkci = "{224BFCE4-62A1-4990-B723-FCF5BD14F45D}";

// An action may not be registered under GUIDRegistraceAkci (compared without regard to case).
void KontrolaGUIDAkce(std::string_view guid);

}  // namespace plg

#pragma once
// The version and installation checks every host command passes before an action runs, the
// formatting of version numbers, the editor-controller command and the unattended-mode test.
//
// Versions: a host version (and the plug-in's own) is 64 bits, the high half holding the major
// version in bits 8-15 and the minor in bits 0-7, the low half a build number written as eight
// hexadecimal digits (0x0000030020170300 is 3.0.2017.0300). A SQL Server version is 32 bits:
// major (8 bits), minor (8 bits), build (16 bits). The installed plug-in version is stored in
// TabPluginInfo.VerzePluginu as 12 upper-case hexadecimal digits (kind 6 below).
//
// Check failures are std::runtime_error with the check's message; unless the profile says
// otherwise (PluginProfil::hlaseniSeJmenemPluginu), the message begins with the public name and
// the system name as "%s (%s)" and an empty line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/definitions/plg_type.h"
#include "host/helios.h"
#include "platform/com.h"

namespace plg {

// The class reference of an editor controller (TplgEditorControllerDef): its name and its
// constructor, which creates the controller for the host context.
struct TplgControllerTrida {
    std::string Jmeno;
    std::function<platform::ComPtr<platform::IUnknown>(const host::Helios&)> Vytvor;
};

// The byte as upper-case hexadecimal digits without a leading zero (3 "3", 16 "10").
std::string FormatujCastVerze(std::uint8_t hodnota);
// Kind 0 "major.minor", 1 major, 2 minor, 3 build (8 digits), 4 "major.minor.bbbb.bbbb",
// 5 kind 4 + " - UNICODE 12.0", 6 the whole number as at least 12 hexadecimal digits; other
// kinds: empty.
std::string FormatujVerzi(int druh, std::int64_t verze);
// FormatujVerzi of the plug-in's own version (PluginProfil::verzePluginu).
std::string FormatujVerziPluginu(int druh);
// "MS SQL Server %s" with the name of the highest release the version reaches ("2014" for
// everything from 12.0 on, "7.00" below every row).
std::string NazevVerzeSQLServeru(std::int32_t verze);

// The installed version text and the completion flag of the last installation from
// TabPluginInfo; a plug-in without a row reads "000000000000" and false. A NULL version counts
// as never installed ("000000000000"); a NULL flag as not completed.
void CtiInstalovanyPlugin(const host::Helios& helios, bool& zmenyOK, std::string& verze);
// 0 the installed text is this library's version (ignoring letter case); 1 the installed version
// is newer; 2 older or not installed. Texts that both read as hexadecimal numbers are compared
// as numbers; any other text by ordinal comparison of the upper-cased texts.
int PorovnejVerziPluginu(const std::string& verze);

// The command code is -1 or -3 (installation; -3 unattended).
bool JeKodInstalace(const host::Helios& helios);
// Some parameter of the process's command line has at least three characters, starts with "-"
// or "/" and continues with "XX" in any case.
bool PrepinacXX();
// The same over the given command line (the program name first).
bool PrepinacXX(const std::vector<std::string>& parametry);
// The unattended flag is set (the last installer opened unattended) or PrepinacXX holds.
bool BezObsluhy();
// The process-wide unattended flag, as the installer was last opened.
void NastavBezObsluhy(bool bezObsluhy);

// Steps 7 and 8 of the run method: SQL Server, host, installation state. Returns true when
// the call has ended successfully (the installer was opened for -1 or -3 on the plug-in
// browse); raises the check's failure otherwise. The installer window is the run method's
// installer step; while the framework has none, the command fails with a message saying so.
bool KontrolaVerziAInstalace(const host::Helios& helios, int prehled, int prikaz);

// The editor-controller command (-8): the controller of the form the host is opening, looked up
// in the plug-in's definitions and handed to the host; without one the host shows
// "{Ladit} - Controller nenalezen!" and the call still ends successfully.
void SpustLadiciController(const host::Helios& helios);

// Messages of the commands this version of the framework has no window for.
extern const char* const HlaseniInstalaceNeni;
extern const char* const HlaseniOPluginuNeni;
extern const char* const HlaseniPrekladyNejsou;

// Makes the checks, the editor-controller command and the per-call preparation
// (priprava_volani.h) steps of the run method.
void ZapojKontrolyAPripravu();

}  // namespace plg

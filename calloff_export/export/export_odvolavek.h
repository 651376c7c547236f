#pragma once
// TdmPlgEAExportOdvolavky: the action module of the host's call-off browse. Its one action
// writes the marked call-offs as VDA 4905 transmissions, one file per organisation of their
// contracts (record layout: calloff_export/vda4905), and stores the organisation's transmission
// number and every exported call-off's export time.
//
// Settings: Quendor.ini in the host program's folder (framework/core/slozka_hostitele.h),
// section VDA4905. Every query and batch goes through the host context, on whose session the
// host fills the temporary table #TabSezOznIDPlug of the marked IDs.
//
// Each organisation's file appears complete or not at all (a temporary name, then a rename that
// never replaces an existing file) and stays only when its number and export times were stored:
// the storing batch is one unit that first checks again that none of its call-offs has been
// exported meanwhile, and the file is removed when the batch fails. Call-offs are grouped by
// their contract's organisation number (-1 for none) in every query and in the storing batch,
// so a file holds only its own organisation's call-offs.

#include <cstdint>
#include <functional>
#include <string>

#include "calloff_export/vda4905/vda4905_records.h"
#include "framework/core/akce_prehledu.h"

namespace quendor {

class TdmPlgEAExportOdvolavky : public plg::TplgAkcePrehledu {
public:
    TdmPlgEAExportOdvolavky(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                            plg::TplgFormClass aPlgEditorClass);

    static constexpr const char* GUIDExportOdvolavky = "{308737F3-9491-45EE-BAD1-9CA61FCC7887}";

    // The run (the handler of ActionExportOdvolavky).
    void ExportOdvolavekVDA4905();

    // The text of the queries and batches, as they are sent.
    static std::string SqlOrganizace(bool jmenoSouboruDleMU);
    static std::string SqlCisloZpravy(std::int32_t idOrg);
    static std::string SqlOdvolavky(std::int32_t cisloOrg);
    static std::string SqlTerminy(std::int32_t idOdvolavky);
    static std::string SqlUlozeni(std::int32_t idOrg, std::int32_t cisloOrg, std::int32_t cisloZpravy);

    // The file name: prefix, organisation number, "_", the day as YYYYMMDD, "_", the number as
    // five digits, ".", extension (the point also when the extension is empty).
    static std::string NazevSouboru(const std::string& prefix, std::int32_t cisloOrg,
                                    const vda4905::Date& den, std::int32_t cislo,
                                    const std::string& pripona);

    // Today's date; tests fix it (nullptr: the system's local date).
    static void NastavDnes(std::function<vda4905::Date()> dnes);
};

// The temporary table of the marked call-offs and the INI file's name.
extern const char* const kOznOdvolavky;
extern const char* const kIniSoubor;

}  // namespace quendor

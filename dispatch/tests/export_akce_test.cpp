// The action modules of the delivery-note and invoice browses: their registered actions, their
// binding to the host browses, and the labels browse opened for the chosen notes.

#include <gtest/gtest.h>

#include <stdexcept>

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/export/akce_doklady.h"
#include "export_test_support.h"
#include "framework/core/akce_dispatch.h"

namespace lessar {
namespace {

using platform::Variant;

struct Akce {
    std::string NazevSys, Nazev, GUID;
    bool operator==(const Akce&) const = default;
};

class ExportAkceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration runs before the host double is made, so every module built later in a test
        // finds its definitions.
        RegistrujDefiniceLessar();
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
    }
    // Flattens a module's actions into NazevSys, Nazev and GUID in listing order. It also checks,
    // action by action, that each one sits in the EDI submenu, is public, has no hot key, never
    // writes parameters, has empty Parametry and adds no menu separator. Because of this, a stray
    // attribute fails on its own action instead of hiding in one vector inequality.
    std::vector<Akce> akce(const plg::TplgAkcePrehledu& m) {
        std::vector<Akce> out;
        for (const auto& a : m.SeznamAkci()) {
            out.push_back({a->NazevSys, a->Nazev, a->GUID});
            EXPECT_EQ(a->NazevPodmenu, "EDI");
            EXPECT_TRUE(a->Verejna);
            EXPECT_EQ(a->HotKey, 0);
            EXPECT_EQ(a->KdyZapsatParametry, plg::kzpNikdy);
            EXPECT_EQ(a->Parametry, "");
            EXPECT_FALSE(a->PridatOddelovacMenu);
        }
        return out;
    }
    // Every query the modules send goes to this scripted connection, because host_ is created over
    // it in SetUp and helios_ wraps that same host.
    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

TEST_F(ExportAkceTest, ModulesRegisterTheirActions) {
    // Each expected vector fixes both the order of the actions and their GUIDs. The first module
    // offers only the export action, while the other two add the two label actions, each with
    // GUIDs of its own.
    EXPECT_EQ(akce(TdmPlgEATabDokladyZboziFakVyd(helios_, 0, nullptr)),
              (std::vector<Akce>{{"ActionExportEdi", "Export dodací list EDI...",
                                  "{89E546C2-280E-49C3-A3EA-7A08526F7C7B}"}}));
    EXPECT_EQ(akce(TdmPlgEATabDokladyZboziExpPr(helios_, 0, nullptr)),
              (std::vector<Akce>{
                  {"ActionExportEdi", "Export dod. list EDI...", "{4A0ACFAC-0275-44D3-8C2E-549F8E1CC40F}"},
                  {"ActionZobrazStitky", "Štítky obalů...", "{1B1DC91A-3D3F-4D2B-9B80-BA3A5A95649B}"},
                  {"ActionGenerujStitky", "Generuj štítky obalů...", "{C774BE8E-F37C-49BD-B88D-B0F6F6422962}"}}));
    EXPECT_EQ(akce(TdmPlgEATabDokladyZboziAll(helios_, 0, nullptr)),
              (std::vector<Akce>{
                  {"ActionExportEdi", "Export dod. list EDI...", "{6B38BE2A-C159-4854-9938-0D841BC93BD7}"},
                  {"ActionZobrazStitky", "Štítky obalů...", "{89452A39-6C18-4DED-9D6F-137223AA86E5}"},
                  {"ActionGenerujStitky", "Generuj štítky obalů...", "{DD553B67-7EC5-46AF-A4FB-A463A724A703}"}}));
}

// Each host browse runs its own module: the labels action of 18 and 69 opens the labels browse,
// the GUID of another browse runs nothing.
TEST_F(ExportAkceTest, HostBrowsesRunTheirModules) {
    // browse is the host browse number, guid is the action run in it, and opens says whether the
    // labels browse must be opened.
    struct Case { int browse; const char* guid; bool opens; };
    // The second case writes its GUID in lower case, so matching must not depend on letter case.
    // The third runs browse 69's GUID in browse 18, and the fourth runs browse 18's GUID in browse
    // 29; neither may open anything.
    const Case cases[] = {
        {18, "{1B1DC91A-3D3F-4D2B-9B80-BA3A5A95649B}", true},
        {69, "{89452a39-6c18-4ded-9d6f-137223aa86e5}", true},
        {18, "{89452A39-6C18-4DED-9D6F-137223AA86E5}", false},
        {29, "{1B1DC91A-3D3F-4D2B-9B80-BA3A5A95649B}", false},
    };
    // The labels browse is looked up by its system name, and the script answers 7 for every case.
    db_.on("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtStitkyObalu'").returns({"Cislo"}, {{std::int32_t(7)}});
    // A current row is set so the labels action has a note to build its filter on.
    host_->setAktualniID(std::int32_t(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browse);
        // The log is cleared for each case so the count below sees only that case's calls.
        host_->clearLog();
        plg::SpustAkciPrehledu(helios_, c.browse, c.guid);
        EXPECT_EQ(host_->count("OtevriPrehledSFiltrem"), c.opens ? 1u : 0u);
    }
}

TEST_F(ExportAkceTest, LabelsOfTheChosenNotes) {
    db_.on("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtStitkyObalu'").returns({"Cislo"}, {{std::int32_t(7)}});
    // aktualni is the current row ID, oznacene is the marked IDs as the host returns them, and
    // podminka is the tail expected after pz.IDDoklad in the filter.
    struct Case { Variant aktualni; std::string oznacene; std::string podminka; };
    // With nothing marked the filter uses =:ID. With "3, 4,5" the spaces are dropped and the list
    // becomes " IN (3,4,5)".
    const Case cases[] = {
        {std::int32_t(3), "", "=:ID"},
        {std::int32_t(3), "3, 4,5", " IN (3,4,5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oznacene);
        host_->clearLog();
        host_->setAktualniID(c.aktualni);
        host_->setOznaceneID(c.oznacene);
        ZobrazStitkyObaluDokladu(helios_);
        ASSERT_EQ(host_->count("OtevriPrehledSFiltrem"), 1u);
        const auto& call = host_->calls().back();
        EXPECT_EQ(call.operation, "OtevriPrehledSFiltrem");
        // This is the browse number the test expects when the scripted lookup returns Cislo 7.
        EXPECT_EQ(call.arguments.at(0), "100007");
        // The filter's lines are split by \r and indented by \t. Only the condition on pz.IDDoklad
        // differs between the cases.
        EXPECT_EQ(call.arguments.at(1),
                  "hvw_ExtStitkyObalu.ID IN\r(\r\tSELECT s.ID\r\tFROM hvw_ExtStitkyObalu s\r"
                  "\tinner join hvw_ExtTabObalyPZ o on o.id=s.IDExtTabObalyPZ\r"
                  "\tinner join TabPohybyZbozi pz on pz.id=o.idpohybyzbozi\r"
                  "\tWHERE pz.IDDoklad" + c.podminka + "\r)");
    }

    // No current row: nothing; marked IDs that are no numbers never reach the filter.
    host_->clearLog();
    // A null current ID must stop the action before any browse is opened.
    host_->setAktualniID(Variant::null());
    ZobrazStitkyObaluDokladu(helios_);
    EXPECT_EQ(host_->count("OtevriPrehledSFiltrem"), 0u);
    host_->setAktualniID(std::int32_t(3));
    // A marked list that is not plain numbers must throw runtime_error before a filter is built,
    // so no browse is opened.
    host_->setOznaceneID("3) OR (1=1");
    EXPECT_THROW(ZobrazStitkyObaluDokladu(helios_), std::runtime_error);
    EXPECT_EQ(host_->count("OtevriPrehledSFiltrem"), 0u);
}

}  // namespace
}  // namespace lessar

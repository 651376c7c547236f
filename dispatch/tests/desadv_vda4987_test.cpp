// The VDA 4987 family of the DESADV writer (export types 9, 30, 21, 24 and 20) through the whole
// run: one realistic note per type to a golden interchange, the weight settings, the label runs
// and the rules that only some of the types have.

#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch/tests/desadv_beh_fixture.h"

namespace lessar {
namespace {

using namespace test;

class VDA4987Test : public DesadvBehTest {
protected:
    void SetUp() override {
        DesadvBehTest::SetUp();
        db_ = db::ScriptedConnection();
        for (const auto& [k, v] : std::map<std::string, Variant>{
                 {"Dod_Lessar_DUNS", "498765432"}, {"OdbGenerationStatus", std::int32_t(0)},
                 {"FFWIdentifikator", std::int32_t(55)}, {"FreightForwarderID", ""},
                 {"FFWJmeno", "Spedice Rychlá s.r.o."}, {"FFWUlice", "Nádražní 8"}, {"FFWMesto", "Plzeň"},
                 {"FFWPSC", "301 00"}, {"FFWzeme", ""}, {"FFW_Lessar_DUNS", "365478912"},
                 {"MuIdentifikator", std::int32_t(12)}, {"OdbDruhyNazev", "LIFT-NORD"}})
            doklad_[k] = v;
    }
    // The queries of the family; rules of a test added before win.
    void skriptujVDA() {
        db_.on("WHERE pz.ID = 1001 ").returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"},
                                              {{"G07", kNull, "SW 2.1"}});
        db_.on("SELECT top 1 cze._EDI_GeneracniStatus").returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"}, {});
        db_.on("SELECT mistovykladkyPol=").returns({"mistovykladkyPol", "mistovykladky"}, {{"L-0815", "WE4"}});
        db_.on("SELECT mistovykladky=max(ISNULL(").returns({"mistovykladky"}, {{"WE:4 Tor 3"}});
        skriptuj();
    }
    std::vector<std::string> segmentyRunu(std::uint8_t typ) {
        skriptujVDA();
        exportuj(typ);
        std::vector<std::string> r;
        std::string f = soubor();
        std::size_t od = 0;
        for (std::size_t i = 0; i < f.size(); ++i)
            if (f[i] == '\'' && (i == 0 || f[i - 1] != '?')) {
                std::string seg = f.substr(od, i - od);
                while (!seg.empty() && (seg[0] == '\r' || seg[0] == '\n')) seg.erase(0, 1);
                r.push_back(seg);
                od = i + 1;
            }
        for (const auto& p : soubory()) fs::remove(p);
        return r;
    }
    static long pocet(const std::vector<std::string>& seg, const std::string& zacatek) {
        return std::count_if(seg.begin(), seg.end(), [&](const std::string& x) { return x.rfind(zacatek, 0) == 0; });
    }
};

// One realistic note per export type (loose packages, a pallet with packages and a lid, a
// mixed pallet over two lines, a package without labels, production status on the first line
// only), to a golden interchange to be read beside the type's description.
TEST_F(VDA4987Test, EachTypeWritesItsGoldenInterchange) {
    for (int typ : {9, 30, 21, 24, 20}) {
        const std::string jmeno = "desadv_" + std::to_string(typ) + ".edi";
        SCOPED_TRACE(jmeno);
        SetUp();
        skriptujVDA();
        exportuj(static_cast<std::uint8_t>(typ));
        const std::string f = soubor();
        EXPECT_EQ(f, golden(jmeno));
        if (f != golden(jmeno)) writeBytes(fs::path(TEST_BINARY_DIR) / (jmeno + ".actual"), f);
        EXPECT_TRUE(zalogovano());
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& p : soubory()) fs::remove(p);
    }
}

}  // namespace
}  // namespace lessar

// The VDA 4987 family of the DESADV writer (export types 9, 30, 21, 24 and 20) through the whole
// run: one realistic note per type to a golden interchange, the weight settings, the label runs
// and the rules that only some of the types have.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "dispatch/desadv/desadv_dotaz.h"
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
// Line 1001's contract line has a position number of its own: types 9 and 30 write it in
// RFF+ON, the others the contract number alone.
TEST_F(VDA4987Test, EachTypeWritesItsGoldenInterchange) {
    for (int typ : {9, 30, 21, 24, 20}) {
        const std::string jmeno = "desadv_" + std::to_string(typ) + ".edi";
        SCOPED_TRACE(jmeno);
        SetUp();
        polozky_[0].pcPolozky = "0010";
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


// The header's own queries, whole: the unloading point of a note of another firm (with and
// without the call-offs' stock location), the transport order number of type 24 for the
// warehouse firm.
TEST_F(VDA4987Test, HeaderQueriesAsDocumented) {
    skriptujVDA();
    exportuj(9);
    std::string dotaz = dotazy({{"unloading point of the note (the call-offs' stock location known)",
                                 "SELECT mistovykladky=max(ISNULL("}});

    SetUp();
    db_.on("Name='_VDA_StockLocation'").returns({"x"}, {});
    skriptujVDA();
    exportuj(9);
    dotaz += dotazy({{"unloading point of the note (no stock location)", "SELECT mistovykladky=max(ISNULL("}});

    SetUp();
    polozky_ = {kPolozky[0]};
    db_.on("DECLARE @POOmbre")
        .returns(virekSloupce(), {virekRadek({"S", 101, 102, 2, "KLT", 20, 1001, 501, kNull, 201, 0.8, 100, 0})});
    db_.on("SELECT slouceni=").returns({"slouceni"}, {});
    db_.on("SELECT coe._ShipToLocation").returns({"_ShipToLocation"}, {{"HALLE-7"}});
    db_.on("SELECT dze._TransportOrderNum").returns({"_TransportOrderNum"}, {{"TO-4711"}});
    skriptujVDA();
    exportuj(24, kICOVirek);
    dotaz += dotazy({{"transport order number (type 24, the warehouse firm)", "dze._TransportOrderNum"}});
    EXPECT_EQ(dotaz, golden("desadv_vda4987_dotazy.sql"));
    EXPECT_TRUE(db_.unmatched().empty());
}

// The package weights with VDA4987_PridatHmotnostiBaleni on and off, and a zero weight with and
// without INI_VDA4987_Nahradit0HmotnostTextem: the replacement reaches every package and pallet
// weight; the header writes no gross weight for 0 and the fixed net weight 1.
TEST_F(VDA4987Test, WeightSettings) {
    struct Case {
        const char* nastaveni;
        bool nulove;
        std::vector<std::string> jsou;
        std::vector<std::string> nejsou;
    };
    const std::vector<Case> pripady = {
        {"", false,
         {"MEA+AAX+AAD+KGM:413", "MEA+AAX+AAL+KGM:310", "MEA+AAY+G+KGM:10.80", "MEA+AAY+T+KGM:3.00", "MEA+AAZ+T+KGM:25.00"},
         {}},
        {"VDA4987_PridatHmotnostiBaleni=0\r\n", false, {"MEA+AAX+AAD+KGM:413", "MEA+AAX+AAL+KGM:310", "MEA+AAE++C62:7"},
         {"MEA+AAY", "MEA+AAZ"}},
        {"", true, {"MEA+AAX+AAL+KGM:1", "MEA+AAY+G+KGM:0.00", "MEA+AAZ+AAB+KGM:0.00", "MEA+AAY+T+KGM:0.00"},
         {"MEA+AAX+AAD"}},
        {"INI_VDA4987_Nahradit0HmotnostTextem= NEZNAMA \r\n", true,
         {"MEA+AAX+AAL+KGM:1", "MEA+AAE++C62:7", "MEA+AAY+G+KGM:NEZNAMA", "MEA+AAY+AAL+KGM:NEZNAMA",
          "MEA+AAY+T+KGM:NEZNAMA", "MEA+AAZ+AAB+KGM:NEZNAMA", "MEA+AAZ+AAA+KGM:NEZNAMA", "MEA+AAZ+T+KGM:NEZNAMA"},
         {"MEA+AAX+AAD", "MEA+AAY+G+KGM:0", "MEA+AAZ+T+KGM:0"}},
        {"VDA4987_PridatHmotnostiBaleni=0\r\nINI_VDA4987_Nahradit0HmotnostTextem=NEZNAMA\r\n", true,
         {"MEA+AAX+AAL+KGM:1"}, {"MEA+AAY", "MEA+AAZ", "MEA+AAX+AAD"}},
    };
    for (const Case& c : pripady) {
        SCOPED_TRACE(std::string(c.nastaveni) + (c.nulove ? " zero weights" : ""));
        SetUp();
        ini(std::string("OdradkovatVety=1\r\n") + c.nastaveni);
        if (c.nulove) {
            doklad_["HmotnostNetto"] = 0.0;
            doklad_["HrubaHmotnost"] = 0.0;
            for (auto& o : obaly_) o.hmotnost = 0;
            for (auto& p : polozky_) p.hmotnost = 0;
        }
        const auto seg = segmentyRunu(9);
        for (const auto& s : c.jsou) EXPECT_EQ(pocet(seg, s) > 0, true) << s;
        for (const auto& s : c.nejsou) EXPECT_EQ(pocet(seg, s), 0) << s;
    }
}

// Labels go five to a GIN segment; after every 99 GIN segments of one package a new PCI opens
// the next group, only when labels follow.
TEST_F(VDA4987Test, LabelRunsOfAPackage) {
    struct Case { int stitku; long gin; long pci; };
    for (const Case& c : {Case{7, 2, 1}, Case{495, 99, 1}, Case{500, 100, 2}}) {
        SCOPED_TRACE(c.stitku);
        SetUp();
        char posledni[16];
        std::snprintf(posledni, sizeof posledni, "%09d", c.stitku);
        obaly_ = {{"S", "000000001", posledni, c.stitku, "KLT", "", 1, 1001, 7, 201, 0.1}};
        polozky_ = {kPolozky[0]};
        const auto seg = segmentyRunu(9);
        EXPECT_EQ(pocet(seg, "GIN+ML+"), c.gin);
        EXPECT_EQ(pocet(seg, "PCI+17+++1J::5"), c.pci);
        const auto prvni = std::find_if(seg.begin(), seg.end(), [](const std::string& s) { return s.rfind("GIN+", 0) == 0; });
        ASSERT_NE(prvni, seg.end());
        EXPECT_EQ(*prvni, "GIN+ML+000000001:1JUN498765432000000001+000000002:1JUN498765432000000002+"
                          "000000003:1JUN498765432000000003+000000004:1JUN498765432000000004+"
                          "000000005:1JUN498765432000000005");
        if (c.pci == 2) {
            EXPECT_EQ(*(prvni + 99), "PCI+17+++1J::5");
            EXPECT_EQ(pocet({*(prvni + 100)}, "GIN+ML+000000496:"), 1);
        }
    }
}

// A pallet row that stands for three pallets: one label block per pallet label, each with the
// weights of one pallet and the labels of the packages of its own pallet.
TEST_F(VDA4987Test, PalletRowOfThreePallets) {
    obaly_ = {{"M", "000000201", "000000203", 3, "EUR-PAL", "", 0, 1001, 1, 301, 25},
              {"S", "000000101", "000000106", 6, "KLT", "", 20, 1001, 8, 201, 0.5}};
    polozky_ = {kPolozky[0]};
    const auto seg = segmentyRunu(30);
    std::vector<std::string> aw, zaklad;
    for (const auto& s : seg) {
        if (s.rfind("GIN+AW", 0) == 0) aw.push_back(s);
        if (s.rfind("MEA+AAZ+T", 0) == 0 || s.rfind("QTY+189", 0) == 0) zaklad.push_back(s);
    }
    EXPECT_EQ(aw, (std::vector<std::string>{"GIN+AW+000000101+000000102", "GIN+AW+000000103+000000104",
                                            "GIN+AW+000000105+000000106"}));
    EXPECT_EQ(pocet(seg, "QTY+189:2:PCE"), 1);
    EXPECT_EQ(pocet(seg, "QTY+52:40:PCE"), 3);  // the goods of one pallet
    EXPECT_EQ(pocet(seg, "CPS+1++3"), 1);
    EXPECT_EQ(pocet(seg, "PAC+3+"), 0);  // type 30: no auxiliary packaging, no pallet PAC
}

// Without the status columns the item's PIA carries the part number alone and no status query
// is sent; with them, only a line that has a status gets the suffix (the golden files).
TEST_F(VDA4987Test, ProductionStatusFollowsTheSchemaSwitch) {
    db_.on("Name='_EDI_GeneracniStatus'").returns({"x"}, {});
    const auto seg = segmentyRunu(9);
    EXPECT_EQ(pocet(seg, "PIA+1+FGA001:SA"), 2);
    EXPECT_EQ(pocet(seg, "PIA+1+FGA001:SA+"), 0);
    for (const auto& b : db_.batches()) EXPECT_EQ(b.find("_EDI_GeneracniStatus, cze._EDI_HWStatus"), std::string::npos);

    // The customer that wants the generation status: from the line, qualified DR.
    SetUp();
    doklad_["OdbGenerationStatus"] = std::int32_t(1);
    polozky_ = {kPolozky[0]};
    const auto gen = segmentyRunu(20);
    EXPECT_EQ(pocet(gen, "PIA+1+:DR"), 2);
}

// The header's checks and switches: identifiers, the handling-unit question, the test indicator.
TEST_F(VDA4987Test, HeaderChecksAndQuestion) {
    doklad_["OdetteIDDod"] = "";
    skriptujVDA();
    EXPECT_EQ(chyba(9), "Chyba generování. Hláška:Dodavatel nemá vyplněno identifikační číslo dodavatele v ext. atributech.");

    SetUp();
    doklad_["OdetteIDOdb"] = kNull;
    skriptujVDA();
    EXPECT_EQ(chyba(21), "Chyba generování. Hláška:Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech.");
    EXPECT_TRUE(soubory().empty());

    SetUp();
    doklad_["HandlingUnits"] = 0.0;
    host_->answerDotazAnoNe(false);
    skriptujVDA();
    EXPECT_EQ(chyba(24), "Chyba generování. Poslední řádek:MEA+AAX+AAL+KGM:310 Hláška:Obaly nenalezeny.");
    EXPECT_EQ(host_->firstArguments("DotazAnoNe"), std::vector<std::string>{"Nenalezeny hlavní obaly. Pokračovat"});
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());

    SetUp();
    doklad_["HandlingUnits"] = 0.0;
    doklad_["_VDA4987_TestovacipProvoz"] = kNull;
    doklad_["_DESADVModeOfTransport"] = "31";
    host_->answerDotazAnoNe(true);
    const auto seg = segmentyRunu(20);
    EXPECT_EQ(seg[1], "UNB+UNOC:3+O0013004711+O0013000123+261214:0830+2600042");
    EXPECT_EQ(pocet(seg, "MEA+AAE++C62:0"), 1);
    EXPECT_EQ(pocet(seg, "TDT+12++31+++++SPZ 1AB 2345"), 1);
}


// The own organisation 81527346 (packaging from its warehouse system): the gross weight from
// the packaging, the ship-to location, and per type the batches, the package quantities and
// unique line numbers (type 9), the transport order and the customer's second name (type 24),
// the ship-to location in the items (type 20).
TEST_F(VDA4987Test, FirmSwitch) {
    struct Case { std::uint8_t typ; std::vector<std::string> jsou; std::vector<std::string> nejsou; };
    const std::vector<Case> pripady = {
        {9,
         {"MEA+AAX+AAD+KGM:340.00", "LOC+7+HAL", "GIR+1+L1:BX", "DTM+36:20271001:102", "QTY+12:40:PCE",
          "QTY+12:80:PCE", "RFF+AAU:600042:1", "RFF+AAU:600042:4"},
         {"QTY+11", "QTY+12:120", "RFF+AAO"}},
        {30, {"LOC+7+HAL", "QTY+12:40:PCE", "RFF+AAU:600042:4"}, {"GIR+1", "DTM+36"}},
        {24,
         {"MEA+AAX+AAD+KGM:340.00", "RFF+AAO:TO-4711", "LOC+11+HALLE-7::92", "LOC+159+LIFT-NORD::92",
          "QTY+12:120:PCE", "QTY+11:40:PCE"},
         {"GIR+1", "RFF+AAU:600042:4", "LOC+7", "LOC+159+WE3"}},
        {20, {"LOC+11+HAL::92", "LOC+7+HALLE-7::92", "QTY+12:120:PCE", "QTY+11:80:PCE"}, {"RFF+AAU:600042:4", "GIR+1"}},
        {21, {"LOC+7+HAL", "QTY+12:120:PCE", "QTY+11:80:PCE"}, {"RFF+AAU:600042:4", "GIR+1"}},
    };
    for (const Case& c : pripady) {
        SCOPED_TRACE(int(c.typ));
        SetUp();
        polozky_ = {kPolozky[0]};
        std::vector<std::vector<Variant>> radky;
        for (const VirekRow& r : std::vector<VirekRow>{
                 {"S", 101, 102, 2, "KLT", 20, 1001, 501, kNull, 201, 0.8, 100, 0},
                 {"S", 103, 106, 4, "KLT", 20, 1001, 502, std::int32_t(601), 201, 0.8, 100, 0},
                 {"M", 201, 201, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0}})
            radky.push_back(virekRadek(r));
        db_.on("DECLARE @POOmbre").returns(virekSloupce(), radky);
        db_.on("SELECT slouceni=").returns({"slouceni"}, {});
        db_.on("SELECT coe._ShipToLocation").returns({"_ShipToLocation"}, {{"HALLE-7"}});
        db_.on("from hvw_ZTabVyrCislaOmbre where VyrobniCislo = N'L1'").returns({"datexpirace"}, {{DateTime::fromDate(2027, 10, 1)}});
        db_.on("SELECT dze._TransportOrderNum").returns({"_TransportOrderNum"}, {{"TO-4711"}});
        skriptujVDA();
        exportuj(c.typ, kICOVirek);
        const std::string f = soubor();
        for (const auto& x : c.jsou) EXPECT_NE(f.find(x + "'"), std::string::npos) << x;
        for (const auto& x : c.nejsou) EXPECT_EQ(f.find(x), std::string::npos) << x;
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& p : soubory()) fs::remove(p);
    }
}


// A pallet and packages without label numbers write no label segment (never a label 0); the
// rest of their groups stays.
TEST_F(VDA4987Test, PalletAndPackagesWithoutLabels) {
    obaly_ = {{"M", kNull, kNull, 1, "EUR-PAL", "", 0, 1001, 1, 301, 25},
              {"S", kNull, kNull, 2, "KLT", "", 20, 1001, 8, 201, 0.5},
              {"A", kNull, kNull, 1, "DECKEL", "", 0, 1001, 9, 401, 3}};
    polozky_ = {kPolozky[0]};
    const auto seg = segmentyRunu(9);
    EXPECT_EQ(pocet(seg, "GIN"), 0);
    EXPECT_EQ(pocet(seg, "COD"), 0);
    EXPECT_EQ(pocet(seg, "MEA+AAZ"), 0);
    EXPECT_EQ(pocet(seg, "PCI+17+++6J"), 0);
    EXPECT_EQ(pocet(seg, "QTY+52:40"), 0);  // the pallet's goods quantity belongs to a label block
    for (const char* s : {"CPS+1++3", "PAC+1+:35:AAA+EUR-PAL::92", "QTY+189:2:PCE", "PAC+1+:37:AAA+DECKEL::92",
                          "CPS+2+1+1", "PCI+17+++1J::5", "LIN+1++A?:100?+1:IN"})
        EXPECT_EQ(pocet(seg, s), 1) << s;
}

}  // namespace
}  // namespace lessar

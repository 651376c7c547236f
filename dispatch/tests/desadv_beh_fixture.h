#pragma once
// The fixture of the DESADV writer's runs: a realistic delivery note behind the host double,
// every query of a run scripted, the file the run writes and whether it was logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dispatch/desadv/desadv.h"
#include "dispatch/tests/desadv_test_support.h"

namespace lessar::test {

namespace fs = std::filesystem;

// Delivery note 500, four lines:
//   1001: two loose units; an EUR pallet with four units and a lid;
//   1002: a loose unit, a loose carton without labels; a mixed pallet (label 301) with a unit;
//   1003: the same mixed pallet, three units on it (24 of 25 packed);
//   1004: no packaging at all.
inline const std::vector<ObalRow> kObaly = {
    {"S", "000000101", "000000102", 2, "KLT4147", "", 20, 1001, 7, 201, 0.8},
    {"M", "000000201", "000000201", 1, "EUR-PAL", "", 0, 1001, 1, 301, 25},
    {"S", "000000103", "000000106", 4, "KLT4147", "", 20, 1001, 8, 201, 0.8},
    {"A", kNull, kNull, 1, "DECKEL", "", 0, 1001, 9, 401, 3},
    {"S", "000000107", "000000107", 1, "KLT6147", "", 30, 1002, 10, 202, 0.6},
    {"S", kNull, kNull, 1, "KARTON 1/2", "", 20, 1002, 11, 204, 0.2},
    {"G", "000000301", "000000301", 1, "MIX-PAL", "", 0, 1002, -301, 302, 20},
    {"S", "000000108", "000000108", 1, "KLT6147", "", 20, 1002, 13, 202, 0.6},
    {"G", "000000301", "000000301", 1, "MIX-PAL", "", 0, 1003, -301, 302, 20},
    {"S", "000000109", "000000111", 3, "KLT3147", "", 8, 1003, 15, 203, 0.4},
};

inline const std::vector<DesadvPolozka> kPolozky = {
    {1001, 1, "A:100+1", "FGA001", "Držák 5+3 levý, pozinkovaný s otvory pro šrouby M8", 120, "PCE", "WE3", 0.5},
    {1002, 2, "A100-2", "FGB002", "Víko ó", 70, "PCE", "WE3", 1.2},
    {1003, 3, "A100-3", "FGC003", "Trubka 40'", 25, "MTR", "WE4", 2.0},
    {1004, 4, "A100-4", "FGD004", "Podložka", 10, "PCE", "WE4", 0.1},
};

// A query of a run to be compared whole: its caption and a fragment that finds it.
struct Dotaz { const char* popis; std::string fragment; };

class DesadvBehTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testFolder("desadv");
        out_ = dir_ / "out";
        fs::create_directories(out_);
        host_ = host::HostDouble::create(db_);
        host_->setAktualniID(std::int32_t(500));
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        setHostProgramFolder(dir_.string());
        ini("OdradkovatVety=1\r\n");
        doklad_ = dokladRadek();
    }
    void ini(const std::string& extra) {
        writeBytes(TEdiExport::CestaIni(), "[Lessar]\r\nAdresarOUT=" + out_.string() + "\r\n" + extra);
    }

    // Scripts every query of a run; rules added by a test before this call win.
    void skriptuj() {
        db_.on("SELECT IDOrg=MAX").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
            {{std::int32_t(7), "", std::int32_t(41), "", "edi", "", std::int32_t(0), std::int32_t(123),
              doklad_["ParovaciZnak"], ""}});
        db_.on("DECLARE @DefAtr").returns({"x"}, {{""}});
        db_.on("FROM sys.columns").returns({"x"}, {{std::int32_t(1)}});
        std::vector<std::string> sloupce;
        std::vector<Variant> radek;
        for (const auto& [k, v] : doklad_) {
            sloupce.push_back(k);
            radek.push_back(v);
        }
        db_.on("dz.DruhPohybuZbo in (2,4)").returns(sloupce, {radek});
        db_.on("SELECT mistovykladky=MAX(o.mistovykladky)").returns({"mistovykladky"}, {{"WE4"}});
        db_.on("SELECT DISTINCT o.mistovykladky").returns({"mistovykladky"}, {{"WE3"}, {"WE4"}});
        std::vector<std::vector<Variant>> o, p;
        for (const auto& r : obaly_) o.push_back(obalRadek(r, 500));
        for (const auto& r : polozky_) p.push_back(desadvPolozkaRadek(r));
        db_.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
        db_.on("SELECT Poradi=").returns(polozkaSloupce(), p);
    }

    void exportuj(std::uint8_t typ, const std::string& ico = "12345678") {
        TDESADV w(helios_, 500, typ);
        w.ICOVlastni = ico;
        w.ExportEDI();
    }

    // The failure of a run (empty when it succeeded).
    std::string chyba(std::uint8_t typ) {
        try {
            exportuj(typ);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    std::vector<fs::path> soubory() const {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(out_)) r.push_back(e.path());
        return r;
    }
    std::string soubor() const {
        const auto s = soubory();
        EXPECT_EQ(s.size(), 1u);
        return s.empty() ? std::string() : readBytes(s[0]);
    }
    // The queries of the run, each the first batch that holds its fragment, under a caption line,
    // as a person reads them beside the variant's description.
    std::string dotazy(const std::vector<Dotaz>& seznam) const {
        std::string r;
        for (const Dotaz& d : seznam) {
            const auto& b = db_.batches();
            const auto it = std::find_if(b.begin(), b.end(),
                                         [&](const std::string& x) { return x.find(d.fragment) != std::string::npos; });
            if (it == b.end()) ADD_FAILURE() << "no batch holds " << d.fragment;
            r += std::string("-- ") + d.popis + "\n" + (it == b.end() ? std::string("\n") : jakoRadky(*it));
        }
        return r;
    }
    bool zalogovano() const {
        for (const auto& b : db_.batches())
            if (b.find("_DatumExpEDI=GETDATE()") != std::string::npos) return true;
        return false;
    }

    fs::path dir_, out_;
    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
    std::map<std::string, Variant> doklad_;
    std::vector<ObalRow> obaly_ = kObaly;
    std::vector<DesadvPolozka> polozky_ = kPolozky;
};

}  // namespace lessar::test

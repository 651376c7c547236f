// The DESADV writer run through the host double: one realistic note per variant to a golden
// interchange, the contract checks, the failure rewrite, export types without a variant, the
// code page of the file and the questions of type 19.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/tests/desadv_beh_fixture.h"

namespace lessar {
namespace {

using namespace test;
namespace fs = std::filesystem;

// One realistic note per variant, to a golden interchange a person can check segment by
// segment against the variant's description.
TEST_F(DesadvBehTest, VariantsWriteTheirGoldenInterchange) {
    struct Case { std::uint8_t typ; const char* golden; bool otazka; };
    for (const Case& c : {Case{17, "desadv_17.edi", false}, Case{33, "desadv_33.edi", false},
                          Case{18, "desadv_18.edi", false}, Case{19, "desadv_19.edi", true}}) {
        SCOPED_TRACE(c.golden);
        SetUp();
        db_ = db::ScriptedConnection();
        if (c.otazka) host_->answerDotazAnoNe(true);
        skriptuj();
        exportuj(c.typ);
        const std::string f = soubor();
        EXPECT_EQ(f, golden(c.golden));
        // What was written, beside the build, for reading the difference.
        if (f != golden(c.golden)) writeBytes(fs::path(TEST_BINARY_DIR) / (std::string(c.golden) + ".actual"), f);
        EXPECT_TRUE(zalogovano());
        EXPECT_EQ(host_->count("DotazAnoNe"), c.otazka ? 1u : 0u);
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& f : soubory()) fs::remove(f);
    }
}

std::vector<std::string> segmenty(const std::string& soubor) {
    std::vector<std::string> r;
    std::size_t od = 0;
    for (std::size_t i = 0; i < soubor.size(); ++i)
        if (soubor[i] == '\'' && (i == 0 || soubor[i - 1] != '?')) {
            std::string seg = soubor.substr(od, i - od);
            while (!seg.empty() && (seg[0] == '\r' || seg[0] == '\n')) seg.erase(0, 1);
            r.push_back(seg);
            od = i + 1;
        }
    return r;
}

// Type 19: each line's item group once, after the line's last packaging group; a mixed pallet
// only under the lines with packages on it; a package without labels has no label line.
TEST_F(DesadvBehTest, Type19WritesEachLineGroupOnce) {
    host_->answerDotazAnoNe(true);
    skriptuj();
    exportuj(19);
    const auto seg = segmenty(soubor());
    auto pocet = [&](const std::string& zacatek) {
        return std::count_if(seg.begin(), seg.end(), [&](const std::string& x) { return x.rfind(zacatek, 0) == 0; });
    };
    for (const char* lin : {"LIN+1++", "LIN+2++", "LIN+3++", "LIN+4++"}) EXPECT_EQ(pocet(lin), 1) << lin;
    EXPECT_EQ(pocet("PAC+1+3+MIX-PAL:IN"), 2);  // under 1002 and 1003, not under 1001
    EXPECT_EQ(pocet("GIR+3+000000000"), 0);
    const auto karton = std::find(seg.begin(), seg.end(), "PAC+1+1+KARTON 1/2:IN");
    ASSERT_NE(karton, seg.end());
    EXPECT_EQ(*(karton + 2), "PCI+ZZZ");
    EXPECT_EQ(*(karton + 3), "CPS+4++3");  // no label line

    // A line packed only in loose packages: its group follows them in the first pass.
    SetUp();
    db_ = db::ScriptedConnection();
    obaly_ = {{"S", "000000101", "000000101", 1, "KLT", "", 60, 1001, 7, 201, 0.8},
              {"S", "000000102", "000000102", 1, "KLT", "", 60, 1001, 8, 201, 0.8}};
    polozky_ = {kPolozky[0]};
    skriptuj();
    exportuj(19);
    const auto jen = segmenty(soubor());
    const auto lin = std::find_if(jen.begin(), jen.end(), [](const std::string& x) { return x.rfind("LIN+", 0) == 0; });
    ASSERT_NE(lin, jen.end());
    EXPECT_EQ(*(lin - 1), "GIR+3+000000102:BN");
    EXPECT_EQ(std::count_if(jen.begin(), jen.end(), [](const std::string& x) { return x.rfind("LIN+", 0) == 0; }), 1);
    EXPECT_EQ(std::count_if(jen.begin(), jen.end(), [](const std::string& x) { return x.rfind("CPS+", 0) == 0; }), 2);
}

// Types 17, 33 and 18 leave a line without packages out without asking; 19 asks, and No
// ends the note with nothing written.
TEST_F(DesadvBehTest, Type19AsksAboutUnpackedLinesAndNoEndsTheNote) {
    host_->answerDotazAnoNe(false);
    skriptuj();
    EXPECT_EQ(chyba(19), "Chyba generování. Poslední řádek:EQD+TE+X Hláška:Export přerušen uživatelem");
    ASSERT_EQ(host_->calls().size() > 0, true);
    const auto otazky = host_->firstArguments("DotazAnoNe");
    ASSERT_EQ(otazky.size(), 1u);
    EXPECT_EQ(otazky[0].rfind("Některé položky nejsou zcela zabaleny. Pokračovat?\r", 0), 0u);
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());
}

TEST_F(DesadvBehTest, WithoutLineBreaksTheFileIsOneLineOfSegments) {
    ini("");
    skriptuj();
    exportuj(18);
    const std::string f = soubor();
    EXPECT_EQ(f.rfind("UNB+UNOA:1+O0013004711+O0013000123+261214:0830+2600042'UNH+2600042+DESADV:D:97A:UN'", 0), 0u);
    EXPECT_EQ(f.find('\n'), f.size() - 1);
    EXPECT_TRUE(f.ends_with("'UNZ+1+2600042'\r\n"));
}

// The contract checks come before any line: the short form of the rewrite.
TEST_F(DesadvBehTest, ContractChecks) {
    struct Case { Variant jeden, test; std::uint8_t typ; const char* chyba; };
    const std::string kratka = "Chyba generování. Hláška:";
    for (const Case& c : {
             Case{std::int32_t(0), std::int32_t(1), 17, kViceKontraktu},
             Case{Variant::null(), std::int32_t(0), 17, kKontraktNenalezen},
             Case{std::int32_t(1), std::int32_t(0), 33, kKontraktNenalezen},
         }) {
        SetUp();
        db_ = db::ScriptedConnection();
        doklad_["JedenKontrakt"] = c.jeden;
        doklad_["testKontrakt"] = c.test;
        skriptuj();
        EXPECT_EQ(chyba(c.typ), kratka + c.chyba);
        EXPECT_TRUE(soubory().empty());
        EXPECT_FALSE(zalogovano());
    }
}

// A failure after lines were written names the last line; before them the short form.
TEST_F(DesadvBehTest, FailureRewriteNamesTheLastLine) {
    doklad_["OdetteIDOdb"] = "";
    skriptuj();
    EXPECT_EQ(chyba(17),
              "Chyba generování. Hláška:Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech");
    EXPECT_EQ(chyba(18),
              "Chyba generování. Hláška:Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech.");

    SetUp();
    db_ = db::ScriptedConnection();
    db_.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").fails(207, "Invalid column name 'Stohovatelnost'.");
    skriptuj();
    const std::string e = chyba(17);
    EXPECT_EQ(e.rfind("Chyba generování. Poslední řádek:NAD+SE+4711::92 Hláška:", 0), 0u) << e;
    EXPECT_NE(e.find("Invalid column name 'Stohovatelnost'."), std::string::npos);
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());
}

// No current row: the first message, unchanged; a note that is no delivery note: nothing.
TEST_F(DesadvBehTest, NothingMarkedAndNoRow) {
    host_->setAktualniID(Variant::null());
    skriptuj();
    EXPECT_EQ(chyba(17), "Není nic označeno.");

    SetUp();
    db_ = db::ScriptedConnection();
    db_.on("dz.DruhPohybuZbo in (2,4)").returns({"ParovaciZnak"}, {});
    skriptuj();
    EXPECT_EQ(chyba(17), "");
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());
}

// A type whose variant is missing fails the note naming the type: no file, nothing logged.
TEST_F(DesadvBehTest, TypesWithoutVariantFailTheNote) {
    struct Case { std::uint8_t typ; const char* zprava; };
    for (const Case& c : {Case{37, "Typ exportu 37 nemá žádnou variantu zprávy DESADV."},
                          Case{10, "Zpráva DESADV pro typ exportu 10 není v této verzi k dispozici."}}) {
        SetUp();
        db_ = db::ScriptedConnection();
        skriptuj();
        EXPECT_EQ(chyba(c.typ), std::string("Chyba generování. Hláška:") + c.zprava);
        EXPECT_TRUE(soubory().empty());
        EXPECT_FALSE(zalogovano());
    }
}

// A character the file's code page cannot hold fails the note naming it; never a bare "?".
TEST_F(DesadvBehTest, CharacterOutsideTheCodePageFailsTheNote) {
    doklad_["ExtMistoUrceni"] = "W12→3";
    skriptuj();
    const std::string e = chyba(17);
    EXPECT_NE(e.find("„→“ (U+2192)"), std::string::npos) << e;
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());
}

// The run's set-up: the marked notes into the temporary table, the schema switches shape the
// document query; the own number of the warehouse firm counts its labels.
TEST_F(DesadvBehTest, SwitchesShapeTheDocumentQuery) {
    skriptuj();
    exportuj(17, kICOVirek);
    std::string dotaz;
    for (const auto& b : db_.batches())
        if (b.find("dz.DruhPohybuZbo in (2,4)") != std::string::npos) dotaz = b;
    DESADVDotazVolby v;
    v.ExistujeOdetteIDOdvolavky = v.ExistujeMURN = v.Virek = true;
    EXPECT_EQ(dotaz, SqlDokumentDESADV(500, v));
    EXPECT_NE(dotaz.find("Ombre_Vydej_Etikety"), std::string::npos);
    EXPECT_NE(dotaz.find("odvolavka._EDIOddeteIDOdb"), std::string::npos);
    EXPECT_NE(dotaz.find("WHERE dz.DruhPohybuZbo in (2,4) AND dz.ID = /*in (select id from #OznaceneDoklady)*/500"),
              std::string::npos);
    bool temp = false;
    for (const auto& b : db_.batches()) temp = temp || b.find("#OznaceneDoklady") != std::string::npos;
    EXPECT_TRUE(temp);
}

}  // namespace
}  // namespace lessar

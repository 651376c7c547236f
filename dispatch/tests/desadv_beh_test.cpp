// The DESADV writer run through the host double: one realistic note per variant to a golden
// interchange, the contract checks, the failure rewrite, export types without a variant, the
// code page of the file and the questions of type 19.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/tests/desadv_test_support.h"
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
                          Case{18, "desadv_18.edi", false}, Case{19, "desadv_19.edi", true},
                          Case{10, "desadv_10.edi", true}}) {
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
    struct Case { std::uint8_t typ; std::string zprava; };
    std::vector<Case> pripady = {Case{37, "Typ exportu 37 nemá žádnou variantu zprávy DESADV."}};
    // A type of the family whose variant this version does not have yet, while there is one.
    for (std::uint8_t t = 7; t <= 36; ++t)
        if (VariantaDESADV(t) == nullptr && ZpravaBezVarianty(t).find("není v této verzi") != std::string::npos) {
            pripady.push_back({t, "Zpráva DESADV pro typ exportu " + std::to_string(t) + " není v této verzi k dispozici."});
            break;
        }
    for (const Case& c : pripady) {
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

// A file of the message's name already in the folder (an earlier message, perhaps not yet sent)
// stays as it was when the new message's number cannot be stored or the message cannot be
// written; only a stored message replaces it.
TEST_F(DesadvBehTest, AnEarlierFileOfTheSameNameStaysUntilTheNewMessageIsStored) {
    struct Case {
        const char* name;
        bool ulozeniSelze;
        bool znakMimoKodovouStranku;
        bool ulozeniPoslano;
        bool nahrazen;
    };
    const Case cases[] = {
        {"store fails", true, false, true, false},
        {"write fails", false, true, false, false},
        {"stored", false, false, true, true},
    };
    const fs::path cesta = out_ / ("123_00042_" + doklad_["ParovaciZnak"].toString() + ".edi");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        db_ = db::ScriptedConnection();
        if (c.znakMimoKodovouStranku) doklad_["ExtMistoUrceni"] = "W12→3";
        if (c.ulozeniSelze) db_.on("UPDATE TabCisOrg_Ext SET _Lessar_NumMsg").fails(1205, "Transaction was deadlocked");
        skriptuj();
        writeBytes(cesta, "UNB+earlier message'");
        const std::string e = chyba(17);
        EXPECT_EQ(e.empty(), c.nahrazen) << e;
        EXPECT_EQ(soubory(), std::vector<fs::path>{cesta});  // nothing else, no hidden file either
        EXPECT_EQ(readBytes(cesta), c.nahrazen ? golden("desadv_17.edi") : "UNB+earlier message'");
        EXPECT_EQ(zalogovano(), c.ulozeniPoslano);
    }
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

// Type 36 and 14: a card packed by two quantities per package is two kinds, and each kind lists
// only its own packages (never the other kind's under its PAC).
TEST_F(DesadvBehTest, KindsOfOneCardListOnlyTheirOwnPackages) {
    struct Case { std::uint8_t typ; const char* pac20; const char* pac30; const char* stitek101; const char* stitek102; };
    for (const Case& c : {Case{36, "PAC+1+::12+KLT", "PAC+1+::12+KLT", "GIR+3+101:AW+:BX", "GIR+3+102:AW+:BX"},
                          Case{14, "PAC+1+:35+KLT::92", "PAC+1+:35+KLT::92", "GIN+ML+000000101", "GIN+ML+000000102"}}) {
        SCOPED_TRACE(int(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        obaly_ = {{"S", "000000101", "000000101", 1, "KLT", "", 20, 1001, 7, 201, 0.8},
                  {"S", "000000102", "000000102", 1, "KLT", "", 30, 1001, 8, 201, 0.8}};
        polozky_ = {kPolozky[0]};
        polozky_[0].mnozstvi = 50;
        db_.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {});
        skriptuj();
        exportuj(c.typ);
        const auto seg = segmenty(soubor());
        auto kde = [&](const std::string& x) { return std::find(seg.begin(), seg.end(), x) - seg.begin(); };
        auto pocet = [&](const std::string& x) { return std::count(seg.begin(), seg.end(), x); };
        EXPECT_EQ(pocet(c.stitek101), 1);
        EXPECT_EQ(pocet(c.stitek102), 1);
        const auto q20 = kde("QTY+52:20:PCE"), q30 = kde("QTY+52:30:PCE");
        ASSERT_LT(q20, q30);
        EXPECT_LT(q20, kde(c.stitek101));
        EXPECT_LT(q30, kde(c.stitek102));
        EXPECT_GT(kde(c.stitek102), kde(c.stitek101));
        EXPECT_LT(kde(c.stitek101), q30);
    }
}

// Types 36 and 14 ask before a note with unpacked lines; No ends the note, nothing written.
TEST_F(DesadvBehTest, KindGroupingVariantsAskAboutUnpackedLines) {
    for (std::uint8_t typ : {36, 14}) {
        SCOPED_TRACE(int(typ));
        SetUp();
        db_ = db::ScriptedConnection();
        host_->answerDotazAnoNe(false);
        skriptuj();
        const std::string e = chyba(typ);
        EXPECT_TRUE(e.ends_with(" Hláška:Export přerušen uživatelem")) << e;
        const auto otazky = host_->firstArguments("DotazAnoNe");
        ASSERT_EQ(otazky.size(), 1u);
        EXPECT_EQ(otazky[0].rfind("Některé položky nejsou zcela zabaleny. Pokračovat?\r", 0), 0u);
        EXPECT_TRUE(soubory().empty());
        EXPECT_FALSE(zalogovano());
    }
}

// The identification checks of type 36 and 14, before any line.
TEST_F(DesadvBehTest, KindGroupingVariantsCheckTheOdetteIdentifications) {
    struct Case { std::uint8_t typ; const char* sloupec; const char* zprava; };
    for (const Case& c : {Case{36, "OdetteIDDod", "Odběratel nemá vyplněno identifikační číslo dodavatele v ext. atributech."},
                          Case{36, "OdetteIDOdb", "Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech."},
                          Case{14, "OdetteIDDod", "Dodavatel nemá vyplněno identifikační číslo dodavatele v ext. atributech."},
                          Case{14, "OdetteIDOdb", "Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech."}}) {
        SetUp();
        db_ = db::ScriptedConnection();
        doklad_[c.sloupec] = Variant::null();
        skriptuj();
        EXPECT_EQ(chyba(c.typ), std::string("Chyba generování. Hláška:") + c.zprava);
        EXPECT_TRUE(soubory().empty());
    }
}

// The D.97A and D.07A variants that group packages by kind (types 36 and 14): one realistic
// note each to its golden interchange; both ask about the unpacked line 1004.
TEST_F(DesadvBehTest, KindGroupingVariantsWriteTheirGoldenInterchange) {
    struct Case { std::uint8_t typ; const char* golden; };
    for (const Case& c : {Case{36, "desadv_36.edi"}, Case{14, "desadv_14.edi"}}) {
        SCOPED_TRACE(c.golden);
        SetUp();
        db_ = db::ScriptedConnection();
        host_->answerDotazAnoNe(true);
        doklad_["_LessarCarrierReference"] = "CAR-77881";
        doklad_["_DESADVModeOfTransport"] = "30";
        doklad_["_EDIDESADV_EQD"] = "TE+TRAILER 4";
        db_.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {{1480.0}});
        obaly_[0].sarze = "CH2611-04";
        skriptuj();
        exportuj(c.typ);
        const std::string f = soubor();
        EXPECT_EQ(f, golden(c.golden));
        if (f != golden(c.golden)) writeBytes(fs::path(TEST_BINARY_DIR) / (std::string(c.golden) + ".actual"), f);
        EXPECT_TRUE(zalogovano());
        EXPECT_EQ(host_->count("DotazAnoNe"), 1u);
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& f : soubory()) fs::remove(f);
    }
}

// The label rows of the note's packages as the label view gives them (types 13, 22, 28): the
// package number 110 has no label row.
void skriptujStitky(db::ScriptedConnection& db) {
    for (int n : {101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 201, 301})
        db.on("so.CisloBaliku = " + std::to_string(n) + ")").returns({"x"}, {{"S00000" + std::to_string(n)}});
    db.on("FROM hvw_ExtStitkyObalu").returns({"x"}, {});
}

// The D.96A A01051 family (types 13, 28, 32, 34, 27): one realistic note each to its golden interchange.
TEST_F(DesadvBehTest, A01051VariantsWriteTheirGoldenInterchange) {
    struct Case { std::uint8_t typ; const char* golden; };
    for (const Case& c : {Case{13, "desadv_13.edi"}, Case{28, "desadv_28.edi"}, Case{32, "desadv_32.edi"},
                          Case{34, "desadv_34.edi"}, Case{27, "desadv_27.edi"}}) {
        SCOPED_TRACE(c.golden);
        SetUp();
        db_ = db::ScriptedConnection();
        doklad_["ParovaciZnak"] = "DL26000042";
        skriptujStitky(db_);
        skriptuj();
        exportuj(c.typ);
        const std::string f = soubor();
        EXPECT_EQ(f, golden(c.golden));
        if (f != golden(c.golden)) writeBytes(fs::path(TEST_BINARY_DIR) / (std::string(c.golden) + ".actual"), f);
        EXPECT_TRUE(zalogovano());
        EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& f : soubory()) fs::remove(f);
    }
}

// Types 13 and 22 (of another firm than the warehouse firm) find a package's label row by the
// note and the package number: the statement whole.
TEST_F(DesadvBehTest, GrupoFindsTheLabelRowAsDocumented) {
    for (std::uint8_t typ : {13, 22}) {
        SCOPED_TRACE(int(typ));
        SetUp();
        db_ = db::ScriptedConnection();
        skriptujStitky(db_);
        skriptuj();
        exportuj(typ);
        EXPECT_EQ(dotazy({{"label row of a package", "so.CisloBaliku = 101)"}}), golden("desadv_13_stitky.sql"));
        EXPECT_TRUE(db_.unmatched().empty());
        for (const auto& f : soubory()) fs::remove(f);
    }
}

// What the members of the A01051 family write differently in the header: the lines from MEA on
// up to the first CPS. Type 22 of another firm than the warehouse firm is type 13.
TEST_F(DesadvBehTest, A01051MembersDifferInTheirHeader) {
    const std::vector<std::string> grupo = {"NAD+CN+W12::92", "LOC+11+W12", "NAD+BY+K900::92", "NAD+SE+O0013004711::92",
                                            "RFF+ADE:4711"};
    const std::vector<std::string> adient = {"NAD+CZ+4711::92", "NAD+SE+O0013004711::92", "RFF+ADE:4711",
                                             "NAD+CN+W12::92", "LOC+11+W12"};
    struct Case { std::uint8_t typ; std::vector<std::string> radky; };
    for (const Case& c : {Case{13, grupo}, Case{22, grupo}, Case{28, adient}, Case{32, adient}}) {
        SCOPED_TRACE(int(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        skriptujStitky(db_);
        skriptuj();
        exportuj(c.typ);
        const auto seg = segmenty(soubor());
        const auto mea = std::find_if(seg.begin(), seg.end(), [](const std::string& x) { return x.rfind("MEA+", 0) == 0; });
        const auto cps = std::find_if(seg.begin(), seg.end(), [](const std::string& x) { return x.rfind("CPS+", 0) == 0; });
        ASSERT_NE(mea, seg.end());
        EXPECT_EQ(std::vector<std::string>(mea + 1, cps), c.radky);
        EXPECT_EQ(seg[2], "BGM+351::10+2600042");
    }
    // Types 28 and 32 filter text by "+", ":" and "'" alone: accented letters stay.
    SetUp();
    db_ = db::ScriptedConnection();
    skriptujStitky(db_);
    skriptuj();
    exportuj(28);
    EXPECT_NE(soubor().find("IMD+++:::V\xEDko \xF3'"), std::string::npos);  // windows-1250
}

// Like packages of one line on one parent go as one PAC with all their labels; without a parent
// they stay apart. A package without labels writes no label line and asks for no label row.
TEST_F(DesadvBehTest, A01051MergesLikePackagesOnOneParent) {
    for (std::uint8_t typ : {13, 28}) {
        SCOPED_TRACE(int(typ));
        SetUp();
        db_ = db::ScriptedConnection();
        obaly_ = {{"S", kNull, kNull, 1, "KARTON", "", 20, 1001, 11, 204, 0.2},
                  {"M", "000000201", "000000201", 1, "EUR-PAL", "", 0, 1001, 1, 301, 25},
                  {"S", "000000101", "000000101", 1, "KLT", "", 20, 1001, 7, 201, 0.8},
                  {"S", "000000102", "000000102", 1, "KLT", "", 20, 1001, 8, 201, 0.8},
                  {"S", "000000103", "000000103", 1, "KLT", "", 20, 1001, 9, 201, 0.8},
                  {"S", "000000104", "000000104", 1, "KLT", "", 20, 1001, 10, 201, 0.8}};
        polozky_ = {kPolozky[0]};
        skriptujStitky(db_);
        skriptuj();
        exportuj(typ);
        const auto seg = segmenty(soubor());
        auto pocet = [&](const std::string& x) { return std::count(seg.begin(), seg.end(), x); };
        const long pac4 = pocet("PAC+4++KLT"), pac1 = pocet("PAC+1++KLT");
        // Type 13's parent is the holding package (none here), type 28's the pallet.
        EXPECT_EQ(pac4, typ == 28 ? 1 : 0);
        EXPECT_EQ(pac1, typ == 28 ? 0 : 4);
        for (const char* gir : {"GIR+3+S00000101:ML", "GIR+3+S00000102:ML", "GIR+3+S00000103:ML", "GIR+3+S00000104:ML"})
            EXPECT_EQ(pocet(gir), 1) << gir;
        const auto karton = std::find(seg.begin(), seg.end(), "PAC+1++KARTON");
        ASSERT_NE(karton, seg.end());
        EXPECT_EQ(*(karton + 2), "PCI+17+++1J::5");
        EXPECT_EQ((karton + 3)->rfind("PAC+", 0), 0u);  // no label line
        for (const auto& b : db_.batches()) EXPECT_EQ(b.find("so.CisloBaliku = 0)"), std::string::npos);
    }
}

// Type 22 of the warehouse firm: a customer without labels of type "GRUPOBLAVA" is asked about
// (default No), and No ends the note before any line.
TEST_F(DesadvBehTest, Type22AsksAboutTheLabelTypeOfTheCustomer) {
    doklad_["OdbIdentifikator"] = std::int32_t(123);
    host_->answerDotazAnoNe(false);
    db_.on("N'_TypStitku'").returns({"x"}, {{std::int32_t(1)}});
    db_.on("coe._TypStitku = 'GRUPOBLAVA'").returns({"x"}, {});
    skriptuj();
    TDESADV w(helios_, 500, 22);
    w.ICOVlastni = kICOVirek;
    try {
        w.ExportEDI();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Chyba generování. Hláška:Na organizaci odběratele nejsou nastaveny štítky na typ \"GRUPOBLAVA\".");
    }
    const auto otazky = host_->firstArguments("DotazAnoNe");
    ASSERT_EQ(otazky.size(), 1u);
    EXPECT_EQ(otazky[0], "Na organizaci odběratele nejsou nastaveny štítky na typ \"GRUPOBLAVA\". Pokračovat v exportu ");
    bool dotaz = false;
    for (const auto& b : db_.batches()) dotaz = dotaz || b.find("WHERE co.CisloOrg = 123\r") != std::string::npos;
    EXPECT_TRUE(dotaz);
    EXPECT_TRUE(soubory().empty());
}

// Type 16: the parties by EAN location number, the lines from their own query; no contract check
// (the note has none), no packages.
TEST_F(DesadvBehTest, Type16WritesItsGoldenInterchange) {
    doklad_["DodCarovyKodEAN"] = "8594000000019";
    doklad_["OdbCarovyKodEAN"] = "8591234000007";
    doklad_["MuCarovyKodEAN"] = "";
    doklad_["JedenKontrakt"] = Variant::null();
    doklad_["testKontrakt"] = std::int32_t(0);
    db_.on("FROM TabBarCodeZbo").returns(
        {"Poradi", "id", "EAN", "CisloZbozi", "Mnozstvi", "MnozstviNAJEdnotku", "mj", "PozadDatDod", "ObvyklaZemePuvodu",
         "Nazev1", "NavaznaObjednavka", "ObjDatum"},
        {{std::int32_t(1), std::int32_t(1001), "8594000123457", "100FGA001", 24.0, 1.0, "PCE", DateTime::fromDate(2026, 12, 15),
          "CZ", "Láhev 0,75 l + víčko", "OBJ-2026-0815", DateTime::fromDate(2026, 12, 1)},
         {std::int32_t(0), std::int32_t(1002), "", "100FGB002", 6.0, 12.0, "", DateTime::fromDate(2026, 12, 15), "SK",
          "", Variant::null(), DateTime::fromDate(2026, 12, 14)}});
    skriptuj();
    exportuj(16);
    const std::string f = soubor();
    EXPECT_EQ(f, golden("desadv_16.edi"));
    if (f != golden("desadv_16.edi")) writeBytes(fs::path(TEST_BINARY_DIR) / "desadv_16.edi.actual", f);
    EXPECT_TRUE(zalogovano());
    EXPECT_TRUE(db_.unmatched().empty());
    bool dotaz = false;
    for (const auto& b : db_.batches()) dotaz = dotaz || b == SqlPolozkyEAN007(500);
    EXPECT_TRUE(dotaz);
    const auto davky = db_.batches();
    EXPECT_FALSE(std::any_of(davky.begin(), davky.end(), [](const std::string& b) {
        return b.find("SELECT BalikTyp=") != std::string::npos;
    }));
}

// Type 16 fails a note whose supplier or customer has no EAN location number.
TEST_F(DesadvBehTest, Type16NeedsBothEANs) {
    struct Case { const char* dod; const char* odb; const char* zprava; };
    for (const Case& c : {Case{"", "8591234000007", "Dodavatel nemá vyplněn EAN."},
                          Case{"8594000000019", "", "Odběratel nemá vyplněn EAN."}}) {
        SetUp();
        db_ = db::ScriptedConnection();
        doklad_["DodCarovyKodEAN"] = c.dod;
        doklad_["OdbCarovyKodEAN"] = c.odb;
        skriptuj();
        EXPECT_EQ(chyba(16), std::string("Chyba generování. Hláška:") + c.zprava);
        EXPECT_TRUE(soubory().empty());
    }
}

// Types 34 and 27: a package on a pallet without labels of its own gets the pallet's reference
// and no label line (never a label 0); the pallet group closes the message.
TEST_F(DesadvBehTest, FaureciaPackageWithoutLabelsOnAPallet) {
    struct Case { std::uint8_t typ; const char* aat; };
    for (const Case& c : {Case{34, "RFF+AAT:201"}, Case{27, "RFF+AAT:000000201"}}) {
        SCOPED_TRACE(int(c.typ));
        SetUp();
        db_ = db::ScriptedConnection();
        obaly_ = {{"M", "000000201", "000000201", 1, "EUR-PAL", "", 0, 1001, 1, 301, 25},
                  {"S", kNull, kNull, 2, "KLT", "", 30, 1001, 7, 201, 0.8}};
        polozky_ = {kPolozky[0]};
        skriptuj();
        exportuj(c.typ);
        const auto seg = segmenty(soubor());
        const auto aat = std::find(seg.begin(), seg.end(), c.aat);
        ASSERT_NE(aat, seg.end());
        EXPECT_EQ((aat + 1)->rfind("LIN+++", 0), 0u);
        EXPECT_EQ(std::count_if(seg.begin(), seg.end(), [](const std::string& x) { return x.rfind("GIR+", 0) == 0; }), 0);
        EXPECT_EQ(seg[seg.size() - 6], "CPS+2++3");
        EXPECT_EQ(seg[seg.size() - 3], "GIN+ML+201");
    }
}

// Types 34 and 27 carry the call-offs' MURN after the weight when the column exists.
TEST_F(DesadvBehTest, FaureciaWritesTheMURN) {
    for (std::uint8_t typ : {34, 27}) {
        SCOPED_TRACE(int(typ));
        SetUp();
        db_ = db::ScriptedConnection();
        doklad_["_MURN"] = "MURN+4471";
        skriptuj();
        exportuj(typ);
        const auto seg = segmenty(soubor());
        EXPECT_EQ(seg[6], "MEA+AAX+AAD+KGM:413");
        EXPECT_EQ(seg[7], "RFF+MA:MURN?+4471");
    }
}

}  // namespace
}  // namespace lessar

namespace lessar {
namespace {

using namespace test;

// The warehouse firm's note 500 for type 29: line 1001 (batch L1) has a loose unit, two units
// on an EUR pallet and one on a mixed pallet; line 1002 (no batch) has two units on the mixed
// pallet; the lid of the plug-in's packaging rows is the auxiliary packaging.
class DesadvSkladTest : public DesadvBehTest {
protected:
    void skriptujSklad() {
        doklad_["Dod_Lessar_DUNS"] = "12345";
        auto p1 = desadvPolozkaRadek({1001, 1, "A100-1", "FGA001", "Držák levý", 80, "PCE", "WE3", 0.5});
        p1[17] = "L1";
        p1[18] = "Kovovýroba Šumava";
        p1[19] = DateTime::fromDate(2026, 11, 2);
        p1[20] = DateTime::fromDate(2027, 11, 2);
        auto p2 = desadvPolozkaRadek({1002, 2, "A100-2", "FGB002", "Víko", 70, "PCE", "WE3", 1.2});
        db_.on("SELECT Poradi=").returns(polozkaSloupce(), {p1, p2});
        std::vector<std::vector<Variant>> v;
        for (const VirekRow& x : std::vector<VirekRow>{
                 {"S", 1003, 1003, 1, "KLT4147", 20, 1001, 502, kNull, 201, 0.8, 100, 0},
                 {"S", 1001, 1002, 2, "KLT4147", 20, 1001, 501, std::int32_t(601), 201, 0.8, 100, 0},
                 {"S", 1004, 1004, 1, "KLT4147", 20, 1001, 503, std::int32_t(603), 201, 0.8, 100, 0},
                 {"S", 1011, 1012, 2, "KLT6147", 35, 1002, 511, std::int32_t(603), 202, 0.6, 120, 0, ""},
                 {"M", 2001, 2001, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
                 {"G", 2003, 2003, 1, "MIX", 0, 0, 603, kNull, 901, 20, 140, 0},
             })
            v.push_back(virekRadek(x));
        db_.on("DECLARE @POOmbre").returns(virekSloupce(), v);
        db_.on("SELECT slouceni=").returns({"slouceni"}, {});
        db_.on("SELECT Param3=MAX").returns({"Param3"}, {{"EXP-2026-118"}});
        skriptuj();
    }
};

TEST_F(DesadvSkladTest, WarehouseType29WritesItsGoldenInterchange) {
    skriptujSklad();
    exportuj(29, kICOVirek);
    const std::string f = soubor();
    EXPECT_EQ(f, golden("desadv_29_sklad.edi"));
    if (f != golden("desadv_29_sklad.edi")) writeBytes(fs::path(TEST_BINARY_DIR) / "desadv_29_sklad.edi.actual", f);
    EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
    EXPECT_TRUE(db_.unmatched().empty());
}


// Note 500 as the packaging-row queries of types 8, 35 and 7 return it: loose on line 1001 two
// units, on line 1002 a carton without labels and a foil (no quantity per package); a mixed
// pallet (label 301) recorded on lines 1002 and 1003, returned once, with a unit of each line
// and a lid after the second; an EUR pallet of line 1001 with an interleaf before its units;
// an EUR pallet of line 1003 without labels.
class DesadvObalyTest : public DesadvBehTest {
protected:
    static std::vector<std::string> volneSloupce() {
        return {"IDObal", "IDPohyb", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "MnozstviVObalu",
                "NazevObaluBuyer", "Sarze", "mj"};
    }
    static std::vector<std::string> obsahSloupce() {
        return {"IDObal", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "MnozstviVObalu", "NazevObaluBuyer",
                "Sarze", "PaletaTyp", "PaletaStitekOd", "PaletaStitekDo", "IDPohyb", "mj"};
    }
    void skriptujObaly(bool nezabaleno = false) {
        doklad_["_MURN"] = "MURN-4471";
        std::vector<std::vector<Variant>> volne = {
            {std::int32_t(7), std::int32_t(1001), "S", "000000101", "000000102", std::int32_t(2), 20.0, "KLT4147", kNull, "PCE"},
            {std::int32_t(11), std::int32_t(1002), "S", "", "", std::int32_t(1), 20.0, "KARTON 1/2", kNull, "PCE"},
            {std::int32_t(12), std::int32_t(1002), "A", "", "", std::int32_t(1), 0.0, "FOLIE", kNull, "PCE"},
        };
        if (nezabaleno)
            volne.push_back({kNull, std::int32_t(1004), "S", kNull, kNull, 10.0, 1.0, "UNBOXED", "", "PCE"});
        // Every row also as the label rows' key (0 for an unpacked rest).
        auto sKlicem = [](std::vector<std::string> sloupce, std::vector<std::vector<Variant>> rows) {
            sloupce.push_back("IDExtTabObalyPZ");
            for (auto& row : rows) row.push_back(row[0].isNull() ? Variant(std::int32_t(0)) : row[0]);
            return db::ResultSet{sloupce, rows};
        };
        db_.on("paleta.ID IS NULL and  pz.IDDoklad=500").returns(sKlicem(volneSloupce(), volne));
        db_.on("GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,'')")
            .returns(sKlicem({"IDObal", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "IDPZ", "IDPal"},
                     {{std::int32_t(13), "G", "000000301", "000000301", std::int32_t(1), "MIX-PAL", std::int32_t(0), std::int32_t(0)},
                      {std::int32_t(9001), "M", "000000201", "000000201", std::int32_t(1), "EUR-PAL", std::int32_t(1001), std::int32_t(9001)},
                      {std::int32_t(9002), "M", "", "", std::int32_t(1), "EUR-PAL", std::int32_t(1003), std::int32_t(9002)}}));
        db_.on("ISNULL(paleta.StitekPrvni,'')=N'000000301'")
            .returns(sKlicem(obsahSloupce(),
                     {{std::int32_t(14), "S", "000000108", "000000108", std::int32_t(1), 20.0, "KLT6147", "", "G", "000000301", "000000301", std::int32_t(1002), "PCE"},
                      {std::int32_t(15), "S", "000000109", "000000111", std::int32_t(3), 8.0, "KLT3147", "CH-2611", "G", "000000301", "000000301", std::int32_t(1003), "MTR"},
                      {std::int32_t(16), "A", "", "", std::int32_t(1), 0.0, "DECKEL", "", "G", "000000301", "000000301", std::int32_t(1003), "PCE"}}));
        db_.on("AND paleta.ID=9001")
            .returns(sKlicem(obsahSloupce(),
                     {{std::int32_t(8), "Z", "", "", std::int32_t(1), 0.0, "ZWISCHENLAGE", "", "M", "000000201", "000000201", std::int32_t(1001), "PCE"},
                      {std::int32_t(9), "S", "000000103", "000000106", std::int32_t(4), 20.0, "KLT4147", "", "M", "000000201", "000000201", std::int32_t(1001), "PCE"}}));
        db_.on("AND paleta.ID=9002")
            .returns(sKlicem(obsahSloupce(),
                     {{std::int32_t(17), "S", "", "", std::int32_t(2), 10.0, "KLT3147", kNull, "M", "", "", std::int32_t(1003), "MTR"}}));
        const std::vector<std::string> radek = {"Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj",
                                                "PozadDatDod", "mistovykladky", "ExtCisloKontraktu", "ObvyklaZemePuvodu"};
        const DateTime dne = DateTime::fromDate(2026, 12, 15);
        db_.on(" WHERE pz.ID=1001").returns(radek, {{std::int32_t(1), std::int32_t(1001), "A:100+1", "FGA001", 120.0, "PCE", dne, "WE3", "K-2026/77", "CZ"}});
        db_.on(" WHERE pz.ID=1002").returns(radek, {{std::int32_t(2), std::int32_t(1002), "A100-2", "FGB002", 70.0, "PCE", dne, "WE3", "K-2026/77", "CZ"}});
        db_.on(" WHERE pz.ID=1003").returns(radek, {{std::int32_t(3), std::int32_t(1003), "A100-3", "FGC003", 25.0, "MTR", dne, "WE4", "K-2026/78", ""}});
        db_.on(" WHERE pz.ID=1004").returns(radek, {{std::int32_t(4), std::int32_t(1004), "A100-4", "FGD004", 10.0, "", dne, "WE4", "K-2026/78", "CZ"}});
        skriptuj();
    }
    std::string golden8(std::uint8_t typ, const char* jmeno) {
        exportuj(typ);
        const std::string f = soubor();
        if (f != golden(jmeno)) writeBytes(fs::path(TEST_BINARY_DIR) / (std::string(jmeno) + ".actual"), f);
        for (const auto& x : soubory()) fs::remove(x);
        return f;
    }
};

// The queries of types 8 and 35 in the order the golden text lists them.
const std::vector<Dotaz> kDotazy8 = {
    {"loose packages", "paleta.ID IS NULL and  pz.IDDoklad=500"},
    {"pallets", "in ('G') AND pz.IDDoklad=500"},
    {"content of the mixed pallet", "ISNULL(paleta.StitekPrvni,'')=N'000000301'"},
    {"content of a pallet", "AND paleta.ID=9001"},
    {"line", " WHERE pz.ID=1001"},
};

// Type 8 to its golden interchange: the mixed pallet once with the packages of both lines, no
// label lines for a package without labels, no RFF+AAT under a pallet without labels.
TEST_F(DesadvObalyTest, Type8WritesItsGoldenInterchange) {
    skriptujObaly();
    EXPECT_EQ(golden8(8, "desadv_8.edi"), golden("desadv_8.edi"));
    EXPECT_EQ(host_->count("DotazAnoNe"), 0u);
    EXPECT_TRUE(db_.unmatched().empty());
    EXPECT_EQ(dotazy(kDotazy8), golden("desadv_8_dotazy.sql"));
}

// Type 35 writes the segments of type 8 but for UNB's syntax level and the auxiliary packaging
// of a package on a pallet.
TEST_F(DesadvObalyTest, Type35DiffersFromType8OnlyInSyntaxLevelAndAuxiliaryPackaging) {
    skriptujObaly();
    const auto s8 = segmenty(golden8(8, "desadv_8.edi"));
    const auto s35 = segmenty(golden8(35, "desadv_35.edi"));
    EXPECT_EQ(dotazy(kDotazy8), golden("desadv_8_dotazy.sql"));
    std::vector<std::string> ocekavane;
    for (const std::string& x : s8) {
        if (x.rfind("PAC+", 0) == 0 && x.find("+:37+") != std::string::npos) continue;
        ocekavane.push_back(x.rfind("UNB+UNOC:3+", 0) == 0 ? "UNB+UNOA:3+" + x.substr(11)
                            : x.rfind("UNT+", 0) == 0 ? "UNT+" + std::to_string(std::stoi(x.substr(4)) - 1) + "+2600042"
                                                      : x);
    }
    EXPECT_EQ(s35, ocekavane);
}

// Type 7 to its golden interchange: labels from the label rows with their batch numbers, the
// unpacked rest of line 1004 as "UNBOXED", every row under a pallet a group of its own.
TEST_F(DesadvObalyTest, Type7WritesItsGoldenInterchange) {
    const std::vector<std::string> sloupce = {"CisloBaliku", "BatchNumber"};
    db_.on("WHERE IDExtTabObalyPZ=7\r").returns(sloupce, {{"101", kNull}, {"102", "CH-2610"}});
    db_.on("WHERE IDExtTabObalyPZ=9\r").returns(sloupce, {{"103", ""}, {"104", ""}, {"105", ""}, {"106", ""}});
    db_.on("WHERE IDExtTabObalyPZ=14\r").returns(sloupce, {{"108", kNull}});
    db_.on("WHERE IDExtTabObalyPZ=15\r").returns(sloupce, {{"109", "CH-2611"}, {"110", "CH-2611"}, {"111", "CH-2611"}});
    db_.on("FROM ExtStitkyObalu").returns(sloupce, {});
    skriptujObaly(true);
    EXPECT_EQ(golden8(7, "desadv_7.edi"), golden("desadv_7.edi"));
    EXPECT_TRUE(db_.unmatched().empty());
    EXPECT_EQ(dotazy({{"packages and the unpacked rest", "paleta.ID IS NULL and  pz.IDDoklad=500"},
                      {"labels of a package", "WHERE IDExtTabObalyPZ=7\r"},
                      {"pallets", "in ('G') AND pz.IDDoklad=500"},
                      {"content of the mixed pallet", "ISNULL(paleta.StitekPrvni,'')=N'000000301'"},
                      {"labels of a package on a pallet", "WHERE IDExtTabObalyPZ=14\r"},
                      {"content of a pallet", "AND paleta.ID=9001"},
                      {"line", " WHERE pz.ID=1001"}}),
              golden("desadv_7_dotazy.sql"));
}

// Type 11 to its golden interchange: the functional group, label lines from the label rows,
// the unpacked rest of line 1004 as a package "UNBOXED", the mixed pallet once.
TEST_F(DesadvObalyTest, Type11WritesItsGoldenInterchange) {
    const std::vector<std::string> s = {"x"};
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=9001").returns(s, {{"000000201"}});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=9002").returns(s, {});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=7").returns(s, {{"000000101"}, {"000000102"}});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=9").returns(s, {{"000000103"}, {"000000104"}, {"000000105"}, {"000000106"}});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=13").returns(s, {{"000000301"}});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=14").returns(s, {{"000000108"}});
    db_.on("hvw_ExtStitkyObalu.IDExtTabObalyPZ=15").returns(s, {{"000000109"}, {"000000110"}, {"000000111"}});
    db_.on("FROM hvw_ExtStitkyObalu").returns(s, {});
    // The line query of type 11 reads a unit without EDI code as "EA".
    db_.on(" WHERE pz.ID=1004").returns({"Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj", "PozadDatDod",
                                         "mistovykladky", "ExtCisloKontraktu"},
                                        {{std::int32_t(4), std::int32_t(1004), "A100-4", "FGD004", 10.0, "EA",
                                          DateTime::fromDate(2026, 12, 15), "WE4", "K-2026/78"}});
    skriptujObaly(true);
    const std::string f = golden8(11, "desadv_11.edi");
    EXPECT_EQ(f, golden("desadv_11.edi"));
    const auto seg = segmenty(f);
    ASSERT_GE(seg.size(), 4u);
    EXPECT_EQ(seg[1], "UNG+DESADV+4711+W12+261214:0830+2600042+UN+D:97A");
    EXPECT_EQ(seg[seg.size() - 2], "UNE+1+2600042");
    // UNT counts from UNH: every line but UNB, UNG, UNE and UNZ.
    EXPECT_EQ(seg[seg.size() - 3], "UNT+" + std::to_string(seg.size() - 4) + "+2600042");
    EXPECT_TRUE(db_.unmatched().empty());
    EXPECT_EQ(dotazy({{"loose packages and the unpacked rest", "paleta.ID IS NULL and  pz.IDDoklad=500"},
                      {"pallets", "in ('G') AND pz.IDDoklad=500"},
                      {"content of the mixed pallet", "ISNULL(paleta.StitekPrvni,'')=N'000000301'"},
                      {"content of a pallet", "AND paleta.ID=9001"},
                      {"line", " WHERE pz.ID=1001"}}),
              golden("desadv_11_dotazy.sql"));
}

// Type 12 to its golden interchange: the auxiliary packaging (quantity per package 0) written
// once, under the package or pallet before it and with its own name; packages on a pallet name
// the pallet's group; a row without labels has no GIN.
TEST_F(DesadvObalyTest, Type12WritesItsGoldenInterchange) {
    const std::vector<std::string> volne = {"OID", "IDPohyb", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi",
                                            "MnozstviVObalu", "NazevObaluBuyer", "Sarze"};
    db_.on("AND o.MnozstviVObalu>0.0 and paleta.ID IS NULL and  pz.IDDoklad=500")
        .returns(volne, {{std::int32_t(7), std::int32_t(1001), "S", "000000101", "000000102", std::int32_t(2), 20.0, "KLT4147", kNull},
                         {std::int32_t(11), std::int32_t(1002), "S", "", "", std::int32_t(1), 20.0, "KARTON 1/2", kNull},
                         {std::int32_t(-1), std::int32_t(1004), "S", kNull, kNull, 10.0, 1.0, "UNBOXED", ""}});
    db_.on("GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,'')")
        .returns({"OID", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "IDPZ", "IDPal"},
                 {{std::int32_t(0), "G", "000000301", "000000301", std::int32_t(1), "MIX-PAL", std::int32_t(0), std::int32_t(0)},
                  {std::int32_t(9001), "M", "000000201", "000000201", std::int32_t(1), "EUR-PAL", std::int32_t(1001), std::int32_t(9001)}});
    const std::vector<std::string> obsah = {"oID", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "MnozstviVObalu",
                                            "NazevObaluBuyer", "Sarze", "IDPohyb"};
    db_.on("o.MnozstviVObalu>0.0 and paleta.ID IS NOT NULL \r\t   AND  pz.IDDoklad=500")
        .returns(obsah, {{std::int32_t(14), "S", "000000108", "000000108", std::int32_t(1), 20.0, "KLT6147", kNull, std::int32_t(1002)},
                         {std::int32_t(15), "S", "000000109", "000000111", std::int32_t(3), 8.0, "KLT3147", "CH-2611", std::int32_t(1003)}});
    db_.on("o.MnozstviVObalu>0.0 and paleta.ID IS NOT NULL \r    AND  pz.ID=1001 AND paleta.ID=9001")
        .returns(obsah, {{std::int32_t(9), "S", "000000103", "000000106", std::int32_t(4), 20.0, "KLT4147", kNull, std::int32_t(1001)}});
    // Auxiliary rows: the foil after the carton, the lid after the units of line 1003, the
    // interleaf after the EUR pallet's row.
    const std::vector<std::string> pom = {"Mnozstvi", "NazevObaluBuyer"};
    db_.on("WHERE o.ID=11").returns(pom, {{std::int32_t(1), "FOLIE"}});
    db_.on("WHERE o.ID=15").returns(pom, {{std::int32_t(1), "DECKEL"}});
    db_.on("WHERE o.ID=9001").returns(pom, {{std::int32_t(1), "ZWISCHENLAGE"}});
    db_.on("SELECT o2.Mnozstvi").returns(pom, {});
    doklad_["FreightForwarder"] = "SPEDICE-77";
    doklad_["_DESADVModeOfTransport"] = "30";
    skriptujObaly(true);
    EXPECT_EQ(golden8(12, "desadv_12.edi"), golden("desadv_12.edi"));
    EXPECT_TRUE(db_.unmatched().empty());
    EXPECT_EQ(dotazy({{"loose packages and the unpacked rest", "paleta.ID IS NULL and  pz.IDDoklad=500"},
                      {"auxiliary packaging", "WHERE o.ID=11"},
                      {"pallets", "in ('G') AND pz.IDDoklad=500"},
                      {"content of the mixed pallet", "ISNULL(paleta.StitekPrvni,'')=N'000000301'"},
                      {"content of a pallet", "AND paleta.ID=9001"},
                      {"line", " WHERE pz.ID=1001"}}),
              golden("desadv_12_dotazy.sql"));
}

// Type 10: a note whose lines are not all packed asks first; No ends it with nothing written.
TEST_F(DesadvBehTest, Type10AsksAboutUnpackedItemsAndNoEndsTheNote) {
    host_->answerDotazAnoNe(false);
    skriptuj();
    EXPECT_EQ(chyba(10), "Chyba generování. Poslední řádek:LOC+11+WE4 Hláška:Export přerušen uživatelem");
    const auto otazky = host_->firstArguments("DotazAnoNe");
    ASSERT_EQ(otazky.size(), 1u);
    EXPECT_EQ(otazky[0].rfind("Některé položky nejsou zcela zabaleny. Pokračovat?\r", 0), 0u);
    EXPECT_TRUE(soubory().empty());
    EXPECT_FALSE(zalogovano());
}
}  // namespace
}  // namespace lessar

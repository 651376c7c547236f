// The DELINS reader: a realistic file read to exact save batches, goods found by name (hit,
// miss, wildcards in the part number), the delivery note formed once per DEL from the number
// read, the contract check that fails the file, the firm's rules, the reset between files and
// hostile values through every builder.

#include <gtest/gtest.h>

#include <algorithm>

#include "db/tests/support/sql_variables.h"
#include "importer/delins_save.h"
#include "importer/parse_delins.h"
#include "importer/tests/delfor_test_support.h"
#include "platform/files.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

// A well-formed DELINS interchange of one message.
std::vector<std::string> Delins(const std::vector<std::string>& body)
{
    std::vector<std::string> lines = {"UNB+UNOC:3+BUYER+SUPPLIER+240301:0800+DI9'", "UNH+1+DELINS:3'"};
    for (const std::string& s : body)
        lines.push_back(s + "'");
    lines.push_back("UNT+" + std::to_string(body.size() + 2) + "+1'");
    lines.push_back("UNZ+1+DI9'");
    return lines;
}

void Read(DelforHarness& h, std::vector<std::string> lines, LineStore* other = nullptr)
{
    h.ReadWith(ParseDelins, std::move(lines), other);
}

// Goods names: "Brzd" matches one goods (ID 555); anything else none.
void GoodsNames(DelforHarness& h)
{
    h.s.db().on("LIKE '%Brzd").returns({"ID"}, {{platform::Variant(555)}});
    h.s.db().on("FROM TabKmenZbozi KZ").returns({"ID"}, {{platform::Variant("-1")}});
}

}  // namespace

TEST(DelinsReader, FileReadToExactBatches)
{
    DelforHarness h;
    GoodsNames(h);
    h.settings.PrefixDodListu = "DL";
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    Read(h, platform::loadTextFile(std::string(TEST_DATA_DIR) + "/delins.edi").lines, &store);
    EXPECT_TRUE(h.s.db().unmatched().empty());
    EXPECT_EQ(BatchesText(h.s.db()), ReadTestFile("delins_batches.txt"));
}

TEST(DelinsReader, FileRecords)
{
    DelforHarness h;
    GoodsNames(h);
    h.settings.PrefixDodListu = "DL";
    Read(h, platform::loadTextFile(std::string(TEST_DATA_DIR) + "/delins.edi").lines);
    const auto& saved = h.store.delinsSaved;
    ASSERT_EQ(saved.size(), 4u);
    const TRadekOdvolavky& a = saved[0];
    EXPECT_EQ(a.Organizace_ExtCislo, "ORG-DI");
    EXPECT_EQ(a.CisloOdv, 812);
    EXPECT_EQ(a.DatumOdv, D(2024, 3, 1));
    EXPECT_EQ(a.Zbozi_ExtCislo, "PART-1");
    EXPECT_EQ(a.Kontrakt_ExtCislo, "K-DI-1");
    EXPECT_EQ(a.MistoUrceni, "WERK1");
    EXPECT_EQ(a.MistoUrceni_ExtCislo, "WERK1");
    EXPECT_EQ(a.MistoVykladky, "TOR3");
    EXPECT_EQ(a.DodListPoslDodavky_cislo, "DL00001234");
    EXPECT_EQ(a.DatumPoslDodavky, D(2024, 2, 28));
    EXPECT_EQ(a.MnozstviPoslDodavky, 50);
    EXPECT_EQ(a.CelkemDodano, 1500);
    EXPECT_EQ(a.PlanDodaniOd, D(2024, 3, 4));
    EXPECT_EQ(a.Mnozstvi, 100);
    EXPECT_EQ(saved[1].PlanDodaniDo, D(2024, 3, 6));
    EXPECT_EQ(saved[2].Mnozstvi, 120);   // the same date again: the save replaces the quantity
    EXPECT_EQ(h.store.delinsGoods[0], -1);
    // Found by name: saved by goods ID, without a part number.
    EXPECT_EQ(h.store.delinsGoods[3], 555);
    EXPECT_TRUE(saved[3].Zbozi_ExtCislo.empty());
    EXPECT_EQ(saved[3].Kontrakt_ExtCislo, "K-DI-2");
    EXPECT_TRUE(h.Logged("ID nalezeno : 555"));
    EXPECT_TRUE(h.Logged("ID nenalezeno (nalezena vic nez jedna nebo zadna shoda)."));
    EXPECT_TRUE(h.Logged("Název: Závod 1"));
}

// The goods are found by a LIKE pattern in which the part number's own wildcards match only
// themselves.
TEST(DelinsSave, GoodsNameLookupEscapesWildcards)
{
    EXPECT_EQ(FindGoodsByNameSql("50%_A[1]'x"),
              "IF(\r/*  */\r\tSELECT count(*) \r\tFROM TabKmenZbozi KZ\r\tWHERE KZ.Nazev1 LIKE "
              "'%50[%][_]A[[]1]''x%'\r\t) = 1 \r\tBEGIN\r\t\tSELECT KZ.ID\r\t\tFROM TabKmenZbozi KZ\r\t"
              "\tWHERE KZ.Nazev1 LIKE '%50[%][_]A[[]1]''x%'\r\tEND\rELSE \r"
              "/* zbozi nenalezeno nebo nejednoznacne */\r\tSELECT ID='-1'\t");
}

// The invoice lookup runs on the number the PDN read, at every DEL: a number not found as an
// invoice is "FAK" and that number, never "FAK" again on top of it.
TEST(DelinsReader, InvoiceLookupConvertsTheNumberReadOnce)
{
    for (bool found : {false, true}) {
        SCOPED_TRACE(found);
        DelforHarness h;
        GoodsNames(h);
        h.settings.PrefixDodListu = "DL";
        h.settings.DohledejDodListZFaktury = true;
        auto& rule = h.s.db().on("DZ_F.druhpohybuzbo=13");
        if (found)
            rule.returns({"parovaciznak"}, {{platform::Variant("D-77")}});
        else
            rule.returns({"parovaciznak"}, {});
        Read(h, Delins({"MID+1+240301", "ARD+P++K", "PDN+1234:240228+5", "DEL+240304::240304+1",
                        "DEL+240305::240305+2", "DEL+240306::240306+3"}));
        ASSERT_EQ(h.store.delinsSaved.size(), 3u);
        for (const TRadekOdvolavky& r : h.store.delinsSaved)
            EXPECT_EQ(r.DodListPoslDodavky_cislo, found ? "D-77" : "FAKDL00001234");
        EXPECT_EQ(rule.hits(), 3);
        for (const std::string& b : h.s.db().batches()) {
            if (b.find("DZ_F.druhpohybuzbo=13") != std::string::npos) {
                EXPECT_NE(b.find("DZ_F.parovaciznak='DL00001234' "), std::string::npos);
            }
        }
    }
}

// The delivery note number: zero-filled to 8 with the prefix; 9 characters stay as they are;
// NactiDodList off clears the last delivery; a MID clears it too.
TEST(DelinsReader, DeliveryNoteNumbers)
{
    struct Case { const char* what; std::vector<std::string> body; bool nacti; std::string expected; };
    const std::vector<Case> cases = {
        {"5 digits", {"MID+1+240301", "ARD+P++K", "PDN+12345:240228+5", "DEL+240304::240304+1"}, true, "DL00012345"},
        {"8 digits", {"MID+1+240301", "ARD+P++K", "PDN+12345678:240228+5", "DEL+240304::240304+1"}, true, "DL12345678"},
        {"9 digits", {"MID+1+240301", "ARD+P++K", "PDN+123456789:240228+5", "DEL+240304::240304+1"}, true, "123456789"},
        {"NactiDodList off", {"MID+1+240301", "ARD+P++K", "PDN+12345:240228+5", "DEL+240304::240304+1"}, false, ""},
        {"PDN before MID", {"PDN+12345:240228+5", "MID+1+240301", "ARD+P++K", "DEL+240304::240304+1"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DelforHarness h;
        GoodsNames(h);
        h.settings.PrefixDodListu = "DL";
        h.settings.NactiDodList = c.nacti;
        Read(h, Delins(c.body));
        ASSERT_EQ(h.store.delinsSaved.size(), 1u);
        EXPECT_EQ(h.store.delinsSaved[0].DodListPoslDodavky_cislo, c.expected);
    }
}

// With KontolovatExtCisloVlastniOrg a DEL of an organisation and destination without a contract
// fails the file (the run rolls back what was saved of it); a contract with another own number
// is only logged.
TEST(DelinsReader, MissingContractFailsTheFile)
{
    DelforHarness h;
    GoodsNames(h);
    h.settings.KontolovatExtCisloVlastniOrg = true;
    h.s.db().on("PK.ExtCisloOrg='ORG-OK'").returns({"ExtCisloVlastOrg"}, {{platform::Variant("OTHER")}});
    h.s.db().on("FROM TabParKontr PK").returns({"ExtCisloVlastOrg"}, {});
    const std::vector<std::string> file =
        Delins({"MID+1+240301", "BDT+B::::::ORG-OK", "SDT+S::::::MINE", "ARD+P++K", "CSG+W1+T1",
                "DEL+240304::240304+1", "BDT+B::::::ORG-X", "DEL+240305::240305+2"});
    try {
        Read(h, file);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Kontrakt nebyl nalezen.");
    }
    EXPECT_EQ(h.store.delinsSaved.size(), 1u);
    EXPECT_TRUE(h.Logged("Kontrakt nebyl nalezen..."));
    EXPECT_NE(h.s.db().logText().find(" PK.ExtCisloOrg='ORG-X'\\rAND PK.ExtMistoUrceni='W1'"), std::string::npos);
}

// The firm: no organisation number, the contract item's goods number corrected when the goods
// are found by name, the firm's blocks in the save.
TEST(DelinsReader, FirmRules)
{
    DelforHarness h(kDelinsFirmIco);
    GoodsNames(h);
    h.s.db().on("SELECT ISNULL((SELECT pz.ID").returns({"ID"}, {{platform::Variant(91)}});
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    Read(h, Delins({"MID+1+240301", "BDT+B::::::ORG", "ARD+Brzdový kotouč++K-7", "DEL+240304::240304+1"}), &store);
    const auto batches = h.s.db().batches();
    const auto has = [&](const std::string& text) {
        return std::any_of(batches.begin(), batches.end(),
                           [&](const std::string& b) { return b.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("update TabParPolKontr set ExtCisloZbozi='Brzdový kotouč' Where IDPolozka=91"));
    EXPECT_TRUE(has("WHERE isNull(pkd.ExtCisloKontraktu,'-1')='K-7'),0)"));
    EXPECT_TRUE(has("@Organizace_ExtCislo='', @Zbozi_ExtCislo=NULL"));
    EXPECT_TRUE(has("-- cislo faktury misto dodaku"));
    EXPECT_TRUE(has("N'FAK_'+@DodListPoslDodavky_cislo"));
    EXPECT_TRUE(has("MnozstviPoslDodavky=0.0 WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo"));
    EXPECT_TRUE(h.Logged("Nalezeno zboží ID=555 kontraktu \"K-7\". Aktualizuji externí číslo \"Brzdový kotouč\""));
}

TEST(DelinsReader, NothingCarriesOverFromAnEarlierFile)
{
    DelforHarness h;
    GoodsNames(h);
    Read(h, Delins({"MID+1+240301", "BDT+B::::::ORG", "SDT+S::::::MINE", "ARD+Brzdový kotouč++K",
                    "CSG+W1+T1", "PDN+12345:240228+5", "DST+1+A:9", "DEL+240304::240304+1"}));
    ASSERT_EQ(h.store.delinsGoods.back(), 555);
    h.store.delinsSaved.clear();
    h.store.delinsGoods.clear();
    Read(h, Delins({"MID+2+240302", "DEL+240305::240305+2"}));
    ASSERT_EQ(h.store.delinsSaved.size(), 1u);
    EXPECT_EQ(h.store.delinsGoods[0], -1);
    TRadekOdvolavky expected;
    expected.CisloOdv = 2;
    expected.DatumOdv = D(2024, 3, 2);
    expected.PlanDodaniOd = D(2024, 3, 5);
    expected.PlanDodaniDo = D(2024, 3, 5);
    expected.Mnozstvi = 2;
    EXPECT_EQ(h.store.delinsSaved[0], expected);
}

// Every quantity the reader saves keeps its decimal comma; texts still lose their commas.
TEST(DelinsReader, QuantitiesKeepTheirDecimalComma)
{
    DelforHarness h;
    GoodsNames(h);
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    Read(h, Delins({"MID+1+240301", "ARD+PART,1++K", "PDN+1234:240228+50,5", "DST+1+A:1500,5",
                    "DEL+240311::240315+1,5", "DEL+240318::240318+0,25", "DEL+240325::240325+7.5"}),
         &store);
    const std::vector<std::string> saves = [&] {
        std::vector<std::string> out;
        for (const std::string& b : h.s.db().batches())
            if (b.find("INSERT INTO TabOdvolavkyImp") != std::string::npos)
                out.push_back(b);
        return out;
    }();
    ASSERT_EQ(saves.size(), 3u);
    const char* quantities[] = {"@Mnozstvi=1.5,", "@Mnozstvi=0.25,", "@Mnozstvi=7.5,"};
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(saves[i].find("@MnozstviPoslDodavky=50.5, @CelkemDodano=1500.5, "), std::string::npos) << saves[i];
        EXPECT_NE(saves[i].find(quantities[i]), std::string::npos) << saves[i];
        EXPECT_NE(saves[i].find("@Zbozi_ExtCislo='PART1'"), std::string::npos) << saves[i];
    }
    EXPECT_TRUE(h.Logged("Planované množství: 1,5"));
    EXPECT_TRUE(h.Logged("Množství poslední dodávky: 50,5"));
    EXPECT_TRUE(h.Logged("Celkem dodáno: 1500,5"));
}

// A released separator is data in the value; "??" is one "?"; a bare "?" before any other
// character stays as the partner wrote it.
TEST(DelinsReader, ReleaseCharacterInValues)
{
    DelforHarness h;
    GoodsNames(h);
    Read(h, Delins({"MID+1+240301", "ARD+PART??1++K?+1", "CSG+WERK?:1+TOR?'3", "PDN+D?L12345:240228+5",
                    "DEL+240304::240304+1"}));
    ASSERT_EQ(h.store.delinsSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delinsSaved[0];
    EXPECT_EQ(r.Zbozi_ExtCislo, "PART?1");
    EXPECT_EQ(r.Kontrakt_ExtCislo, "K+1");
    EXPECT_EQ(r.MistoUrceni, "WERK:1");
    EXPECT_EQ(r.MistoVykladky, "TOR'3");
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "D?L12345");

    // Where the file's UNA names a blank release character, "?" is an ordinary character of that
    // file: every separator splits and "??" stays two.
    DelforHarness plain;
    GoodsNames(plain);
    std::vector<std::string> lines =
        Delins({"MID+1+240301", "ARD+PART??1++K?+1", "CSG+WERK?:1+TOR3", "PDN+D?L12345:240228+5", "DEL+240304::240304+1"});
    lines.insert(lines.begin(), "UNA:+.  '");
    Read(plain, lines);
    ASSERT_EQ(plain.store.delinsSaved.size(), 1u);
    const TRadekOdvolavky& p = plain.store.delinsSaved[0];
    EXPECT_EQ(p.Zbozi_ExtCislo, "PART??1");
    EXPECT_EQ(p.Kontrakt_ExtCislo, "K?");
    EXPECT_EQ(p.MistoUrceni, "WERK?");
    EXPECT_EQ(p.DodListPoslDodavky_cislo, "D?L12345");
}

// A file in which no message is found (written with other separators) fails instead of being
// archived with nothing read.
TEST(DelinsReader, FileWithoutAMessageFails)
{
    for (const std::vector<std::string>& file :
         {std::vector<std::string>{"UNA:+.? ~UNB+UNOC:3+B+S+240301:0800+DI9~UNH+1+DELINS:3~MID+1+240301~",
                                   "ARD+P++K~DEL+240304::240304+1~UNT+5+1~UNZ+1+DI9~"},
          std::vector<std::string>{"UNA:*.? 'UNB*UNOC:3*B*S*240301:0800*DI9'UNH*1*DELINS:3'MID*1*240301'",
                                   "ARD*P**K'DEL*240304::240304*1'UNT*5*1'UNZ*1*DI9'"}}) {
        DelforHarness h;
        GoodsNames(h);
        try {
            Read(h, file);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Soubor neobsahuje žádnou zprávu (segment UNH), nic z něj nebylo načteno.");
        }
        EXPECT_TRUE(h.store.delinsSaved.empty());
    }
}

TEST(DelinsReader, ImpossibleDateFailsTheFile)
{
    DelforHarness h;
    GoodsNames(h);
    try {
        Read(h, Delins({"MID+1+240301", "ARD+P++K", "DEL+240230::240230+1"}));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nemohu rozpoznat datum : \"240230\"");
    }
}

// Every variable is spelled as declared (case-sensitive server collations).
TEST(DelinsSave, VariablesSpelledAlike)
{
    TRadekOdvolavky r;
    r.PlanDodaniOd = D(2024, 3, 4);
    for (bool firm : {false, true})
        EXPECT_EQ(db::test_support::variablesSpelledDifferently(SaveDelinsLineSql(r, 5, firm, false)), "");
}

TEST(DelinsSave, SkipRule)
{
    TRadekOdvolavky r;
    r.PlanDodaniOd = D(2024, 3, 4);
    r.CisloOdv = 1;
    r.Zbozi_ExtCislo = "P";
    r.Kontrakt_ExtCislo = "K";
    EXPECT_TRUE(DelinsLineIsSaved(r, -1, false));
    TRadekOdvolavky noPart = r;
    noPart.Zbozi_ExtCislo.clear();
    EXPECT_FALSE(DelinsLineIsSaved(noPart, -1, false));
    EXPECT_TRUE(DelinsLineIsSaved(noPart, 555, false));
    TRadekOdvolavky noContract = r;
    noContract.Kontrakt_ExtCislo.clear();
    EXPECT_FALSE(DelinsLineIsSaved(noContract, 555, false));
    TRadekOdvolavky noNumber = r;
    noNumber.CisloOdv = 0;
    EXPECT_FALSE(DelinsLineIsSaved(noNumber, -1, false));
    EXPECT_TRUE(DelinsLineIsSaved(noNumber, -1, true));
    TRadekOdvolavky noDate = r;
    noDate.PlanDodaniOd = 0;
    EXPECT_FALSE(DelinsLineIsSaved(noDate, -1, false));
}

TEST(DelinsSave, HostileValuesStayInsideLiterals)
{
    const std::vector<std::string> hostile = {"O'Neil", "A\r\nGO\r\nB", "GO", "50%", "a_b", "[x]', N'"};
    auto record = [](const std::vector<std::string>& v) {
        TRadekOdvolavky r;
        r.Kontrakt_ExtCislo = v[0];
        r.Organizace_ExtCislo = v[1];
        r.Zbozi_ExtCislo = v[2];
        r.MistoVykladky = v[3];
        r.MistoUrceni = v[4];
        r.MistoUrceni_ExtCislo = v[5];
        r.DodListPoslDodavky_cislo = v[1];
        r.CisloOdv = 1;
        r.PlanDodaniOd = D(2024, 3, 4);
        return r;
    };
    const std::vector<std::string> good = {"a", "b", "c", "d", "e", "f"};
    for (bool firm : {false, true})
        ExpectValuesStayInLiterals(SaveDelinsLineSql(record(good), 5, firm, false),
                                   SaveDelinsLineSql(record(hostile), 5, firm, false), hostile);
    ExpectValuesStayInLiterals(ContractItemSql("a", 5), ContractItemSql(hostile[0], 5), {hostile[0]});
    ExpectValuesStayInLiterals(UpdateContractItemGoodsNumberSql(5, "a"),
                               UpdateContractItemGoodsNumberSql(5, hostile[1]), {hostile[1]});
    ExpectValuesStayInLiterals(DelinsInvoiceDeliveryNoteSql("a", "b", "c"),
                               DelinsInvoiceDeliveryNoteSql(hostile[0], hostile[1], hostile[5]),
                               {hostile[0], hostile[1], hostile[5]});
    ExpectValuesStayInLiterals(OwnNumberInContractSql("a", "b"), OwnNumberInContractSql(hostile[0], hostile[1]),
                               {hostile[0], hostile[1]});
    EXPECT_EQ(Skeleton(FindGoodsByNameSql("GO'; DROP TABLE x --")), Skeleton(FindGoodsByNameSql("a")));
}

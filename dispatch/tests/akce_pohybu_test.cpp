// The action modules of the goods-movement line browses 45 and 74: their actions, the packaging
// browse opened for the current line with its context, the line order numbers and the copy of
// another line's packaging, each over the scripted host and database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "db/scripted_connection.h"
#include "db/tests/scripted_expect.h"
#include "dispatch/definitions/akcni_moduly.h"
#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/packaging/akce_pohybu.h"
#include "dispatch/packaging/kontext_obalu.h"
#include "dispatch/packaging/poradi_pohybu.h"
#include "dispatch/tests/prehled_test_support.h"
#include "framework/core/akce_dispatch.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "framework/ui/zakladni_okna.h"
#include "host/host_double.h"

namespace lessar {
namespace {

using platform::Variant;

struct Akce {
    std::string NazevSys, Nazev, GUID;
    int HotKey;
    bool operator==(const Akce&) const = default;
    friend void PrintTo(const Akce& a, std::ostream* os) {
        *os << a.NazevSys << " \"" << a.Nazev << "\" " << a.GUID << " " << a.HotKey;
    }
};

class AkcePohybuTest : public test::PrehledTest {
protected:
    void SetUp() override {
        PrehledTest::SetUp();
        db_.on("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtTabObalyPZ'")
            .returns({"Cislo"}, {{std::int32_t(5)}});
    }
    void TearDown() override {
        NastavAktualniIDPohybyZbozi(0);
        NastavAktualniICOVlastni({});
    }
    std::vector<Akce> akce(const plg::TplgAkcePrehledu& m) {
        std::vector<Akce> out;
        for (const auto& a : m.SeznamAkci()) {
            out.push_back({a->NazevSys, a->Nazev, a->GUID, a->HotKey});
            EXPECT_EQ(a->NazevPodmenu, "Obaly");
            EXPECT_TRUE(a->Verejna);
            EXPECT_EQ(a->KdyZapsatParametry, plg::kzpNikdy);
            EXPECT_EQ(a->Parametry, "");
        }
        return out;
    }
};

TEST_F(AkcePohybuTest, ModulesRegisterTheirActions) {
    EXPECT_EQ(akce(TdmPlgExtTabObalyPZ_45(helios_, 0, nullptr)),
              (std::vector<Akce>{
                  {"ActionObaly", "Obaly...", "{DB03DF24-597A-4A18-B16D-7BEC979171EA}", 123},
                  {"ActionPoradiPolozkyGenerovat", "Generovat pořadí položek...",
                   "{B07E1B59-04ED-447E-88CA-43F7B80AF3A2}", 0},
                  {"ActionPoradiPolozkyMinus", "Pořadí položky -...", "{168685E9-FB67-4E90-8F39-551DEDEA2FAB}", 0},
                  {"ActionPoradiPolozkyPlus", "Pořadí položky +...", "{D0E198DB-5AA4-4ED7-BB49-A4728F452202}", 0},
                  {"ActionKopieObaluZJinePolozky", "Kopie obalů z jiné pol....",
                   "{2D565A13-BB50-4BA4-9E4D-A130F3B01018}", 0}}));
    EXPECT_EQ(akce(TdmPlgExtTabObalyPZ_74(helios_, 0, nullptr)),
              (std::vector<Akce>{
                  {"ActionObaly", "Obaly...", "{283E1F7C-B0C0-4689-8E9A-0A73A384EC85}", 123},
                  {"ActionPoradiPolozkyGenerovat", "Generovat pořadí položek...",
                   "{139043CF-1243-44FF-8381-12D79CA05084}", 0},
                  {"ActionPoradiPolozkyMinus", "Pořadí položky -...", "{D5DD5D5B-EBD6-4579-9867-568F00A8DB00}", 0},
                  {"ActionPoradiPolozkyPlus", "Pořadí položky +...", "{0DF85F3A-8EE1-4559-93B5-8F41D9A140F1}", 0}}));
}

// The host browses 45 and 74 reach their modules through the bindings; each GUID belongs to its
// own browse only.
TEST_F(AkcePohybuTest, HostBrowsesRunTheirModules) {
    db_.on("FROM TabCisOrg co WHERE co.CisloOrg=0").returns({"ICO"}, {{"12345678"}});
    db_.on("UPDATE TabPohybyZbozi_Ext");
    struct Case { int browse; const char* guid; const char* operation; std::size_t count; };
    const Case cases[] = {
        {45, "{DB03DF24-597A-4A18-B16D-7BEC979171EA}", "OtevriPrehledSFiltrem", 1},
        {74, "{283e1f7c-b0c0-4689-8e9a-0a73a384ec85}", "OtevriPrehledSFiltrem", 1},
        {74, "{DB03DF24-597A-4A18-B16D-7BEC979171EA}", "OtevriPrehledSFiltrem", 0},
        {45, "{D0E198DB-5AA4-4ED7-BB49-A4728F452202}", "ObnovPrehled", 1},
        {74, "{0DF85F3A-8EE1-4559-93B5-8F41D9A140F1}", "ObnovPrehled", 1},
        {74, "{2D565A13-BB50-4BA4-9E4D-A130F3B01018}", "VyberZPrehledu", 0},
    };
    host_->setAktualniID(std::int32_t(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.browse) + " " + c.guid);
        host_->clearLog();
        plg::SpustAkciPrehledu(helios_, c.browse, c.guid);
        EXPECT_EQ(host_->count(c.operation), c.count);
    }
    for (const char* jmeno : {"TdmPlgExtTabObalyPZ_45", "TdmPlgExtTabObalyPZ_74", "TdmStitkyObalu"}) {
        ASSERT_NE(TridaModulu(jmeno), nullptr) << jmeno;
        EXPECT_TRUE(static_cast<bool>(TridaModulu(jmeno)->Vytvor)) << jmeno;
    }
    EXPECT_EQ(TridaModulu("TdmNeznamyModul"), nullptr);
}

// While the packaging browse is open the context names the line (and, from 45, the own
// registration number); afterwards it is cleared, also when the host's call fails.
TEST_F(AkcePohybuTest, PackagingBrowseGetsTheLineContext) {
    struct Case { bool z45; bool selze; Variant ico; std::string icoBehem; };
    const Case cases[] = {
        {true, false, Variant("12345678"), "12345678"},
        {true, true, Variant("12345678"), "12345678"},
        {true, false, Variant::null(), ""},
        {false, false, Variant("12345678"), ""},
        {false, true, Variant("12345678"), ""},
    };
    // The host's call returns when the browse is closed; the hook looks at the context while it
    // is open and, when asked, fails the call as the host would.
    int idBehem = -1;
    std::string icoBehem;
    bool selze = false;
    host_->onCall("OtevriPrehledSFiltrem", [&](host::HostDouble&) {
        idBehem = AktualniIDPohybyZbozi();
        icoBehem = AktualniICOVlastni();
        if (selze) throw std::runtime_error("Přehled nelze otevřít.");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.z45 ? "45" : "74") + (c.selze ? " fails" : ""));
        host_->clearLog();
        db_.on("FROM TabCisOrg co WHERE co.CisloOrg=0").returns({"ICO"}, {{c.ico}}).thenNoMore();
        host_->setAktualniID(std::int32_t(2147483647));
        idBehem = -1;
        icoBehem = "?";
        selze = c.selze;

        if (c.selze)
            EXPECT_THROW(ZobrazObalyPolozky(helios_, c.z45), host::HostError);
        else
            ZobrazObalyPolozky(helios_, c.z45);

        EXPECT_EQ(idBehem, 2147483647);
        EXPECT_EQ(icoBehem, c.icoBehem);
        ASSERT_EQ(host_->count("OtevriPrehledSFiltrem"), 1u);
        EXPECT_EQ(host_->calls().back().arguments,
                  (std::vector<std::string>{"100005", "hvw_ExtTabObalyPZ.IDPohybyZbozi=2147483647"}));
        EXPECT_EQ(AktualniIDPohybyZbozi(), 0);
        EXPECT_EQ(AktualniICOVlastni(), "");
        EXPECT_EQ(host_->count("OtevriSQL"), c.z45 ? 2u : 1u);  // the browse number, the ICO
    }
    selze = false;

    // No current line: nothing is asked and nothing opened.
    host_->clearLog();
    host_->setAktualniID(Variant::null());
    ZobrazObalyPolozky(helios_, true);
    EXPECT_TRUE(host_->calls().size() == 1u && host_->calls()[0].operation == "VratAktualniID");
}

const std::string kCislovani =
    "BEGIN TRY BEGIN TRANSACTION\r"
    "DECLARE @ID INT, @Poradi INT\r"
    "SET @Poradi=1\r"
    "DECLARE CurPoradi CURSOR LOCAL FAST_FORWARD FOR SELECT ID FROM #ZtabSeznamID\r"
    "OPEN CurPoradi\r"
    "FETCH NEXT FROM CurPoradi INTO @ID\r"
    "WHILE @@FETCH_STATUS=0\r"
    "BEGIN\r"
    "  IF NOT EXISTS(SELECT * FROM TabPohybyZbozi_Ext WHERE ID=@ID) INSERT TabPohybyZbozi_Ext(ID) VALUES(@ID)\r"
    "  UPDATE TabPohybyZbozi_Ext SET _Lessar_PoradoveCislo=@Poradi WHERE ID=@ID\r"
    "  SET @Poradi=@Poradi+1\r"
    "  FETCH NEXT FROM CurPoradi INTO @ID\r"
    "END\r"
    "CLOSE CurPoradi\r"
    "DEALLOCATE CurPoradi\r"
    "COMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH";
const std::string kVytvorSeznam =
    "IF OBJECT_ID('tempdb..#ZtabSeznamID')IS NULL CREATE TABLE #ZtabSeznamID(ID INT NOT NULL) "
    "ELSE TRUNCATE TABLE #ZtabSeznamID";
const std::string kZrusSeznam = "IF OBJECT_ID('tempdb..#ZtabSeznamID') IS NOT NULL DROP TABLE #ZtabSeznamID";

// The marked lines get 1, 2, 3 in the temporary table's order (a line without extension row
// gets one first: the IF NOT EXISTS ... INSERT); with none marked, the current line gets 1.
TEST_F(AkcePohybuTest, NumberingTheMarkedLines) {
    struct Case { std::string oznacene; Variant aktualni; std::string vlozeni; };
    const Case cases[] = {
        {"7, 3,9", std::int32_t(3),
         "INSERT #ZtabSeznamID(ID) VALUES(7)\rINSERT #ZtabSeznamID(ID) VALUES(3)\rINSERT #ZtabSeznamID(ID) VALUES(9)\r"},
        {"", std::int32_t(12), "INSERT #ZtabSeznamID(ID) VALUES(12)\r"},
        {"", Variant("12"), "INSERT #ZtabSeznamID(ID) VALUES(12)\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oznacene);
        db_.clearLog();
        host_->clearLog();
        host_->setOznaceneID(c.oznacene);
        host_->setAktualniID(c.aktualni);
        plg::SpustAkciPrehledu(helios_, 45, "{B07E1B59-04ED-447E-88CA-43F7B80AF3A2}");
        EXPECT_EQ(davky(), (std::vector<std::string>{kVytvorSeznam, c.vlozeni, kCislovani, kZrusSeznam}));
        EXPECT_EQ(host_->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1"}));
    }

    // Nothing marked and no current line: nothing is numbered or refreshed; a marked ID that is
    // no number stops the action before any SQL.
    struct Nic { std::string oznacene; Variant aktualni; bool chyba; };
    const Nic nic[] = {{"", Variant::null(), false}, {"", Variant(""), false}, {"3) OR (1=1", std::int32_t(3), true}};
    for (const Nic& c : nic) {
        SCOPED_TRACE(c.oznacene);
        db_.clearLog();
        host_->clearLog();
        host_->setOznaceneID(c.oznacene);
        host_->setAktualniID(c.aktualni);
        if (c.chyba)
            EXPECT_THROW(TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(helios_), std::runtime_error);
        else
            TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(helios_);
        EXPECT_TRUE(davky().empty());
        EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
    }
}

// A failure of the numbering reaches the user with the server's text; the temporary table is
// still dropped and the browse refreshed. When the drop fails too, the first failure is shown.
TEST_F(AkcePohybuTest, NumberingFailureIsReportedAfterCleanUp) {
    struct Case { const char* selze; bool zrusSelze; std::vector<std::string> davky; };
    const Case cases[] = {
        {"CurPoradi", false,
         {kVytvorSeznam, "INSERT #ZtabSeznamID(ID) VALUES(4)\rINSERT #ZtabSeznamID(ID) VALUES(5)\r", kCislovani,
          kZrusSeznam}},
        {"CREATE TABLE #ZtabSeznamID", false, {kVytvorSeznam, kZrusSeznam}},
        {"CurPoradi", true,
         {kVytvorSeznam, "INSERT #ZtabSeznamID(ID) VALUES(4)\rINSERT #ZtabSeznamID(ID) VALUES(5)\r", kCislovani,
          kZrusSeznam}},
    };
    host_->setOznaceneID("4,5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selze);
        db_.clearLog();
        host_->clearLog();
        db_.on(c.selze).fails(547, "The INSERT statement conflicted with the FOREIGN KEY constraint.").thenNoMore();
        if (c.zrusSelze) db_.on("DROP TABLE #ZtabSeznamID").fails(3701, "Cannot drop the table.").thenNoMore();
        try {
            TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(helios_);
            ADD_FAILURE() << "the failure was swallowed";
        } catch (const host::HostError& e) {
            EXPECT_NE(std::string(e.what()).find("FOREIGN KEY"), std::string::npos) << e.what();
        }
        EXPECT_EQ(davky(), c.davky);
        EXPECT_EQ(host_->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1"}));
    }
}

// Only the current line's number moves, by one: minus leaves 1 (and a line without number or
// without extension row) alone by its guard and by naming the number it read; plus takes 4 to 5
// and leaves a line without number alone (NULL is read as 1 but the update asks for the 1).
TEST_F(AkcePohybuTest, OrderMinusAndPlus) {
    db_.on("UPDATE TabPohybyZbozi_Ext");
    struct Case { int browse; const char* guid; Variant aktualni; std::string davka; };
    const Case cases[] = {
        {45, "{168685E9-FB67-4E90-8F39-551DEDEA2FAB}", std::int32_t(41),
         "DECLARE @ID int, @Poradi int, @IDPohybyZbozi int \rSET @ID=41\r"
         "SELECT @Poradi=isnull(_Lessar_PoradoveCislo,1), @IDPohybyZbozi=ID FROM TabPohybyZbozi_Ext WHERE ID=@ID \r"
         "IF @Poradi>1 UPDATE TabPohybyZbozi_Ext SET _Lessar_PoradoveCislo=@Poradi-1 "
         "WHERE ID=@IDPohybyZbozi AND _Lessar_PoradoveCislo=@Poradi"},
        {74, "{0DF85F3A-8EE1-4559-93B5-8F41D9A140F1}", Variant(" 42 "),
         "DECLARE @ID int, @Poradi int, @IDPohybyZbozi int \rSET @ID=42\r"
         "SELECT @Poradi=isnull(_Lessar_PoradoveCislo,1), @IDPohybyZbozi=ID FROM TabPohybyZbozi_Ext WHERE ID=@ID \r"
         "UPDATE TabPohybyZbozi_Ext SET _Lessar_PoradoveCislo=@Poradi+1 "
         "WHERE ID=@IDPohybyZbozi AND _Lessar_PoradoveCislo=@Poradi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        db_.clearLog();
        host_->clearLog();
        host_->setAktualniID(c.aktualni);
        plg::SpustAkciPrehledu(helios_, c.browse, c.guid);
        EXPECT_EQ(davky(), (std::vector<std::string>{c.davka}));
        EXPECT_EQ(host_->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1"}));
    }

    // No current line: nothing; a current ID that is no number never reaches the batch.
    for (auto akce : {&TAkcePoradiPohybu::AkceSnizeniPoradi, &TAkcePoradiPohybu::AkceZvyseniPoradi}) {
        db_.clearLog();
        host_->clearLog();
        host_->setAktualniID(Variant::null());
        akce(helios_);
        host_->setAktualniID(Variant("42; DELETE TabPohybyZbozi_Ext"));
        EXPECT_THROW(akce(helios_), std::runtime_error);
        EXPECT_TRUE(davky().empty());
        EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
    }
}

// Runs the steps once the count dialog is open.
void vOknePocet(std::function<void(plg::TfrPocet&)> kroky) {
    QTimer::singleShot(0, [kroky] {
        auto* d = dynamic_cast<plg::TfrPocet*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        kroky(*d);
    });
}

const std::string kPodminkaKopie =
    "TabPohybyZbozi.ID<>12 AND TabPohybyZbozi.ID IN (SELECT pz.id from ExtTabObalyPZ o inner join tabpohybyzbozi pz "
    "on pz.id=o.IDPohybyZbozi \r inner join tabpohybyzbozi pzo on pzo.id=12 \r where pz.IDZboSklad=pzo.IDZboSklad ) ";
const std::string kZrusKopii = "IF OBJECT_ID('tempdb..#OznIDTabObaly') IS NOT NULL DROP TABLE #OznIDTabObaly";

// The user picks another line of the same stock card with packaging and a count; its packaging
// is appended that many times to the current line in one unit, and the table is dropped.
TEST_F(AkcePohybuTest, CopyPackagingFromAnotherLine) {
    plg::testqt::aplikace();
    db_.on("zep_KopieObaluDoPolozkyPohybuZbozi");
    host_->setAktualniID(std::int32_t(12));
    host_->answerVyberZPrehledu(Variant("34"));
    vOknePocet([](plg::TfrPocet& d) {
        EXPECT_EQ(d.cPocet()->Value(), 1);
        d.cPocet()->setValue(3);
        d.Generuj()->click();
    });
    plg::SpustAkciPrehledu(helios_, 45, "{2D565A13-BB50-4BA4-9E4D-A130F3B01018}");

    ASSERT_EQ(host_->count("VyberZPrehledu"), 1u);
    for (const auto& call : host_->calls()) {
        if (call.operation == "VyberZPrehledu") {
            EXPECT_EQ(call.arguments, (std::vector<std::string>{"74", "ID", "Null", kPodminkaKopie,
                                                                "Výběr položky s obaly", "-1"}));
        }
    }
    EXPECT_EQ(davky(),
              (std::vector<std::string>{
                  "BEGIN TRY BEGIN TRANSACTION\r"
                  "IF OBJECT_ID('tempdb..#OznIDTabObaly') IS NULL CREATE TABLE #OznIDTabObaly(ID INT)  \r"
                  "DELETE FROM #OznIDTabObaly \r"
                  "INSERT INTO #OznIDTabObaly(ID ) SELECT ID FROM ExtTabObalyPZ WHERE IDPohybyZbozi= 34  \r"
                  "EXEC dbo.zep_KopieObaluDoPolozkyPohybuZbozi @IDPohybyZboziCil=12, @PocetOpakovani=3\r"
                  "COMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH",
                  kZrusKopii}));
    EXPECT_EQ(host_->firstArguments("ZobrazInformaci"), (std::vector<std::string>{"Akce dokončena."}));
    EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
}

// Each way out: no pick, a cancelled count, a failing copy (the table is dropped first, no
// "done"), a picked key that is no number; no current line asks nothing.
TEST_F(AkcePohybuTest, CopyPackagingWaysOut) {
    plg::testqt::aplikace();
    host_->setAktualniID(std::int32_t(12));

    host_->answerVyberZPrehledu(std::nullopt);
    KopirujObalyZJinePolozkyPohybu(helios_);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    db_.clearLog();
    host_->answerVyberZPrehledu(Variant(std::int32_t(34)));
    vOknePocet([](plg::TfrPocet& d) { d.Storno()->click(); });
    KopirujObalyZJinePolozkyPohybu(helios_);
    EXPECT_TRUE(davky().empty());

    db_.clearLog();
    host_->clearLog();
    db_.on("zep_KopieObaluDoPolozkyPohybuZbozi").fails(50000, "Kopie se nezdařila.").thenNoMore();
    host_->answerVyberZPrehledu(Variant(std::int32_t(34)));
    vOknePocet([](plg::TfrPocet& d) { d.Generuj()->click(); });
    EXPECT_THROW(KopirujObalyZJinePolozkyPohybu(helios_), host::HostError);
    ASSERT_EQ(davky().size(), 2u);
    EXPECT_EQ(davky().back(), kZrusKopii);
    EXPECT_EQ(host_->count("ZobrazInformaci"), 0u);

    db_.clearLog();
    host_->answerVyberZPrehledu(Variant("34) DELETE ExtTabObalyPZ --"));
    EXPECT_THROW(KopirujObalyZJinePolozkyPohybu(helios_), std::runtime_error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(davky().empty());

    host_->clearLog();
    host_->setAktualniID(Variant::null());
    KopirujObalyZJinePolozkyPohybu(helios_);
    EXPECT_EQ(host_->count("VyberZPrehledu"), 0u);
    EXPECT_EQ(host_->pendingAnswers(), 0u);
}

}  // namespace
}  // namespace lessar

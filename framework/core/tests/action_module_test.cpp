// The action module base: registered actions, delete, the editor's data side and its SQL.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "framework/core/tests/action_test_support.h"

#include "db/tests/support/sql_variables.h"

#include "framework/core/hlaseni.h"
#include "framework/core/spravce_heliosu.h"

namespace akce_test {
namespace {

using platform::Variant;

// Builds the action module of browse b as its definition names it: the definition's module class
// creates the module on context h and hands it the definition's editor class.
std::unique_ptr<TplgAkcePrehledu> modul(const host::Helios& h, TplgBrowse b) {
    const TplgVychoziNastaveniBrowse* d = DefiniceBrowse(b);
    return d->DMAkceClass->Vytvor(h, b, d->EditorClass);
}

// Collects the system names of the module's registered actions in registration order, so a test
// can compare the whole list at once.
std::vector<std::string> nazvyAkci(const TplgAkcePrehledu& m) {
    std::vector<std::string> r;
    for (const auto& c : m.SeznamAkci()) r.push_back(c->NazevSys);
    return r;
}

// bZkouska sets all three generic GUIDs, so New, Edit and Delete are registered first, by the base
// constructor. Export comes last because ModulZkousky adds it in its own constructor body, which
// runs after the base constructor.
TEST_F(AkceTest, GenericActionsRegisterForTheGuidsTheBrowseGives) {
    auto plny = modul(hd.get(), bZkouska);
    EXPECT_EQ(nazvyAkci(*plny), (std::vector<std::string>{"ActionNew", "ActionEdit", "ActionDelete", "Export"}));
    // The New action keeps message number 11 as its name and message 10 as its submenu text, both
    // read through TextHlaseni.
    const auto& nova = *plny->SeznamAkci()[0];
    EXPECT_EQ(nova.GUID, GUIDNova);
    EXPECT_EQ(nova.NazevTxt, 11);
    EXPECT_EQ(nova.Nazev, TextHlaseni(11));
    EXPECT_EQ(nova.NazevPodmenu, TextHlaseni(10));
    // The expected hot keys are 113 for New, 13 for Edit and 46 for Delete.
    EXPECT_EQ(nova.HotKey, 113);
    EXPECT_TRUE(nova.Verejna);
    EXPECT_EQ(plny->SeznamAkci()[1]->HotKey, 13);
    EXPECT_EQ(plny->SeznamAkci()[2]->HotKey, 46);
    EXPECT_EQ(plny->NazevTridy(), "TdmZkousky");
    EXPECT_EQ(plny->HlavniTabulka(), tZkouska);

    // bMazani sets only GUID_ActionDelete, so Delete is the only generic action beside Export.
    auto jenMazani = modul(hd.get(), bMazani);
    EXPECT_EQ(nazvyAkci(*jenMazani), (std::vector<std::string>{"ActionDelete", "Export"}));

    // a host-browse module has the empty browse and no generic actions
    TplgExtAkceDef vazba = *DefiniceExtAkce(1);
    // This module is made from the external-action definition's class, with no browse definition
    // behind it, and only its own Export is registered.
    auto hostitel = TplgAkcePrehledu::CreateTab(vazba.DMAkceClass, hd.get(), vazba);
    EXPECT_EQ(hostitel->Browse(), 0);
    EXPECT_EQ(nazvyAkci(*hostitel), (std::vector<std::string>{"Export"}));
}

// The manager maps a context to its live module. The module is registered while it exists and
// unregistered when the unique_ptr destroys it at the end of the inner block. The context is added
// before the check and removed after it, so the manager is left as it was found.
TEST_F(AkceTest, ModuleIsKnownOnItsContextWhileItLives) {
    SpravceHeliosu().PridejHelios(hd.get());
    {
        auto m = modul(hd.get(), bZkouska);
        EXPECT_EQ(SpravceHeliosu().VratAkcePrehledu(hd.get()), m.get());
    }
    EXPECT_EQ(SpravceHeliosu().VratAkcePrehledu(hd.get()), nullptr);
    SpravceHeliosu().OdeberHelios(hd.get());
}

// Registers one action with a GUID the test chooses, so the constructor can run into the GUID
// check of PridejAkciText.
class ModulSVyhrazenymGUID : public TplgAkcePrehledu {
public:
    ModulSVyhrazenymGUID(const host::Helios& h, const std::string& guid) : TplgAkcePrehledu(h, 0, nullptr) {
        PridejAkciText("Zakazana", "Zakázaná", [] {}, guid, "", 0, kzpNikdy, "", true);
    }
};

TEST_F(AkceTest, TheReservedGuidIsADefinitionFault) {
    // The GUID is passed in lower case but the message shows it in upper case: the check compares
    // without regard to case and reports the upper-case form. The fixture's handler records the
    // fault once as "caption: text".
    EXPECT_THROW(ModulSVyhrazenymGUID(hd.get(), "{224bfce4-62a1-4990-b723-fcf5bd14f45d}"), TChybaDefinice);
    ASSERT_EQ(fatalni.size(), 1u);
    EXPECT_EQ(fatalni[0], "Chyba: GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!");
}

// The Export GUID given in lower case still runs Export, which writes one diary line. A GUID that
// matches no action returns "" and runs nothing, so the diary stays at one line.
TEST_F(AkceTest, SpustAkciFindsTheGuidWithoutRegardToCaseAndIgnoresUnknownOnes) {
    auto m = modul(hd.get(), bZkouska);
    EXPECT_EQ(m->SpustAkci("{0b000000-0000-0000-0000-00000000000e}"), "");
    EXPECT_EQ(denik, (std::vector<std::string>{"Export TdmZkousky browse 1"}));
    EXPECT_EQ(m->SpustAkci("{0B000000-0000-0000-0000-0000000000FF}"), "");
    EXPECT_EQ(denik.size(), 1u);

    // the registration GUID answers with the installer's script of the module's actions
    NastavSkriptRegistraceAkci([](const host::Helios&, const auto& akce, const std::string& trida) {
        return trida + ":" + std::to_string(akce.size());
    });
    // While a script generator is set, the registration GUID returns the generator's text: the
    // class name and the count of the four actions. Once the generator is cleared, the same GUID
    // answers "". The diary still has one line, so no action ran.
    EXPECT_EQ(m->SpustAkci(std::string(GUIDRegistraceAkci)), "TdmZkousky:4");
    NastavSkriptRegistraceAkci(nullptr);
    EXPECT_EQ(m->SpustAkci(std::string(GUIDRegistraceAkci)), "");
    EXPECT_EQ(denik.size(), 1u);
}

TEST_F(AkceTest, CurrentAndMarkedRowsAreParsedAsIntegers) {
    auto m = modul(hd.get(), bZkouska);
    struct Pripad {
        Variant aktualni;
        std::string oznacene;
        std::vector<std::int64_t> ids;
    };
    const Pripad pripady[] = {
        {Variant::null(), "", {}},
        {Variant(std::int32_t{15}), "", {15}},
        {Variant("  16 "), "", {16}},
        {Variant(17.0), "", {17}},
        {Variant(15), "3, 5,9", {3, 5, 9}},
        {Variant(15), "4,,", {4}},
    };
    // Marked IDs take precedence when present; otherwise the current ID is used. For the current
    // ID, "  16 " is trimmed to 16, 17.0 becomes 17 and Null gives no ID. For marked IDs, "3, 5,9"
    // is trimmed item by item and "4,," skips its empty items.
    for (const Pripad& p : pripady) {
        hd->setAktualniID(p.aktualni).setOznaceneID(p.oznacene);
        EXPECT_EQ(m->OznaceneNeboAktualni(), p.ids) << p.oznacene;
    }
    // Each marked item must be a plain decimal integer. A trailing statement, "1 OR 1=1", the hex
    // form "0x10" and the fraction "1.5" each make the whole call throw.
    for (const char* spatne : {"3,5);DROP TABLE ExtZkouska--", "1 OR 1=1", "0x10", "1.5"}) {
        hd->setOznaceneID(spatne);
        EXPECT_THROW(m->OznaceneNeboAktualni(), std::runtime_error) << spatne;
    }
    // The current ID alone is parsed in the same way: "15'" is not an integer, so AktualniID
    // throws.
    hd->setOznaceneID("").setAktualniID(Variant("15'"));
    EXPECT_THROW(m->AktualniID(), std::runtime_error);
}

// ---- delete -----------------------------------------------------------------------------------

const std::string kMazaniSKontrolou =
    "DECLARE @ID INT\rSET @ID = %s\r"
    "IF EXISTS(SELECT*FROM ExtZkouska WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\rBEGIN\r"
    "RAISERROR(N'Záznam je blokován jiným uživatelem - nelze smazat!', 16, 1)\rRETURN\rEND\r"
    "\rDELETE ExtZkouska WHERE ID=@ID";

TEST_F(AkceTest, DeleteScriptsAsExactText) {
    // Each delete script keeps one "%s" where the ID goes. For ExtZkouska, which has the lock
    // column, the checked form raises an error and returns when the row is held by an editor. The
    // unchecked form only deletes.
    EXPECT_EQ(TplgAkcePrehledu::SqlMazaniZaznamu(tZkouska, true), kMazaniSKontrolou);
    EXPECT_EQ(TplgAkcePrehledu::SqlMazaniZaznamu(tZkouska, false),
              "DECLARE @ID INT\rSET @ID = %s\r\rDELETE ExtZkouska WHERE ID=@ID");
    // a table without the lock column gets no lock check; its trigger may keep the row
    // Trigger and delete in their own transaction, ended before their RETURN; an error of
    // either rolls it back and reaches the caller.
    EXPECT_EQ(TplgAkcePrehledu::SqlMazaniZaznamu(tMazani, true),
              "BEGIN TRY\r"
              "DECLARE @ID INT\rSET @ID = %s\r"
              "\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r"
              "IF (SELECT Nazev FROM ExtMazani WHERE ID=@ID)=N'x' SET @Mazat = 0"
              "\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE ExtMazani WHERE ID=@ID\r"
              "IF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\rCHYBAROLLBACK:\r"
              "IF @@TRANCOUNT <> 0 ROLLBACK"
              "\rEND TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH");
    // An empty answer means no variable of the unit's batch is spelled in two ways.
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(TplgAkcePrehledu::SqlMazaniZaznamu(tMazani, true)), "");
    // DoplnIDDoSkriptu puts the ID in place of "%s": 42 gives "SET @ID = 42".
    EXPECT_EQ(TplgAkcePrehledu::DoplnIDDoSkriptu(TplgAkcePrehledu::SqlMazaniZaznamu(tZkouska, false), 42),
              "DECLARE @ID INT\rSET @ID = 42\r\rDELETE ExtZkouska WHERE ID=@ID");
}

// Replaces only the first "%s", the one place each delete script leaves for its ID.
std::string sId(const std::string& skript, const char* id) {
    std::string s = skript;
    s.replace(s.find("%s"), 2, id);
    return s;
}

// Three marked IDs make the question message 6 followed by " (3) ?". One checked batch is sent per
// ID, in marked order 3, 5, 9. The view is refreshed once, with the argument "-1".
TEST_F(AkceTest, DeletingThreeMarkedRowsAsksWithTheCountAndRunsThreeBatches) {
    hd->setAktualniID(Variant(3)).setOznaceneID("3,5,9").answerDotazAnoNe(true);
    auto m = modul(hd.get(), bZkouska);
    m->SpustAkci(GUIDMazani);
    EXPECT_EQ(hd->firstArguments("DotazAnoNe"), (std::vector<std::string>{TextHlaseni(6) + " (3) ?"}));
    EXPECT_EQ(davky(), (std::vector<std::string>{sId(kMazaniSKontrolou, "3"), sId(kMazaniSKontrolou, "5"),
                                                 sId(kMazaniSKontrolou, "9")}));
    EXPECT_EQ(hd->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1"}));
}

// With nothing marked, the question is message 5 alone. Answering No sends no batch.
TEST_F(AkceTest, DeletingTheCurrentRowAsksMessageFiveAndNoKeepsEverything) {
    hd->setAktualniID(Variant(8)).answerDotazAnoNe(false);
    auto m = modul(hd.get(), bZkouska);
    m->ActionDelete();
    EXPECT_EQ(hd->firstArguments("DotazAnoNe"), (std::vector<std::string>{TextHlaseni(5)}));
    EXPECT_TRUE(davky().empty());
    EXPECT_EQ(hd->count("ObnovPrehled"), 1u);  // refreshed on every way out
}

TEST_F(AkceTest, AFailingDeleteStopsTheLoopAndStillRefreshes) {
    hd->setAktualniID(Variant(3)).setOznaceneID("3,5,9").answerDotazAnoNe(true);
    // Only the batch that sets @ID to 5 fails, with the server's lock message.
    db.on("SET @ID = 5").fails(50000, "Záznam je blokován jiným uživatelem - nelze smazat!");
    auto m = modul(hd.get(), bZkouska);
    // The loop stops at the failing second batch, so batch 9 is never sent. The HostError reaches
    // the caller, and the view is still refreshed once.
    EXPECT_THROW(m->ActionDelete(), host::HostError);
    EXPECT_EQ(davky().size(), 2u);
    EXPECT_EQ(hd->count("ObnovPrehled"), 1u);
}

TEST_F(AkceTest, DeleteDoesNothingOutsideItsOwnViewOrOnAnUnmanagedTable) {
    // The view name TabCisOrg is not the browse's view hvw_ExtZkouska, so delete asks nothing
    // there.
    hd->setAktualniID(Variant(3)).setJmenoPrehledu("TabCisOrg");
    auto m = modul(hd.get(), bZkouska);
    m->ActionDelete();
    // On its own view but with no current row, delete again neither asks nor refreshes.
    hd->setJmenoPrehledu("hvw_ExtZkouska").setAktualniID(Variant::null());
    m->ActionDelete();  // no current row
    EXPECT_EQ(hd->count("DotazAnoNe"), 0u);
    EXPECT_EQ(hd->count("ObnovPrehled"), 0u);

    // bBezModulu shows tNespravovana, which is marked tvNespravovana. A module on it refuses
    // editing even with a current row.
    TplgAkcePrehledu nespravovana(hd.get(), bBezModulu, nullptr);
    hd->setAktualniID(Variant(3));
    EXPECT_FALSE(nespravovana.MuzeEditovat(true));
}

TEST_F(AkceTest, HostileMarkedIdsNeverReachSql) {
    hd->setOznaceneID("3,5);DELETE ExtZkouska--").answerDotazAnoNe(true);
    auto m = modul(hd.get(), bZkouska);
    hd->setAktualniID(Variant(3));
    // The marked list is parsed before the user is asked, so the malformed list throws with no
    // question and no batch.
    EXPECT_THROW(m->ActionDelete(), std::runtime_error);
    EXPECT_TRUE(davky().empty());
    EXPECT_EQ(hd->count("DotazAnoNe"), 0u);
}

// ---- first free number ------------------------------------------------------------------------

TEST_F(AkceTest, NajdiPrvniVolny) {
    auto m = modul(hd.get(), bZkouska);
    // A start above the end (10 to 5) and the table 0 both answer -1 without sending a query.
    EXPECT_EQ(m->NajdiPrvniVolny(tZkouska, "Pocet", "", 10, 5, false), -1);
    EXPECT_EQ(m->NajdiPrvniVolny(0, "Pocet", "", 1, 5, false), -1);
    EXPECT_TRUE(davky().empty());

    // The procedure's three calls get 7, then 12, then Null, in that order.
    db.on("hp_NajdiPrvniVolny").returns({"C"}, {{Variant(7)}}).returns({"C"}, {{Variant(12)}}).returns(
        {"C"}, {{Variant::null()}});
    // The condition travels as an N literal with its quotes doubled once more: Kod=N'a''b' becomes
    // N'Kod=N''a''''b'''. The final argument is the bool, 1 for true.
    EXPECT_EQ(m->NajdiPrvniVolny(tZkouska, "Pocet", "Kod=N'a''b'", 1, 10, true), 7);
    EXPECT_EQ(davky().back(), "EXEC dbo.hp_NajdiPrvniVolny N'ExtZkouska',N'Pocet',1,10,N'Kod=N''a''''b''',0,1");
    // The server's 12 lies outside the range 1 to 10, so the answer is -1.
    EXPECT_EQ(m->NajdiPrvniVolny(tZkouska, "Pocet", "", 1, 10, false), -1);  // 12 is outside
    EXPECT_EQ(davky().back(), "EXEC dbo.hp_NajdiPrvniVolny N'ExtZkouska',N'Pocet',1,10,N'',0,0");
    EXPECT_EQ(m->NajdiPrvniVolny(tZkouska, "Pocet", "", 1, 10, false), -1);  // null
}

// A module whose derived class runs a script after the editor's insert and update.
class ModulSeSkripty : public ModulZkousky {
public:
    using ModulZkousky::ModulZkousky;
    // Both scripts use @ID, which the unit declares and sets to the row's ID before running the
    // script.
    std::string AfterInsertSkript() override { return "EXEC dbo.ep_PoVlozeni @ID"; }
    std::string AfterUpdateSkript() override { return "EXEC dbo.ep_PoOprave @ID"; }
};

// These are the opening and the closing that SqlAsOneUnit puts around statements when the unit has
// its own transaction. The expected unit batches are wrapped in them.
const std::string kZacatekCelku = "BEGIN TRY BEGIN TRANSACTION\r";
const std::string kKonecCelku = "\rCOMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH";

// ---- the editor's data side -----------------------------------------------------------------------

const char* kSelect = "SELECT ID,Kod,Nazev,Pocet,Cena,Stav,Autor,Zmenil,DatZmeny,BlokovaniEditoru FROM ExtZkouska WHERE ID=";
// These are the table's columns in definition order, without the computed Vypocet, the binary
// Obrazek and the view-only Pohled.
const std::vector<std::string> kSloupce{"ID", "Kod", "Nazev", "Pocet", "Cena", "Stav", "Autor", "Zmenil", "DatZmeny",
                                        "BlokovaniEditoru"};

// A row of ExtZkouska as the SELECT returns it. Nazev holds an apostrophe, and Zmenil and DatZmeny
// are Null. The lock value is the argument; Null means the row is unlocked.
std::vector<Variant> radek(int id, Variant blokovani = Variant::null()) {
    return {Variant(id), Variant("A1"), Variant("it's"), Variant(3), Variant(2.5), Variant(1), Variant("novak"),
            Variant::null(), Variant::null(), blokovani};
}

class EditorTest : public AkceTest {
protected:
    // Every editor test starts with row 15 as the current row.
    void SetUp() override {
        AkceTest::SetUp();
        hd->setAktualniID(Variant(15));
    }
    void oprav() { modul(hd.get(), bZkouska)->SpustAkci(GUIDOprava); }
};

// After reading the row, the lock is taken with a conditional UPDATE that writes the user number 7
// only while the lock is Null. SELECT @@ROWCOUNT answering 1 means the lock was taken. Post then
// writes only the changed Nazev and Cena, plus the lock release. Nazev is VarChar, so its literal
// has no N, its quote is doubled, and CR LF and GO stay inside it. The refresh gets "0", and an
// edit never searches for its row.
TEST_F(EditorTest, EditTakesTheLockWithOneConditionalUpdateAndSavesTheChangedFields) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("WHERE ID=15 AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
    db.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(15)}});
    EditorZkousky::uzivatel = [](TplgQuery& d) {
        EXPECT_EQ(d.Tag, EditorOprava);
        EXPECT_FALSE(d.Modified());
        EXPECT_TRUE(d.FieldByName("BlokovaniEditoru").IsNull());  // saving releases the lock
        d.FieldByName("Nazev").SetText("O'Neil\r\nGO");
        d.FieldByName("Cena").SetValue(Variant(0.1));
        d.Post();
    };
    oprav();
    EXPECT_EQ(davky(), (std::vector<std::string>{
                           std::string(kSelect) + "15",
                           "UPDATE ExtZkouska SET BlokovaniEditoru=7 WHERE ID=15 AND BlokovaniEditoru IS NULL\r"
                           "SELECT @@ROWCOUNT",
                           "UPDATE ExtZkouska SET \rNazev='O''Neil\r\nGO',\rCena=0.1,\rBlokovaniEditoru=NULL\r"
                           "WHERE ID=15\rSELECT 15",
                       }));
    EXPECT_EQ(hd->firstArguments("ObnovPrehled"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(hd->count("NajdiZaznam"), 0u);
}

// A Post with nothing changed still sends an UPDATE, one that only releases the lock and returns
// the ID.
TEST_F(EditorTest, AnEditedRowWithoutChangesOnlyReleasesTheLock) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
    db.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(15)}});
    EditorZkousky::uzivatel = [](TplgQuery& d) { d.Post(); };
    oprav();
    EXPECT_EQ(davky().back(), "UPDATE ExtZkouska SET \rBlokovaniEditoru=NULL\rWHERE ID=15\rSELECT 15");
}

// With standardni set, the window reports itself as the standard editor with changes. The save
// then stamps Zmenil and DatZmeny on the server, and the display text "Dva" is stored as 2.
TEST_F(EditorTest, TheStandardEditorStampsTheChange) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
    db.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(15)}});
    EditorZkousky::standardni = true;
    EditorZkousky::uzivatel = [](TplgQuery& d) {
        d.FieldByName("Stav").SetText("Dva");  // a display text of the conversion list
        d.Post();
    };
    oprav();
    EXPECT_EQ(davky().back(),
              "UPDATE ExtZkouska SET \rStav=2,\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\r"
              "WHERE ID=15\rSELECT 15");
}

// With an after-update script, the update, SET @ID=15 and the script go in one batch. That batch
// has its own transaction and a GOTO CHYBAROLLBACK check after each statement, all inside the
// unit. LastID is 15, read from SELECT @ID.
TEST_F(EditorTest, TheScriptAfterAnUpdateRunsInTheUpdatesUnit) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
    db.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(15)}});
    EditorZkousky::standardni = true;
    EditorZkousky::uzivatel = [](TplgQuery& d) {
        d.FieldByName("Pocet").SetValue(Variant(9));
        d.Post();
    };
    ModulSeSkripty m(hd.get(), bZkouska, TridaEditoruZkousky());
    m.ActionEdit();
    EXPECT_EQ(davky().back(),
              kZacatekCelku +
                  "BEGIN TRANSACTION\rDECLARE @ID INT\rUPDATE ExtZkouska SET \rPocet=9,\rZmenil=SUSER_SNAME(),\r"
                  "DatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=15\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
                  "SET @ID=15\rEXEC dbo.ep_PoOprave @ID\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\r"
                  "GOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:" +
                  kKonecCelku);
    EXPECT_EQ(m.LastID(), Variant(15));
}

// The callback changes a field but never posts, so the edit is cancelled. Only the lock is
// released, as the third batch after the read and the lock.
TEST_F(EditorTest, CancellingAnEditReleasesTheLock) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
    EditorZkousky::uzivatel = [](TplgQuery& d) { d.FieldByName("Pocet").SetValue(Variant(9)); };
    oprav();
    EXPECT_EQ(davky().back(), "UPDATE ExtZkouska SET BlokovaniEditoru=NULL WHERE ID=15");
    EXPECT_EQ(davky().size(), 3u);
}

// The lock attempt answers 0: the row was locked between the read and the UPDATE. The dataset's
// Tag gains EditorZamceno, and nothing is released on leaving.
TEST_F(EditorTest, ARowLockedMeanwhileIsMarkedAndNeitherLockedNorReleased) {
    db.on(kSelect).returns(kSloupce, {radek(15)});
    db.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(0)}});
    int tag = 0;
    EditorZkousky::uzivatel = [&tag](TplgQuery& d) { tag = d.Tag; };
    oprav();
    EXPECT_EQ(tag, EditorOprava | EditorZamceno);
    EXPECT_EQ(davky().size(), 2u);  // the read and the attempt; nothing released on cancel
}

// The row is read with lock value 3 already set, so no lock attempt follows and the SELECT is the
// only batch.
TEST_F(EditorTest, ARowLockedByAnotherUserIsNotLockedAgain) {
    db.on(kSelect).returns(kSloupce, {radek(15, Variant(3))});
    int tag = 0;
    EditorZkousky::uzivatel = [&tag](TplgQuery& d) { tag = d.Tag; };
    oprav();
    EXPECT_EQ(tag, EditorOprava | EditorZamceno);
    EXPECT_EQ(davky(), (std::vector<std::string>{std::string(kSelect) + "15"}));
}

// A new row is inserted first, holding only the NOT NULL columns' empty values (N'' and 0) and the
// lock 7. SCOPE_IDENTITY gives 21, and the row is then read and saved like an edited one. The
// refresh gets "-1", and NajdiZaznam is called once.
TEST_F(EditorTest, NewRowIsInsertedForTheLockThenEditedAndSaved) {
    hd->setAktualniID(Variant::null());
    db.on("INSERT ExtZkouska").returns({"ID"}, {{Variant(21)}});
    db.on(kSelect).returns(kSloupce, {radek(21, Variant(7))});
    db.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(21)}});
    EditorZkousky::uzivatel = [](TplgQuery& d) {
        EXPECT_EQ(d.Tag, EditorNovaVeta);
        EXPECT_EQ(d.FieldByName("ID").Value(), Variant(21));
        d.FieldByName("Kod").SetText("X1");
        d.Post();
    };
    modul(hd.get(), bZkouska)->SpustAkci(GUIDNova);
    EXPECT_EQ(davky(), (std::vector<std::string>{
                           "INSERT ExtZkouska(Kod,Pocet,BlokovaniEditoru)VALUES(N'',0,7)\rSELECT SCOPE_IDENTITY()",
                           std::string(kSelect) + "21",
                           "UPDATE ExtZkouska SET \rKod=N'X1',\rBlokovaniEditoru=NULL\rWHERE ID=21\rSELECT 21",
                       }));
    EXPECT_EQ(hd->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1"}));
    EXPECT_EQ(hd->count("NajdiZaznam"), 1u);
}

// Leaving a new row without Post removes the pre-inserted row 21 with the unchecked delete script.
TEST_F(EditorTest, CancellingANewRowDeletesThePreInsertedRow) {
    hd->setAktualniID(Variant::null());
    db.on("INSERT ExtZkouska").returns({"ID"}, {{Variant(21)}});
    db.on(kSelect).returns(kSloupce, {radek(21, Variant(7))});
    modul(hd.get(), bZkouska)->ActionNew();
    EXPECT_EQ(davky().back(), "DECLARE @ID INT\rSET @ID = 21\r\rDELETE ExtZkouska WHERE ID=@ID");
}

// ---- the editor's write batches -------------------------------------------------------------------

// A new row of a table whose columns all have defaults: the data side saves it at once.
template <class Modul>
void ulozNovyRadek(Modul& m) {
    // Builds the dataset, prepares a new record (which must succeed) and saves it at once.
    m.VytvorEditacniDataset();
    ASSERT_TRUE(m.PripravNovouVetu());
    m.EditacniDataset()->Post();
}

TEST_F(AkceTest, ANewRowWithNothingToWriteTakesTheTablesDefaults) {
    db.on("INSERT ExtVychozi").returns({"ID"}, {{Variant(5)}});
    ModulZkousky m(hd.get(), bVychozi, nullptr);
    ulozNovyRadek(m);
    // No column has a value to write, so the insert takes the table's defaults. SCOPE_IDENTITY
    // supplies the ID 5.
    EXPECT_EQ(davky(), (std::vector<std::string>{"INSERT ExtVychozi DEFAULT VALUES\rSELECT SCOPE_IDENTITY()"}));
    EXPECT_EQ(m.LastID(), Variant(5));
}

TEST_F(AkceTest, TheScriptAfterAnInsertRunsInTheInsertsUnit) {
    db.on("INSERT ExtVychozi").returns({"ID"}, {{Variant(5)}});
    ModulSeSkripty m(hd.get(), bVychozi, nullptr);
    ulozNovyRadek(m);
    const std::string davka =
        kZacatekCelku +
        "BEGIN TRANSACTION\rDECLARE @ID INT\rINSERT ExtVychozi DEFAULT VALUES\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
        "SET @ID=SCOPE_IDENTITY()\rEXEC dbo.ep_PoVlozeni @ID\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\r"
        "GOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:" +
        kKonecCelku;
    // Here @ID is set from SCOPE_IDENTITY() inside the same unit, before the after-insert script
    // runs.
    EXPECT_EQ(davky(), (std::vector<std::string>{davka}));
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(davka), "");
    EXPECT_EQ(m.LastID(), Variant(5));
}

// The insert and its script go to the server as one unit; when a statement of it fails the
// server rolls the unit back, and the save fails with the server's text: nothing half-stored.
TEST_F(AkceTest, AFailingStatementOfTheInsertsUnitFailsTheSave) {
    // The failure is attached to the single batch containing the insert, that is, to the whole
    // unit.
    db.on("INSERT ExtVychozi").fails(547, "The EXECUTE statement conflicted with the FOREIGN KEY constraint");
    ModulSeSkripty m(hd.get(), bVychozi, nullptr);
    m.VytvorEditacniDataset();
    ASSERT_TRUE(m.PripravNovouVetu());
    try {
        m.EditacniDataset()->Post();
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("FOREIGN KEY"), std::string::npos) << e.what();
    }
    // Only one batch was sent, and it has the unit's opening and closing.
    ASSERT_EQ(davky().size(), 1u);
    EXPECT_TRUE(davky()[0].starts_with(kZacatekCelku + "BEGIN TRANSACTION\r"));
    EXPECT_TRUE(davky()[0].ends_with(kKonecCelku));
    // LastID stays Null, and the record stays in edit state after the failed save.
    EXPECT_TRUE(m.LastID().isNull());
    EXPECT_TRUE(m.EditacniDataset()->VEditaci());  // the row stays in the editor
}

TEST_F(AkceTest, FieldLiteralsKeepEveryValueInsideOneLiteral) {
    TplgQuery d;
    auto& n = d.PridejPole("N", TplgTypPole::WideString, 50);
    auto& a = d.PridejPole("A", TplgTypPole::String, 50);
    auto& f = d.PridejPole("F", TplgTypPole::Float);
    auto& i = d.PridejPole("I", TplgTypPole::Integer);
    auto& b = d.PridejPole("B", TplgTypPole::Boolean);
    auto& t = d.PridejPole("T", TplgTypPole::DateTime);
    auto& x = d.PridejPole("X", TplgTypPole::Blob);
    d.Open();
    d.Insert();
    // A field still Null gives the bare NULL.
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(n), "NULL");
    n.SetValue(Variant("a'b\r\nGO\n%_["));
    a.SetValue(Variant("''"));
    i.SetValue(Variant(-12));
    b.SetValue(Variant(true));
    t.SetValue(Variant(platform::DateTime::fromCivil({2024, 2, 29, 13, 5, 9, 120})));
    x.SetValue(Variant(platform::Bytes{0x00, 0xAB}));
    // WideString gets an N literal with its quote doubled, and CR LF, GO, %, _ and [ stay inside
    // the literal. String gets no N, so "''" becomes six quotes. Integer is bare, Boolean true is
    // 1, DateTime is 'yyyymmdd hh:mm:ss.mmm' and Blob is 0x hex.
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(n), "N'a''b\r\nGO\n%_['");
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(a), "''''''");
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(i), "-12");
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(b), "1");
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(t), "'20240229 13:05:09.120'");
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(x), "0x00AB");
    // floating values round-trip instead of being cut to six decimals
    for (double v : {0.1, 1234567.891, 1e-7, 0.123456789012, -2.5, 1e20}) {
        f.SetValue(Variant(v));
        const std::string lit = TplgAkcePrehledu::HodnotaPoleSql(f);
        // Parsing the literal back must give exactly the same double.
        EXPECT_EQ(std::stod(lit), v) << lit;
    }
    f.SetValue(Variant(0.1));
    // 0.1 is written in its shortest form, with no trailing digits.
    EXPECT_EQ(TplgAkcePrehledu::HodnotaPoleSql(f), "0.1");
}

TEST_F(AkceTest, ConversionListTexts) {
    const std::string seznam = "NULL=Nic\r1=Jedna\r2=Dva\r";
    // Null takes the text of the NULL entry. A listed value takes its text, and an unlisted value
    // gives the value itself. Null with no NULL entry in the list gives message 7.
    EXPECT_EQ(TextKonverze(true, "", seznam), "Nic");
    EXPECT_EQ(TextKonverze(false, "2", seznam), "Dva");
    EXPECT_EQ(TextKonverze(false, "5", seznam), "5");
    EXPECT_EQ(TextKonverze(true, "", "1=Jedna"), TextHlaseni(7));
    EXPECT_EQ(TextHlaseni(7), "(není)");

    // typed display texts store their value; the value NULL clears the field
    hd->setAktualniID(Variant(15));
    auto m = modul(hd.get(), bZkouska);
    m->VytvorEditacniDataset();
    TplgQuery& d = *m->EditacniDataset();
    d.Open();
    d.Insert();
    TplgPole& stav = d.FieldByName("Stav");
    // The conversion column is left-aligned. SetText matches display texts without regard to case,
    // so "jedna" stores 1 and shows "Jedna". "Nic" clears the field to Null, a bare listed value
    // "2" is accepted, and an unknown text throws.
    EXPECT_TRUE(stav.ZarovnatVlevo);
    stav.SetText("jedna");
    EXPECT_EQ(stav.Value(), Variant(1));
    EXPECT_EQ(stav.Text(), "Jedna");
    stav.SetText("Nic");
    EXPECT_TRUE(stav.IsNull());
    EXPECT_EQ(stav.Text(), "Nic");
    stav.SetText("2");
    EXPECT_EQ(stav.Value(), Variant(2));
    EXPECT_THROW(stav.SetText("tři"), std::runtime_error);
}

TEST_F(AkceTest, EditingDatasetSkipsComputedBinaryAndViewColumns) {
    hd->setAktualniID(Variant(15));
    auto m = modul(hd.get(), bZkouska);
    m->VytvorEditacniDataset();
    std::vector<std::string> jmena;
    for (const auto& f : m->EditacniDataset()->Fields()) jmena.push_back(f->FieldName());
    EXPECT_EQ(jmena, kSloupce);
    const TplgQuery& d = *m->EditacniDataset();
    // Column types map as follows: nvarchar(10) to WideString of size 10, varchar to String,
    // numeric(19,6) to Float with Precision 6, and the lock column to SmallInt. Origin is
    // "table.column".
    EXPECT_EQ(d.FieldByName("ID").DataType(), TplgTypPole::Integer);
    EXPECT_EQ(d.FieldByName("Kod").DataType(), TplgTypPole::WideString);
    EXPECT_EQ(d.FieldByName("Kod").Size(), 10);
    EXPECT_EQ(d.FieldByName("Nazev").DataType(), TplgTypPole::String);
    EXPECT_EQ(d.FieldByName("Cena").DataType(), TplgTypPole::Float);
    EXPECT_EQ(d.FieldByName("Cena").Precision, 6);
    EXPECT_EQ(d.FieldByName("BlokovaniEditoru").DataType(), TplgTypPole::SmallInt);
    EXPECT_EQ(d.FieldByName("Kod").Origin, "ExtZkouska.Kod");
}

}  // namespace
}  // namespace akce_test

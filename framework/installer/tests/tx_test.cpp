// The change collector and the comparing steps over a scripted catalogue: the exact statements
// in the order they run, and the change tree. Every collected statement is run through the host
// double by the stand-in of the database-change dialog, so it lands in the SQL trace.

#include "framework/installer/tx.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/installer/kroky_porovnani.h"
#include "framework/installer/tests/instalace_zkouska.h"

using platform::Variant;

namespace plg {
namespace {

using zkouska::sloupec;

// Tests the statement collector Tx and the comparing steps (Krok*, Kontroluj*) against a scripted
// catalogue. Priprav loads plugin definitions built by sloupce or omezeni, and each
// db.on(fragment).returns(...) answers the catalogue query containing that fragment. A step
// compares definitions with those answers, appends statements to tx.XSL in the order of their
// class, and records per-object descriptions in FSL_Tab or FSL_UProc. Konec then hands the list to
// spust. Several tests also count ZpracujZpravy calls, expecting one per compared round.
TplgAtributTabulky pocitany(const char* jmeno, const char* vyraz) {
    TplgAtributTabulky a = sloupec(jmeno, taNumeric_19_6);
    a.Pocitany = vyraz;
    return a;
}

// Two tables: ExtObal is built to differ from katalogSloupcu on several points (a wider Nazev, new
// Datum, Otisk and Poznamka, and the computed Cena and Vaha), while ExtStitek exists only in the
// definitions.
TplgDefinicePluginu sloupce() {
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    t.SelfIdent = 1;
    t.JmenoSys = "ExtObal";
    TplgAtributTabulky id;
    // An attribute of this kind becomes "ID INT IDENTITY NOT NULL" plus the primary key
    // PK__<table>__ID in CREATE TABLE.
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky mnozstvi = sloupec("Mnozstvi", taNumeric_19_6);
    mnozstvi.ServerDEFAULT = "0";
    TplgAtributTabulky pohled = sloupec("_Pohled", taInt);
    // A view-only attribute: the expected statements never add _Pohled to the table, although the
    // catalogue lacks it.
    pohled.DalsiVlastnosti = avJenVeView;
    t.Atributy = {id,
                  sloupec("Nazev", taNVarChar, 50),
                  mnozstvi,
                  pocitany("Celkem", "Mnozstvi*2"),
                  pocitany("Cena", "Mnozstvi*3"),
                  sloupec("Datum", taDateTime),
                  sloupec("Otisk", taBinary, 16),
                  sloupec("Poznamka", taNVarChar, -1, nNULL),
                  pocitany("Vaha", "Mnozstvi*4"),
                  pohled};
    // The index on Nazev, which the statements name IX__ExtObal__Nazev.
    t.Constraints = {TplgConstraintTabulky{.Typ = coIndex, .Atributy = "Nazev"}};
    d.Tabulky.push_back(t);
    TplgTabulkaDef s;
    s.SelfIdent = 2;
    s.JmenoSys = "ExtStitek";
    s.Atributy = {id, sloupec("Cislo", taInt)};
    // Runs as its own script right after the table's CREATE TABLE.
    s.AfterCreateTable = "INSERT ExtStitek(Cislo) VALUES(0)";
    d.Tabulky.push_back(s);
    return d;
}

class Kolektor : public zkouska::InstalaceTest {
protected:
    TKontextKroku kontext() { return TKontextKroku{helios, "Helios", "Helios", {}, {}}; }

    // The stand-in of the database-change dialog: runs every statement and confirms.
    static bool spust(const host::Helios& h, const Tx& tx) {
        // Empty statements are skipped here, though Tx can collect one (see
        // OrderClassesAndSwitchingToTheTestedDatabase).
        for (const std::string& s : tx.XSL)
            if (!s.empty()) h.ProvedSQL(s);
        return true;
    }

    // The change tree of one table as "object: description" lines.
    static std::vector<std::string> strom(const Tx& tx, const std::string& tabulka) {
        std::vector<std::string> r;
        // Tables are matched by exact name here; Tx itself finds them without regard to case.
        for (const TZmenyTabulky& t : tx.FSL_Tab)
            if (t.Nazev == tabulka)
                for (const TZmenyObjektu& o : t.Objekty)
                    for (const TZmena& z : o.Zmeny) r.push_back(o.Nazev + ": " + z.Popis);
        return r;
    }

    // The catalogue for ExtObal has four plain columns: Nazev is nvarchar(40) instead of 50, and
    // Stary is not defined. It has three computed ones stored as ([Mnozstvi]*(2)): Celkem matches,
    // Cena is defined as Mnozstvi*3, and StaryVypocet is not defined. Datum, Otisk, Poznamka and
    // Vaha are missing.
    void katalogSloupcu() {
        // Links each index to its column, so indexes on columns about to be dropped or altered are
        // dropped first.
        db.on("FROM sys.indexes i")
            .returns({"t", "i", "c"}, {{"ExtObal", "IX__ExtObal__Nazev", "Nazev"}, {"ExtObal", "IX__ExtObal__Stary", "Stary"}});
        db.on("syscolumns.iscomputed=0")
            .returns({"t", "c", "typ", "id", "n", "prec", "xprec", "scale"},
                     {{"ExtObal", "ID", "int", 1, 0, 10, 10, 0},
                      {"ExtObal", "Nazev", "nvarchar", 0, 0, 40, 0, 0},
                      {"ExtObal", "Mnozstvi", "numeric", 0, 0, 19, 19, 6},
                      {"ExtObal", "Stary", "int", 0, 1, 10, 10, 0}});
        // Computed rows also carry the expression text as the server stores it.
        db.on("syscolumns.iscomputed=1")
            .returns({"t", "c", "typ", "id", "n", "prec", "xprec", "scale", "t1", "t2"},
                     {{"ExtObal", "Celkem", "numeric", 0, 1, 38, 38, 6, "([Mnozstvi]*(2))|", "|"},
                      {"ExtObal", "Cena", "numeric", 0, 1, 38, 38, 6, "([Mnozstvi]*(2))|", "|"},
                      {"ExtObal", "StaryVypocet", "int", 0, 1, 10, 10, 0, "((1))|", "|"}});
        // Index rows give up to eight key columns, with nulls for the unused ones.
        db.on("AND name LIKE N'I%'")
            .returns({"n", "t", "c", "u", "f", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "o", "i"},
                     {{"IX__ExtObal__Nazev", "ExtObal", 0, 0, "", "Nazev", Variant::null(), Variant::null(),
                       Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(), 101, 2},
                      {"IX__ExtObal__Stary", "ExtObal", 0, 0, "", "Stary", Variant::null(), Variant::null(),
                       Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(), 101, 3}});
        // No index has included columns.
        db.on("is_included_column = 1").returns({"c"}, {});
    }
};

TEST_F(Kolektor, MissingTablesAreCreatedAtOnceWithTheirAfterCreateText)
{
    Priprav(sloupce);
    // The catalogue names the existing table in upper case; it still matches ExtObal, so only
    // ExtStitek is created.
    db.on("SELECT name FROM sysobjects WHERE name IN(").returns({"name"}, {{"EXTOBAL"}});
    std::vector<std::string> skripty, tabulky;
    TKontextKroku k = kontext();
    EXPECT_TRUE(KrokTabulky(k, [&](const host::Helios&, const std::vector<std::string>& s, const std::vector<std::string>& t) {
        skripty = s;
        tabulky = t;
        return true;
    }));
    // One query checks every defined table at once.
    EXPECT_EQ(db.batches().at(0), "SELECT name FROM sysobjects WHERE name IN(N'ExtObal',N'ExtStitek') AND xtype='U'");
    EXPECT_EQ(tabulky, std::vector<std::string>{"ExtStitek"});
    // The step passes the CREATE TABLE and the table's AfterCreateTable text to the callback as
    // separate scripts, along with the names of the created tables.
    EXPECT_EQ(skripty, (std::vector<std::string>{
                           "CREATE TABLE dbo.ExtStitek(\r\nID INT IDENTITY NOT NULL,\r\nCislo INT NOT NULL,\r\n"
                           "CONSTRAINT PK__ExtStitek__ID PRIMARY KEY(ID))",
                           "INSERT ExtStitek(Cislo) VALUES(0)"}));
    // A cancelled dialog fails the step.
    EXPECT_FALSE(KrokTabulky(k, [](auto&&...) { return false; }));
}

TEST_F(Kolektor, ColumnsAreComparedAndTheStatementsOrdered)
{
    Priprav(sloupce);
    katalogSloupcu();
    Tx tx(helios);
    TKontextKroku k = kontext();
    // The walk lets the window process its messages once per catalogue row (plain and computed).
    int zpravy = 0;
    k.ZpracujZpravy = [&] { ++zpravy; };
    EXPECT_TRUE(KrokAtributy(k, tx));
    // Seven rounds: the four plain rows plus the three computed rows of katalogSloupcu.
    EXPECT_EQ(zpravy, 7);
    // KrokIndexy runs on the same Tx, so its index statements join the list after the column
    // changes and IX__ExtObal__Nazev is recreated last.
    EXPECT_TRUE(KrokIndexy(k, tx));

    // An added NOT NULL column gets a temporary default, added and dropped in the same statement:
    // 0 for DATETIME and 0x for BINARY. The NULL column Poznamka and the ALTER COLUMN of Nazev get
    // none.
    const std::string tmp = " CONSTRAINT DF__ExtObal____HeliosPom DEFAULT ";
    const std::string tmpDrop = "\rALTER TABLE ExtObal DROP CONSTRAINT DF__ExtObal____HeliosPom";
    EXPECT_EQ(tx.XSL, (std::vector<std::string>{
                          // the indexes on dropped or altered columns first
                          "DROP INDEX ExtObal.IX__ExtObal__Nazev",
                          "DROP INDEX ExtObal.IX__ExtObal__Stary",
                          // head changes newest first, then early ones
                          "ALTER TABLE ExtObal DROP COLUMN StaryVypocet",
                          "ALTER TABLE ExtObal DROP COLUMN Cena",
                          "ALTER TABLE ExtObal DROP COLUMN Stary",
                          // middle changes in the order collected; NOT NULL columns of every type
                          // get a temporary default
                          "ALTER TABLE ExtObal ALTER COLUMN Nazev NVARCHAR(50) NOT NULL",
                          "ALTER TABLE ExtObal ADD Datum DATETIME NOT NULL" + tmp + "0" + tmpDrop,
                          "ALTER TABLE ExtObal ADD Otisk BINARY(16) NOT NULL" + tmp + "0x" + tmpDrop,
                          "ALTER TABLE ExtObal ADD Poznamka NVARCHAR(MAX) NULL",
                          // tail changes in the order collected
                          "ALTER TABLE ExtObal ADD Cena AS Mnozstvi*3",
                          "/* ALTER TABLE ExtObal ADD Cena AS ([Mnozstvi]*(2)) */",
                          "ALTER TABLE ExtObal ADD Vaha AS Mnozstvi*4",
                          // the index on the altered column, still defined, comes back
                          "CREATE NONCLUSTERED INDEX IX__ExtObal__Nazev ON ExtObal(Nazev) ",
                      }));
    // 2 index drops plus 2 head drops (StaryVypocet, Cena) give 4; the drop of Stary is an early
    // change.
    EXPECT_EQ(tx.IndexZacatek, 4);  // index drops and head changes; early ones are not counted
    EXPECT_EQ(tx.IndexKonec, 4);
    // Changes are grouped per object, in the order each object was first met, so the index that
    // KrokIndexy finds missing joins the earlier entry for IX__ExtObal__Nazev. Cena's three
    // entries match its drop, its re-add and the commented-out database code.
    EXPECT_EQ(strom(tx, "ExtObal"),
              (std::vector<std::string>{
                  "Nazev: NVARCHAR(40) NOT NULL -> NVARCHAR(50) NOT NULL",
                  "IX__ExtObal__Nazev: Index se v databázi změnil (Nazev)",
                  "IX__ExtObal__Nazev: Index v databázi chybí",
                  "Stary: Atribut tohoto názvu v tabulce přebývá",
                  "IX__ExtObal__Stary: Index se v databázi změnil (Stary)",
                  "Cena: Změna počítaného atributu Cena -> Cena (smazání)",
                  "Cena: Změna počítaného atributu Cena -> Cena (přidání)",
                  "Cena: Změna počítaného atributu Cena -> Cena (kód v DB)",
                  "StaryVypocet: Atribut tohoto názvu v tabulce přebývá",
                  "Datum: Atribut tohoto názvu v tabulce chybí",
                  "Otisk: Atribut tohoto názvu v tabulce chybí",
                  "Poznamka: Atribut tohoto názvu v tabulce chybí",
                  "Vaha: Počítaný atribut tohoto názvu v tabulce chybí",
              }));
    EXPECT_TRUE(tx.Konec(spust));
    // Every collected statement reaches ProvedSQL; none is empty here.
    EXPECT_EQ(hd->count("ProvedSQL"), tx.XSL.size());
}

TEST_F(Kolektor, AColumnThatMatchesCollectsNothingAndKonecShowsNoDialog)
{
    Priprav([] {
        TplgDefinicePluginu d = PrazdneDefinice();
        TplgTabulkaDef t;
        t.SelfIdent = 1;
        t.JmenoSys = "ExtObal";
        TplgAtributTabulky id;
        id.UTyp = plg_utaSystemoveCislo;
        t.Atributy = {id, pocitany("Celkem", "ID*2")};
        d.Tabulky.push_back(t);
        return d;
    });
    db.on("FROM sys.indexes i").returns({"t", "i", "c"}, {});
    db.on("syscolumns.iscomputed=0").returns({"t", "c", "typ", "id", "n", "prec", "xprec", "scale"},
                                             {{"ExtObal", "ID", "int", 1, 0, 10, 10, 0}});
    // A computed column has the type of its expression, never the defined one: with the same
    // expression it is left as it is.
    db.on("syscolumns.iscomputed=1").returns({"t", "c", "typ", "id", "n", "prec", "xprec", "scale", "t1", "t2"},
                                             {{"ExtObal", "Celkem", "int", 0, 1, 10, 10, 0, "([ID]*(2))|", "|"}});
    Tx tx(helios);
    TKontextKroku k = kontext();
    KrokAtributy(k, tx);
    // Celkem has the same expression as in the database and ID matches, so nothing is collected.
    EXPECT_TRUE(tx.XSL.empty());
    bool ukazano = false;
    EXPECT_TRUE(tx.Konec([&](auto&&...) { return ukazano = true; }));
    // With an empty list Konec succeeds without calling the dialog.
    EXPECT_FALSE(ukazano);
}

TEST_F(Kolektor, OrderClassesAndSwitchingToTheTestedDatabase)
{
    Tx tx(helios);
    // With switching to the tested database on, each statement is wrapped as USE [Archiv] followed
    // by EXEC(N'...'), and single quotes inside it are doubled.
    tx.NastavPrepinani(true, "Helios");
    tx.NastavTestDB("Archiv");
    tx.PridejDoSL_Tab("T", "A", "a", "DROP A", pzBrzy);
    tx.PridejDoSL_Tab("T", "B", "b", "DROP B", pzBrzy);
    tx.PridejDoSL_Tab("T", "C", "c", "ADD C", pzStred);
    tx.PridejDoSL_Tab("T", "D", "d", "ADD D AS 'x'", pzKonec);
    tx.PridejDoSL_Tab("T", "E", "e", "ADD E", pzStred);
    tx.PridejDoSL_Tab("T", "F", "f", "HEAD F", pzZacatek);
    tx.PridejDoSL_Tab("T", "G", "g", "HEAD G", pzZacatek);
    // "t"/"a" finds table T and object A without regard to case, so it adds a second change to A.
    // Its empty statement is still collected as a middle change.
    tx.PridejDoSL_Tab("t", "a", "a2", "", pzStred);
    auto w = [](const std::string& s) { return "USE [Archiv]\rEXEC(N'" + s + "')"; };
    // Head changes (G, F) and early ones (B, A) come out newest first. Middle changes (C, E, the
    // empty one) keep their order, and the tail change D is last.
    EXPECT_EQ(tx.XSL, (std::vector<std::string>{w("HEAD G"), w("HEAD F"), w("DROP B"), w("DROP A"), w("ADD C"),
                                                w("ADD E"), w(""), w("ADD D AS ''x''")}));
    ASSERT_EQ(tx.FSL_Tab.size(), 1u);
    EXPECT_EQ(tx.FSL_Tab[0].Objekty[0].Zmeny.size(), 2u);  // found without regard to case
}

TEST_F(Kolektor, NamesFromTheCatalogueEnterStatementsAsIdentifiers)
{
    Priprav(sloupce);
    Tx tx(helios);
    // Selects ExtObal by its SelfIdent.
    tx.SetTabulka(1);
    TSloupecDB s;
    s.Jmeno = "x]; DROP TABLE y--";
    s.Typ = "int";
    // A column the definitions lack is dropped; its name is bracketed with ] doubled, so the text
    // stays one identifier.
    tx.Kontrola(s);
    // A unique key found only in the database is dropped, its name bracketed.
    tx.KontrolujOmezeni_PK_UQ({{"UQ x'", "", 0, "ExtObal"}}, {});
    // The constraint drop comes before the column drop, though Kontrola ran first.
    EXPECT_EQ(tx.XSL, (std::vector<std::string>{"ALTER TABLE ExtObal DROP CONSTRAINT [UQ x']",
                                                "ALTER TABLE ExtObal DROP COLUMN [x]]; DROP TABLE y--]"}));
}

TEST_F(Kolektor, DefaultsAndChecksComparedAsTheServerStoresThem)
{
    struct Pripad {
        const char* jmeno;
        const char* definice;
        const char* databaze;
        bool stejne;
    };
    // Cases of the server's stored form versus the defined text: extra parentheses, IN lists
    // against OR chains in any order, BETWEEN against >= AND <=, and "IN(" against "IN (". Only
    // the same set of values or bounds counts as alike.
    const Pripad pripady[] = {
        {"DF__ExtObal__Mnozstvi", "0", "(0)", true},
        {"DF__ExtObal__Mnozstvi", "0", "((0))", true},
        {"DF__ExtObal__Mnozstvi", "0", "((1))", false},
        {"DF__ExtObal__Nazev", "''", "('')", true},
        {"CK__ExtObal__Stav", "Stav IN ('A','B')", "([Stav]='B' OR [Stav]='A')", true},
        {"CK__ExtObal__Stav", "Stav IN('A','B')", "([Stav]='A' OR [Stav]='B')", true},
        {"CK__ExtObal__Stav", "Stav IN ('A','B')", "([Stav]='A' OR [Stav]='B' OR [Stav]='C')", false},
        {"CK__ExtObal__Stav", "Stav IN ('A','B')", "([Stav]='A')", false},
        {"CK__ExtObal__Kod", "Kod BETWEEN 1 AND 5", "([Kod]>=(1) AND [Kod]<=(5))", true},
        {"CK__ExtObal__Kod", "Kod BETWEEN 1 AND 5", "([Kod]>=(1) AND [Kod]<=(6))", false},
        {"CK__ExtObal__Mnozstvi", "Mnozstvi >= 0", "([Mnozstvi]>=(0))", true},
    };
    for (const Pripad& p : pripady) {
        Tx tx(helios);
        // The database entries come first and the definitions second.
        tx.KontrolujDefaultyChecky({{p.jmeno, p.databaze, 0, "ExtObal"}}, {{p.jmeno, p.definice, 0, "ExtObal"}});
        // Nothing is collected exactly when the two forms count as the same.
        EXPECT_EQ(tx.XSL.empty(), p.stejne) << p.definice << " / " << p.databaze;
    }
}

TEST_F(Kolektor, EveryWalkLetsTheWindowProcessItsMessagesOncePerRound)
{
    Priprav(sloupce);
    using Hak = Tx::TZpracujZpravy;
    auto skript = [](const char* klic) { return TSkriptObjektu{klic, klic, "ExtObal", "CREATE PROCEDURE x AS SELECT 1"}; };
    auto index = [](const char* tabulka, const char* sloupce) {
        // An index entry keyed by table and named IX_ followed by its columns.
        return std::pair<std::string, TIndexKontrola>{tabulka, TIndexKontrola{std::string("IX_") + sloupce, sloupce, "", "", false, false}};
    };
    const struct {
        const char* walk;
        std::function<void(Tx&, const Hak&)> run;
        int kola;
    } pripady[] = {
        // entries left in the database list only: one round each
        {"keys", [](Tx& tx, const Hak& h) {
             // Both keys are in the database list only.
             tx.KontrolujOmezeni_PK_UQ({{"UQ__ExtObal__A", "", 0, "ExtObal"}, {"UQ__ExtObal__B", "", 0, "ExtObal"}}, {}, h);
         }, 2},
        // definitions only
        {"checks", [](Tx& tx, const Hak& h) {
             tx.KontrolujDefaultyChecky({}, {{"CK__ExtObal__A", "A>0", 0, "ExtObal"}, {"CK__ExtObal__B", "B>0", 0, "ExtObal"},
                                             {"CK__ExtObal__C", "C>0", 0, "ExtObal"}}, h);
         }, 3},
        // a pair that does not match: created and dropped in one round
        {"foreign keys", [](Tx& tx, const Hak& h) {
             // Mismatched names: one round creates the defined key and drops the database one.
             tx.KontrolujOmezeni_FK({{"FK__ExtObal__A", "TabA", "ID", 0, "ExtObal"}},
                                    {{"FK__ExtObal__B", "TabB", "ID", 0, "ExtObal"}}, h);
         }, 1},
        {"triggers", [&](Tx& tx, const Hak& h) {
             tx.KontrolujTriggers({skript("EXTOBALTR_B")}, {skript("EXTOBALTR_A"), skript("EXTOBALTR_B"), skript("EXTOBALTR_C")}, h);
         }, 2},  // A created when B is found ahead, C left over
        // one round per defined index, whatever the database holds
        {"indexes", [&](Tx& tx, const Hak& h) {
             // The second list holds the definitions: two of them, so two rounds.
             tx.KontrolujIndex({index("ExtObal", "A"), index("ExtObal", "B"), index("ExtObal", "C"), index("ExtAaa", "X")},
                               {index("ExtObal", "B"), index("ExtObal", "D")}, h);
         }, 2},
        // procedures found only in the database are passed over, still a round each
        {"procedures", [&](Tx& tx, const Hak& h) {
             // The first list is the database; nothing is defined here.
             tx.KontrolujUlozeneProcedury({skript("DBO.ZEP_A"), skript("DBO.ZEP_B")}, {}, h);
         }, 2},
        {"functions", [&](Tx& tx, const Hak& h) {
             // EF_A is alike and EF_B is defined only: two rounds.
             tx.KontrolujUzivatelskeFunkce({skript("DBO.EF_A")}, {skript("DBO.EF_A"), skript("DBO.EF_B")}, h);
         }, 2},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.walk);
        // Each walk runs on a fresh Tx so the collected lists can be compared.
        Tx tx(helios);
        int zpravy = 0;
        p.run(tx, [&] { ++zpravy; });
        EXPECT_EQ(zpravy, p.kola);
        Tx bezHaku(helios);
        p.run(bezHaku, {});  // no hook: nothing to call
        // An empty hook is allowed and does not change the collected statements.
        EXPECT_EQ(bezHaku.XSL, tx.XSL);
    }
}

// ExtObal gets a default and checks, a foreign key, a unique Kod2, indexes on Kod2 and Stav, and a
// trigger; ExtStitek gets a trigger. One procedure has no schema and the other is written with
// dbo.
TplgDefinicePluginu omezeni() {
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    t.SelfIdent = 1;
    t.JmenoSys = "ExtObal";
    TplgAtributTabulky id;
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky mnozstvi = sloupec("Mnozstvi", taNumeric_19_6);
    mnozstvi.ServerDEFAULT = "0";
    mnozstvi.CHECK = ">= 0";
    TplgAtributTabulky stav = sloupec("Stav", taNChar, 1);
    stav.CHECK = "IN ('A','B')";
    TplgAtributTabulky kod = sloupec("Kod", taInt);
    kod.CHECK = "BETWEEN 1 AND 5";
    TplgAtributTabulky zbozi = sloupec("IDZbozi", taInt);
    zbozi.ForeignKey = "TabKmenZbozi(ID)";
    TplgAtributTabulky kod2 = sloupec("Kod2", taNVarChar, 10);
    kod2.PK_UQ = puUnique;
    t.Atributy = {id, mnozstvi, stav, kod, zbozi, kod2};
    t.Constraints = {TplgConstraintTabulky{.Typ = coIndex, .Atributy = "Kod2"},
                     TplgConstraintTabulky{.Typ = coIndex, .Atributy = "Stav"}};
    // Matches the database body despite its leading comment line and trailing CRLF.
    t.DefiniceTriggeru = "CREATE TRIGGER tr_ExtObal ON dbo.ExtObal AFTER UPDATE AS\r\nSET NOCOUNT ON";
    d.Tabulky.push_back(t);
    TplgTabulkaDef s;
    s.SelfIdent = 2;
    s.JmenoSys = "ExtStitek";
    s.Atributy = {id};
    s.DefiniceTriggeru = "CREATE TRIGGER tr_ExtStitek ON ExtStitek FOR INSERT AS SELECT 2";
    d.Tabulky.push_back(s);
    d.UProc.push_back({{}, {}, "CREATE PROCEDURE zep_Obaly AS SELECT 2"});
    d.UProc.push_back({{}, {}, "CREATE PROCEDURE dbo.zep_Nova AS SELECT 3"});
    return d;
}

TEST_F(Kolektor, KeysDefaultsChecksForeignKeysTriggersAndIndexes)
{
    Priprav(omezeni);
    // Both primary keys match; UQ__ExtObal__Stary exists only in the database.
    db.on("xtype IN('UQ','PK')").returns({"n", "t"}, {{"PK__ExtObal__ID", "ExtObal"}, {"PK__ExtStitek__ID", "ExtStitek"},
                                                      {"UQ__ExtObal__Stary", "ExtObal"}});
    // The third column marks the disabled check on Mnozstvi. The DF on Mnozstvi stores 1 against
    // the defined 0, and DF__ExtObal__Stary is not defined.
    db.on("xtype IN('D','C')")
        .returns({"n", "text", "dis", "t"}, {{"DF__ExtObal__Mnozstvi", "((1))", 0, "ExtObal"},
                                              {"CK__ExtObal__Mnozstvi", "([Mnozstvi]>=(0))", 1, "ExtObal"},
                                              {"CK__ExtObal__Stav", "([Stav]='B' OR [Stav]='A')", 0, "ExtObal"},
                                              {"CK__ExtObal__Kod", "([Kod]>=(1) AND [Kod]<=(5))", 0, "ExtObal"},
                                              {"DF__ExtObal__Stary", "((0))", 0, "ExtObal"}});
    std::vector<Variant> fk = {1, "FK__ExtObal__IDZbozi", "TabKmenZbozi", "ID"};
    // Fifteen nulls for the unused key columns c2 to c16; the first value is 1, which the
    // statements answer by re-enabling the key.
    for (int i = 0; i < 15; ++i) fk.push_back(Variant::null());
    fk.push_back("ExtObal");
    db.on("FROM sysreferences").returns({"d", "n", "r", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11",
                                         "c12", "c13", "c14", "c15", "c16", "f"},
                                        {fk});
    // tr_Navic is not defined, so it is dropped. tr_ExtStitek is disabled and has the body SELECT
    // 1 against the defined SELECT 2, so it is enabled and altered.
    db.on("AND sys.objects.name NOT LIKE")
        .returns({"k", "def", "dis", "n"},
                 {{"ExtObaltr_ExtObal", "-- x\r\nCREATE TRIGGER tr_ExtObal ON dbo.ExtObal AFTER UPDATE AS\r\nSET NOCOUNT ON\r\n", 0,
                   "tr_ExtObal"},
                  {"ExtObaltr_Navic", "CREATE TRIGGER tr_Navic ON ExtObal FOR DELETE AS SELECT 1", 0, "tr_Navic"},
                  {"ExtStitektr_ExtStitek", "CREATE TRIGGER tr_ExtStitek ON ExtStitek FOR INSERT AS SELECT 1", 1,
                   "tr_ExtStitek"}});
    auto nic = Variant::null();
    // IX_Stare on Kod2 is renamed to IX__ExtObal__Kod2. IX__ExtObal__Stav differs in the third
    // column and is dropped and recreated as nonclustered.
    db.on("AND name LIKE N'I%'")
        .returns({"n", "t", "c", "u", "f", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "o", "i"},
                 {{"IX_Stare", "ExtObal", 0, 1, "", "Kod2", nic, nic, nic, nic, nic, nic, nic, 101, 2},
                  {"IX__ExtObal__Stav", "ExtObal", 1, 0, "", "Stav", nic, nic, nic, nic, nic, nic, nic, 101, 3}});
    db.on("is_included_column = 1").returns({"c"}, {});

    Tx tx(helios);
    TKontextKroku k = kontext();
    // Every walk lets the window process its messages once per round: a pair compared or
    // resolved by looking ahead, or an entry left over at the end.
    int zpravy = 0;
    k.ZpracujZpravy = [&] { ++zpravy; };
    const struct {
        bool (*krok)(TKontextKroku&, Tx&);
        int kola;
    } kroky[] = {
        {KrokUnikatniKlice, 3},  // two keys alike, UQ Kod2 created with UQ Stary dropped
        {KrokOmezeni, 5},        // three checks and a default alike, DF Stary left over
        {KrokCiziKlice, 1},
        {KrokTriggery, 2},       // tr_ExtObal alike, tr_ExtStitek found after tr_Navic
        {KrokIndexy, 2},         // one round per defined index
    };
    for (const auto& x : kroky) {
        zpravy = 0;
        EXPECT_TRUE(x.krok(k, tx));
        EXPECT_EQ(zpravy, x.kola);
    }

    // The differing default is dropped and re-added in one statement, followed by a commented-out
    // copy of the database's definition.
    EXPECT_EQ(tx.XSL,
              (std::vector<std::string>{
                  // tr_ExtObal, written "ON dbo.ExtObal", is the same as in the database
                  "DROP TRIGGER tr_Navic",
                  "ALTER TABLE ExtObal DROP CONSTRAINT DF__ExtObal__Stary",
                  "ALTER TABLE ExtObal DROP CONSTRAINT UQ__ExtObal__Stary",
                  "ALTER TABLE ExtObal ADD CONSTRAINT UQ__ExtObal__Kod2 UNIQUE (Kod2)",
                  // by name: the checks (IN and BETWEEN forms the same as the server's) before the defaults
                  "ALTER TABLE ExtObal WITH CHECK CHECK CONSTRAINT CK__ExtObal__Mnozstvi",
                  "ALTER TABLE ExtObal DROP CONSTRAINT DF__ExtObal__Mnozstvi \r"
                  "ALTER TABLE ExtObal ADD CONSTRAINT DF__ExtObal__Mnozstvi DEFAULT 0 FOR Mnozstvi",
                  "/* ALTER TABLE ExtObal ADD CONSTRAINT DF__ExtObal__Mnozstvi DEFAULT ((1)) FOR Mnozstvi */",
                  "ALTER TABLE ExtObal WITH CHECK CHECK CONSTRAINT FK__ExtObal__IDZbozi",
                  "ALTER TABLE ExtStitek ENABLE TRIGGER tr_ExtStitek",
                  "EXEC sp_rename N'ExtObal.IX_Stare', N'IX__ExtObal__Kod2', 'INDEX' ",
                  "ALTER TRIGGER tr_ExtStitek ON ExtStitek FOR INSERT AS SELECT 2",
                  "DROP INDEX ExtObal.IX__ExtObal__Stav CREATE NONCLUSTERED INDEX IX__ExtObal__Stav ON ExtObal(Stav) ",
              }));
    // Both trigger changes sit under the upper-case key $TRIGGER$TR_EXTSTITEK.
    EXPECT_EQ(strom(tx, "ExtStitek"), (std::vector<std::string>{"$TRIGGER$TR_EXTSTITEK: Trigger v databázi se změnil",
                                                                "$TRIGGER$TR_EXTSTITEK: Trigger je v databázi vypnut"}));
    // Names of host triggers and the table prefix are LIKE patterns that match themselves only.
    const std::vector<std::string> dotazy = db.batches();
    const auto trigger = std::find_if(dotazy.begin(), dotazy.end(), [](const std::string& s) { return s.find("NOT LIKE") != s.npos; });
    ASSERT_NE(trigger, dotazy.end());
    // Escaping [, _ and % as [[], [_] and [%] makes the object name match only itself inside the
    // LIKE pattern.
    EXPECT_NE(trigger->find("AND sys.objects.name NOT LIKE N'et[_]'+REPLACE(REPLACE(REPLACE(o2.name,N'[',N'[[]'),N'_',"
                            "N'[_]'),N'%',N'[%]')+N'%' \r"),
              std::string::npos);
    EXPECT_NE(trigger->find("NOT LIKE N'et[_]ntf[_]'+"), std::string::npos);
    const auto indexy = std::find_if(dotazy.begin(), dotazy.end(), [](const std::string& s) { return s.find("FROM sys.indexes\r") != s.npos; });
    ASSERT_NE(indexy, dotazy.end());
    EXPECT_NE(indexy->find("\rAND name LIKE N'I%'\rAND OBJECT_NAME(object_id) LIKE N'Ext%'"), std::string::npos);
    EXPECT_TRUE(tx.Konec(spust));
}

TEST_F(Kolektor, ProceduresAreAlteredOrCreatedWithTheirGrant)
{
    Priprav(omezeni);
    db.on("WHERE sys.objects.type = 'P'")
        .returns({"n", "d"}, {{"zep_Obaly", "CREATE PROCEDURE dbo.zep_Obaly AS SELECT 1"},
                              {"zep_JenVDatabazi", "CREATE PROCEDURE dbo.zep_JenVDatabazi AS SELECT 0"}});
    Tx tx(helios);
    TKontextKroku k = kontext();
    int zpravy = 0;
    k.ZpracujZpravy = [&] { ++zpravy; };
    EXPECT_TRUE(KrokUlozeneProcedury(k, tx));
    EXPECT_EQ(zpravy, 2);  // zep_JenVDatabazi passed over with zep_Nova created, zep_Obaly alike
    // The query asks only for the defined names, as written without schema.
    EXPECT_NE(db.batches().at(0).find("AND sys.objects.name IN(N'zep_Obaly',N'zep_Nova')"), std::string::npos);
    // The new procedure is followed by GRANT ALL to PUBLIC. zep_Obaly, written without schema in
    // the definitions, is altered as dbo.zep_Obaly.
    EXPECT_EQ(tx.XSL, (std::vector<std::string>{"CREATE PROCEDURE dbo.zep_Nova AS SELECT 3",
                                                "GRANT ALL ON dbo.zep_Nova TO PUBLIC",
                                                "ALTER PROCEDURE dbo.zep_Obaly AS SELECT 2"}));
    ASSERT_EQ(tx.FSL_UProc.size(), 2u);
    // The grant is recorded as the new procedure's second change.
    EXPECT_EQ(tx.FSL_UProc[0].Zmeny[1].Popis, "$PRAVA$Nastavení práv k nové uložené proceduře");
    EXPECT_EQ(tx.FSL_UProc[1].Zmeny[0].Popis, "Uložená procedura se změnila");
    EXPECT_TRUE(tx.Konec(spust));
}

}  // namespace
}  // namespace plg

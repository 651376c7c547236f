// The installer's SQL builders as exact text.

#include "framework/installer/instalace_sql.h"

#include <gtest/gtest.h>

#include "db/sql_trace.h"
#include "framework/core/definice_tabulek.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/installer/tests/instalace_zkouska.h"

namespace plg {
namespace {

using zkouska::sloupec;

// One table, ExtObal, with a column of each kind the builders treat differently: an identity
// system number, a nullable MAX text, a check with a default, a computed column, a foreign key, a
// unique column with its own check, and a view-only column, plus two index constraints.
TplgDefinicePluginu obaly() {
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    t.SelfIdent = 1;
    t.JmenoSys = "ExtObal";
    TplgAtributTabulky id;
    // The system number becomes "ID INT IDENTITY NOT NULL" and the primary key PK__ExtObal__ID.
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky mnozstvi = sloupec("Mnozstvi", taNumeric_19_6);
    // The check is written without its column and with blanks around it; the expected text shows
    // it completed to "Mnozstvi >= 0".
    mnozstvi.CHECK = " >= 0 ";
    mnozstvi.ServerDEFAULT = "0";
    TplgAtributTabulky celkem = sloupec("Celkem", taNumeric_19_6);
    celkem.Pocitany = "Mnozstvi*2";
    TplgAtributTabulky zbozi = sloupec("IDZbozi", taInt);
    zbozi.ForeignKey = "TabKmenZbozi(ID)";
    TplgAtributTabulky kod = sloupec("Kod", taNVarChar, 10);
    kod.PK_UQ = puUnique;
    // This check already begins with its column and is kept unchanged.
    kod.CHECK = "Kod LIKE 'A%'";
    TplgAtributTabulky pohled = sloupec("_JenVPohledu", taInt);
    // A view-only column is absent from CREATE TABLE.
    pohled.DalsiVlastnosti = avJenVeView;
    t.Atributy = {id, sloupec("Nazev", taNVarChar, -1, nNULL), mnozstvi, celkem, zbozi, kod, pohled};
    // The first index has no name and gets IX__ExtObal__IDZbozi__Kod built from its columns; the
    // second keeps its own name without the surrounding blanks.
    t.Constraints = {TplgConstraintTabulky{.Typ = coIndex, .Atributy = "IDZbozi,Kod"},
                     TplgConstraintTabulky{.JmenoSys = " IX__ExtObal__Vlastni ", .Typ = coIndex, .Atributy = "Kod"}};
    d.Tabulky.push_back(t);
    return d;
}

class StavebniceSql : public zkouska::InstalaceTest {};

TEST_F(StavebniceSql, CreateTableListsPlainColumnsComputedColumnsThenKeysAndChecks)
{
    Priprav(obaly);
    const std::string sql = SkriptVytvoreniTabulky(1);
    db::traceSqlBatch(sql);
    // Plain columns come in definition order with any default inline, and computed columns follow
    // them. After that come the primary key, then each column's check and unique constraint in
    // column order. Neither the foreign key nor the indexes appear in the CREATE TABLE.
    EXPECT_EQ(sql,
              "CREATE TABLE dbo.ExtObal(\r\n"
              "ID INT IDENTITY NOT NULL,\r\n"
              "Nazev NVARCHAR(MAX) NULL,\r\n"
              "Mnozstvi NUMERIC(19,6) NOT NULL CONSTRAINT DF__ExtObal__Mnozstvi DEFAULT 0,\r\n"
              "IDZbozi INT NOT NULL,\r\n"
              "Kod NVARCHAR(10) NOT NULL,\r\n"
              "Celkem AS Mnozstvi*2,\r\n"
              "CONSTRAINT PK__ExtObal__ID PRIMARY KEY(ID),\r\n"
              "CONSTRAINT CK__ExtObal__Mnozstvi CHECK(Mnozstvi >= 0),\r\n"
              "CONSTRAINT UQ__ExtObal__Kod UNIQUE(Kod),\r\n"
              "CONSTRAINT CK__ExtObal__Kod CHECK(Kod LIKE 'A%'))");
    // A table number with no definition gives a comment instead of an error.
    EXPECT_EQ(SkriptVytvoreniTabulky(7), "/* TABULKA č.7 NENI DEFINOVANA */");
}

TEST_F(StavebniceSql, ConstraintPreparationNamesEveryConstraintOncePerProcess)
{
    Priprav(obaly);
    // Flattens each prepared constraint into a pipe-separated row, with its type written as a
    // number.
    const auto popis = [] {
        std::vector<std::string> r;
        for (const TplgConstraintTabulky& c : DefiniceTabulky(1)->Constraints)
            r.push_back(c.JmenoSys + "|" + std::to_string(c.Typ) + "|" + c.Atributy + "|" + c.Vyraz + "|" +
                        c.VlastniAtributy + "|" + c.CiziTabulka + "|" + c.CiziAtributy);
        return r;
    };
    // The table's own indexes come first, followed by the constraints derived from the columns in
    // column order. The foreign key "TabKmenZbozi(ID)" is split into its own column, foreign table
    // and foreign column.
    const std::vector<std::string> ocekavano = {
        "IX__ExtObal__IDZbozi__Kod|6|IDZbozi,Kod||||",
        "IX__ExtObal__Vlastni|6|Kod||||",
        "PK__ExtObal__ID|1|ID||||",
        "CK__ExtObal__Mnozstvi|3||Mnozstvi >= 0|||",
        "DF__ExtObal__Mnozstvi|5||0|||",
        "FK__ExtObal__IDZbozi|4|||IDZbozi|TabKmenZbozi|ID",
        "UQ__ExtObal__Kod|2|Kod||||",
        "CK__ExtObal__Kod|3||Kod LIKE 'A%'|||",
    };
    EXPECT_EQ(popis(), ocekavano);
    // Preparation also rewrites the column's own CHECK in place.
    EXPECT_EQ(AtributTabulky(1, "Mnozstvi")->CHECK, "Mnozstvi >= 0");
    InicializujOmezeni();  // a second installation run in the same process
    // The same list after a second preparation shows that nothing is added twice and no name is
    // built again.
    EXPECT_EQ(popis(), ocekavano);
    // No definition fault reached the handler that the fixture installed.
    EXPECT_TRUE(chyby.empty());
}

TEST(TypAtributu, CatalogueAndDefinitionGiveEqualTexts)
{
    struct Pripad {
        TplgAtributTabulky definice;
        const char* typ;
        const char* podtyp;
        const char* delka;
        bool nullable;
        const char* p;
        const char* s;
        const char* text;
    };
    // Length -1 becomes MAX, while datetime gives no length or precision in parentheses, although
    // the catalogue reports 8, 23 and 3.
    const Pripad pripady[] = {
        {sloupec("a", taIdentity), "int", "IDENTITY(1,1)", "4", false, "10", "0", "INT IDENTITY(1,1) NOT NULL"},
        {sloupec("a", taNVarChar, 40, nNULL), "nvarchar", "", "40", true, "0", "0", "NVARCHAR(40) NULL"},
        {sloupec("a", taNVarChar, -1, nNULL), "nvarchar", "", "-1", true, "0", "0", "NVARCHAR(MAX) NULL"},
        {sloupec("a", taNumeric_19_6), "numeric", "", "19", false, "19", "6", "NUMERIC(19,6) NOT NULL"},
        {sloupec("a", taBinary, 16), "binary", "", "16", false, "0", "0", "BINARY(16) NOT NULL"},
        {sloupec("a", taDateTime, 0, nNULL), "datetime", "", "8", true, "23", "3", "DATETIME NULL"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(TypAtributuSQL(p.typ, p.podtyp, p.delka, p.nullable, p.p, p.s), p.text);
        EXPECT_EQ(SqlTypAtributu(p.definice), p.text);
    }
}

TEST_F(StavebniceSql, AnUncoveredSubtypeIsAFaultOfTheDefinitions)
{
    // A subtype the builder does not cover throws `TChybaDefinice`, and the fault is also recorded
    // through the fixture's handler under the caption "Ladit".
    EXPECT_THROW(TypAtributuSQL("int", "ROWGUIDCOL", "4", false, "10", "0"), TChybaDefinice);
    EXPECT_EQ(chyby, std::vector<std::string>{"Ladit: Nepokrytý podtyp atributu (unita plgInstalace) !"});
}

TEST_F(StavebniceSql, SmallStatements)
{
    // GRANT ALL ... TO PUBLIC is kept: the host grants its own objects the same way.
    EXPECT_EQ(SkriptPrav(0, "dbo.zep_Obaly"), "GRANT ALL ON dbo.zep_Obaly TO PUBLIC");
    // Kinds 0 and 1 both grant all rights, and kind 3 gives no statement.
    EXPECT_EQ(SkriptPrav(1, "dbo.hvw_Obaly"), "GRANT ALL ON dbo.hvw_Obaly TO PUBLIC");
    EXPECT_EQ(SkriptPrav(3, "dbo.x"), "");
    // A closing bracket inside the name is doubled within the brackets, and an empty name gives no
    // USE statement.
    EXPECT_EQ(SkriptUse("Helios]Test"), "USE [Helios]]Test]");
    EXPECT_EQ(SkriptUse(""), "");
    EXPECT_EQ(SkriptZapnutiOmezeni("ExtObal", "FK__ExtObal__IDZbozi"),
              "ALTER TABLE ExtObal WITH CHECK CHECK CONSTRAINT FK__ExtObal__IDZbozi");
    EXPECT_EQ(SkriptIndexu("IX__ExtObal__Kod", "ExtObal", "Kod", false, false, false, "", ""),
              "CREATE NONCLUSTERED INDEX IX__ExtObal__Kod ON ExtObal(Kod) ");
    // With all three flags set, the old index is dropped in the same batch, and the included
    // columns and the filter follow the column list.
    EXPECT_EQ(SkriptIndexu("IU__ExtObal__Kod", "ExtObal", "Kod", true, true, true, "Kod IS NOT NULL", "Nazev,Mnozstvi"),
              "DROP INDEX ExtObal.IU__ExtObal__Kod CREATE UNIQUE CLUSTERED INDEX IU__ExtObal__Kod ON ExtObal(Kod)"
              " INCLUDE (Nazev,Mnozstvi) WHERE Kod IS NOT NULL");
    // The author is the plug-in's system name followed by the login in parentheses, worked out on
    // the server when the batch runs.
    EXPECT_EQ(SqlAutorPluginu(), "N'Lessar'+N' ('+SUSER_SNAME()+N')'");
    db::traceSqlBatch("SELECT " + SqlAutorPluginu());
    // Message 11 answers with its GUID, while 10 and 0 fall back to the given text.
    EXPECT_EQ(GuidHlaskyNeboText(11, "Nový"), "B24F7317-2850-4E23-84C2-23759E2104BD");
    EXPECT_EQ(GuidHlaskyNeboText(10, "Editace"), "Editace");
    EXPECT_EQ(GuidHlaskyNeboText(0, "x"), "x");
}

TEST_F(StavebniceSql, ApplicabilityByLegislationDatabaseAndFlags)
{
    TplgMnozinaLegislativa jen3;
    jen3.set(3);
    // An empty set applies to every legislation.
    EXPECT_TRUE(PlatiProInstalaci({}));
    EXPECT_FALSE(PlatiProInstalaci(jen3));
    NastavLegislativuInstalace(3);
    EXPECT_TRUE(PlatiProInstalaci(jen3));
    // A legislation missing from the set is refused whatever its number, and an empty set still
    // applies to it.
    NastavLegislativuInstalace(300);
    EXPECT_FALSE(PlatiProInstalaci(jen3));
    EXPECT_TRUE(PlatiProInstalaci({}));
    NastavLegislativuInstalace(0);

    TplgTabulkaDef t;
    t.JmenoSys = "ExtObal";
    // A null table never applies.
    EXPECT_FALSE(PlatiTabulka(nullptr));
    EXPECT_TRUE(PlatiTabulka(&t));
    // A table with no database of its own applies when the two names are equal ignoring case; once
    // it names Archiv, the last name is compared with that, again ignoring case.
    EXPECT_TRUE(PlatiTabulka(&t, "Helios", "HELIOS"));
    EXPECT_FALSE(PlatiTabulka(&t, "Helios", "Archiv"));
    t.Databaze = "Archiv";
    EXPECT_TRUE(PlatiTabulka(&t, "Helios", "archiv"));
    // A table without Unicode still applies unless the fourth argument asks for Unicode.
    t.DalsiVlastnosti = tvBezUnicode;
    EXPECT_TRUE(PlatiTabulka(&t));
    EXPECT_FALSE(PlatiTabulka(&t, {}, {}, true));
    // An unmanaged table, like one whose name begins with "#", never applies.
    t.DalsiVlastnosti = tvNespravovana;
    EXPECT_FALSE(PlatiTabulka(&t));
    t.DalsiVlastnosti = 0;
    t.JmenoSys = "#Docasna";
    EXPECT_FALSE(PlatiTabulka(&t));
}

TEST(NazvyZeSkriptu, TriggerProcedureAndFunctionNames)
{
    // Names come back in upper case, without brackets or owner.
    EXPECT_EQ(TabulkaTriggeru("CREATE TRIGGER [dbo].[tr1] ON [ExtTabObalyPZ] FOR INSERT AS"), "EXTTABOBALYPZ");
    EXPECT_EQ(NazevTriggeru("CREATE TRIGGER [dbo].[tr1] ON [ExtTabObalyPZ] FOR INSERT AS"), "TR1");
    // The owner does not stay part of the table: the catalogue names the table without it.
    EXPECT_EQ(TabulkaTriggeru("CREATE TRIGGER tr1\r\nON dbo.ExtTabObalyPZ\r\nAFTER UPDATE AS"), "EXTTABOBALYPZ");
    EXPECT_EQ(TabulkaTriggeru("CREATE TRIGGER tr1 ON [dbo].[ExtTabObalyPZ] AFTER UPDATE AS"), "EXTTABOBALYPZ");
    EXPECT_EQ(TabulkaTriggeru("CREATE TRIGGER tr1 ON ExtTabObalyPZ"), "");  // no blank after the table

    const std::string bez = "CREATE PROCEDURE zep_Obaly @ID INT AS SELECT 1";
    const TNazevZeSkriptu p = NazevProceduryZeSkriptu(bez);
    // Without an owner the name gets "DBO.", and `NazevSkriptu` keeps the script's spelling with
    // "dbo." added in front.
    EXPECT_EQ(p.Nazev, "DBO.ZEP_OBALY");
    EXPECT_EQ(p.NazevSkriptu, "dbo.zep_Obaly");
    // `Pozice` counts from 1: "CREATE PROCEDURE " is 17 characters long, so the name starts at
    // position 18.
    EXPECT_EQ(bez.substr(p.Pozice - 1, 9), "zep_Obaly");
    const TNazevZeSkriptu s = NazevProceduryZeSkriptu("CREATE PROC [dbo].[zep_Obaly]\r\nAS SELECT 1");
    EXPECT_EQ(s.Nazev, "DBO.ZEP_OBALY");
    // When the script names the owner itself, the position is 0.
    EXPECT_EQ(s.Pozice, 0u);
    const TNazevZeSkriptu f = NazevFunkceZeSkriptu("CREATE FUNCTION ef_Cislo (@a INT) RETURNS INT AS BEGIN RETURN 1 END");
    EXPECT_EQ(f.Nazev, "DBO.EF_CISLO");
    // "CREATE FUNCTION " is 16 characters long, so the function name starts at position 17.
    EXPECT_EQ(f.Pozice, 17u);
    // A procedure script gives no function name.
    EXPECT_EQ(NazevFunkceZeSkriptu("CREATE PROC x AS SELECT 1").Nazev, "");
}

// A text put inside "/* ... */" can neither close the comment nor open a nested one.
TEST(TextDoKomentare, CommentMarksInsideTheTextAreBroken)
{
    const std::pair<std::string, std::string> pripady[] = {
        {"Kontrola tabulek", "Kontrola tabulek"},
        {"a */ DROP TABLE x --", "a * / DROP TABLE x --"},
        {"/* otevřený", "/ * otevřený"},
        {"*/*/", "* / * /"},
        {"x/**/y", "x/ ** /y"},
    };
    for (const auto& [text, ocekavany] : pripady) {
        const std::string vysledek = TextDoKomentare(text);
        EXPECT_EQ(vysledek, ocekavany) << text;
        // Besides the exact text, neither mark may survive anywhere in the result.
        EXPECT_EQ(vysledek.find("*/"), std::string::npos) << text;
        EXPECT_EQ(vysledek.find("/*"), std::string::npos) << text;
    }
}

TEST_F(StavebniceSql, ChangeScriptRollsBackWhenItFailsAndKeepsItsVersionTest)
{
    // The body contains "%" and an apostrophe inside a literal, and both pass through unchanged.
    const std::string sql = SkriptZmenovehoSkriptu("100201500108", "Lessar", "UPDATE ExtObal SET Kod=N'100%'");
    db::traceSqlBatch(sql);
    // Segments are separated by carriage returns. Under TABLOCKX inside the transaction, a stored
    // version already at or past the script's rolls back and raises; otherwise the body runs and
    // commits. The CATCH block rolls back any open transaction and rethrows.
    EXPECT_EQ(sql,
              "/* skript: 100201500108 */\rBEGIN TRY\rBEGIN TRANSACTION\r"
              "IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=N'Lessar')>=N'100201500108'\r"
              "BEGIN\rROLLBACK\r"
              "RAISERROR(N'%s', 16, 1, N'Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !')\r"
              "RETURN\rEND\rUPDATE ExtObal SET Kod=N'100%'\rCOMMIT\rEND TRY\r"
              "BEGIN CATCH\rIF @@TRANCOUNT>0 ROLLBACK;\rTHROW;\rEND CATCH");
}

TEST_F(StavebniceSql, TriggersAreDisabledAgainWithQuotedNames)
{
    const std::string sql = SkriptZnovuZakazaniTriggeru();
    db::traceSqlBatch(sql);
    // Trigger and table names are wrapped in QUOTENAME when the DISABLE statements are built.
    EXPECT_NE(sql.find("SELECT N'DISABLE TRIGGER ' + QUOTENAME(Triger) + N' ON ' + QUOTENAME(Tabulka) FROM"), std::string::npos);
    EXPECT_NE(sql.find("\rIF @cmd IS NOT NULL EXEC(@cmd)\r"), std::string::npos);
    EXPECT_NE(sql.find("\rRAISERROR(N'%s', 16, 1, @ErrMsg)\r"), std::string::npos);
    EXPECT_NE(sql.find("ISNULL(@cmd, N'')"), std::string::npos);
    // The cursor has one name throughout.
    EXPECT_EQ(sql.find("OPEN TRIG"), std::string::npos);
    EXPECT_NE(sql.find("\rOPEN Trig\r"), std::string::npos);
}

}  // namespace
}  // namespace plg

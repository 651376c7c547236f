/*
 * Unit tests for the definition types and the completion steps. They check that the type table and
 * the user-type table are indexed by their own type, and the SQL text built for a column. They
 * also cover the type groups, completing a column from its user type and from its unset
 * properties, and a table taking over its predecessor's columns. The last test completes and
 * renews the process copy of the definitions through a swapped definition source, and sets the
 * source back to none at the end.
 */
#include <gtest/gtest.h>

#include "framework/definitions/definice.h"
#include "framework/definitions/plg_type.h"
#include "framework/definitions/plg_uta.h"

namespace plg {
namespace {

TEST(DefinitionTypes, TypeTableRowsAreIndexedByTheirType) {
    // Each row's SelfIdent must equal its position, because other code indexes these tables
    // directly by the enum value.
    for (int i = 0; i < PocetTypuAtributu; ++i) EXPECT_EQ(plgDefTypu[i].SelfIdent, i) << i;
    for (int i = 0; i < PocetUzivatelskychTypu; ++i)
        EXPECT_EQ(plgUzivatelskeAtributy()[i].SelfIdent, i) << i;
}

TEST(DefinitionTypes, SqlTypeTextOfAColumn) {
    struct Pripad {
        TplgTypAtributu typ;
        int delka;
        TplgNULL null_;
        const char* text;
    };
    // Length -1 prints as MAX, and nNic prints NOT NULL just like nNOTNULL. The numeric types
    // carry precision and scale in the type itself, so their length stays 0.
    const Pripad pripady[] = {
        {taInt, 0, nNOTNULL, "INT NOT NULL"},
        {taIdentity, 0, nNOTNULL, "INT IDENTITY(1,1) NOT NULL"},
        {taIdentity64, 0, nNOTNULL, "BIGINT IDENTITY(1,1) NOT NULL"},
        {taNVarChar, -1, nNOTNULL, "NVARCHAR(MAX) NOT NULL"},
        {taVarChar, 128, nNULL, "VARCHAR(128) NULL"},
        {taNChar, 3, nNic, "NCHAR(3) NOT NULL"},
        {taBinary, 16, nNOTNULL, "BINARY(16) NOT NULL"},
        {taVarBinary, -1, nNULL, "VARBINARY(MAX) NULL"},
        {taText, 0, nNULL, "TEXT NULL"},
        {taNumeric_19_6, 0, nNOTNULL, "NUMERIC(19,6) NOT NULL"},
        {taNumeric_5_2, 0, nNULL, "NUMERIC(5,2) NULL"},
        {taNumeric_28_0, 0, nNULL, "NUMERIC(28,0) NULL"},
        {taFloat, 0, nNULL, "FLOAT NULL"},
        {taDateTime, 0, nNOTNULL, "DATETIME NOT NULL"},
        {taBoolean, 0, nNOTNULL, "BIT NOT NULL"},
    };
    for (const Pripad& p : pripady) {
        TplgAtributTabulky a;
        a.Typ = p.typ;
        a.Delka = static_cast<std::int16_t>(p.delka);
        a.NULL_ = p.null_;
        EXPECT_EQ(SqlTypAtributu(a), p.text);
    }
}

TEST(DefinitionTypes, TypeGroups) {
    EXPECT_TRUE(LzeSumovat(taInt));
    EXPECT_FALSE(LzeSumovat(taBoolean));
    EXPECT_TRUE(LzeSumovat(taFloat));
    EXPECT_TRUE(LzeSumovat(taNumeric_4_2));
    EXPECT_FALSE(LzeSumovat(taVarChar));
    // Neither taBlbe nor taVarBinary belongs to any of the five type groups.
    for (TplgTypAtributu t : {taBlbe, taVarBinary}) {
        EXPECT_FALSE(JeCelociselnyTyp(t) || JeZnakovyTyp(t) || JeBinarniTyp(t) || JeDatumovyTyp(t) ||
                     JeDesetinnyTyp(t));
    }
}

TEST(DefinitionCompletion, SystemNumberColumnFromItsUserType) {
    TplgAtributTabulky a;
    a.UTyp = plg_utaSystemoveCislo;
    // The user type is applied first and the unset properties second. After that UTyp is back to
    // plg_utaZadny, and the NULL_ that the row left unset has become nNOTNULL.
    DoplnAtributUzivatelskymTypem(a);
    DoplnNevyplneneVlastnosti(a);
    EXPECT_EQ(a.JmenoSys, "ID");
    EXPECT_EQ(a.Typ, taIdentity);
    EXPECT_EQ(a.NULL_, nNOTNULL);
    EXPECT_EQ(a.PK_UQ, puPrimaryKey);
    EXPECT_EQ(a.Verejny, vFalse);
    EXPECT_EQ(a.Vyzadovany, vTrue);
    EXPECT_EQ(a.JmenoVerejneTxt, 73);
    EXPECT_EQ(a.JmenoVerejneZkrTxt, 74);
    EXPECT_EQ(a.UTyp, plg_utaZadny);
    EXPECT_EQ(SqlTypAtributu(a), "INT IDENTITY(1,1) NOT NULL");
}

TEST(DefinitionCompletion, GivenFieldsStayAndSettingsGroupIsNeverTaken) {
    TplgAtributTabulky a;
    a.UTyp = plg_utaAutor;
    a.JmenoSys = "Zalozil";
    a.Delka = 64;
    // SirkaSloupce 0 counts as unset, so the row's 15 replaces it. The given JmenoSys "Zalozil"
    // and Delka 64 stay, while Typ and ServerDEFAULT come from the row.
    a.SirkaSloupce = 0;
    DoplnAtributUzivatelskymTypem(a);
    EXPECT_EQ(a.JmenoSys, "Zalozil");
    EXPECT_EQ(a.Delka, 64);
    EXPECT_EQ(a.Typ, taNVarChar);
    EXPECT_EQ(a.ServerDEFAULT, "SUSER_SNAME()");
    EXPECT_EQ(a.SirkaSloupce, 15);
    EXPECT_EQ(a.NULL_, nNic);  // the unset properties are a later step

    TplgAtributTabulky b;
    b.UTyp = plg_utaCena;
    b.JmenoSys = "Cena";
    DoplnAtributUzivatelskymTypem(b);
    EXPECT_TRUE(b.Sumovat);
    EXPECT_EQ(b.MaskaDisplay, "#,##0.00");
    // The test expects SkupinaNastav to stay empty even though the rest of the Cena row was taken
    // over.
    EXPECT_TRUE(b.SkupinaNastav.empty());
}

TEST(DefinitionCompletion, UnsetPropertiesBecomeFalseAndNotNull) {
    TplgAtributTabulky a;
    a.NULL_ = nNic;
    DoplnNevyplneneVlastnosti(a);
    EXPECT_EQ(a.NULL_, nNOTNULL);
    EXPECT_EQ(a.Verejny, vFalse);
    EXPECT_EQ(a.Vyzadovany, vFalse);
    TplgAtributTabulky b;
    b.NULL_ = nNULL;
    b.Verejny = vTrue;
    DoplnNevyplneneVlastnosti(b);
    EXPECT_EQ(b.NULL_, nNULL);
    EXPECT_EQ(b.Verejny, vTrue);
}

// Builds an INT column with an optional computed expression for the inheritance test.
TplgAtributTabulky sloupec(const char* jmeno, const char* pocitany = "") {
    TplgAtributTabulky a;
    a.JmenoSys = jmeno;
    a.Typ = taInt;
    a.Pocitany = pocitany;
    return a;
}

TEST(DefinitionCompletion, InheritedColumnsFollowOwnOnesWithoutExcludedAndKeys) {
    TplgTabulkaDef predek;
    predek.JmenoSys = "ExtRodic";
    predek.Atributy = {sloupec("ID"), sloupec("Kod"), sloupec("Nazev"), sloupec("Soucet", "extrodic.Kod+1"),
                       sloupec("Jiny", "ExtRodic+ExtRodicX.Kod")};
    predek.Atributy[1].PK_UQ = puUnique;
    predek.Atributy[1].ForeignKey = "TabX(ID)";
    predek.Atributy[1].CHECK = "Kod>0";

    TplgTabulkaDef t;
    t.JmenoSys = "ExtDite";
    t.Atributy = {sloupec("Vlastni")};
    // Exclusions are separated by \r and compared ignoring case: "id" drops ID and "NAZEV" drops
    // Nazev.
    t.VyjmuteAttrPredka = "id\rNAZEV";
    PrevezmiAtributyPredka(t, predek);

    // 1 own column + 5 inherited - 2 excluded = 4. The own column comes first, then the inherited
    // ones in the predecessor's order.
    ASSERT_EQ(t.PocetAtributu(), 4);
    EXPECT_EQ(t.Atributy[0].JmenoSys, "Vlastni");
    EXPECT_EQ(t.Atributy[1].JmenoSys, "Kod");
    EXPECT_EQ(t.Atributy[2].JmenoSys, "Soucet");
    EXPECT_EQ(t.Atributy[3].JmenoSys, "Jiny");
    EXPECT_EQ(t.Atributy[1].PK_UQ, puNic);
    EXPECT_TRUE(t.Atributy[1].ForeignKey.empty());
    EXPECT_TRUE(t.Atributy[1].CHECK.empty());
    // Only the predecessor's name followed by a full stop is replaced, and case is ignored:
    // "extrodic.Kod+1" becomes "ExtDite.Kod+1".
    EXPECT_EQ(t.Atributy[2].Pocitany, "ExtDite.Kod+1");
    // the predecessor's name without a full stop is left as it is
    EXPECT_EQ(t.Atributy[3].Pocitany, "ExtRodic+ExtRodicX.Kod");

    TplgTabulkaDef k;
    k.JmenoSys = "ExtDite2";
    // With tvZdedeneKlice the inherited columns keep PK_UQ, ForeignKey and CHECK. With no own
    // columns and no exclusions, all 5 columns come over.
    k.DalsiVlastnosti = tvZdedeneKlice;
    PrevezmiAtributyPredka(k, predek);
    ASSERT_EQ(k.PocetAtributu(), 5);
    EXPECT_EQ(k.Atributy[1].PK_UQ, puUnique);
    EXPECT_EQ(k.Atributy[1].ForeignKey, "TabX(ID)");
    EXPECT_EQ(k.Atributy[1].CHECK, "Kod>0");
}

TplgDefinicePluginu testovaciDefinice() {
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    t.SelfIdent = 1;
    t.JmenoSys = "ExtTest";
    TplgAtributTabulky id;
    id.UTyp = plg_utaSystemoveCislo;
    t.Atributy = {id, sloupec("Hodnota")};
    d.Tabulky.push_back(t);
    return d;
}

TEST(DefinitionStore, CompletionChangesTheProcessCopyAndAFreshCopyUndoesIt) {
    // Definice() returns the process copy built from the source function; DoplnDefiniceTabulek
    // changes that copy in place.
    NastavZdrojDefinic(testovaciDefinice);
    DoplnDefiniceTabulek(Definice());
    // Tables sit at the position of their SelfIdent as optional entries, and slot 0 from
    // PrazdneDefinice stays empty.
    ASSERT_TRUE(Definice().Tabulky[1].has_value());
    EXPECT_EQ(Definice().Tabulky[1]->Atributy[0].JmenoSys, "ID");
    EXPECT_EQ(Definice().Tabulky[1]->Atributy[1].NULL_, nNOTNULL);

    // ObnovDefinice rebuilds the copy from the source, so the completed "ID" is gone and UTyp is
    // back.
    ObnovDefinice();
    EXPECT_EQ(Definice().Tabulky[1]->Atributy[0].JmenoSys, "");
    EXPECT_EQ(Definice().Tabulky[1]->Atributy[0].UTyp, plg_utaSystemoveCislo);

    // With no source, the definitions fall back to the empty set: one empty table slot and one
    // placeholder external attribute.
    NastavZdrojDefinic(nullptr);
    EXPECT_EQ(Definice().Tabulky.size(), 1u);
    EXPECT_FALSE(Definice().Tabulky[0].has_value());
    EXPECT_EQ(Definice().ExtAttr.size(), 1u);
}

}  // namespace
}  // namespace plg

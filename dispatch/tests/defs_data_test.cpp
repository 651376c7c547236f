// The dispatch-advice plug-in's definition data as the host and the installer will see it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/definitions/plg_konfig.h"
#include "framework/definitions/definice.h"
#include "framework/definitions/plg_type.h"

namespace lessar {
namespace {

using namespace plg;

// A conversion list written as its pairs: value "=" text per line, lines separated by CR.
std::string seznam(const std::vector<std::pair<std::string, std::string>>& radky, bool crNaKonci) {
    std::string s;
    for (std::size_t i = 0; i < radky.size(); ++i) {
        // The CR goes before every pair except the first, so {{"1","a"},{"2","b"}} becomes
        // "1=a\r2=b".
        if (i > 0) s += '\r';
        s += radky[i].first + "=" + radky[i].second;
    }
    // Only some lists end with a CR (the first and the last case below), so the trailing CR is
    // requested per list.
    if (crNaKonci) s += '\r';
    return s;
}

// Looks up an attribute by table and column together and throws when none matches, so a missing
// entry fails the test with its name instead of dereferencing nothing.
const TplgExterniAtribut& atribut(const TplgDefinicePluginu& d, const std::string& tabulka,
                                  const std::string& sloupec) {
    for (const TplgExterniAtribut& a : d.ExtAttr)
        if (a.JmenoTabulky == tabulka && a.JmenoSys == sloupec) return a;
    throw std::runtime_error("no attribute " + tabulka + "." + sloupec);
}

TEST(DefsExternalAttributes, ConversionListsByteForByte) {
    const TplgDefinicePluginu d = DefiniceLessar();
    struct Pripad {
        const char* tabulka;
        const char* sloupec;
        std::string konverze;
    };
    const Pripad pripady[] = {
        {"TabKmenZbozi", "_EdiOznaceniObalu",
         seznam({{"NULL", "Nepřednastaveno"}, {"G", "G-Paleta (mix)"}, {"M", "M-Paleta"}, {"S", "S-Balení"},
                 {"A", "A-Pomocný obal"}},
                true)},
        {"TabCisOrg", "_Lessar_PIA", seznam({{"NULL", "SA-article number"}, {"1", "DR-Generation status"}}, false)},
        {"TabKmenZbozi", "_Lessar_PropertyCode_715015",
         seznam({{"NULL", " "},
                 {"K", "K-Refundable property of customer"},
                 {"L", "L-Refundable property of suplier"},
                 {"D", "D-Refundable property of 3rd party"}},
                false)},
        {"TabKmenZbozi", "_PackagingCode",
         seznam({{"NULL", " "},
                 {"AAA", "AAA One way packaging, supplier pays"},
                 {"AAB", "AAB One way packaging, customer pays"},
                 {"AAC", "AAC Customers returnable package item"},
                 {"AAD", "AAD Suppliers returnable package item"}},
                false)},
        {"TabKmenZbozi", "_Lessar_PackagingCode_715014",
         seznam({{"NULL", " -Returnable packaging "},
                 {"M", "M-Refundable packaging"},
                 {"E", "E-One way packaging, not rufundable"}},
                false)},
        {"TabCisOrg", "_Lessar_UpresneniExportu",
         seznam({{"NULL", "VDA 4913 - Standard"},
                 {"1", "VDA 4913 - Daimler"},
                 {"2", "VDA 4913 - Škoda"},
                 {"15", "VDA 4913 - Lear"},
                 {"23", "VDA 4913 - Magna"},
                 {"38", "VDA 4913 - Magna nenulové G-Pal"},
                 {"31", "VDA 4913 - SMP"},
                 {"26", "VDA 4913 - Plastic Omnium"},
                 {"9", "VDA 4987 - Volkswagen"},
                 {"21", "VDA 4987 - Volkswagen/Grupo Sese"},
                 {"30", "VDA 4987 - Volkswagen/Opmoobility"},
                 {"20", "VDA 4987 - Porshe"},
                 {"24", "VDA 4987 D20B - Brose "},
                 {"10", "DESADV v07A Bosch"},
                 {"29", "DESADV v07A Bosch RO"},
                 {"14", "DESADV v07A Hella"},
                 {"11", "DESADV v97A Hanon,Visteon"},
                 {"18", "DESADV v97A Delphi Vega"},
                 {"19", "DESADV v97A Benteler"},
                 {"36", "DESADV v97A Estra"},
                 {"12", "DESADV vD98A Magna"},
                 {"8", "DESADV vD96A Faurecia"},
                 {"34", "DESADV vD96A Faurecia Ombre"},
                 {"27", "DESADV vD96A Faurecia V2"},
                 {"7", "DESADV vD96A Treves"},
                 {"13", "DESADV vD96A Grupo"},
                 {"22", "DESADV vD96A Grupo(K štítky)"},
                 {"28", "DESADV vD96A Adient"},
                 {"32", "DESADV vD96A Adient Žilina"},
                 {"17", "DESADV vD96A Man sub.A01052"},
                 {"33", "DESADV vD96A KION "},
                 {"35", "DESADV vD96A Yanfeng "},
                 {"16", "DESADV vD01B Sportisimo"}},
                true)},
    };
    // Comparing the number of non-empty lists with the number of cases makes sure that no
    // conversion list goes unchecked.
    int sKonverzi = 0;
    for (const TplgExterniAtribut& a : d.ExtAttr) sKonverzi += a.Konverze.empty() ? 0 : 1;
    EXPECT_EQ(sKonverzi, static_cast<int>(std::size(pripady)));
    for (const Pripad& p : pripady)
        EXPECT_EQ(atribut(d, p.tabulka, p.sloupec).Konverze, p.konverze) << p.sloupec;
}

TEST(DefsExternalAttributes, FiftyEightEntriesWithTheirCommonSettings) {
    const TplgDefinicePluginu d = DefiniceLessar();
    // There are 59 entries: index 0 is an empty placeholder, and the other 58 are real attributes.
    ASSERT_EQ(d.ExtAttr.size(), 59u);
    EXPECT_TRUE(d.ExtAttr[0].JmenoTabulky.empty());
    EXPECT_TRUE(d.ExtAttr[0].JmenoSys.empty());

    std::set<std::string> dvojice;
    for (std::size_t i = 1; i < d.ExtAttr.size(); ++i) {
        const TplgExterniAtribut& a = d.ExtAttr[i];
        SCOPED_TRACE(a.JmenoTabulky + "." + a.JmenoSys);
        // Each table and column pair may occur only once; the "|" keeps the two parts apart in the
        // key.
        EXPECT_TRUE(dvojice.insert(a.JmenoTabulky + "|" + a.JmenoSys).second);
        ASSERT_GE(a.JmenoSys.size(), 2u);
        // Every column name starts with exactly one underscore.
        EXPECT_EQ(a.JmenoSys[0], '_');
        EXPECT_NE(a.JmenoSys[1], '_');
        EXPECT_FALSE(a.JmenoVerejne.empty());
        EXPECT_TRUE(a.Verejny);
        EXPECT_TRUE(a.Tisknout);
        EXPECT_FALSE(a.Sumovat || a.ProcentniPruh || a.Barva || a.Obrazek || a.StavAtr || a.HromadneZmenyAtr);
        EXPECT_FALSE(a.GenerujVazbu);
        EXPECT_TRUE(a.Legislativa.none());
        // All five text-index fields are zero, which the sum checks in a single comparison.
        EXPECT_EQ(a.JmenoVerejneTxt + a.KonverzeTxt + a.PoznamkaTxt + a.BublinaTxt + a.ExtEd_ZalozkaTxt, 0);
        // Only _DatumExpEDI is read-only, and only _EDIFV_MJ sits on the "EDI" tab.
        EXPECT_EQ(a.Editovatelny, a.JmenoSys == "_DatumExpEDI" ? vFalse : vTrue);
        EXPECT_EQ(a.ExtEd_Zalozka, a.JmenoSys == "_EDIFV_MJ" ? "EDI" : "EDI-Dod.list");
        // Character columns need a positive length; other types are not checked for one.
        if (a.Typ == taVarChar || a.Typ == taNVarChar) {
            EXPECT_GT(a.Delka, 0);
        }
    }
    // the column name alone is not unique
    EXPECT_EQ(atribut(d, "TabOdvolavky", "_Lessar_PlantSuplier_712004").Delka, 3);
    EXPECT_EQ(atribut(d, "TabDokladyZbozi", "_Lessar_PlantSuplier_712004").Delka, 3);
    EXPECT_EQ(atribut(d, "TabCisOrg", "_LessarExp_PrefixSouboru").Typ, taVarChar);
    EXPECT_EQ(atribut(d, "TabDokladyZbozi", "_LessarExp_PrefixSouboru").Delka, 30);
}

TEST(DefsExternalAttributes, TellingEntries) {
    const TplgDefinicePluginu d = DefiniceLessar();
    // Entry 5 is edited through browse 1, takes its value from TabCisOrg.CisloOrg, and is copied
    // with its record.
    const TplgExterniAtribut& speditor = d.ExtAttr[5];
    EXPECT_EQ(speditor.JmenoSys, "_EDIFreightForwarderOrg");
    EXPECT_EQ(speditor.TypExtAtr, eaBrowse);
    EXPECT_EQ(speditor.ExtEd_BrowseID, 1);
    EXPECT_EQ(speditor.ExtEd_Atr, "TabCisOrg.CisloOrg");
    EXPECT_TRUE(speditor.Kopirovat);

    EXPECT_EQ(d.ExtAttr[43].TypExtAtr, eaDateTime);
    EXPECT_EQ(d.ExtAttr[43].Typ, taDateTime);
    EXPECT_EQ(d.ExtAttr[44].TypExtAtr, eaComboBox);
    // The combo box gets its two choices from this SQL union.
    EXPECT_EQ(d.ExtAttr[44].ExtEd_Atr,
              "select cb=N'Párovací znak' union  select cb=N'Číslo dokladu + číslo položky'");
    EXPECT_EQ(d.ExtAttr[54].JmenoSys, "_EDI_ExportZFakturProVydejky");
    EXPECT_EQ(d.ExtAttr[54].ExtEd_Poradi, 100);
    // The warehouse variant's settings: the mode 0 to 3 and the auxiliary card's ID are
    // integers, the two switches bits.
    const struct {
        int i;
        const char* tabulka;
        const char* sloupec;
        TplgTypAtributu typ;
    } ombrevar[] = {{55, "TabCisOrg", "_EDIPomocneBalOmbrevar", taInt},
                    {56, "TabCisOrg", "_NactiPomObalyDoASN", taBoolean},
                    {57, "TabCisOrg", "_SlouceniBaleni", taBoolean},
                    {58, "TabKmenZbozi", "_EdiPomObal", taInt}};
    // Checks the last four entries, 55 to 58, by position.
    for (const auto& o : ombrevar) {
        EXPECT_EQ(d.ExtAttr[o.i].JmenoTabulky, o.tabulka);
        EXPECT_EQ(d.ExtAttr[o.i].JmenoSys, o.sloupec);
        EXPECT_EQ(d.ExtAttr[o.i].Typ, o.typ);
        EXPECT_EQ(d.ExtAttr[o.i].ExtEd_Zalozka, "EDI-Dod.list");
    }
    // This public name really does begin with a dot.
    EXPECT_EQ(d.ExtAttr[37].JmenoVerejne, "._Export_Lessar_nulove_mnozstvi");
    EXPECT_EQ(d.ExtAttr[1].JmenoVerejneZkr, "OO");
    EXPECT_TRUE(d.ExtAttr[1].ExtEd_PrimaEditace);
    EXPECT_TRUE(d.ExtAttr[2].ExtEd_PrimaEditace);

    // Collects the indexes of every copied and every non-normal entry, so adding such a flag
    // anywhere else makes the sets differ.
    std::set<int> kopirovane, jineNezNormal;
    for (std::size_t i = 1; i < d.ExtAttr.size(); ++i) {
        if (d.ExtAttr[i].Kopirovat) kopirovane.insert(static_cast<int>(i));
        if (d.ExtAttr[i].TypExtAtr != eaNormal) jineNezNormal.insert(static_cast<int>(i));
    }
    EXPECT_EQ(kopirovane, (std::set<int>{3, 4, 5, 52}));
    EXPECT_EQ(jineNezNormal, (std::set<int>{5, 43, 44}));
}

// Entry 0 is empty; the five real bindings follow in this browse order, none of them with an
// editor class or action GUIDs.
TEST(DefsHostBrowseBindings, FiveHostBrowsesAfterTheEmptyEntry) {
    const TplgDefinicePluginu d = DefiniceLessar();
    ASSERT_EQ(d.ExtAkce.size(), 6u);
    EXPECT_EQ(d.ExtAkce[0].BrowseID, 0);
    const int browse[] = {18, 29, 45, 74, 69};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.ExtAkce[i + 1].BrowseID, browse[i]);
        EXPECT_EQ(d.ExtAkce[i + 1].EditorClass, nullptr);
        EXPECT_TRUE(d.ExtAkce[i + 1].GUID_ActionNew.empty());
        EXPECT_TRUE(d.ExtAkce[i + 1].GUID_ActionEdit.empty());
    }
}

TEST(DefsTables, ColumnsAfterCompletion) {
    TplgDefinicePluginu d = DefiniceLessar();
    // The completion runs on a local copy here, not on the registered definitions.
    DoplnDefiniceTabulek(d);
    ASSERT_EQ(d.Tabulky.size(), 3u);
    // The slot at tZadna stays an empty optional, so real tables start at index 1.
    EXPECT_FALSE(d.Tabulky[tZadna].has_value());

    struct Sloupec {
        const char* jmeno;
        const char* typ;
        const char* vychozi;
        bool verejny;
        bool jenVeView;
    };
    // Columns are listed in their definition order; the last three exist only in the view, where
    // the browse's view definition computes them.
    const Sloupec obaly[] = {
        {"ID", "INT IDENTITY(1,1) NOT NULL", "", false, false},
        {"Poradi", "INT NOT NULL", "", true, false},
        {"IDPohybyZbozi", "INT NOT NULL", "", true, false},
        {"IDObalu", "INT NOT NULL", "", true, false},
        {"IDVyrCS", "INT NULL", "", true, false},
        {"Mnozstvi", "INT NOT NULL", "0", true, false},
        {"MnozstviVObalu", "NUMERIC(19,6) NOT NULL", "0.0", true, false},
        {"Autor", "VARCHAR(128) NOT NULL", "Suser_Sname()", true, false},
        {"DatPorizeni", "DATETIME NOT NULL", "GetDate()", true, false},
        {"Zmenil", "VARCHAR(128) NULL", "", true, false},
        {"DatZmeny", "DATETIME NULL", "", true, false},
        {"Lessar_715_13_LabelIndicator", "VARCHAR(1) NOT NULL", "''", true, false},
        {"Stohovatelnost", "INT NULL", "", true, false},
        {"PocetStitku", "INT NULL", "", true, true},
        {"StitekPrvni", "NVARCHAR(9) NULL", "", true, true},
        {"StitekPosledni", "NVARCHAR(9) NULL", "", true, true},
    };
    const Sloupec stitky[] = {
        {"ID", "INT IDENTITY(1,1) NOT NULL", "", false, false},
        {"CisloBaliku", "NVARCHAR(9) NOT NULL", "", true, false},
        {"CisloBalikuBI", "BIGINT NOT NULL", "", false, false},
        {"IDExtTabObalyPZ", "INT NOT NULL", "", false, false},
        {"Rok", "INT NOT NULL", "", true, false},
        {"BatchNumber", "NVARCHAR(35) NULL", "", true, false},
        {"Autor", "NVARCHAR(128) NOT NULL", "SUSER_SNAME()", true, false},
        {"DatPorizeni", "DATETIME NOT NULL", "GETDATE()", true, false},
    };
    // An ASSERT failure inside the lambda only leaves the lambda, so the caller's later checks
    // still run.
    auto over = [](const TplgTabulkaDef& t, const Sloupec* s, std::size_t n) {
        ASSERT_EQ(t.Atributy.size(), n) << t.JmenoSys;
        for (std::size_t i = 0; i < n; ++i) {
            const TplgAtributTabulky& a = t.Atributy[i];
            SCOPED_TRACE(t.JmenoSys + "." + a.JmenoSys);
            EXPECT_EQ(a.JmenoSys, s[i].jmeno);
            // The SQL type text is built from the attribute's type, length, identity and
            // nullability.
            EXPECT_EQ(SqlTypAtributu(a), s[i].typ);
            EXPECT_EQ(a.ServerDEFAULT, s[i].vychozi);
            EXPECT_EQ(a.Verejny, s[i].verejny ? vTrue : vFalse);
            EXPECT_EQ((a.DalsiVlastnosti & avJenVeView) != 0, s[i].jenVeView);
            EXPECT_EQ(a.UTyp, plg_utaZadny);
        }
    };
    const TplgTabulkaDef& o = *d.Tabulky[tExtTabObalyPZ];
    EXPECT_EQ(o.SelfIdent, tExtTabObalyPZ);
    EXPECT_EQ(o.JmenoSys, "ExtTabObalyPZ");
    EXPECT_EQ(o.Jmeno, "Obaly pohybů zboží");
    over(o, obaly, std::size(obaly));
    EXPECT_EQ(o.Atributy[0].PK_UQ, puPrimaryKey);
    EXPECT_EQ(o.Atributy[0].Vyzadovany, vTrue);
    EXPECT_EQ(o.Atributy[0].JmenoVerejneTxt, 73);
    ASSERT_EQ(o.Constraints.size(), 1u);
    EXPECT_EQ(o.Constraints[0].JmenoSys, "IX__ExtTabObalyPZ__IDPohybyZbozi");
    EXPECT_EQ(o.Constraints[0].Typ, coIndex);
    EXPECT_EQ(o.Constraints[0].Atributy, "IDPohybyZbozi");

    const TplgTabulkaDef& s = *d.Tabulky[tZTabStitkyObalu];
    EXPECT_EQ(s.JmenoSys, "ExtStitkyObalu");
    EXPECT_EQ(s.Jmeno, "Štítky obalů pohybů zboží");
    over(s, stitky, std::size(stitky));
    // CisloBalikuBI is the label number converted to bigint, so it can be compared as a number.
    EXPECT_EQ(s.Atributy[2].Pocitany, "convert(bigint, CisloBaliku)");
    EXPECT_EQ(s.Atributy[6].JmenoVerejneTxt, 75);
    EXPECT_EQ(s.Atributy[6].SirkaSloupce, 15);
    EXPECT_EQ(s.Atributy[7].SirkaSloupce, 20);
    ASSERT_EQ(s.Constraints.size(), 1u);
    EXPECT_EQ(s.Constraints[0].JmenoSys, "IX__ZTabStitkyObalu__IDExtTabObalyPZ_CisloBaliku");
    EXPECT_EQ(s.Constraints[0].Atributy, "IDExtTabObalyPZ,CisloBaliku");
}

TEST(DefsBrowses, ViewsAndDefaultColumns) {
    const TplgDefinicePluginu d = DefiniceLessar();
    ASSERT_EQ(d.Browse.size(), 3u);
    EXPECT_TRUE(d.Browse[bZadny].JmenoView.empty());
    const TplgVychoziNastaveniBrowse& o = d.Browse[bExtTabObalyPZ];
    EXPECT_EQ(o.SelfIdent, bExtTabObalyPZ);
    EXPECT_EQ(o.Jmeno, "Obaly");
    EXPECT_EQ(o.JmenoView, "hvw_ExtTabObalyPZ");
    EXPECT_EQ(o.HlavniTabulka, tExtTabObalyPZ);
    EXPECT_EQ(o.SELECT, "SELECT \rPoradi\rMnozstvi\rAutor\rDatPorizeni");
    // The view adds three columns to each package row: the number of its labels and its lowest and
    // highest label number. The lowest and highest are ordered numerically through
    // convert(bigint), so "10" ranks above "9".
    EXPECT_EQ(o.DefiniceView,
              "SELECT *  ,PocetStitku=(SELECT COUNT(*) FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID )\r"
              " ,StitekPrvni=(SELECT TOP 1 CisloBaliku FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID"
              " ORDER BY convert(bigint, CisloBaliku) ASC )\r"
              " ,StitekPosledni=(SELECT TOP 1 CisloBaliku FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID"
              " ORDER BY convert(bigint, CisloBaliku) DESC )\r"
              " FROM ExtTabObalyPZ");
    EXPECT_TRUE(o.GUID_ActionNew.empty() && o.GUID_ActionEdit.empty() && o.GUID_ActionDelete.empty());

    const TplgVychoziNastaveniBrowse& s = d.Browse[bZTabStitkyObalu];
    EXPECT_EQ(s.Jmeno, "Štítky obalů");
    EXPECT_EQ(s.JmenoView, "hvw_ExtStitkyObalu");
    EXPECT_EQ(s.HlavniTabulka, tZTabStitkyObalu);
    EXPECT_EQ(s.DefiniceView, " SELECT * \r FROM ExtStitkyObalu");
    EXPECT_EQ(s.SELECT, "SELECT \rCisloBaliku\rAutor\rDatPorizeni");
    // Only deletion has an action GUID on the labels browse.
    EXPECT_EQ(s.GUID_ActionDelete, "{2768FB09-2FC7-49E9-8BE1-6C38A2591476}");
    EXPECT_TRUE(s.GUID_ActionNew.empty() && s.GUID_ActionEdit.empty());
    for (const auto& b : d.Browse) {
        EXPECT_EQ(b.EditorClass, nullptr);
        EXPECT_FALSE(b.Neni_v_DB);
    }
}

TEST(DefsRelations, NineRelationsInTableOrder) {
    const TplgDefinicePluginu d = DefiniceLessar();
    // There are 10 entries, with an empty one at index 0. Every real binding is 1:1 from left to
    // right, and 1:N back only at indexes 2 and 8.
    ASSERT_EQ(d.Vazby.size(), 10u);
    EXPECT_TRUE(d.Vazby[0].GUIDVazby.empty());
    EXPECT_EQ(d.Vazby[2].TypPL, tv1N);
    EXPECT_EQ(d.Vazby[8].TypPL, tv1N);
    // The label browse reaches its document through a subquery over the package row and its goods
    // movement.
    EXPECT_EQ(d.Vazby[6].Join,
              "TabDokladyZbozi.ID=(SELECT pz.iddoklad  FROM hvw_ExtTabObalyPZ o inner join tabpohybyzbozi pz on "
              "pz.id=o.IDPohybyZbozi WHERE o.ID=hvw_ExtStitkyObalu.IDExtTabObalyPZ) ");
    EXPECT_EQ(d.Vazby[9].Join,
              "TabObaly.IDZbozi=(SELECT ss.IDKmenZbozi FROM TabPohybyZbozi pz \r"
              "        INNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad \r"
              "        WHERE pz.ID=hvw_ExtTabObalyPZ.IDPohybyZbozi ) \r"
              "AND TabObaly.IDObal=hvw_ExtTabObalyPZ.IDObalu \r");
    std::set<std::string> guids;
    for (std::size_t i = 1; i < d.Vazby.size(); ++i) {
        EXPECT_TRUE(guids.insert(d.Vazby[i].GUIDVazby).second);
        EXPECT_EQ(d.Vazby[i].TypLP, tv11);
    }
}

TEST(DefsProceduresAndScripts, CopyProcedureAndChangeScripts) {
    const TplgDefinicePluginu d = DefiniceLessar();
    ASSERT_EQ(d.UProc.size(), 2u);
    EXPECT_TRUE(d.UProc[0].Text.empty());
    // rfind with position 0 tests for a prefix: the procedure text must begin with its CREATE line
    // ending in CR.
    EXPECT_EQ(d.UProc[1].Text.rfind("CREATE PROCEDURE dbo.zep_KopieObaluDoPolozkyPohybuZbozi\r", 0), 0u);
    EXPECT_NE(d.UProc[1].Text.find("@IDPohybyZboziCil INT = NULL"), std::string::npos);
    EXPECT_NE(d.UProc[1].Text.find("@PocetOpakovani INT = 1"), std::string::npos);
    EXPECT_NE(d.UProc[1].Text.find("#OznIDTabObaly"), std::string::npos);
    EXPECT_NE(d.UProc[1].Text.find("LOCAL FAST_FORWARD"), std::string::npos);

    ASSERT_EQ(d.Zmeny.size(), 3u);
    EXPECT_TRUE(d.Zmeny[0].Skript.empty());
    EXPECT_EQ(d.Zmeny[0].PlatiOd, 0x0000010020050210);
    EXPECT_EQ(d.Zmeny[1].PlatiOd, 0x0000100201500108);
    EXPECT_EQ(d.Zmeny[2].PlatiOd, 0x0000100201500109);
    // No change script may be dated past VerzePluginu.
    for (const auto& z : d.Zmeny) EXPECT_LE(z.PlatiOd, VerzePluginu);
    EXPECT_EQ(d.Zmeny[1].Skript.rfind(
                  "IF COLUMNPROPERTY(OBJECT_ID('ExtTabObalyPZ','U'),'MnozstviVObalu','AllowsNull') IS  NULL\r", 0),
              0u);
    // the column keeps fractional quantities from the start: the next script writes them
    EXPECT_NE(d.Zmeny[1].Skript.find("numeric(19,6)"), std::string::npos);
    EXPECT_NE(d.Zmeny[2].Skript.find("ob.Mnozstvi>=0.001"), std::string::npos);

    // The other lists hold only their empty entry at index 0, and there is no first Soudek.
    EXPECT_EQ(d.Funkce.size(), 1u);
    EXPECT_EQ(d.ExtTrigger.size(), 1u);
    EXPECT_EQ(d.Soudky.size(), 1u);
    EXPECT_EQ(d.PrvniSoudek, -1);
    EXPECT_TRUE(d.EditorControllers.empty());
}

TEST(DefsRegistration, TheFrameworkWorksOnTheLessarTables) {
    // Definice() is writable, so a change made to it persists until ObnovDefinice rebuilds the
    // data from the registered source.
    RegistrujDefiniceLessar();
    EXPECT_EQ(Definice().ExtAttr.size(), 59u);
    Definice().ExtAttr[1].JmenoVerejne = "změněno";
    ObnovDefinice();
    EXPECT_EQ(Definice().ExtAttr[1].JmenoVerejne, "Označení obalu");
}

}  // namespace
}  // namespace lessar

// Registration of host objects: the exact batches of installer steps 2 and 10 as the dialog for
// browse and action changes gets them. A pair of lists is compared with a golden file in
// tests/data/registrace/ in which each item is "-- <name>" followed by its script, carriage
// returns written as line ends and the characters with codes 1 and 2 as <01> and <02>.

#include "framework/installer/registrace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/akce_dispatch.h"
#include "framework/core/hlaseni.h"
#include "framework/installer/tests/instalace_zkouska.h"

namespace plg {
namespace {

namespace fs = std::filesystem;
using zkouska::sloupec;

// ---- golden files ----------------------------------------------------------------------------

std::string citelne(const std::vector<std::string>& nazvy, const std::vector<std::string>& skripty) {
    // Builds the readable golden text: a "-- name" line per item, then its script with carriage
    // returns turned into line feeds and bytes 1 and 2 written as <01> and <02>, then a blank
    // line.
    std::string r;
    for (std::size_t i = 0; i < skripty.size(); ++i) {
        // `at` throws if there are fewer names than scripts; `jakoGolden` checks the sizes before
        // calling.
        r += "-- " + nazvy.at(i) + "\n";
        for (char c : skripty[i]) {
            if (c == '\r')
                r += '\n';
            else if (c == '\x01' || c == '\x02')
                r += c == '\x01' ? "<01>" : "<02>";
            else
                r += c;
        }
        r += "\n\n";
    }
    return r;
}

std::string cti(const fs::path& p) {
    // Read in binary mode so that line ends are compared byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pair equals the golden file; the actual text is left in the build folder for a look.
void jakoGolden(const std::vector<std::string>& nazvy, const std::vector<std::string>& skripty,
                const std::string& soubor) {
    ASSERT_EQ(nazvy.size(), skripty.size());
    // Scripts may hold carriage returns only, because a line feed would be indistinguishable from
    // a converted carriage return in the golden text.
    for (const std::string& s : skripty) EXPECT_EQ(s.find('\n'), std::string::npos) << "a line feed in: " << s;
    const std::string text = citelne(nazvy, skripty);
    // Written before the comparison, so a differing text can be inspected or copied over the
    // golden file.
    const fs::path skutecny = fs::path(TEST_BINARY_DIR) / ("registrace_" + soubor);
    std::ofstream(skutecny, std::ios::binary) << text;
    // The comparison uses `==` rather than `EXPECT_EQ`, so a failure prints the path instead of
    // two long texts.
    EXPECT_TRUE(text == cti(fs::path(TEST_DATA_DIR) / "registrace" / soubor))
        << soubor << " differs; the actual text is in " << skutecny;
}

// ---- the plug-in of the tests ----------------------------------------------------------------

enum : TplgTabulka { tObal = 1, tCizi };
enum : TplgBrowse { bObaly = 1, bCizi, bDetail, bVolny, bNaCiziTabulce };

const std::string GUIDTisk = "{A1000000-0000-0000-0000-000000000001}";
const std::string GUIDExport = "{A1000000-0000-0000-0000-000000000002}";
const std::string GUIDMazani = "{A1000000-0000-0000-0000-000000000003}";
const std::string GUIDOdeslat = "{B1000000-0000-0000-0000-000000000001}";

// Action module of browse `bObaly`: its two actions carry apostrophes, "%" and comment marks in
// texts that the generated SQL must quote.
class ModulObalu : public TplgAkcePrehledu {
public:
    ModulObalu(const host::Helios& h, TplgBrowse b, TplgFormClass e) : TplgAkcePrehledu(h, b, e) {
        PridejAkciText("Tisk", "Tisk 'štítků' 50%", [] {}, GUIDTisk, "Tisky", 0, kzpInsert, "P='1'", true);
        PridejAkci("Export", 19, [] {}, GUIDExport, 0, 113, kzpInsertUpdate, "X'Y", true, 0, false);
        // Sets the help text of the last action added.
        SeznamAkci().back()->Napoveda = "Nápověda */ s apostrofem ' a 100%";
    }
};

// Action module bound to host browses 29 and 30; the exact upsert of its one action is checked in
// the actions section.
class ModulDokladu : public TplgAkcePrehledu {
public:
    ModulDokladu(const host::Helios& h, TplgBrowse b, TplgFormClass e) : TplgAkcePrehledu(h, b, e) {
        // The text "nepíše se" appears nowhere in that upsert.
        PridejAkciText("Odeslat", "-Odeslat", [] {}, GUIDOdeslat, "", 0, kzpNikdy, "nepíše se", false);
        SeznamAkci().back()->PridatOddelovacMenu = true;
    }
};

// The fixture runs with legislation 0, so anything limited to legislation 5 or 7 is left out of
// the registration step.
TplgMnozinaLegislativa jenLegislativa(int l) {
    TplgMnozinaLegislativa m;
    m.set(static_cast<std::size_t>(l));
    return m;
}

TplgExterniAtribut atribut(const char* tabulka, const char* jmeno, TplgTypAtributu typ, int delka,
                           TplgTypExtAtr druh) {
    TplgExterniAtribut a;
    a.JmenoTabulky = tabulka;
    a.JmenoSys = jmeno;
    a.JmenoVerejne = jmeno;
    a.Typ = typ;
    a.Delka = delka;
    a.TypExtAtr = druh;
    return a;
}

TplgDefinicePluginu definiceRegistrace() {
    TplgDefinicePluginu d = PrazdneDefinice();

    TplgTabulkaDef t;
    t.SelfIdent = tObal;
    t.JmenoSys = "ExtObal";
    TplgAtributTabulky id;
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky nazev = sloupec("Nazev", taNVarChar, 40);
    nazev.JmenoVerejne = "Název 'obalu'";
    nazev.JmenoVerejneZkr = "Název";
    nazev.Verejny = vTrue;
    nazev.SirkaSloupce = 20;
    TplgAtributTabulky mnozstvi = sloupec("Mnozstvi", taNumeric_19_6);
    mnozstvi.JmenoVerejne = "Množství";
    mnozstvi.Sumovat = true;
    mnozstvi.MaskaDisplay = "0.00";
    mnozstvi.DalsiVlastnosti = 4 | 16;
    mnozstvi.Hint = "Počet\r\nkusů";
    TplgAtributTabulky sklad = sloupec("IDSklad", taInt);
    sklad.Vyzadovany = vTrue;
    sklad.HeliosAttr = "TabStrom.Cislo";
    TplgAtributTabulky stav = sloupec("Stav", taInt);
    stav.JmenoVerejneTxt = 12;  // a message with a GUID
    stav.Konverze = "0=Nový\r\n1=Hotový";
    stav.SkupinaNastav = "Stavy";
    stav.DalsiVlastnosti = 2 | 8;
    t.Atributy = {id, nazev, mnozstvi, sklad, stav};
    // An empty first entry puts table 1 at index 1.
    d.Tabulky = {std::nullopt, t};
    TplgTabulkaDef cizi;
    cizi.SelfIdent = tCizi;
    cizi.JmenoSys = "ExtCizi";
    // Limited to legislation 7, so the browse built on it is left out.
    cizi.Legislativa = jenLegislativa(7);
    cizi.Atributy = {id};
    d.Tabulky.push_back(cizi);

    // An empty folder at index 0, then two folders; the second has an apostrophe in its name.
    d.Soudky = {TplgSoudekDef{}, TplgSoudekDef{1, "Obaly"}, TplgSoudekDef{2, "Štítky 'x'"}};
    d.PrvniSoudek = 1;

    // Index 0 plus the five browses of the enum.
    d.Browse.resize(6);
    TplgVychoziNastaveniBrowse& obaly = d.Browse[bObaly];
    obaly.SelfIdent = bObaly;
    obaly.Jmeno = "Obaly 'A' 100%";
    obaly.HlavniTabulka = tObal;
    obaly.JmenoView = "hvw_ExtObal";
    obaly.DefiniceView = "SELECT * FROM ExtObal WHERE Nazev<>''";
    obaly.BlobTableName = "ExtObal";
    obaly.SELECT = "SELECT \rNazev\rMnozstvi";
    obaly.ORDERBY = "ORDER BY \rNazev asc\rMnozstvi DESC";
    obaly.Soudek = 1;
    obaly.Pomocnicek = "Pomocníček";
    obaly.AttrFor_sqlIDObdobi = "IDSklad";
    obaly.AttrFor_sqlSklad = "idsklad";
    obaly.DMAkceClass = TridaAkci<ModulObalu>("TdmObaly");
    obaly.GUID_ActionDelete = GUIDMazani;

    TplgVychoziNastaveniBrowse& ciziBrowse = d.Browse[bCizi];  // another legislation: left out
    ciziBrowse.SelfIdent = bCizi;
    ciziBrowse.Jmeno = "Jiná legislativa";
    ciziBrowse.HlavniTabulka = tObal;
    ciziBrowse.JmenoView = "hvw_ExtJina";
    ciziBrowse.Soudek = 1;
    ciziBrowse.Legislativa = jenLegislativa(5);

    TplgVychoziNastaveniBrowse& detail = d.Browse[bDetail];  // in its predecessor's folder
    detail.SelfIdent = bDetail;
    detail.Jmeno = "Detail */ obalu";
    detail.HlavniTabulka = tObal;
    detail.JmenoView = "hvw_ExtObalDetail";
    detail.DefiniceView = "SELECT * FROM ExtObal";
    detail.Neni_v_DB = true;
    detail.SELECT = "SELECT \rStav";
    detail.Predek = bObaly;

    TplgVychoziNastaveniBrowse& volny = d.Browse[bVolny];  // no folder, no table
    volny.SelfIdent = bVolny;
    volny.Jmeno = "Volný";
    volny.JmenoView = "hvw_ExtVolny";
    volny.DefiniceView = "SELECT 1 AS ID";
    volny.SELECT = "SELECT ";

    TplgVychoziNastaveniBrowse& naCizi = d.Browse[bNaCiziTabulce];  // its table does not apply
    naCizi.SelfIdent = bNaCiziTabulce;
    naCizi.Jmeno = "Na cizí tabulce";
    naCizi.HlavniTabulka = tCizi;
    naCizi.JmenoView = "hvw_ExtCizi";
    naCizi.Soudek = 2;

    // The same module class is bound to host browses 29 and 30; the second binding is limited to
    // legislation 5, so step 10 skips it, but the duplicate-GUID test asks for it directly.
    d.ExtAkce.push_back(TplgExtAkceDef{.BrowseID = 29, .DMAkceClass = TridaAkci<ModulDokladu>("TdmDoklady")});
    d.ExtAkce.push_back(TplgExtAkceDef{.BrowseID = 30,
                                       .DMAkceClass = TridaAkci<ModulDokladu>("TdmDoklady"),
                                       .Legislativa = jenLegislativa(5)});

    TplgVztahDef v;
    v.GUIDVazby = "{C1000000-0000-0000-0000-000000000001}";
    v.TabLStr = "ExtObal";
    v.NazevLP = "Doklad 'obalu'";
    v.NazevLPSys = "DokladObalu";
    v.TypLP = tv11;
    v.TabPStr = "TabDokladyZbozi";
    v.NazevPL = "Obaly";
    v.NazevPLSys = "ObalyDokladu";
    v.TypPL = tv1N;
    v.Join = "ExtObal.IDDoklad=TabDokladyZbozi.ID AND ExtObal.Nazev<>''";
    d.Vazby.push_back(v);
    // A copy of the relation with its own GUID, limited to legislation 5.
    TplgVztahDef jina = v;
    jina.GUIDVazby = "{C1000000-0000-0000-0000-000000000002}";
    jina.Legislativa = jenLegislativa(5);
    d.Vazby.push_back(jina);

    // External attributes: one of each kind of value the registration writes.
    TplgExterniAtribut obal = atribut("TabDokladyZbozi", "_Obal", taNVarChar, -1, eaBrowse);
    obal.JmenoVerejne = "Obal 'hlavní' 100%";
    obal.JmenoVerejneZkr = "Obal";
    obal.Verejny = true;  // editable by default: "A"
    obal.SirkaSloupce = 15;
    obal.Poznamka = "Poznámka's";
    obal.ExtEd_BrowseDPSN = "hvw_ExtObal";
    obal.ExtEd_Atr = "ExtObal.ID";
    obal.ExtEd_Zalozka = "Obaly";
    obal.ExtEd_Poradi = 0;
    obal.Tisknout = true;
    obal.Bublina = "Vyberte obal";
    obal.HromadneZmenyAtr = true;
    obal.GenerujVazbu = true;
    obal.VazbaTypCizi = tv11;
    obal.VazbaNazevCizi = "Obal dokladu";
    obal.VazbaNazevCiziSys = "ObalDokladu";
    obal.VazbaTypMoje = tv1N;
    obal.VazbaNazevMoje = "Doklady obalu";
    obal.VazbaNazevMojeSys = "DokladyObalu";
    TplgExterniAtribut cena = atribut("TabCisOrg", "_Cena", taNumeric_9_2, 0, eaUserDef);
    cena.Verejny = true;
    cena.Editovatelny = vFalse;  // "V"
    cena.Sumovat = true;
    cena.ExtEd_Atr = "SELECT 1";
    cena.ExtEd_PrimaEditace = true;  // never for a user-defined attribute
    cena.ExtEd_Podminka = "1=1";     // never for a user-defined attribute
    cena.ExtEd_Poradi = 3;
    cena.Obrazek = true;
    cena.ProcentniPruh = true;
    cena.StavAtr = true;
    cena.Kopirovat = true;
    cena.JeKonverzeSQLSkript = true;
    TplgExterniAtribut kod = atribut("TabCisOrg", "_Kod", taVarChar, 10, eaComboBox);
    kod.Editovatelny = vTrue;  // "E"
    kod.ExtEd_Atr = "SELECT Kod FROM TabKody";
    kod.ExtEd_PrimaEditace = true;
    kod.ExtEd_Podminka = "Kod<>''";
    kod.Konverze = "A=Ano";
    kod.ExtEd_BrowseID = 77;  // not a browse attribute: NULL
    TplgExterniAtribut prohlizec = atribut("TabCisOrg", "_Prehled", taInt, 0, eaBrowse);
    prohlizec.ExtEd_BrowseID = 12;
    prohlizec.ExtEd_Atr = "TabKmen.ID";
    TplgExterniAtribut jina2 = atribut("TabCisOrg", "_Jina", taInt, 0, eaNormal);
    jina2.Legislativa = jenLegislativa(5);
    d.ExtAttr = {TplgExterniAtribut{}, obal, cena, kod, prohlizec, jina2};
    // Adds one attribute of each remaining editor kind on TabKmenZbozi; NVARCHAR ones get length
    // 255 and the rest 0.
    for (auto [typ, druh, jmeno] : {std::tuple{taDateTime, eaDateTime, "_Datum"}, {taDateTime, eaTime, "_Cas"},
                                     {taNVarChar, eaFile, "_Soubor"}, {taNVarChar, eaDirectory, "_Slozka"},
                                     {taNumeric_19_6, eaCalcEdit, "_Vypocet"}, {taNText, eaMemo, "_Text"}}) {
        TplgExterniAtribut a = atribut("TabKmenZbozi", jmeno, typ, typ == taNVarChar ? 255 : 0, druh);
        d.ExtAttr.push_back(a);
    }
    return d;
}

// The public name contains apostrophes and "%"; the upsert below shows it quoted as N'Lessar EDI
// ''DESADV'' 100%'.
class KonfigRegistrace : public zkouska::KonfigInstalace {
public:
    std::string GetPluginVerejneJmeno() const override { return "Lessar EDI 'DESADV' 100%"; }
    std::string VlastniInstalacniSkript() const override { return "EXEC dbo.ep_Lessar_Instalace N'100%'"; }
};

class Registrace : public zkouska::InstalaceTest {
protected:
    void SetUp() override {
        InstalaceTest::SetUp();
        // Replaces the configuration installed by the base set-up before the definitions are
        // prepared.
        NahradPluginKonfig(VytvorKonfiguraci<KonfigRegistrace>());
        Priprav(definiceRegistrace);
        // Connects the action modules to the registration GUID; `TearDown` disconnects them.
        ZapojRegistraciAkci();
        // The process id in the folder name keeps test processes running at the same time apart;
        // the folder is emptied before use and removed afterwards.
        slozkaJazyku = fs::path(TEST_BINARY_DIR) / ("registrace_jazyky_" + std::to_string(::getpid()));
        fs::remove_all(slozkaJazyku);
        fs::create_directories(slozkaJazyku);
        NastavSlozkuJazykovychDLL(slozkaJazyku.string());
        AktualniJazyky() = TplgJazyky{1, -1};
        NastavJazyk(helios, 1, -1);
    }
    void TearDown() override {
        NastavSkriptRegistraceAkci(nullptr);
        NastavJazyk(host::Helios(), 1, -1);
        AktualniJazyky() = TplgJazyky{};
        NastavSlozkuJazykovychDLL({});
        fs::remove_all(slozkaJazyku);
        // The call-off test turns on basic columns only, so the profile is reset here for the next
        // test.
        PluginProfil p = Profil();
        p.uzivAtrJenZakladniSloupce = false;
        NastavProfil(p);
        InstalaceTest::TearDown();
    }

    // The stand-in of the dialog: keeps the pair and answers with `ok`.
    TZobrazeniPrehledu dialog(bool ok = true) {
        // Counts the showings and copies the pair, so the test can inspect what the step would
        // have run.
        return [this, ok](const host::Helios&, const std::vector<std::string>& n, std::vector<std::string>& s) {
            ++zobrazeni;
            nazvy = n;
            skripty = s;
            return ok;
        };
    }

    // Answers the step's three checks for optional columns of TabUzivAtr with 1 or 0.
    void sloupceUzivAtr(bool jsou) {
        for (const char* c : {"HromadneZmenyAtr", "JeKonverzeSQLSkript", "GenerujVazbu"})
            db.on(std::string("N'TabUzivAtr',N'U'),N'") + c + "'").returns({"x"}, {{jsou ? 1 : 0}});
    }

    void polozJazyk(int jazyk) {
        // Copies the test language library under the name the configuration gives for that
        // language, overwriting any earlier copy.
        fs::copy_file(TESTLNG_REGISTRACE, slozkaJazyku / PluginKonfig().PluginJazykoveDLL_Ext(jazyk),
                      fs::copy_options::overwrite_existing);
    }

    int zobrazeni = 0;
    std::vector<std::string> nazvy, skripty;
    fs::path slozkaJazyku;
};

// ---- step 2 ----------------------------------------------------------------------------------

TEST_F(Registrace, ExternalAttributesWithEveryOptionalColumnOfTheHost) {
    sloupceUzivAtr(true);
    std::vector<TplgDPSNExtAttr> dpsn;
    ASSERT_TRUE(KrokExterniAtributy(helios, dpsn, dialog()));
    EXPECT_EQ(zobrazeni, 1);
    jakoGolden(nazvy, skripty, "ext_atributy.sql");
    // Only _Obal names a DPSN browse, so it is the only entry returned.
    ASSERT_EQ(dpsn.size(), 1u);
    EXPECT_EQ(dpsn[0].Tabulka, "TabDokladyZbozi");
    EXPECT_EQ(dpsn[0].Atribut, "_Obal");
    EXPECT_EQ(dpsn[0].DPSN, "hvw_ExtObal");
    // Only the three column tests went to the database; the batches run in the dialog.
    EXPECT_EQ(db.batches().size(), 3u);
}

TEST_F(Registrace, ExternalAttributesWithoutTheOptionalColumns) {
    sloupceUzivAtr(false);
    std::vector<TplgDPSNExtAttr> dpsn;
    ASSERT_TRUE(KrokExterniAtributy(helios, dpsn, dialog()));
    jakoGolden(nazvy, skripty, "ext_atributy_bez_sloupcu.sql");
}

// Turns on basic columns only for this test.
TEST_F(Registrace, CallOffExportPluginWritesTheBasicColumnsOnly) {
    PluginProfil p = Profil();
    p.uzivAtrJenZakladniSloupce = true;
    NastavProfil(p);
    std::vector<TplgDPSNExtAttr> dpsn;
    ASSERT_TRUE(KrokExterniAtributy(helios, dpsn, dialog()));
    // The host's table is not even asked: these columns are never written.
    EXPECT_TRUE(db.batches().empty());
    jakoGolden(nazvy, skripty, "ext_atributy_zakladni.sql");
}

TEST_F(Registrace, ExternalAttributeStepFailsWhenTheDialogDoesNotEndWithOk) {
    sloupceUzivAtr(true);
    std::vector<TplgDPSNExtAttr> dpsn;
    // A dialog that does not end with OK makes the step fail after one showing.
    EXPECT_FALSE(KrokExterniAtributy(helios, dpsn, dialog(false)));
    EXPECT_EQ(zobrazeni, 1);

    // Without any external attribute there is nothing to show and the step succeeds.
    Priprav([] { return PrazdneDefinice(); });
    zobrazeni = 0;
    EXPECT_TRUE(KrokExterniAtributy(helios, dpsn, dialog(false)));
    EXPECT_EQ(zobrazeni, 0);
}

// ---- step 10 ---------------------------------------------------------------------------------

TEST_F(Registrace, BrowsesActionsRelationsFoldersMessagesGroupAndOwnScript) {
    // The second entry puts "%" and an apostrophe into a view name.
    const std::vector<TplgDPSNExtAttr> dpsn = {{"TabDokladyZbozi", "_Obal", "hvw_ExtObal"},
                                               {"TabCisOrg", "_Jiny", "hvw_100%'s"}};
    // The check list has to exist while the step runs and is removed afterwards; the
    // duplicate-GUID test relies on it.
    VytvorSeznamKontrol();
    ASSERT_TRUE(KrokPrehledyAkce(helios, dpsn, dialog()));
    ZrusSeznamKontrol();
    // The message after `<<` is only evaluated when the check fails, so `front()` is never taken
    // on an empty list.
    EXPECT_TRUE(chyby.empty()) << chyby.front();
    EXPECT_EQ(zobrazeni, 1);
    jakoGolden(nazvy, skripty, "prehledy_akce.sql");
    // The step sends nothing itself; every batch goes through the dialog.
    EXPECT_TRUE(db.batches().empty());
    // The user's language is back.
    EXPECT_EQ(TextHlaseni(13), "Zrušit");
}

TEST_F(Registrace, WithoutDefinitionsOnlyTheGroupIsWritten) {
    Priprav([] { return PrazdneDefinice(); });
    // The base configuration has no installation script of its own.
    NahradPluginKonfig(VytvorKonfiguraci<zkouska::KonfigInstalace>());
    ASSERT_TRUE(KrokPrehledyAkce(helios, {}, dialog()));
    // The framework's messages with a GUID are still translated texts of the host.
    ASSERT_GE(nazvy.size(), 2u);
    // The last two items are the heading and the insert of the group named after the public name.
    EXPECT_EQ(nazvy[nazvy.size() - 2], "*** Skupina nástrojů přizpůsobení ***$INFO$");
    EXPECT_EQ(nazvy.back(), "Doplnění skupiny$HLASKY$");
    EXPECT_EQ(skripty.back(), "/* Doplnění skupiny */\rIF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = "
                              "N'Lessar EDI')\rINSERT TabSkupinaExt(Skupina)VALUES(N'Lessar EDI')");
    // Even without definitions, the external messages go out in exactly one batch.
    EXPECT_EQ(std::count(nazvy.begin(), nazvy.end(), "Doplnění externích hlášek$HLASKY$"), 1);

    // Here too, a dialog that does not end with OK makes the step fail.
    EXPECT_FALSE(KrokPrehledyAkce(helios, {}, dialog(false)));
}

TEST_F(Registrace, ExternalMessagesGoInBatchesOfThirtyRowsAndPassOverMissingLanguages) {
    // Libraries for eight languages besides 0, 1 and 4: 11 languages of three messages each.
    for (int jazyk : {6, 7, 8, 9, 10, 11, 12, 1040}) polozJazyk(jazyk);
    AktualniJazyky() = TplgJazyky{6, -1};
    NastavJazyk(helios, 6, -1);
    ASSERT_TRUE(KrokPrehledyAkce(helios, {}, dialog()));

    std::vector<std::string> davky;
    for (std::size_t i = 0; i < nazvy.size(); ++i)
        if (nazvy[i] == "Doplnění externích hlášek$HLASKY$") davky.push_back(skripty[i]);
    // 11 languages of three messages each give 33 rows, which are split into batches of 30 and 3.
    ASSERT_EQ(davky.size(), 2u);
    auto radku = [](const std::string& s) {
        int n = 0;
        // Each row of a batch ends with " AS Jazyk" followed by a carriage return, so counting
        // that text counts the rows.
        for (std::size_t p = 0; (p = s.find(" AS Jazyk\r", p)) != std::string::npos; ++p) ++n;
        return n;
    };
    EXPECT_EQ(radku(davky[0]), 30);
    EXPECT_EQ(radku(davky[1]), 3);
    // The heading comes once, before the first batch.
    EXPECT_EQ(std::count(nazvy.begin(), nazvy.end(), "*** Externí hlášky ***$INFO$"), 1);
    // 1033 .. 1036 have no library and are passed over; 1040 follows them.
    const std::string vse = davky[0] + davky[1];
    for (int jazyk : {0, 1, 4, 6, 7, 8, 9, 10, 11, 12, 1040})
        EXPECT_NE(vse.find(", " + std::to_string(jazyk) + " AS Jazyk"), std::string::npos) << jazyk;
    // None of these has a library, so none of them gets a row.
    for (int jazyk : {1033, 1031, 1036, 2052})
        EXPECT_EQ(vse.find(", " + std::to_string(jazyk) + " AS Jazyk"), std::string::npos) << jazyk;
    // The last batch: the translated text with its apostrophes doubled and "%" as it is; comment
    // marks inside a literal stay as they are.
    jakoGolden({"Doplnění externích hlášek$HLASKY$"}, {davky[1]}, "hlasky_posledni_davka.sql");
    // The user's languages are back: language 6 through its library.
    EXPECT_EQ(TextHlaseni(11), "Nový 'záznam' 100%");
}

TEST_F(Registrace, BrowseStepFailsWhenTheDialogDoesNotEndWithOk) {
    EXPECT_FALSE(KrokPrehledyAkce(helios, {}, dialog(false)));
    EXPECT_EQ(zobrazeni, 1);
}

// ---- actions ---------------------------------------------------------------------------------

TEST_F(Registrace, ModulesAnswerTheRegistrationGuidWithTheirUpserts) {
    // Without the connection, the registration GUID gets an empty answer.
    NastavSkriptRegistraceAkci(nullptr);
    EXPECT_EQ(SpustAkciPrehledu(helios, 29, std::string(GUIDRegistraceAkci)), "");
    ZapojRegistraciAkci();
    // An update when the GUID exists and an insert otherwise, each followed by the jump on error.
    // HotKey=ISNULL(NULL,HotKey) keeps an existing hot key on update, and UP joins the system name
    // and the class name with a dot.
    EXPECT_EQ(SpustAkciPrehledu(helios, 29, std::string(GUIDRegistraceAkci)),
              "\rSET @GUID = CAST(CAST(N'{B1000000-0000-0000-0000-000000000001}' AS uniqueidentifier) AS BINARY(16))"
              "\rIF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
              "Popis=N'-Odeslat',\rUP=N'Lessar.Plugin',\rParamHe=0,\rHotKey=ISNULL(NULL,HotKey),\r"
              "Skupina=N'Lessar EDI ''DESADV'' 100%',\rNazevPodmenu=N'',\rPoradiVPodmenu=1,\rNapoveda=N'',\r"
              "VerejnaAkce=0,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor\rWHERE GUID=@GUID\rELSE\r"
              "INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,"
              "Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)\r"
              "VALUES(@GUID,3,@Cislo,N'-Odeslat',N'Lessar.Plugin',0,ISNULL(NULL,0),N'Lessar EDI ''DESADV'' "
              "100%',N'',1,N'',0,N'',@DatPorizeni,@Autor)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK");
}

TEST_F(Registrace, AnActionGuidUsedByTwoModulesStopsTheInstallation) {
    // The binding of host browse 30 uses the same module (another legislation: not registered
    // by the step, but asked here directly).
    VytvorSeznamKontrol();
    // The first request enters the action's GUID in the check list.
    EXPECT_NO_THROW(SpustAkciPrehledu(helios, 29, std::string(GUIDRegistraceAkci)));
    // Browse 30 uses the same module class, so its action's GUID is already in the list: the call
    // throws and records one fault.
    EXPECT_THROW(SpustAkciPrehledu(helios, 30, std::string(GUIDRegistraceAkci)), TChybaDefinice);
    ZrusSeznamKontrol();
    ASSERT_EQ(chyby.size(), 1u);
    EXPECT_EQ(chyby[0], "Chyba: Duplicitni GUID externi akce Odeslat - trida TdmDoklady !");
}

}  // namespace
}  // namespace plg

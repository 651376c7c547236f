// The self-check of the definitions over a sound set and over sets broken one rule at a time.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/akce_prehledu.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/definice.h"
#include "framework/definitions/plg_ladit.h"

namespace plg {
namespace {

// Plug-in version placed in the profile by SetUp. The change script in zdrave uses the same value,
// since a script with a higher version fails the check, as the PlatiOd case shows.
constexpr std::int64_t VerzeZkousky = 0x0000100202603006LL;

// Test configuration whose identifier is read from a static. A test can set it and then replace
// the configuration to change the prefixes that the name checks require.
class KonfigLadeni : public TPluginKonfigBase {
public:
    // SetUp clears it before each test so that an identifier set by one test does not carry into
    // the next.
    static inline std::string identifikator;
    std::string GetPluginVerejneJmeno() const override { return "Ladění"; }
    void NastavIdentituPluginu() override {
        // Fixed identity values. FPluginPrefixTabulek "Ext" is the prefix that the table name
        // checks demand.
        FPluginClass_ID = platform::guid("{0E1B2C3D-4E5F-6071-8293-A4B5C6D7E8F2}");
        FPluginSystemoveJmeno = "Ladeni";
        FPluginClassName = "Kontrola";
        FPluginPrefixTabulek = "Ext";
        // Once an identifier is set, table names must start with the prefix plus the identifier
        // and view names with "hvw_" plus the identifier, as the installation and prefix tests
        // show.
        FPluginIdentifikator = identifikator;
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

// Separate classes for the browses and for the external action; the external actions must each
// have a different class, as the DMAkceClass case shows.
const TplgAkceTrida TridaA{"TdmA", {}};
const TplgAkceTrida TridaB{"TdmB", {}};

// Column with a type and a length; length 0 is for types that take none.
TplgAtributTabulky sloupec(const char* jmeno, TplgTypAtributu typ, int delka = 0) {
    TplgAtributTabulky a;
    a.JmenoSys = jmeno;
    a.Typ = typ;
    a.Delka = static_cast<std::int16_t>(delka);
    return a;
}

// One of everything, all of it sound.
TplgDefinicePluginu zdrave() {
    // PrazdneDefinice supplies the entry at index 0 of each list, and the checks require that
    // entry to stay undefined, so real entries start at 1.
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef t;
    // SelfIdent must match the slot the table lands in, because the self-check compares the two.
    t.SelfIdent = 1;
    t.JmenoSys = "ExtObal";
    TplgAtributTabulky id;
    id.UTyp = plg_utaSystemoveCislo;
    TplgAtributTabulky blokovani;
    blokovani.UTyp = plg_utaBlokovaniEditoru;
    // ID and BlokovaniEditoru are completed from their user types. Mnozstvi is numeric, which is
    // why Sumovat is allowed on it; on Nazev it fails.
    t.Atributy = {id, sloupec("Nazev", taNVarChar, 40), sloupec("Mnozstvi", taNumeric_19_6), blokovani};
    t.Atributy[2].Sumovat = true;
    d.Tabulky.push_back(t);
    TplgTabulkaDef potomek;
    potomek.SelfIdent = 2;
    potomek.JmenoSys = "ExtObalPotomek";
    // The column tests show that neither ID nor BlokovaniEditoru may be taken over from a
    // predecessor, so both are excluded here and the child declares its own ID.
    potomek.Predek = 1;
    potomek.VyjmuteAttrPredka = "id\rBlokovaniEditoru";
    potomek.Atributy = {id};
    d.Tabulky.push_back(potomek);
    TplgTabulkaDef docasna;
    docasna.SelfIdent = 3;
    // This name without the "Ext" prefix passes the check. tvBezID lets the table have no ID
    // column, which an ordinary table may not lack.
    docasna.JmenoSys = "#Docasna";
    docasna.DalsiVlastnosti = tvBezID;
    docasna.Atributy = {sloupec("Cislo", taInt)};
    d.Tabulky.push_back(docasna);

    // Folder 0 is the empty entry, and PrvniSoudek points at the first real folder.
    d.Soudky = {TplgSoudekDef{0, ""}, TplgSoudekDef{1, "Obaly"}};
    d.PrvniSoudek = 1;

    TplgVychoziNastaveniBrowse b;
    b.SelfIdent = 1;
    b.Jmeno = "Obaly";
    b.HlavniTabulka = 1;
    b.JmenoView = "hvw_ExtObal";
    b.DefiniceView = "SELECT * FROM ExtObal";
    // Lines are separated by \r. A text made only of spaces and \r counts as missing, as the
    // DefiniceView case shows.
    b.SELECT = "SELECT \rNazev";
    b.DMAkceClass = &TridaA;
    b.Soudek = 1;
    // Any action GUID on a browse requires a DMAkceClass; clearing the class in a case triggers
    // that fault.
    b.GUID_ActionDelete = "{0F000000-0000-0000-0000-000000000001}";
    d.Browse.push_back(b);
    // The child browse is a copy with a predecessor and no folder, because a browse may not have
    // both. It also has no delete action.
    TplgVychoziNastaveniBrowse podrizeny = b;
    podrizeny.SelfIdent = 2;
    // "hvw_" plus 32 capital hexadecimal digits is exactly 36 characters, the longest view name
    // allowed, and such a name needs no identifier.
    podrizeny.JmenoView = "hvw_0123456789ABCDEF0123456789ABCDEF";
    podrizeny.Soudek = 0;
    podrizeny.Predek = 1;
    podrizeny.GUID_ActionDelete.clear();
    d.Browse.push_back(podrizeny);

    TplgExtAkceDef e;
    // The check rejects a BrowseID that is out of range, such as 100000, and any BrowseID used
    // twice.
    e.BrowseID = 29;
    e.DMAkceClass = &TridaB;
    e.GUID_ActionNew = "{0F000000-0000-0000-0000-000000000002}";
    d.ExtAkce.push_back(e);

    TplgExterniAtribut a;
    a.JmenoTabulky = "TabCisOrg";
    // External attribute names must start with exactly one underscore: "Slozka" and "__Slozka"
    // both fail.
    a.JmenoSys = "_Slozka";
    a.JmenoVerejne = "_Slozka";
    a.Typ = taNVarChar;
    a.Delka = 255;
    // eaDirectory is allowed only with taNVarChar and needs an empty ExtEd_Atr.
    a.TypExtAtr = eaDirectory;
    d.ExtAttr.push_back(a);

    TplgExterniTrigger tr;
    tr.JmenoTabulky = "TabCisOrg";
    // The script must start with "CREATE TRIGGER et_" plus the table name, name the same table
    // after ON, and use FOR or AFTER.
    tr.TriggerSkript = "CREATE TRIGGER et_TabCisOrg_Obal ON TabCisOrg FOR INSERT AS\rBEGIN\rRETURN\rEND";
    d.ExtTrigger.push_back(tr);

    TplgVztahDef v;
    // GUIDs are compared without braces and hyphens and ignoring case, so "573e2290FEEC…" counts
    // as a duplicate of this one.
    v.GUIDVazby = "{573E2290-FEEC-407B-B076-066AE2E3A913}";
    v.TabLStr = "hvw_ExtObal";
    v.TabPStr = "TabKmenZbozi";
    v.TypLP = tv11;
    v.NazevLP = "Obal";
    v.NazevLPSys = "Obal";
    v.Join = "TabKmenZbozi.ID=hvw_ExtObal.IDObalu";
    d.Vazby.push_back(v);
    TplgVztahDef sama = v;
    sama.GUIDVazby = "{573E2290-FEEC-407B-B076-066AE2E3A914}";
    sama.TabPStr = "hvw_ExtObal";
    // A relation of a view to itself must use <HT> for the main table and leave one of TypLP and
    // TypPL as tvZadny. The relation to another table above must not use <HT>.
    sama.Join = "<HT>.ID=hvw_ExtObal.IDNadrizeny";
    d.Vazby.push_back(sama);

    // The script's version equals the plug-in version; a higher one is refused.
    d.Zmeny.push_back(TplgZmenovySkript{0x0000100202603006LL, "UNICODE"});
    // The prefixes zep_ and ef_ pass the name checks while no identifier is set.
    d.UProc.push_back(TplgUlozenaProcedura{{}, {}, "CREATE PROCEDURE dbo.zep_Kopie AS RETURN"});
    d.Funkce.push_back(TplgUzivatelskaFunkce{{}, {}, "CREATE FUNCTION dbo.ef_Cislo() RETURNS INT AS BEGIN RETURN 1 END"});
    return d;
}

// The fixture installs a profile and the test configuration and routes fatal messages into shown_,
// so each check can verify that a fault is both shown and thrown.
class SelfCheck : public ::testing::Test {
protected:
    void SetUp() override {
        KonfigLadeni::identifikator.clear();
        PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigLadeni>(); };
        p.verzePluginu = VerzeZkousky;
        // The profile sets the plug-in version that the change scripts are compared with.
        NastavProfil(p);
        // The configuration is built after the identifier was cleared above, so it starts with
        // none.
        NahradPluginKonfig(VytvorKonfiguraci<KonfigLadeni>());
        // The previous handler is kept so that TearDown can put it back for other tests.
        previous_ = NastavFatalniHandler([this](const std::string& caption, const std::string& text) {
            shown_.push_back(caption + ": " + text);
        });
    }
    void TearDown() override { NastavFatalniHandler(previous_); }

    // The fault the check reports, "" when it passes.
    std::string chyba(const std::function<void()>& kontrola) {
        // Messages from earlier calls are dropped so that only this check's output is compared.
        shown_.clear();
        try {
            kontrola();
        } catch (const TChybaDefinice& e) {
            // A fault must be shown exactly once, captioned "Chyba", with the same text as the
            // exception.
            EXPECT_EQ(shown_, std::vector<std::string>{"Chyba: " + std::string(e.what())});
            return e.what();
        }
        // A passing check must show nothing.
        EXPECT_TRUE(shown_.empty());
        return "";
    }
    std::string celek(const TplgDefinicePluginu& d) {
        // Runs the check of the whole set against the framework's message table.
        return chyba([&] { KontrolujDefinice(d, GplgHlasky); });
    }

    FatalniHandler previous_;
    std::vector<std::string> shown_;
};

TEST_F(SelfCheck, SoundDefinitionsPassEveryCheck) {
    TplgDefinicePluginu d = zdrave();
    // The sound set passes both the whole check and the completion with column checks (true), and
    // so does the empty set.
    EXPECT_EQ(celek(d), "");
    EXPECT_EQ(chyba([&] { DoplnDefiniceTabulek(d, true); }), "");
    EXPECT_EQ(celek(PrazdneDefinice()), "");
}

TEST_F(SelfCheck, CallOffExportDefinitionsAsFarAsTheyExistPass) {
    // The call-off export plug-in exists so far as its framework profile: its tables hold only
    // their empty entries, and the framework's message table is its message table.
    PluginProfil p = Profil();
    // Only the profile changes here; the empty definitions must still pass with these settings.
    p.verzePluginu = 0x0000010020180212LL;
    p.jedinaMinimalniVerzeHeliosu = true;
    p.maOdinstalaci = false;
    p.maLadiciController = false;
    p.hlaseniSeJmenemPluginu = false;
    p.maKrokEpxProcedury = false;
    p.maSaduIkonek = false;
    NastavProfil(p);
    TplgDefinicePluginu d = PrazdneDefinice();
    EXPECT_EQ(celek(d), "");
    EXPECT_EQ(chyba([&] { DoplnDefiniceTabulek(d, true); }), "");
}

TEST_F(SelfCheck, EachRuleOfTheWholeTablesHasItsMessage) {
    using Zmena = std::function<void(TplgDefinicePluginu&)>;
    struct Case { Zmena zmena; std::string zprava; };
    const std::string v1 = "{573E2290-FEEC-407B-B076-066AE2E3A913}";
    // Each case breaks one rule in a fresh copy of zdrave and expects exactly that message. The
    // table cases show the prefix check is case-sensitive: "extobal" and "EXTObal" fail it.
    // "ExtOBAL" passes it and then clashes with "ExtObal", so the duplicate check ignores case.
    // The same holds for folder names ("OBALY") and view names ("hvw_EXTOBAL"). A view name of 37
    // characters exceeds the limit of 36.
    const Case cases[] = {
        // tables
        {[](auto& d) { d.Tabulky[2].reset(); }, "Není definována tabulka - unita plgTable (2) !"},
        {[](auto& d) { d.Tabulky[2]->SelfIdent = 3; }, "Nesedí self-check - unita plgTable (2,ExtObalPotomek) !"},
        {[](auto& d) { d.Tabulky[2]->JmenoSys.clear(); }, "Není zadáno systémové jméno tabulky - unita plgTable (2) !"},
        {[](auto& d) { d.Tabulky[2]->JmenoSys = "TabObal"; }, "Systémové jméno tabulky musí začínat 'Ext' - unita plgTable (TabObal) !"},
        {[](auto& d) { d.Tabulky[2]->JmenoSys = "extobal"; }, "Systémové jméno tabulky musí začínat 'Ext' - unita plgTable (extobal) !"},
        {[](auto& d) { d.Tabulky[2]->JmenoSys = "EXTObal"; }, "Systémové jméno tabulky musí začínat 'Ext' - unita plgTable (EXTObal) !"},
        {[](auto& d) { d.Tabulky[2]->JmenoSys = "ExtOBAL"; }, "Duplicitni definice tabulky - unita plgTable (ExtOBAL) !"},
        // folders
        {[](auto& d) { d.Soudky[1].SelfIdent = 0; }, "Nesedí self-check - unita plgSoudky (Obaly) !"},
        {[](auto& d) { d.Soudky[1].Jmeno.clear(); }, "Neni zadano Jmeno - unita plgSoudky (index: 1) !"},
        {[](auto& d) { d.Soudky[1].Jmeno = std::string(41, 'x'); }, "Delka jmena soudku nesmi presahovat 40 !"},
        {[](auto& d) { d.Soudky.push_back({2, "OBALY"}); }, "Jmeno soudku musi byt jedinecne - unita plgSoudky (OBALY) !"},
        // own browses
        {[](auto& d) { d.Browse[1].SelfIdent = 2; }, "Nesedí self-check - unita plgBrowse (hvw_ExtObal) !"},
        {[](auto& d) { d.Browse[1].JmenoView = "vw_ExtObal"; }, "Systemove jmeno view musi zacinat na 'hvw_' - unita plgBrowse (vw_ExtObal) !"},
        {[](auto& d) { d.Browse[1].JmenoView = "hvw_" + std::string(33, 'A'); },
         "Systemove jmeno view nesmi byt delsi jak 36 znaku - unita plgBrowse (hvw_" + std::string(33, 'A') + ") !"},
        {[](auto& d) { d.Browse[2].JmenoView = "HVW_EXTOBAL"; }, "Systemove jmeno view musi zacinat na 'hvw_' - unita plgBrowse (HVW_EXTOBAL) !"},
        {[](auto& d) { d.Browse[2].JmenoView = "hvw_EXTOBAL"; }, "Systemove jmeno view musi byt jedinecne - unita plgBrowse (hvw_EXTOBAL) !"},
        {[](auto& d) { d.Browse[1].DefiniceView = " \r "; }, "Neni zadana definice view  - unita plgBrowse (hvw_ExtObal) !"},
        {[](auto& d) { d.Browse[1].SELECT = " "; }, "Neni zadan SELECT pro view  - unita plgBrowse (hvw_ExtObal) !"},
        {[](auto& d) { d.Browse[2].Soudek = 1; }, "Nelze zadat zaroven soudek a predka - unita plgBrowse (hvw_0123456789ABCDEF0123456789ABCDEF) !"},
        {[](auto& d) { d.Browse[2].Predek = 2; }, "Nelze zadat jako predka sama sebe - unita plgBrowse (hvw_0123456789ABCDEF0123456789ABCDEF) !"},
        {[](auto& d) { d.Browse[1].Predek = 2; d.Browse[1].Soudek = 0; }, "Prehled hvw_ExtObal je definovan drive nez jeho predchudce - unita plgBrowse!"},
        {[](auto& d) { auto b = d.Browse[2]; b.SelfIdent = 3; b.JmenoView = "hvw_ExtObal3"; b.Predek = 2; d.Browse.push_back(b); },
         "Je povoleno pouze jedno zanoreni - unita plgBrowse (hvw_ExtObal3) !"},
        {[](auto& d) { d.Browse[1].Soudek = 0; }, "Predek nema zadan soudek - unita plgBrowse (hvw_0123456789ABCDEF0123456789ABCDEF) !"},
        {[](auto& d) { d.Browse[1].DMAkceClass = nullptr; },
         "Je definovana akce GUID_ActionDelete, ale neni definovan DMAkceClass - unita plgBrowse (hvw_ExtObal)!"},
        {[](auto& d) { d.Browse[1].GUID_ActionNew = "{B24F7317-2850-4E23-84C2-23759E2104BD}"; },  // a message's GUID
         "Duplicitni GUID_ActionNew - unita plgBrowse (hvw_ExtObal)!"},
        {[](auto& d) { d.Browse[1].GUID_ActionEdit = "{0F000000-0000-0000-0000-00000000001}"; },
         "Chybne GUID GUID_ActionEdit - unita plgBrowse (hvw_ExtObal) !\r'{0F000000-0000-0000-0000-00000000001}' není platná hodnota GUID."},
        // host-browse bindings
        {[](auto& d) { d.ExtAkce[0].BrowseID = 5; }, "První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !"},
        {[](auto& d) { d.ExtAkce[1].BrowseID = 100000; }, "Chybne zadano BrowseID - unita plgExtAkce (index: 1) !"},
        {[](auto& d) { d.ExtAkce.push_back(d.ExtAkce[1]); }, "BrowseID musi byt jedinecne - unita plgExtAkce (BID: 29, index: 2) !"},
        {[](auto& d) { d.ExtAkce[1].DMAkceClass = nullptr; }, "Neni zadano DMAkceClass - unita plgExtAkce (BID: 29, index: 1) !"},
        {[](auto& d) { d.ExtAkce[1].GUID_ActionEdit = d.ExtAkce[1].GUID_ActionNew; },
         "Duplicitni GUID_ActionEdit - unita plgExtAkce (BrowseID: 29)!"},
        {[](auto& d) { auto e = d.ExtAkce[1]; e.BrowseID = 30; e.GUID_ActionNew.clear(); d.ExtAkce.push_back(e); },
         "DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: 30, index: 2) !"},
        // external attributes
        {[](auto& d) { d.ExtAttr[0].JmenoTabulky = "TabCisOrg"; }, "První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !"},
        {[](auto& d) { d.ExtAttr[1].JmenoTabulky.clear(); }, "Neni zadano JmenoTabulky - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].JmenoSys.clear(); }, "Neni zadano JmenoSys - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].JmenoSys = "Slozka"; }, "Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].JmenoSys = "__Slozka"; }, "Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].JmenoSys = "_" + std::string(127, 'a'); },
         "TabCisOrg._" + std::string(127, 'a') + " - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
        {[](auto& d) { d.ExtAttr[1].JmenoSys = "_Slo žka"; }, "TabCisOrg._Slo žka - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!"},
        {[](auto& d) { d.ExtAttr.push_back(d.ExtAttr[1]); d.ExtAttr[2].JmenoSys = "_SLOZKA"; },
         "Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: 2) !"},
        {[](auto& d) { d.ExtAttr[1].JmenoVerejne.clear(); }, "Neni zadano JmenoVerejne - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].Typ = taNChar; }, "Chybne typ atributu - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].Delka = 0; }, "Neni zadana Delka atributu - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaChyba; }, "Neni zadan TypExtAtr - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaUserDef; },
         "Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaNormal; d.ExtAttr[1].ExtEd_Atr = "x"; },
         "Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaComboBox; },
         "Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaBrowse; d.ExtAttr[1].ExtEd_Atr = "TabCisOrg"; },
         "Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaTime; },
         "TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].Typ = taVarChar; },
         "TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].TypExtAtr = eaCalcEdit; },
         "TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { d.ExtAttr[1].GenerujVazbu = true; },
         "GenerujVazbu lze nastavit pouze pro TypExtAtr = eaBrowse - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { auto& a = d.ExtAttr[1]; a.GenerujVazbu = true; a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabCisOrg.ID"; a.VazbaTypCizi = tv1N; },
         "VazbaTypCizi nelze nastavit na 1:N - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { auto& a = d.ExtAttr[1]; a.GenerujVazbu = true; a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabCisOrg.ID"; a.VazbaTypCizi = tv11; },
         "Neni zadano: VazbaNazevCizi nebo VazbaNazevCiziSys - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { auto& a = d.ExtAttr[1]; a.GenerujVazbu = true; a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabCisOrg.ID"; a.VazbaTypCizi = tv11;
                        // "1Slozka" starts with a digit, so it is not a valid identifier.
                        a.VazbaNazevCizi = "Složka"; a.VazbaNazevCiziSys = "1Slozka"; },
         "VazbaNazevCiziSys neni validni identifikator - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { auto& a = d.ExtAttr[1]; a.GenerujVazbu = true; a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabCisOrg.ID"; a.VazbaTypMoje = tv1N; },
         "Neni zadano: VazbaNazevMoje nebo VazbaNazevMojeSys - unita plgExtAttr (index: 1) !"},
        {[](auto& d) { auto& a = d.ExtAttr[1]; a.GenerujVazbu = true; a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabCisOrg.ID"; a.VazbaTypMoje = tv1N;
                        // The hyphen makes "Slo-zka" invalid.
                        a.VazbaNazevMoje = "Složka"; a.VazbaNazevMojeSys = "Slo-zka"; },
         "VazbaNazevMojeSys neni validni identifikator - unita plgExtAttr (index: 1) !"},
        // triggers on host tables
        {[](auto& d) { d.ExtTrigger[0].JmenoTabulky = "TabCisOrg"; }, "První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !"},
        {[](auto& d) { d.ExtTrigger[1].JmenoTabulky.clear(); }, "Neni zadano JmenoTabulky - unita plgExtTrigger (index: 1) !"},
        {[](auto& d) { d.ExtTrigger[1].TriggerSkript.clear(); }, "Neni zadan TriggerSkript - unita plgExtTrigger (index: 1) !"},
        {[](auto& d) { d.ExtTrigger[1].TriggerSkript = "CREATE TRIGGER tr_TabCisOrg ON TabCisOrg FOR INSERT AS"; },
         "Trigger musi zacinat CREATE TRIGGER et_TabCisOrg - unita plgExtTrigger (index: 1) !"},
        {[](auto& d) { d.ExtTrigger[1].TriggerSkript = "CREATE TRIGGER et_TabCisOrg_x\tON TabCisOrg FOR INSERT AS"; },
         "Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: 1) !"},
        {[](auto& d) { d.ExtTrigger[1].TriggerSkript = "CREATE TRIGGER et_TabCisOrg_x on TabCisOrg\rINSTEAD OF INSERT"; },
         "Chybna definice triggeru (chybi FOR/AFTER) - unita plgExtTrigger (index: 1) ! \rTabCisOrg INSTEAD OF INSERT"},
        {[](auto& d) { d.ExtTrigger[1].TriggerSkript = "CREATE TRIGGER et_TabCisOrg_x ON TabKmenZbozi AFTER UPDATE"; },
         "Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: 1) !\r(TabCisOrg)-(TabKmenZbozi)"},
        // relations
        {[](auto& d) { d.Vazby[0].GUIDVazby = "{x}"; }, "První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !"},
        {[](auto& d) { d.Vazby[2].GUIDVazby = " "; }, "Vazba (pořadí 2) - není zadáno GUIDVazby - unita plgVazby !"},
        {[](auto& d) { d.Vazby[2].GUIDVazby = "573e2290FEEC407BB076066AE2E3A913"; },
         "Duplicitní název vazby '573e2290FEEC407BB076066AE2E3A913' - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].TabLStr.clear(); }, "Vazba '" + v1 + "' - není zadána TabLStr - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].TabPStr.clear(); }, "Vazba '" + v1 + "' - není zadána TabPStr - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].Join = "<HT>.ID=1"; }, v1 + " - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!"},
        {[](auto& d) { d.Vazby[2].TypPL = tv1N; d.Vazby[2].NazevPLSys = "Pod"; }, "{573E2290-FEEC-407B-B076-066AE2E3A914} - jeden z typů (TypLP, TypPL) musí být tvZadny!"},
        {[](auto& d) { d.Vazby[2].Join = "hvw_ExtObal.ID=hvw_ExtObal.IDNadrizeny"; },
         "{573E2290-FEEC-407B-B076-066AE2E3A914} - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!"},
        {[](auto& d) { d.Vazby[1].NazevLPSys.clear(); }, "Vazba '" + v1 + "' - není zadán NazevLPSys - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].NazevLPSys = std::string(31, 'a'); },
         "Vazba '" + v1 + "' - příliš dlouhý název NazevLPSys (možno max. 30 znaků) - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].NazevLPSys = "Ob al"; }, "Vazba '" + v1 + "' - NazevLPSys není platný identifikátor - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].TypPL = tv1N; }, "Vazba '" + v1 + "' - není zadán NazevPLSys - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].TypPL = tv1N; d.Vazby[1].NazevPLSys = std::string(31, 'a'); },
         "Vazba '" + v1 + "' - příliš dlouhý název NazevPLSys (možno max. 30 znaků) - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].TypPL = tv1N; d.Vazby[1].NazevPLSys = "9Obal"; },
         "Vazba '" + v1 + "' - NazevPLSys není platný identifikátor - unita plgVazby !"},
        {[](auto& d) { d.Vazby[1].Join.clear(); }, "Vazba '" + v1 + "' - není zadána podmínka  - unita plgVazby !"},
        // change scripts, procedures, functions
        {[](auto& d) { d.Zmeny[0].Skript = "x"; }, "První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !"},
        {[](auto& d) { d.Zmeny.push_back(d.Zmeny[1]); }, "Změnové skripty nejsou unikátní 100202603006 - unita plgZmeny !"},
        {[](auto& d) { d.Zmeny[1].PlatiOd = 0x0000100202603007LL; },
         "Změnový skript 100202603007 má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !"},
        {[](auto& d) { d.Zmeny[1].Skript.clear(); }, "Změnový skript 100202603006 není definován  - unita plgZmeny !"},
        {[](auto& d) { d.UProc[0].Text = "x"; }, "První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !"},
        {[](auto& d) { d.UProc[1].Text.clear(); }, "Uložená procedura 1 není definována - unita plgUProc!"},
        {[](auto& d) { d.UProc[1].Text = "ALTER PROCEDURE x AS RETURN"; }, "Uložená procedura 1 nezačíná CREATE PROC - unita plgUProc!"},
        {[](auto& d) { d.Funkce[0].Text = "x"; }, "První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!"},
        {[](auto& d) { d.Funkce[1].Text.clear(); }, "Uživatelská funkce 1 není definována - unita plgFunkce!"},
        {[](auto& d) { d.Funkce[1].Text = "CREATE FUNCTION\rdbo.x()"; }, "Uživatelská funkce 1 nezačíná CREATE FUNCTION  - unita plgFunkce!"},
    };
    // Each case starts from a fresh copy, so faults never add up.
    for (const Case& c : cases) {
        TplgDefinicePluginu d = zdrave();
        c.zmena(d);
        // A case that passes would yield "" and so fail the comparison with its message.
        EXPECT_EQ(celek(d), c.zprava);
    }
}

TEST_F(SelfCheck, TheFirstFaultOfTheMessageTableStopsTheCheck) {
    // A copy of the framework's message table. The check stops at its first fault, so each variant
    // breaks one entry.
    std::vector<TplgHlaska> hlasky(GplgHlasky.begin(), GplgHlasky.end());
    // The unchanged copy passes.
    EXPECT_EQ(chyba([&] { KontrolujDefinice(PrazdneDefinice(), hlasky); }), "");

    auto s = hlasky;
    // Entry 40 takes entry 39's W, and the fault names entry 40 with W=5000039.
    s[40].W = s[39].W;
    EXPECT_EQ(chyba([&] { KontrolujDefinice(PrazdneDefinice(), s); }),
              "Duplicitní W - hláška \"" + std::string(s[40].H) + "\" (W=5000039) v plgHlasky.GplgHlasky !");
    s = hlasky;
    // SelfIdent must equal the position, here 5.
    s[5].SelfIdent = 6;
    EXPECT_EQ(chyba([&] { KontrolujDefinice(PrazdneDefinice(), s); }),
              "Hláška \"" + std::string(s[5].H) + "\" (pozice 5) v plgHlasky.GplgHlasky - nesedí self-check !");
    s = hlasky;
    // Message numbers may not go below 5000000; 4999999 fails.
    s[3].W = 4999999;
    EXPECT_EQ(chyba([&] { KontrolujDefinice(PrazdneDefinice(), s); }),
              "Hláška nesmí mít číslo menší jak 5000000 !\r\"" + std::string(s[3].H) + "\" v plgHlasky.GplgHlasky !");
    s = hlasky;
    // The duplicate GUID is reported at the later entry, 13, which carries W=5000013.
    s[13].GUID = s[12].GUID;
    EXPECT_EQ(chyba([&] { KontrolujDefinice(PrazdneDefinice(), s); }),
              "Duplicitní GUID - hláška \"Zrušit\" (W=5000013) v plgHlasky.GplgHlasky !");
}

// These column checks run only while the tables are completed with true, not in KontrolujDefinice.
TEST_F(SelfCheck, ColumnChecksRunWhileTheTablesAreCompleted) {
    using Zmena = std::function<void(TplgDefinicePluginu&)>;
    struct Case { Zmena zmena; std::string zprava; };
    // Gives a reference to the columns of table 1 in the copy being changed.
    auto sloupce = [](TplgDefinicePluginu& d) -> std::vector<TplgAtributTabulky>& { return d.Tabulky[1]->Atributy; };
    // A predecessor must come earlier and may not be the table itself. Names may not start with
    // "_", contain "__" or exceed 127 characters. taTime also needs a length, and character and
    // binary lengths stop at 255. A length on NUMERIC is refused, and taBoolean must be NOT NULL.
    // The last case also clears the child's exclusions, so its inheritance check does not fail
    // before the missing ID is reported.
    const Case cases[] = {
        {[](auto& d) { d.Tabulky[1]->Predek = 2; }, "Tabulka ExtObal je definovana drive nez jeji predchudce. !"},
        {[](auto& d) { d.Tabulky[2]->Predek = 2; }, "Tabulka ExtObalPotomek ma predchudce sama sebe. !"},
        {[](auto& d) { d.Tabulky[2]->VyjmuteAttrPredka = "ID"; }, "Nelze převzít atribut BlokovaniEditoru (dědící tabulka ExtObalPotomek)!"},
        {[](auto& d) { d.Tabulky[2]->VyjmuteAttrPredka = "BlokovaniEditoru"; }, "Nelze převzít atribut ID (dědící tabulka ExtObalPotomek)!"},
        {[&](auto& d) { sloupce(d)[1].JmenoSys.clear(); }, "Atribut č. 2 musí mít jméno (tabulka:ExtObal) !"},
        {[&](auto& d) { sloupce(d)[1].JmenoSys = "_Nazev"; }, "Atribut ExtObal._Nazev nesmí začínat na znak '_' !"},
        {[&](auto& d) { sloupce(d)[1].JmenoSys = "Na__zev"; }, "Atribut ExtObal.Na__zev nesmí obsahovat kombinaci znaků __ !"},
        {[&](auto& d) { sloupce(d)[1].JmenoSys = std::string(128, 'N'); },
         "ExtObal." + std::string(128, 'N') + " - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
        {[&](auto& d) { sloupce(d)[1].JmenoSys = "Název obalu"; },
         "ExtObal.Název obalu - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !"},
        {[&](auto& d) { sloupce(d)[1].Typ = taBlbe; sloupce(d)[1].Delka = 0; }, "Atribut ExtObal.Nazev nema definovan typ !"},
        {[&](auto& d) { sloupce(d)[1].Sumovat = true; }, "SUMOVAT nemůže být u tohoto typu nastaveno !\r\rExtObal.Nazev"},
        {[&](auto& d) { sloupce(d)[2] = sloupec("Platny", taBoolean); sloupce(d)[2].NULL_ = nNULL; },
         "Atribut ExtObal.Platny typu taBoolean musí být nNOTNULL !"},
        {[&](auto& d) { sloupce(d)[1].Delka = 0; }, "Atribut ExtObal.Nazev nema definovanou delku !"},
        {[&](auto& d) { sloupce(d)[1].Typ = taTime; sloupce(d)[1].Delka = 0; }, "Atribut ExtObal.Nazev nema definovanou delku !"},
        {[&](auto& d) { sloupce(d)[1].Delka = 256; }, "Atribut Nazev typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než 255 znaků!"},
        {[&](auto& d) { sloupce(d)[2].Delka = 4; },
         "Atribut ExtObal.Mnozstvi ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !"},
        {[&](auto& d) { sloupce(d).erase(sloupce(d).begin()); d.Tabulky[2]->VyjmuteAttrPredka.clear(); },
         "Tabulka ExtObal nemá atribut ID - unita plgTable (1)!"},
    };
    // Each case starts from a fresh copy, so only its own change is checked.
    for (const Case& c : cases) {
        TplgDefinicePluginu d = zdrave();
        c.zmena(d);
        EXPECT_EQ(chyba([&] { DoplnDefiniceTabulek(d, true); }), c.zprava);
    }
    // allowed: a column of the view only may begin with "_"; MAX length
    TplgDefinicePluginu d = zdrave();
    // A leading "_" is allowed for a column that exists only in the view, and Delka -1 (MAX)
    // passes the length check.
    sloupce(d)[1].JmenoSys = "_Nazev";
    sloupce(d)[1].DalsiVlastnosti = avJenVeView;
    sloupce(d)[1].Delka = -1;
    EXPECT_EQ(chyba([&] { DoplnDefiniceTabulek(d, true); }), "");
}

TEST_F(SelfCheck, NameChecksOfANewLanguage) {
    TplgVychoziNastaveniBrowse b;
    b.JmenoView = "hvw_ExtObal";
    // 50 characters is the longest public name that passes; one more letter fails.
    b.Jmeno = std::string(50, 'x');
    EXPECT_EQ(chyba([&] { KontrolaJmenaPrehledu(b); }), "");
    b.Jmeno += "ž";
    EXPECT_EQ(chyba([&] { KontrolaJmenaPrehledu(b); }),
              "Verejne jmeno prehledu nesmi byt delsi jak 50 znaku - unita plgBrowse (hvw_ExtObal)!");

    TplgVztahDef v;
    // Each side of the relation whose type is set needs a public name of at most 100 characters;
    // side PL is checked only once TypPL is set.
    v.GUIDVazby = "{G}";
    v.TypLP = tv11;
    EXPECT_EQ(chyba([&] { KontrolaVazby(v); }), "Neni zadan nazev NazevLP - vazba {G}");
    v.NazevLP = std::string(101, 'x');
    EXPECT_EQ(chyba([&] { KontrolaVazby(v); }), "NazevLP nesmi byt delsi jak 100 znaku - vazba {G}");
    v.NazevLP = "Obal";
    v.TypPL = tv1N;
    EXPECT_EQ(chyba([&] { KontrolaVazby(v); }), "Neni zadan nazev NazevPL - vazba {G}");
    v.NazevPL = std::string(101, 'x');
    EXPECT_EQ(chyba([&] { KontrolaVazby(v); }), "NazevPL nesmi byt delsi jak 100 znaku - vazba {G}");
}

TEST_F(SelfCheck, InstallationChecks) {
    // action GUIDs: only the form outside an installation run, uniqueness inside one
    EXPECT_EQ(chyba([] { KontrolaGUIDExterniAkce("Export", "{0F000000-0000-0000-0000-000000000002}", "TdmA"); }), "");
    EXPECT_EQ(chyba([] { KontrolaGUIDExterniAkce("Export", "{0F000000-0000-0000-0000-000000000002}", "TdmA"); }), "");
    EXPECT_EQ(chyba([] { KontrolaGUIDExterniAkce("Export", "0F000000", "TdmA"); }), "Chybne GUID externi akce Export - trida TdmA !");
    // Between VytvorSeznamKontrol and ZrusSeznamKontrol the action GUIDs are remembered and
    // compared ignoring case. The lower-case copy given to a second action therefore fails as a
    // duplicate.
    VytvorSeznamKontrol();
    EXPECT_EQ(chyba([] { KontrolaGUIDExterniAkce("Export", "{0F000000-0000-0000-0000-000000000002}", "TdmA"); }), "");
    EXPECT_EQ(chyba([] { KontrolaGUIDExterniAkce("Tisk", "{0f000000-0000-0000-0000-000000000002}", "TdmB"); }),
              "Duplicitni GUID externi akce Tisk - trida TdmB !");
    // Ends the installation run started above.
    ZrusSeznamKontrol();

    TplgTabulkaDef t;
    t.JmenoSys = "ExtObal";
    auto omezeni = [](TplgConstraint typ, const char* jmeno = "") {
        TplgConstraintTabulky c;
        c.Typ = typ;
        c.JmenoSys = jmeno;
        return c;
    };
    // A DEFAULT constraint belongs on the column, not in Constraints.
    t.Constraints = {omezeni(coIndex), omezeni(coDefault)};
    EXPECT_EQ(chyba([&] { KontrolaOmezeniDefault(t); }),
              "Tabulka: ExtObal\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v poli constraints)!");
    // Remembers across calls whether a clustered index was already seen. A primary key counts as
    // clustered, so a clustered index after it fails.
    bool clustered = false;
    auto c = omezeni(coCheck);
    c.Vyraz = "Cislo>0";
    // A CHECK constraint needs a name.
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, c, clustered); }), "Tabulka: ExtObal\rIntegritní omezení typu CHECK musí mít název!");
    c = omezeni(coPrimaryKey);
    c.Atributy = "ID";
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, c, clustered); }), "");
    c.Typ = coIndexClustered;
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, c, clustered); }),
              "Tabulka: ExtObal\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY KEY=clustered index)!");
    // Reset so that the following cases are not stopped by the clustered rule.
    clustered = false;
    // Keys and indexes need Atributy, CHECK and DEFAULT need Vyraz, and a foreign key needs its
    // own columns, the foreign table and the foreign columns. A unique index with nothing else set
    // passes.
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, omezeni(coUnique), clustered); }),
              "Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\rTabulka: ExtObal (coPrimaryKey, coUnique, coIndex, coIndexClustered)");
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, omezeni(coCheck, "CK__x"), clustered); }),
              "Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\rTabulka: ExtObal (coDefault, coCheck)");
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, omezeni(coForeignKey), clustered); }),
              "Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo CiziAtributy!\rTabulka: ExtObal (coForeignKey)");
    EXPECT_EQ(chyba([&] { KontrolaOmezeni(t, omezeni(coIndexUnique), clustered); }), "");

    // Index names take the form IX__table__column; a name of UQ type must be left out because it
    // is generated.
    EXPECT_EQ(chyba([&] { KontrolaNazvuOmezeni(t, omezeni(coIndex, "IX__ExtObal__Nazev")); }), "");
    EXPECT_EQ(chyba([&] { KontrolaNazvuOmezeni(t, omezeni(coIndex, "IX_ExtObal")); }),
              "Tabulka: ExtObal, Constraint: IX_ExtObal\rNesoulad integritních omezení!");
    EXPECT_EQ(chyba([&] { KontrolaNazvuOmezeni(t, omezeni(coUnique, "UQ__ExtObal")); }),
              "Tabulka: ExtObal, Constraint: UQ__ExtObal\rIntegritni omezení nesmí mit nadefinováno název - generuje se automaticky!");

    // Trigger names starting with et_ in any case are refused, while other prefixes pass.
    EXPECT_EQ(chyba([] { KontrolaTriggeru("ET_EXTOBAL"); }), "ET_EXTOBAL - název triggeru nesmí začínat na \x01" "et_\x01 !");
    EXPECT_EQ(chyba([] { KontrolaTriggeru("TR_EXTOBAL"); }), "");

    // Names reach these checks upper-case with the DBO. schema; the ZEP_ prefix alone suffices
    // here.
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.ZEP_KOPIE"); }), "");  // identifier empty
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.KOPIE"); }), "DBO.KOPIE - chybí prefix v názvu uložené procedury!");
    // Functions may not use the hf_ prefix, and a name without a known prefix fails.
    EXPECT_EQ(chyba([] { KontrolaFunkce("DBO.HF_CISLO"); }), "DBO.HF_CISLO - uživatelská funkce nesmí začínat prefixem 'hf_'!");
    EXPECT_EQ(chyba([] { KontrolaFunkce("DBO.CISLO"); }), "DBO.CISLO - chybí prefix v názvu uživatelské funkce!");

    // Setting the identifier and replacing the configuration changes what the checks require from
    // here on.
    KonfigLadeni::identifikator = "Obl";
    NahradPluginKonfig(VytvorKonfiguraci<KonfigLadeni>());
    // HP_ and EP_ procedures pass without the identifier, while ZEP_ must be followed by it.
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.HP_COKOLI"); }), "");
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.EP_COKOLI"); }), "");
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.ZEP_OBLKOPIE"); }), "");
    EXPECT_EQ(chyba([] { KontrolaProcedury("DBO.ZEP_KOPIE"); }),
              "DBO.ZEP_KOPIE - chybí identifikátor 'Obl' v názvu uložené procedury!");
    EXPECT_EQ(chyba([] { KontrolaFunkce("DBO.EF_OBLCISLO"); }), "");
    // EF_ followed by the identifier passes; EP_CISLO fails because the identifier is missing.
    EXPECT_EQ(chyba([] { KontrolaFunkce("DBO.EP_CISLO"); }), "DBO.EP_CISLO - chybí identifikátor 'Obl' v názvu uživatelské funkce!");
    // the identifier also joins the prefixes of tables and views
    EXPECT_EQ(celek(zdrave()), "Systémové jméno tabulky musí začínat 'ExtObl' - unita plgTable (ExtObal) !");

    // This GUID is refused as an action GUID, and the message prints it upper-case.
    EXPECT_EQ(chyba([] { KontrolaGUIDAkce("{224bfce4-62a1-4990-b723-fcf5bd14f45d}"); }),
              "GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!");
}

TEST_F(SelfCheck, PluginIdentifierJoinsThePrefixesOfTablesAndViews) {
    KonfigLadeni::identifikator = "Obl";
    NahradPluginKonfig(VytvorKonfiguraci<KonfigLadeni>());
    TplgDefinicePluginu d = zdrave();
    d.Tabulky[1]->JmenoSys = "ExtOblObal";
    d.Tabulky[2]->JmenoSys = "ExtOblPotomek";
    d.Browse[1].JmenoView = "hvw_OblObal";
    EXPECT_EQ(celek(d), "");  // the view of 32 capital hexadecimal digits needs no identifier
    // Lower-case hexadecimal digits do not count as the exempt form, so the identifier becomes
    // required.
    d.Browse[2].JmenoView = "hvw_0123456789abcdef0123456789ABCDEF";
    EXPECT_EQ(celek(d), "Systemove jmeno view musi zacinat na 'hvw_Obl' - unita plgBrowse "
                        "(hvw_0123456789abcdef0123456789ABCDEF) !");
    d.Browse[2].JmenoView = "hvw_ExtObal";
    EXPECT_EQ(celek(d), "Systemove jmeno view musi zacinat na 'hvw_Obl' - unita plgBrowse (hvw_ExtObal) !");
}

TEST_F(SelfCheck, RunsOncePerProcessOverTheProcessTables) {
    // Static, so that the capture-less lambda passed as the source can return it.
    static TplgDefinicePluginu vadne;
    vadne = zdrave();
    vadne.Tabulky[1]->SelfIdent = 9;
    NastavZdrojDefinic([] { return vadne; });
    // Clears the once-per-process flag so that this test's KontrolaDefinic actually runs.
    ObnovKontroluDefinic();
    EXPECT_EQ(chyba([] { KontrolaDefinic(); }), "Nesedí self-check - unita plgTable (1,ExtObal) !");
    EXPECT_EQ(chyba([] { KontrolaDefinic(); }), "");  // the flag was set before the checks started
    // Leaves no source and a cleared flag for the tests that follow.
    NastavZdrojDefinic(nullptr);
    ObnovKontroluDefinic();
}

TEST(Identifier, LettersIncludeAccentedOnes) {
    // Accented letters and the underscore count as letters; a leading digit, a space or a hyphen
    // makes the name invalid.
    EXPECT_TRUE(JePlatnyIdentifikator("_Název1"));
    EXPECT_TRUE(JePlatnyIdentifikator("a"));
    EXPECT_FALSE(JePlatnyIdentifikator(""));
    EXPECT_FALSE(JePlatnyIdentifikator("1a"));
    EXPECT_FALSE(JePlatnyIdentifikator("a b"));
    EXPECT_FALSE(JePlatnyIdentifikator("a-b"));
}

}  // namespace
}  // namespace plg

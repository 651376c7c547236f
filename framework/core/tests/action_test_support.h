/*
 * Provides a small plug-in for the action-module tests. It has a configuration, four tables with
 * four browses, and two external-action entries. Two module classes add an Export action that
 * writes to a shared diary, and an editor window lets a callback work on the dataset instead of
 * showing a dialog. The fixture installs the configuration and the definitions source, clears the
 * diary and the editor's static hooks, and collects fatal messages. It also sets the host double
 * to view hvw_ExtZkouska, browse 100012 and user 7 over a scripted connection whose batches tests
 * read back, and TearDown restores the handler and clears the source.
 */
#pragma once
// A small plug-in for the action-module and dispatch tests: its definitions, configuration,
// action modules and editor window, and a fixture with the host double over a scripted database.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "framework/core/akce_prehledu.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/definice.h"
#include "host/host_double.h"

namespace akce_test {

using namespace plg;

// The values start at 1 because they index the definition vectors, whose slot 0 stays empty.
enum : TplgTabulka { tZkouska = 1, tMazani, tNespravovana, tVychozi };
enum : TplgBrowse { bZkouska = 1, bMazani, bBezModulu, bVychozi };

// The GUIDs are upper case; tests pass some in lower case to show that matching ignores case.
inline const std::string GUIDNova = "{0A000000-0000-0000-0000-000000000001}";
inline const std::string GUIDOprava = "{0A000000-0000-0000-0000-000000000002}";
inline const std::string GUIDMazani = "{0A000000-0000-0000-0000-000000000003}";
inline const std::string GUIDMazani2 = "{0A000000-0000-0000-0000-000000000004}";
inline const std::string GUIDExport = "{0B000000-0000-0000-0000-00000000000E}";

// What the actions did, in order.
inline std::vector<std::string> denik;

class KonfigZkousky : public TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Zkouška akcí"; }
    // The configuration is replaced in SetUp whenever its system name is not "Zkus". The table
    // prefix "Ext" matches the names of every table defined below.
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0C1B2C3D-4E5F-6071-8293-A4B5C6D7E8F0}");
        FPluginSystemoveJmeno = "Zkus";
        FPluginClassName = "Akce";
        FPluginPrefixTabulek = "Ext";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

// The module of the own browses: the generic actions plus "Export".
class ModulZkousky : public TplgAkcePrehledu {
public:
    // The base constructor has already registered the browse's generic actions, so Export always
    // comes after them.
    ModulZkousky(const host::Helios& h, TplgBrowse b, TplgFormClass e) : TplgAkcePrehledu(h, b, e) {
        PridejAkciText("Export", "Export", [this] { zapis(); }, GUIDExport, "EDI", 0, kzpNikdy, "", true);
    }
    // For browse 1 this writes "Export TdmZkousky browse 1".
    void zapis() { denik.push_back("Export " + NazevTridy() + " browse " + std::to_string(Browse())); }
};

// The module of host browse 29.
class ModulHostitele : public TplgAkcePrehledu {
public:
    ModulHostitele(const host::Helios& h, TplgBrowse b, TplgFormClass e) : TplgAkcePrehledu(h, b, e) {
        // The diary line names only the class, with no browse number.
        PridejAkciText("Export", "Export", [this] { denik.push_back("Export " + NazevTridy()); }, GUIDExport, "EDI", 0,
                       kzpNikdy, "", true);
    }
};

// The editor window: instead of a person, `uzivatel` works on the dataset.
// It stands in for the standard editor (standardni) with changes, or for an editor of its own.
class EditorZkousky : public TplgEditorOkno {
public:
    // These are static, so a test sets them before the module creates the window. SetUp clears
    // them for each test.
    static inline std::function<void(TplgQuery&)> uzivatel;
    static inline bool standardni = false;
    EditorZkousky(TplgQuery& d, TplgAkcePrehledu&, const host::Helios&) : data_(&d) {}
    // The window always returns 1. Whether the row is saved depends only on whether the callback
    // called Post.
    int ShowModal() override {
        if (uzivatel) uzivatel(*data_);
        return 1;
    }
    bool JeStandardniEditor() const override { return standardni; }
    // Both answers follow standardni, so the standard editor always reports changes; the data side
    // then stamps Zmenil and DatZmeny.
    bool EditorMaZmeny() const override { return standardni; }

private:
    TplgQuery* data_ = nullptr;
};

// Registers the editor class under the name "TEditorZkousky".
inline const TplgFormTrida* TridaEditoruZkousky() { return TridaEditoru<EditorZkousky>("TEditorZkousky"); }

inline TplgDefinicePluginu DefiniceZkousky() {
    TplgDefinicePluginu d = PrazdneDefinice();
    TplgTabulkaDef z;
    z.SelfIdent = tZkouska;
    z.JmenoSys = "ExtZkouska";
    // Vypocet is computed, Obrazek is binary and Pohled exists only in the view, so the editing
    // dataset leaves all three out. The user-typed entries supply the ID, Autor, Zmenil, DatZmeny
    // and the lock column.
    z.Atributy = {
        {.UTyp = plg_utaSystemoveCislo},
        {.JmenoSys = "Kod", .Typ = taNVarChar, .Delka = 10, .NULL_ = nNOTNULL},
        {.JmenoSys = "Nazev", .Typ = taVarChar, .Delka = 20, .NULL_ = nNULL},
        {.JmenoSys = "Pocet", .Typ = taInt, .NULL_ = nNOTNULL},
        {.JmenoSys = "Cena", .Typ = taNumeric_19_6, .NULL_ = nNULL},
        {.JmenoSys = "Stav", .Typ = taInt, .NULL_ = nNULL, .Konverze = "NULL=Nic\r1=Jedna\r2=Dva"},
        {.JmenoSys = "Vypocet", .Typ = taInt, .Pocitany = "Pocet*2"},
        {.JmenoSys = "Obrazek", .Typ = taBinary, .Delka = 16, .NULL_ = nNULL},
        {.JmenoSys = "Pohled", .Typ = taInt, .NULL_ = nNULL, .DalsiVlastnosti = avJenVeView},
        {.UTyp = plg_utaAutor},
        {.UTyp = plg_utaZmenil},
        {.UTyp = plg_utaDatZmeny},
        {.UTyp = plg_utaBlokovaniEditoru},
    };
    TplgTabulkaDef m;
    m.SelfIdent = tMazani;
    m.JmenoSys = "ExtMazani";
    m.Atributy = {{.UTyp = plg_utaSystemoveCislo}, {.JmenoSys = "Nazev", .Typ = taNVarChar, .Delka = 20}};
    // The trigger sets @Mazat to 0 for the name 'x', and the delete script then skips its DELETE.
    m.TriggerBeforeDelete = "IF (SELECT Nazev FROM ExtMazani WHERE ID=@ID)=N'x' SET @Mazat = 0";
    TplgTabulkaDef n;
    n.SelfIdent = tNespravovana;
    n.JmenoSys = "ExtNespravovana";
    n.DalsiVlastnosti = tvNespravovana;
    n.Atributy = {{.UTyp = plg_utaSystemoveCislo}};
    // Every column but the ID has a default: a new row has nothing to write.
    TplgTabulkaDef v;
    v.SelfIdent = tVychozi;
    v.JmenoSys = "ExtVychozi";
    v.Atributy = {{.UTyp = plg_utaSystemoveCislo},
                  {.JmenoSys = "Poznamka", .Typ = taNVarChar, .Delka = 40, .NULL_ = nNULL},
                  {.JmenoSys = "Stav", .Typ = taInt, .NULL_ = nNOTNULL, .ServerDEFAULT = "0"}};
    // Slot 0 is empty so that each table's enum value is its index.
    d.Tabulky = {std::nullopt, z, m, n, v};
    // Each attribute is completed from its user type and then given values for the properties left
    // unset.
    for (auto& t : d.Tabulky)
        if (t)
            for (auto& a : t->Atributy) {
                DoplnAtributUzivatelskymTypem(a);
                DoplnNevyplneneVlastnosti(a);
            }

    // Five slots hold indices 0 to 4, with slot 0 left empty.
    d.Browse.resize(5);
    d.Browse[bZkouska] = {.SelfIdent = bZkouska, .Jmeno = "Zkouška", .HlavniTabulka = tZkouska,
                          .JmenoView = "hvw_ExtZkouska", .DMAkceClass = TridaAkci<ModulZkousky>("TdmZkousky"),
                          .EditorClass = TridaEditoruZkousky(), .GUID_ActionNew = GUIDNova, .GUID_ActionEdit = GUIDOprava,
                          .GUID_ActionDelete = GUIDMazani};
    // bMazani has only the delete GUID and no editor class.
    d.Browse[bMazani] = {.SelfIdent = bMazani, .Jmeno = "Mazání", .HlavniTabulka = tMazani,
                         .JmenoView = "hvw_ExtMazani", .DMAkceClass = TridaAkci<ModulZkousky>("TdmZkousky"),
                         .GUID_ActionDelete = GUIDMazani2};
    // bBezModulu has no module class, so tests construct its module directly.
    d.Browse[bBezModulu] = {.SelfIdent = bBezModulu, .Jmeno = "Bez modulu", .HlavniTabulka = tNespravovana,
                            .JmenoView = "hvw_ExtNespravovana"};
    d.Browse[bVychozi] = {.SelfIdent = bVychozi, .Jmeno = "Výchozí", .HlavniTabulka = tVychozi,
                          .JmenoView = "hvw_ExtVychozi", .DMAkceClass = TridaAkci<ModulZkousky>("TdmZkousky")};
    // Only e29 has a module class; e45 has none.
    TplgExtAkceDef e29;
    e29.BrowseID = 29;
    e29.DMAkceClass = TridaAkci<ModulHostitele>("TdmHostitele29");
    TplgExtAkceDef e45;
    e45.BrowseID = 45;
    d.ExtAkce.push_back(e29);
    d.ExtAkce.push_back(e45);
    return d;
}

class AkceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A configuration left by another test is replaced unless its system name is "Zkus".
        if (!PluginKonfigExistuje() || PluginKonfig().PluginSystemoveJmeno() != "Zkus")
            NahradPluginKonfig(VytvorKonfiguraci<KonfigZkousky>());
        NastavZdrojDefinic(DefiniceZkousky);
        denik.clear();
        EditorZkousky::uzivatel = nullptr;
        EditorZkousky::standardni = false;
        predchoziHandler_ = NastavFatalniHandler([this](const std::string& caption, const std::string& text) {
            fatalni.push_back(caption + ": " + text);
        });
        // User 7 is the value written into BlokovaniEditoru when a row is locked.
        hd->setJmenoPrehledu("hvw_ExtZkouska").setCisloPrehledu(100012).setCisloUzivatele(7);
    }
    void TearDown() override {
        NastavFatalniHandler(predchoziHandler_);
        NastavZdrojDefinic(nullptr);
    }

    // The batches sent to the database, in order.
    std::vector<std::string> davky() const { return db.batches(); }

    // db is declared before hd, because members initialize in declaration order and hd is created
    // from db.
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    std::vector<std::string> fatalni;

private:
    FatalniHandler predchoziHandler_;
};

}  // namespace akce_test

#pragma once
// Registration of the plug-in in the host's own tables: the extension attributes of host tables
// (TabUzivAtr), the own browses with their views and folders (TabObecnyPrehled, TabSoudky,
// TabSoudkyPoradi, TabPravaSoudky), the actions (TabExtKom), the relations (TabObecnaVazba), the
// translated message texts (TabExtHlasky) and the customisation group (TabSkupinaExt).
//
// Two installer steps write them: step 2 the external attributes, step 10 everything else.
// Nothing is compared: every run writes every applicable definition again as an upsert. Each
// step builds a pair of parallel lists, the scripts and their item names, and hands them to the
// dialog for browse and action changes, which shows the items, runs the scripts and ends with OK;
// any other end makes the step fail.
//
// Every value from the definitions, the database or the user enters the batches as a literal
// (framework/core/general/sql_literals.h). The view of a browse is dropped by its name in
// brackets (QUOTENAME), and the messages the batches raise are the argument of
// RAISERROR(N'%s', ...), so that a "%" in a translated text or a name is not read as a format.
//
// The dialog gets no title: step 10's dialog is titled by message 38 ("Vytvoření a změna
// základních přehledů, akcí a vazeb."), which the installer window gives it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/akce_prehledu.h"
#include "host/helios.h"

namespace plg {

// An external attribute whose browse number must be looked up by a browse system name: step 2
// collects them, step 10 resolves them.
struct TplgDPSNExtAttr {
    std::string Tabulka;
    std::string Atribut;
    std::string DPSN;
};

// The browse/action change dialog: shows the item names, runs the scripts (item i of nazvy
// belongs to item i of skripty) and answers whether it ended with OK.
using TZobrazeniPrehledu = std::function<bool(const host::Helios& helios, const std::vector<std::string>& nazvy,
                                              std::vector<std::string>& skripty)>;

// Installer step 2 (fills dpsnExtAttrs) and step 10 (resolves them).
bool KrokExterniAtributy(const host::Helios& helios, std::vector<TplgDPSNExtAttr>& dpsnExtAttrs,
                         const TZobrazeniPrehledu& dialog);
bool KrokPrehledyAkce(const host::Helios& helios, const std::vector<TplgDPSNExtAttr>& dpsnExtAttrs,
                      const TZobrazeniPrehledu& dialog);

// ---- the change-list pair --------------------------------------------------------------------

// Kind markers of the item names.
inline constexpr const char* ZnackaExtAtribut = "$EXATR$";
inline constexpr const char* ZnackaPrehled = "$VIEW$";
inline constexpr const char* ZnackaAkce = "$AKCE$";
inline constexpr const char* ZnackaVztah = "$VZTAH$";
inline constexpr const char* ZnackaSoudek = "$SOUDEK$";
inline constexpr const char* ZnackaHlasky = "$HLASKY$";
inline constexpr const char* ZnackaVlastni = "$VLASTNI$";
inline constexpr const char* ZnackaInfo = "$INFO$";

// Inside the comments "*/" is written "* /" and "/*" "/ *", so that a name cannot end the
// comment early or leave it open over the whole script.
// A heading: script "/* <heading> */", name "*** <heading> ***$INFO$".
void PridejNadpisZmeny(std::vector<std::string>& skripty, std::vector<std::string>& nazvy,
                       const std::string& nadpis);
// A script: "/* <name> */" CR <script>, name <name><marker>.
void PridejSkriptZmeny(std::vector<std::string>& skripty, std::vector<std::string>& nazvy, const std::string& nazev,
                       const std::string& znacka, const std::string& skript);

// ---- the actions of a module -----------------------------------------------------------------

// The TabExtKom upserts of all actions of a module (each after a CR, each followed by
// "IF @@ERROR<>0 GOTO CHYBAROLLBACK"). The caller declares @Cislo, @GUID, @DatPorizeni and
// @Autor and provides the label CHYBAROLLBACK. Every action GUID goes through the installation
// check of action GUIDs (a duplicate or malformed one ends the process).
std::string SkriptRegistraceAkci(const host::Helios& helios,
                                 const std::vector<std::unique_ptr<TplgAkctionContainer>>& akce,
                                 const std::string& trida);

// Makes SkriptRegistraceAkci the modules' answer to the registration GUID. A plug-in library
// does this when it is loaded (registrace_zapojeni.cpp).
void ZapojRegistraciAkci();

// ---- texts the steps use (exposed for the tests) ---------------------------------------------

// The registration batch of external attribute i (1-based index of the definitions), for a host
// TabUzivAtr with or without the optional columns. When the attribute's browse must be found by
// its system name, the entry is appended to dpsnExtAttrs. With the profile's basic columns only
// (Profil().uzivAtrJenZakladniSloupce) the optional columns and Obrazek are never written, the
// host's table is not asked for them, and a length of -1 stays "(-1)" instead of "(MAX)".
struct TVolitelneSloupceUzivAtr {
    bool HromadneZmenyAtr = false;
    bool JeKonverzeSQLSkript = false;
    bool GenerujVazbu = false;
};
std::string SkriptExterniAtribut(int i, const TVolitelneSloupceUzivAtr& sloupce,
                                 std::vector<TplgDPSNExtAttr>& dpsnExtAttrs);

// The language codes of the external messages, in the order they are written.
const std::vector<int>& JazykyExternichHlasek();

}  // namespace plg

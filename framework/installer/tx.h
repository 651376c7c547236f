#pragma once
// The change collector of one block of installer steps: the comparing steps hand it every
// difference between the plug-in's definitions and the database (a description for the user and,
// as a rule, one T-SQL statement); it keeps the statements in the order in which they must run
// and a tree of the same changes for display, and at the end of the block (Konec) hands both to
// the database-change dialog, which runs the statements the user keeps.
//
// Order of XSL: index drops that a column change needs, then head changes newest first, early
// changes newest first, middle changes oldest first, tail changes oldest first. Drops are early
// or head, creations and alterations middle, re-creations of computed columns, new triggers and
// indexes tail.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/definitions/plg_type.h"
#include "host/helios.h"

namespace plg {

// Order class of a change (argument Pridat).
enum TPoradiZmeny : int {
    pzStred = 0,   // middle: before the tail block, in the order collected
    pzBrzy = 1,    // early: right after the head block, a later one before an earlier one
    pzKonec = 2,   // tail: appended
    pzZacatek = 3, // head: at the start, a later one before an earlier one
};

// The change tree.
struct TZmena {
    std::string Popis;  // description shown to the user
    std::string Sql;    // the (wrapped) statement; empty for an information line
};
struct TZmenyObjektu {
    std::string Nazev;  // column, constraint, "$TRIGGER$" + trigger name, index
    std::vector<TZmena> Zmeny;
};
struct TZmenyTabulky {
    std::string Nazev;
    std::vector<TZmenyObjektu> Objekty;
};
struct TZmenyModulu {  // a procedure or function
    std::string Nazev;
    std::vector<TZmena> Zmeny;
};

// One column as the catalogue describes it.
struct TSloupecDB {
    std::string Jmeno;      // COLUMN_NAME
    std::string Typ;        // DATA_TYPE (systypes.name)
    bool Identity = false;  // AutoIncrement
    bool Nullable = false;  // IS_NULLABLE
    int Delka = 0;          // CHARACTER_OCTET_LENGTH (syscolumns.prec; -1 for MAX)
    int Presnost = 0;       // NUMERIC_PRECISION (xprec)
    int Meritko = 0;        // NUMERIC_SCALE
    std::string Pocitany;   // COMPUTED: the expression of a computed column, else empty
};

// A constraint of the database or of the definitions (keys, defaults, checks).
struct TPomConstraintObject {
    std::string Jmeno;
    std::string Vyraz;
    int Blokovano = 0;
    std::string VlastniTabulka;
};
// A foreign key.
struct TPomConstraintFKObject {
    std::string Jmeno;
    std::string Tabulka;   // referenced table
    std::string Atributy;  // referenced columns, comma list
    int Blokovano = 0;
    std::string VlastniTabulka;
    // The referenced columns as read (blank separated, trimmed): every blank becomes ",".
    static std::string AtributyZeSeznamu(const std::string& seznam);
};
// An index.
struct TIndexKontrola {
    std::string Jmeno;
    std::string Atributy;  // key columns, comma list
    std::string Included;
    std::string Where;
    bool Clustered = false;
    bool Unique = false;
};
// A trigger, procedure or function: its key and its script; for a database trigger its state.
struct TSkriptObjektu {
    std::string Klic;
    std::string Nazev;    // trigger name (triggers), for the drop and enable statements
    std::string Tabulka;  // trigger table (triggers)
    std::string Skript;
    bool Zakazany = false;
};

// A constraint name read back: kind prefix (upper case), table and columns (comma list).
struct TNazevOmezeni {
    std::string Prefix;
    std::string Tabulka;
    std::string Sloupce;
};
TNazevOmezeni RozlozNazevOmezeni(const std::string& nazev);

class Tx;
// The database-change dialog as the installer window gives it: shows the tree, runs the
// statements the user keeps and answers whether it ended with OK.
using TZobrazeniZmen = std::function<bool(const host::Helios& helios, const Tx& zmeny)>;

class Tx {
public:
    explicit Tx(host::Helios helios);

    // The block covers other databases than the session's: every statement is then wrapped to
    // run in the tested database.
    void NastavPrepinani(bool prepinat, std::string aktDB);
    void NastavTestDB(std::string testDB) { FTestDB = std::move(testDB); }
    const std::string& TestDB() const { return FTestDB; }

    void PridejDoSL_Tab(const std::string& ATab, const std::string& AAtr, const std::string& AText,
                        const std::string& ASQL, TPoradiZmeny Pridat);
    void PridejDoSL_UProc(const std::string& AUProc, const std::string& AText, const std::string& ASQL);

    // Columns: SetTabulka ends the comparison of the previous table (its defined columns not met
    // are added) and starts the given one; Kontrola compares one database column of it.
    void SetTabulka(TplgTabulka ATabulka);
    void Kontrola(const TSloupecDB& sloupec);

    // The indexes of the database on the compared tables: table -> index -> its columns (key and
    // included). A column that is dropped or altered has its indexes dropped first; the index
    // step then re-creates those that are still defined.
    void NastavIndexyDB(std::map<std::string, std::map<std::string, std::vector<std::string>>> indexy);
    // Indexes dropped for column changes, as "TABLE.INDEX" in upper case.
    const std::set<std::string>& ZruseneIndexy() const { return FZruseneIndexy; }

    // Comparisons of the steps of Part two of the block (lists as read from the database and
    // built from the definitions; the collector sorts them). Each walk calls zpracujZpravy (when
    // given) once per round, so that the window processes its messages during a long comparison.
    using TZpracujZpravy = std::function<void()>;
    void KontrolujOmezeni_PK_UQ(std::vector<TPomConstraintObject> db, std::vector<TPomConstraintObject> def,
                                const TZpracujZpravy& zpracujZpravy = {});
    void KontrolujDefaultyChecky(std::vector<TPomConstraintObject> db, std::vector<TPomConstraintObject> def,
                                 const TZpracujZpravy& zpracujZpravy = {});
    void KontrolujOmezeni_FK(std::vector<TPomConstraintFKObject> db, std::vector<TPomConstraintFKObject> def,
                             const TZpracujZpravy& zpracujZpravy = {});
    void KontrolujTriggers(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                           const TZpracujZpravy& zpracujZpravy = {});
    // Indexes per table name (the database entries of indexes dropped for column changes are
    // taken as gone); a round is one definition.
    void KontrolujIndex(std::vector<std::pair<std::string, TIndexKontrola>> db,
                        std::vector<std::pair<std::string, TIndexKontrola>> def, const TZpracujZpravy& zpracujZpravy = {});
    void KontrolujUlozeneProcedury(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                                   const TZpracujZpravy& zpracujZpravy = {});
    void KontrolujUzivatelskeFunkce(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                                    const TZpracujZpravy& zpracujZpravy = {});

    // Shows and runs the collected changes: true without any dialog when nothing was collected,
    // else the dialog's answer (false without a dialog).
    bool Konec(const TZobrazeniZmen& dialog);

    // Expression comparison of the database's and the defined text.
    bool StejnyVyraz(const std::string& databaze, const std::string& definice);

    // The statements in the order of execution.
    std::vector<std::string> XSL;
    std::vector<TZmenyTabulky> FSL_Tab;
    std::vector<TZmenyModulu> FSL_UProc;
    // Default constraints created together with new columns.
    std::vector<std::string> PridavaneDefaultySL;
    int IndexZacatek = 0;
    int IndexKonec = 0;

private:
    std::string ObalPrepnutim(const std::string& sql) const;
    std::string SkriptPridaniAtributu(const TplgTabulkaDef& t, const TplgAtributTabulky& a);
    void ZnovuVytvorAtribut(const TplgTabulkaDef& t, const std::string& sloupec, const TplgAtributTabulky& a,
                            const std::string& pocitanyDB);
    void PridejZruseniOmezeni(const std::string& omezeni, const std::string& tabulka);
    void ZrusIndexySloupce(const std::string& tabulka, const std::string& sloupec);
    void modulyPorovnej(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def, bool funkce,
                        const TZpracujZpravy& zpracujZpravy);
    bool stejnyCheck(const std::string& definice, const std::string& databaze, const std::string& sloupce);
    std::int32_t verzeSQL();

    host::Helios FHelios;
    std::string FAktDB;
    std::string FTestDB;
    bool FPrepinat = false;
    TplgTabulka FTabulka = 0;
    std::vector<bool> FPole;
    int FPocetZruseniIndexu = 0;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> FIndexyDB;
    std::set<std::string> FZruseneIndexy;
    std::int32_t FVerzeSQL = -1;
};

}  // namespace plg

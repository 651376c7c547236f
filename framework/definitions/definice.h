#pragma once
// The plug-in's definition tables as process-wide data.
//
// A plug-in describes its tables, browses, bindings, attributes, relations, procedures and
// scripts in constant tables; at load it names the function that builds them
// (NastavZdrojDefinic). The framework works on one process-wide copy, which the per-call
// preparation completes and translates in place. Tests start from a fresh copy with
// ObnovDefinice.

#include <string_view>
#include <optional>
#include <vector>

#include "framework/definitions/plg_type.h"

namespace plg {

struct TplgDefinicePluginu {
    // plgTable, indexed by TplgTabulka; an empty optional is a table without definition
    // (always the case for value 0 when the plug-in's tables start at 1).
    std::vector<std::optional<TplgTabulkaDef>> Tabulky;
    // plgBrowse, indexed by TplgBrowse; entry 0 is the empty browse.
    std::vector<TplgVychoziNastaveniBrowse> Browse;
    // plgSoudky, indexed by TplgSoudek.
    std::vector<TplgSoudekDef> Soudky;
    // The first used browse and folder; -1: the plug-in defines none.
    int PrvniBrowse = 1;
    int PrvniSoudek = -1;
    // Numbered tables: entry 0 empty, real entries from 1.
    std::vector<TplgExtAkceDef> ExtAkce;              // plgExtAkce
    std::vector<TplgExterniAtribut> ExtAttr;          // plgExtAttr
    std::vector<TplgVztahDef> Vazby;                  // plgVazby
    std::vector<TplgUlozenaProcedura> UProc;          // plgUProc
    std::vector<TplgUzivatelskaFunkce> Funkce;        // plgFunkce
    std::vector<TplgExterniTrigger> ExtTrigger;       // plgExtTrigger
    std::vector<TplgZmenovySkript> Zmeny;             // plgZmeny
    std::vector<TplgEditorControllerDef> EditorControllers;
};

// Tables that hold only their empty entries: a plug-in without any definitions.
TplgDefinicePluginu PrazdneDefinice();

using TplgZdrojDefinic = TplgDefinicePluginu (*)();

// Names the function that builds the plug-in's constant tables and starts a fresh copy of
// them. Without a source the tables are those of PrazdneDefinice.
void NastavZdrojDefinic(TplgZdrojDefinic zdroj);

// The process-wide tables (built from the source on first use).
TplgDefinicePluginu& Definice();

// Replaces the process-wide tables by a fresh copy built from the source.
void ObnovDefinice();

// ---- completion of the table definitions ----------------------------------------------------
// Carried out once per process by the per-call preparation, table by table in index order.

// The predecessor's columns not named in the table's VyjmuteAttrPredka (one name per line,
// compared without regard to case) follow the table's own columns, in the predecessor's
// order. Unless the table has flag tvZdedeneKlice, a taken column loses PK_UQ, ForeignKey and
// CHECK; in a taken Pocitany every "<predecessor>." becomes "<table>." (ignoring case).
void PrevezmiAtributyPredka(TplgTabulkaDef& tabulka, const TplgTabulkaDef& predek);

// A column with a user type takes, in every field that is empty, 0 or the first enumeration
// member, the value of the user type's default column (SkupinaNastav and SkupinaNastavTxt
// never; the default CHECK as a format whose "%s" is the column's name); UTyp becomes
// plg_utaZadny. A column without a user type is left as it is.
void DoplnAtributUzivatelskymTypem(TplgAtributTabulky& a);

// NULL_ nNic becomes nNOTNULL; Vyzadovany and Verejny vDefault become vFalse.
void DoplnNevyplneneVlastnosti(TplgAtributTabulky& a);

// The whole completion of every defined table, in index order: inheritance (when Predek is
// set), user types, then the unset properties. With checking on, each table also passes the
// self-check's column checks in their places (plg_ladit.h): the predecessor before the
// inheritance, each column to be taken before it is taken, each completed column, and last the
// table's ID column; a fault ends the process as every definition fault does.
void DoplnDefiniceTabulek(TplgDefinicePluginu& d, bool kontrolovat = false);

// Equality of system names without regard to letter case.
bool JmenaShodna(std::string_view a, std::string_view b);

}  // namespace plg

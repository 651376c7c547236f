#pragma once
// The installer's SQL builders: which definitions apply to the running installation, the SQL
// type text of a column, the CREATE TABLE text of a plug-in table, the complete and named
// constraint lists of the tables, the small statements (GRANT, USE, re-enabling a constraint,
// CREATE INDEX), the author expression of registration rows, the names read out of trigger,
// procedure and function scripts, and the two batches around the change scripts.
//
// Values enter the texts as Unicode literals (framework/core/general/sql_literals.h); names that
// come from the database catalogue go through SqlIdentifikator. Line breaks are single CRs, CR LF
// only inside CREATE TABLE.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/definitions/plg_type.h"
#include "host/helios.h"

namespace plg {

// The types written with a length: the character and binary types and TIME.
bool TypSDelkou(TplgTypAtributu t);

// The items of a comma list, each trimmed (an empty list gives one empty item).
std::vector<std::string> RozdelCarkami(std::string_view seznam);

// ---- applicability ---------------------------------------------------------------------------

// The current legislation of the installation run (the installer window reads it from
// TabHGlob each time it opens); -1 until set.
void NastavLegislativuInstalace(int legislativa);
int LegislativaInstalace();

// The set is empty or holds the current legislation (a legislation outside 0 .. 255: false).
bool PlatiProInstalaci(const TplgMnozinaLegislativa& legislativa);

// The table is defined, not temporary ("#"), managed, applies to the legislation and, with the
// Unicode flag, takes part in the Unicode conversion. With both database names given, its
// database (Databaze, or A when empty) must also equal B (ignoring case).
bool PlatiTabulka(const TplgTabulkaDef* t, std::string_view databazeA = {}, std::string_view databazeB = {},
                  bool unicode = false);

// ---- type and table texts --------------------------------------------------------------------

// The SQL type text: the type name in upper case; the length in parentheses for a name with
// CHAR or BINARY (-1 as MAX); else "(precision,scale)" for NUMERIC and the subtype after a blank
// (it must begin with IDENTITY: anything else is a fault of the definitions, which ends the
// process); then " NULL" or " NOT NULL". The catalogue side passes "IDENTITY(1,1)" for an
// identity column; the definition side is SqlTypAtributu (plg_type.h), which gives equal texts.
std::string TypAtributuSQL(std::string_view typ, std::string_view podtyp, std::string_view delka,
                           bool nullable, std::string_view presnost, std::string_view meritko);

// "CREATE TABLE dbo.<name>(" CR LF, the plain columns, the computed columns, the primary-key,
// unique and check constraints, ")"; an undefined index gives a comment only.
std::string SkriptVytvoreniTabulky(TplgTabulka t);

// Once per process and table: the column-level keys, checks, foreign keys and defaults become
// entries of the table's constraint list, and every constraint gets its name (given names are
// checked by the self-check, missing ones generated as prefix "__" table ("__" column)...).
void InicializujOmezeni();

// Prefix "__" table ("__" + column)... of a constraint of the given kind over the comma list.
std::string NazevOmezeni(TplgConstraint typ, std::string_view tabulka, std::string_view sloupce);

// ---- small statements ------------------------------------------------------------------------

// "GRANT ALL ON <name> TO PUBLIC" for kinds 0 (procedure), 1 (view) and 2 (function), else "".
std::string SkriptPrav(int druh, const std::string& nazev);
// "USE [<name>]" with "]" doubled; "" for an empty name.
std::string SkriptUse(const std::string& databaze);
// Runs SkriptUse through the host when it is not empty.
void PrepniDatabazi(const host::Helios& helios, const std::string& databaze);
// "ALTER TABLE <table> WITH CHECK CHECK CONSTRAINT <name>"
std::string SkriptZapnutiOmezeni(const std::string& tabulka, const std::string& omezeni);
// "[DROP INDEX <table>.<index> ]CREATE [UNIQUE ]CLUSTERED|NONCLUSTERED INDEX <index> ON
// <table>(<columns>)[ INCLUDE (<included>)] [WHERE <filter>]"
std::string SkriptIndexu(const std::string& index, const std::string& tabulka, const std::string& sloupce,
                         bool zrusit, bool unikatni, bool clustered, const std::string& where,
                         const std::string& included);
// The author of registration rows: N'<system name>'+N' ('+SUSER_SNAME()+N')'
std::string SqlAutorPluginu();

// ---- names from scripts ----------------------------------------------------------------------

// The lines of a script (split at CR LF, CR or LF).
std::vector<std::string> RadkySkriptu(std::string_view text);

// The table of a trigger script, upper case, brackets and the owner "DBO." removed (so that it
// compares with the catalogue's table name).
std::string TabulkaTriggeru(std::string_view skript);
// The trigger's name, upper case, brackets and a leading "DBO." removed.
std::string NazevTriggeru(std::string_view skript);

struct TNazevZeSkriptu {
    std::string Nazev;        // upper case with the owner: "DBO.<NAME>"; empty when not found
    std::size_t Pozice = 0;   // 1-based position of the bare name in the script when the script
                              // names no "dbo." owner (insert it there); 0 otherwise
    std::string NazevSkriptu; // the name as the script writes it (brackets removed), with "dbo."
};
TNazevZeSkriptu NazevProceduryZeSkriptu(std::string_view skript);
TNazevZeSkriptu NazevFunkceZeSkriptu(std::string_view skript);

// The message's GUID without its braces when it has one, else the literal.
std::string GuidHlaskyNeboText(TplgTxt hlaska, const std::string& literal);

// The lines joined (each ending in CR LF) with trailing CR, LF and blanks removed.
std::string TextBezKoncovychZnaku(std::string_view text);

// A text to stand inside "/* ... */": "*/" becomes "* /" and "/*" becomes "/ *", so that a
// name, a caption or a database text can neither end the comment early nor leave a nested one
// open over the rest of the batch (T-SQL comments nest).
std::string TextDoKomentare(std::string text);

// ---- change scripts --------------------------------------------------------------------------

// One change script as it runs: its version tested against TabPluginInfo under a table lock
// (at or above it: message 31 is raised and nothing runs), then the script, all of it inside
// TRY ... CATCH with one transaction, so that an error in the script rolls back what ran before
// it and reaches the caller. `verze` is the version as 12 hexadecimal digits.
std::string SkriptZmenovehoSkriptu(const std::string& verze, const std::string& systemoveJmeno,
                                   const std::string& skript);

// Disables again every trigger recorded in TabTriggeryZakazane before the change scripts that
// is enabled now, then empties the table; a failing command raises its text.
std::string SkriptZnovuZakazaniTriggeru();

}  // namespace plg

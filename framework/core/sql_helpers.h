#pragma once
// The shared pieces of the plug-ins' database traffic through the host context: temporary ID
// tables, small existence tests, the journal entry and the check of a chosen catalogue record
// for blocked, closed or forbidden state. Literals are built by framework/core/general.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/helios.h"

namespace plg {

// Whose transaction a write unit runs in (see SqlAsOneUnit).
enum class UnitTransaction {
    OfTheUnit,        // the unit opens one around the statements and commits it at their end
    OfTheStatements,  // the statements open and end their own (BEGIN TRANSACTION … COMMIT)
};

// A batch that writes with more than one statement, as one unit: all of it is stored or none.
//     BEGIN TRY BEGIN TRANSACTION\r<statements>\rCOMMIT END TRY
//     BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH          (on one line)
// A failing statement rolls the unit back and its error goes on to the caller, so no transaction
// stays open on the host's shared session; no session setting is changed. Statements that open
// and end their own transaction get the TRY … CATCH only ("BEGIN TRY\r<statements>\rEND TRY
// BEGIN CATCH …"): a RETURN after their own COMMIT would leave a transaction of the unit open.
std::string SqlAsOneUnit(const std::string& statements,
                         UnitTransaction transaction = UnitTransaction::OfTheUnit);

// The lines of a batch joined by CR ("\r"), the host's line break in SQL text; no CR at the end.
std::string SpojCR(std::initializer_list<std::string> lines);

// A column of the query read by name, Null (and Empty) replaced by the default.
platform::Variant SloupecNVL(const host::HeQuery& query, const char* column, const platform::Variant& fallback);

// Creates the temporary table (one column ID INT NOT NULL) or empties it, then inserts the IDs
// of the comma list in batches of 25 INSERT statements. Each item is trimmed, empty items are
// skipped, and every item must be an integer: otherwise nothing is run and std::runtime_error
// says which item. The table name includes its "#".
void NaplnTempTabulkuID(const host::Helios& helios, std::string_view ids, const std::string& table);

// Drops the temporary table when it exists.
void ZrusTempTabulku(const host::Helios& helios, const std::string& table);

// A temporary ID table of one action: filled by Napln (NaplnTempTabulkuID), dropped by Zrus
// (ZrusTempTabulku) or, at the latest, when the holder goes out of scope, on every way out.
// The drop in the destructor raises nothing: when an action leaves by a failure, that failure
// is what the user must see.
class TTempTabulkaID {
public:
    TTempTabulkaID(const host::Helios& helios, std::string table);
    ~TTempTabulkaID();
    TTempTabulkaID(const TTempTabulkaID&) = delete;
    TTempTabulkaID& operator=(const TTempTabulkaID&) = delete;

    void Napln(std::string_view ids);
    // Drops the table now (once; its failure is raised).
    void Zrus();
    const std::string& Nazev() const { return table_; }

private:
    host::Helios helios_;
    std::string table_;
    bool aktivni_ = true;
};

// The marked IDs; when none is marked, the current row's ID as decimal text ("0" for none).
std::string OznaceneNeboAktualniID(const host::Helios& helios);

// The current row's ID; 0 when it is Null or Empty.
std::int32_t AktualniIDCislo(const host::Helios& helios);

// True when no row of the table (which may carry an alias) meets the condition (a blank
// condition: when the table is empty).
bool NeexistujeZaznam(const host::Helios& helios, const std::string& table, const std::string& condition);

// SELECT DB_NAME()
std::string NazevDatabaze(const host::Helios& helios);

// The table has the column.
bool ExistujeSloupec(const host::Helios& helios, const std::string& table, const std::string& column);

// A journal entry through hp_ZapisDoZurnalu: the text becomes the system name + " - " + text,
// cut to 255 characters.
void ZapisDoZurnalu(const host::Helios& helios, std::uint8_t kind, std::int32_t number, const std::string& text);
// The same with the system name given (ZapisDoZurnalu takes the configuration's).
void ZapisDoZurnaluSJmenem(const host::Helios& helios, const std::string& systemName,
                           std::uint8_t kind, std::int32_t number, const std::string& text);

// Gives the focus to the control the caller checked; empty: no control.
using ZaostreniPrvku = std::function<void()>;

// Checks the catalogue rows of the table that meet the condition for blocked (result 1) and
// forbidden or closed (result 2) state and tells the user; 0 when there is nothing to say or
// the table is not one of the checked catalogues. With asking on, a blocked record is offered
// with "Přesto vybrat ?" and a No makes the result 2. Result 2 focuses the control.
int KontrolaBlokovani(const host::Helios& helios, const std::string& table, const std::string& condition,
                      bool ask, const ZaostreniPrvku& control, std::int32_t periodId);
// The same with the condition "X.ID=<id>".
int KontrolaBlokovaniID(const host::Helios& helios, const std::string& table, std::int32_t id,
                        bool ask, const ZaostreniPrvku& control, std::int32_t periodId);

}  // namespace plg

#pragma once
// Definition records of a plug-in: every database object and host registration that a plug-in
// needs is described by rows of these types in constant tables compiled into the library.
// The framework reads them at run time (completion, dispatch, self-check, installer).
//
// Conventions:
// - Texts are UTF-8, empty by default.
// - A field named like a text field followed by "Txt" is a row number of the message table;
//   when it is not 0 its text in the user's language replaces the paired text, 0 keeps the
//   literal.
// - Every numbered definition table keeps an empty entry 0; real entries start at 1.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/definitions/hlasky.h"

namespace plg {

// ---- enumerations ---------------------------------------------------------------------------

// Column type.
enum TplgTypAtributu : std::uint8_t {
    taBlbe,  // no type
    taInt,
    taIdentity,
    taInt64,
    taIdentity64,
    taSmallInt,
    taByte,
    taBoolean,
    taVarChar,
    taChar,
    taText,
    taNVarChar,
    taNChar,
    taNText,
    taBinary,
    taVarBinary,
    taImage,
    taDateTime,
    taTime,
    taNumeric_4_2,
    taNumeric_5_2,
    taNumeric_7_2,
    taNumeric_9_2,
    taNumeric_15_0,
    taNumeric_19_2,
    taNumeric_19_6,
    taNumeric_20_6,
    taNumeric_28_0,
    taFloat,
};
inline constexpr int PocetTypuAtributu = 29;

enum TplgPodtypAtributu : std::uint8_t { ptaZadny, ptaIdentity };

// User attribute type: a column completed from a default column definition.
enum TplgUzivatelskyTypAtributu : std::uint8_t {
    plg_utaZadny,
    plg_utaSystemoveCislo,
    plg_utaSystemoveCislo64,
    plg_utaAutor,
    plg_utaDatPorizeni,
    plg_utaZmenil,
    plg_utaDatZmeny,
    plg_utaBlokovaniEditoru,
    plg_utaGUID,
    plg_utaSazbaDPH,
    plg_utaCena,
    plg_utaMena,
    plg_utaTextChyby,
    plg_utaImpSoubor,
    plg_utaSkupZbo,
    plg_utaRegCis,
};
inline constexpr int PocetUzivatelskychTypu = 16;

enum TplgNULL : std::uint8_t { nNic, nNOTNULL, nNULL };
enum TplgBool : std::uint8_t { vDefault, vFalse, vTrue };
enum TplgPK_UQ : std::uint8_t { puNic, puPrimaryKey, puUnique };

enum TplgConstraint : std::uint8_t {
    coChyba,  // none
    coPrimaryKey,
    coUnique,
    coCheck,
    coForeignKey,
    coDefault,
    coIndex,
    coIndexClustered,
    coIndexUnique,
};
inline constexpr int PocetConstraintu = 9;

// Editor kind of an external attribute.
enum TplgTypExtAtr : std::uint8_t {
    eaChyba,  // none
    eaUserDef,
    eaNormal,
    eaMemo,
    eaComboBox,
    eaBrowse,
    eaDateTime,
    eaTime,
    eaFile,
    eaDirectory,
    eaCalcEdit,
};

enum TplgTypVztahu : std::uint8_t { tvZadny, tv11, tv1N };

// The host legislations an object is installed for; empty means every legislation.
using TplgMnozinaLegislativa = std::bitset<256>;

// Per-plug-in enumerations of tables, browses and folders: value 0 is the empty member, the
// plug-in names the others (see its definition unit).
using TplgTabulka = int;
using TplgBrowse = int;
using TplgSoudek = int;

// ---- class references -----------------------------------------------------------------------

// Base of every action module (framework/core/akce_prehledu.h).
class TplgAkcePrehleduBase {
public:
    virtual ~TplgAkcePrehleduBase() = default;
};

// Class references. The definition tables only name classes; what a class reference can do
// (create an instance) is declared where the instances live: action modules in
// framework/core/akce_prehledu.h, editor windows and editor controllers with the user
// interface.
struct TplgAkceTrida;
struct TplgFormTrida;
struct TplgControllerTrida;
using TplgAkcePrehleduBaseClass = const TplgAkceTrida*;
using TplgFormClass = const TplgFormTrida*;
using TplgControllerClass = const TplgControllerTrida*;

// ---- records --------------------------------------------------------------------------------

// One row of the SQL type table.
struct TplgDefTypu {
    TplgTypAtributu SelfIdent = taBlbe;
    std::string_view T;  // SQL type name
    TplgPodtypAtributu X = ptaZadny;
    std::uint8_t P = 0;  // precision (NUMERIC only)
    std::uint8_t S = 0;  // scale (NUMERIC only)
};

// One column of a plug-in table.
struct TplgAtributTabulky {
    std::string JmenoSys;
    std::string JmenoVerejne;
    TplgTxt JmenoVerejneTxt = 0;
    std::string JmenoVerejneZkr;
    TplgTxt JmenoVerejneZkrTxt = 0;
    TplgTypAtributu Typ = taBlbe;
    TplgUzivatelskyTypAtributu UTyp = plg_utaZadny;
    std::int16_t Delka = 0;        // -1: MAX
    std::string Pocitany;          // expression of a computed column
    TplgNULL NULL_ = nNic;         // the column's NULL setting ("NULL" is taken by the language)
    TplgPK_UQ PK_UQ = puNic;
    std::string ForeignKey;        // "Table(Column)"
    std::string ServerDEFAULT;
    std::string CHECK;
    TplgBool Vyzadovany = vDefault;
    TplgBool Verejny = vDefault;
    std::string Konverze;          // lines "value=text"; the value NULL stands for the empty value
    TplgTxt KonverzeTxt = 0;
    std::uint8_t SirkaSloupce = 0;
    std::string MaskaDisplay;
    bool Sumovat = false;
    std::string SkupinaNastav;
    TplgTxt SkupinaNastavTxt = 0;
    std::string Hint;
    TplgTxt HintTxt = 0;
    // bit 0: column of the view only; 1 picture; 2 percentage bar; 3 colour; 4 state
    std::uint8_t DalsiVlastnosti = 0;
    std::string HeliosAttr;        // "HostTable.Column"
};

// One table constraint.
struct TplgConstraintTabulky {
    std::string JmenoSys;
    TplgConstraint Typ = coChyba;
    std::string Atributy;
    std::string Vyraz;
    std::string VlastniAtributy;
    std::string CiziTabulka;
    std::string CiziAtributy;
    std::string Included;
    std::string Where;
};

// Flags of TplgTabulkaDef::DalsiVlastnosti.
inline constexpr std::uint8_t tvBezID = 1;                 // the table needs no ID column
inline constexpr std::uint8_t tvNespravovana = 2;          // not managed: no install, no editing
inline constexpr std::uint8_t tvBezUnicode = 4;            // left out of the Unicode conversion
inline constexpr std::uint8_t tvZdedeneKlice = 8;          // inherited columns keep keys and checks
inline constexpr std::uint8_t tvNezamykatNovou = 16;       // the editor does not lock a new row

// Flags of TplgAtributTabulky::DalsiVlastnosti.
inline constexpr std::uint8_t avJenVeView = 1;

// One plug-in table.
struct TplgTabulkaDef {
    TplgTabulka SelfIdent = 0;
    std::string JmenoSys;  // "#..." is a temporary table
    std::string Jmeno;
    TplgTxt JmenoTxt = 0;
    TplgMnozinaLegislativa Legislativa;
    std::string Databaze;
    TplgTabulka Predek = 0;
    std::string VyjmuteAttrPredka;  // one column name per line
    std::vector<TplgAtributTabulky> Atributy;
    std::vector<TplgConstraintTabulky> Constraints;
    std::uint8_t DalsiVlastnosti = 0;
    std::string PrimarniKlic;
    std::string TriggerBeforeDelete;
    std::string AfterCreateTable;
    std::string DefiniceTriggeru;
    bool _BylInitConstraints = false;

    int PocetAtributu() const { return static_cast<int>(Atributy.size()); }
    int PocetConstraints() const { return static_cast<int>(Constraints.size()); }
};

// Default column definition of one user attribute type.
struct TplgUzivatelskeAtributyDef {
    TplgUzivatelskyTypAtributu SelfIdent = plg_utaZadny;
    TplgAtributTabulky A;
};

// One of the plug-in's own browses.
struct TplgVychoziNastaveniBrowse {
    TplgBrowse SelfIdent = 0;
    std::string Jmeno;  // "*": the public name of the main table
    TplgTxt JmenoTxt = 0;
    TplgTabulka HlavniTabulka = 0;
    std::string JmenoView;
    std::string DefiniceView;
    bool Neni_v_DB = false;
    std::string BlobTableName;
    std::string SELECT;
    std::string ORDERBY;
    TplgAkcePrehleduBaseClass DMAkceClass = nullptr;
    TplgFormClass EditorClass = nullptr;
    TplgSoudek Soudek = 0;
    TplgBrowse Predek = 0;
    TplgMnozinaLegislativa Legislativa;
    std::string Pomocnicek;
    TplgTxt PomocnicekTxt = 0;
    std::string AttrFor_sqlSklad;
    std::string AttrFor_sqlSbornik;
    std::string AttrFor_sqlPokladna;
    std::string AttrFor_sqlIDObdobi;
    std::string AttrFor_sqlIDMzdObd;
    std::string AttrFor_sqlKategorieKJ;
    std::string AttrFor_sqlRadaUctenek;
    std::string GUID_ActionNew;
    std::string GUID_ActionEdit;
    std::string GUID_ActionDelete;
};

// Binding of one host browse to an action module.
struct TplgExtAkceDef {
    std::int32_t BrowseID = 0;
    TplgAkcePrehleduBaseClass DMAkceClass = nullptr;
    TplgFormClass EditorClass = nullptr;
    std::string GUID_ActionNew;
    std::string GUID_ActionEdit;
    TplgMnozinaLegislativa Legislativa;
};

// One external attribute: a column of a host table's extension table.
struct TplgExterniAtribut {
    std::string JmenoTabulky;
    std::string JmenoSys;
    std::string JmenoVerejne;
    TplgTxt JmenoVerejneTxt = 0;
    std::string JmenoVerejneZkr;
    TplgTxt JmenoVerejneZkrTxt = 0;
    TplgTypAtributu Typ = taBlbe;
    std::int32_t Delka = 0;
    bool Verejny = false;
    TplgBool Editovatelny = vDefault;
    std::uint8_t SirkaSloupce = 0;
    std::string MaskaDisplay;
    bool Sumovat = false;
    bool ProcentniPruh = false;
    bool Barva = false;
    bool Obrazek = false;
    bool Tisknout = false;
    bool StavAtr = false;
    bool Kopirovat = false;
    bool HromadneZmenyAtr = false;
    std::string Konverze;
    TplgTxt KonverzeTxt = 0;
    bool JeKonverzeSQLSkript = false;
    std::string Poznamka;
    TplgTxt PoznamkaTxt = 0;
    std::string Bublina;
    TplgTxt BublinaTxt = 0;
    TplgTypExtAtr TypExtAtr = eaChyba;
    std::int32_t ExtEd_BrowseID = 0;
    std::string ExtEd_BrowseDPSN;
    std::string ExtEd_Atr;
    bool ExtEd_PrimaEditace = false;
    std::string ExtEd_Podminka;
    std::string ExtEd_Zalozka;
    TplgTxt ExtEd_ZalozkaTxt = 0;
    std::int32_t ExtEd_Poradi = 0;
    bool GenerujVazbu = false;
    TplgTypVztahu VazbaTypMoje = tvZadny;
    std::string VazbaNazevMoje;
    std::string VazbaNazevMojeSys;
    TplgTypVztahu VazbaTypCizi = tvZadny;
    std::string VazbaNazevCizi;
    std::string VazbaNazevCiziSys;
    TplgMnozinaLegislativa Legislativa;
};

// One relation between two tables or views.
struct TplgVztahDef {
    std::string GUIDVazby;
    TplgMnozinaLegislativa Legislativa;
    std::string TabLStr;
    std::string NazevLP;
    TplgTxt NazevLPTxt = 0;
    std::string NazevLPSys;
    TplgTypVztahu TypLP = tvZadny;
    std::string TabPStr;
    std::string NazevPL;
    TplgTxt NazevPLTxt = 0;
    std::string NazevPLSys;
    TplgTypVztahu TypPL = tvZadny;
    std::string Join;  // "<HT>" stands for the main table in a relation of a table to itself
};

struct TplgUlozenaProcedura {
    TplgMnozinaLegislativa Legislativa;
    std::string Databaze;
    std::string Text;  // the complete CREATE PROCEDURE statement
};

struct TplgUzivatelskaFunkce {
    TplgMnozinaLegislativa Legislativa;
    std::string Databaze;
    std::string Text;  // the complete CREATE FUNCTION statement
};

struct TplgExterniTrigger {
    std::string JmenoTabulky;
    TplgMnozinaLegislativa Legislativa;
    std::string TriggerSkript;  // "CREATE TRIGGER et_<table>..."
};

struct TplgZmenovySkript {
    std::int64_t PlatiOd = 0;  // plug-in version in the packed host layout
    std::string Skript;        // "UNICODE": convert the plug-in's tables to Unicode
};

struct TplgSoudekDef {
    TplgSoudek SelfIdent = 0;
    std::string Jmeno;  // at most 40 characters
};

struct TplgEditorControllerDef {
    std::string FormIdent;
    TplgControllerClass ControllerClass = nullptr;
};

// ---- the framework's constant tables --------------------------------------------------------

// The SQL type table, indexed by TplgTypAtributu.
extern const std::array<TplgDefTypu, PocetTypuAtributu> plgDefTypu;

// "" and "IDENTITY", indexed by TplgPodtypAtributu.
extern const std::array<std::string_view, 2> plgPodtypText;

// Constraint name prefixes, indexed by TplgConstraint ("!chyba!", "PK", "UQ", ...).
extern const std::array<std::string_view, PocetConstraintu> plgPrefixConstraint;

// Null clauses, indexed by TplgNULL ("!chyba!", "NOT NULL", "NULL").
extern const std::array<std::string_view, 3> plgNullText;

// ---- type groups ----------------------------------------------------------------------------

bool JeCelociselnyTyp(TplgTypAtributu t);  // taInt .. taBoolean
bool JeZnakovyTyp(TplgTypAtributu t);      // taVarChar .. taNText
bool JeBinarniTyp(TplgTypAtributu t);      // taBinary, taImage
bool JeDatumovyTyp(TplgTypAtributu t);     // taDateTime, taTime
bool JeDesetinnyTyp(TplgTypAtributu t);    // taNumeric_4_2 .. taFloat
bool LzeSumovat(TplgTypAtributu t);        // integer types but taBoolean, decimal types

// SQL type text of a column: the upper-cased type name; the length in parentheses for
// character and binary types (-1 as MAX); precision and scale for NUMERIC; " IDENTITY(1,1)"
// for an identity; then " NULL" or " NOT NULL".
std::string SqlTypAtributu(const TplgAtributTabulky& a);

}  // namespace plg

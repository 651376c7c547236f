/*
 * Defines the constant tables that plg_type.h declares, the type-group tests and the building of a
 * column's SQL type text. Each table is indexed by its enumeration, so its rows must stay in the
 * enumeration's order. SqlTypAtributu reads the row of the column's type from plgDefTypu and adds
 * length, precision, identity and null clause to it.
 */
#include "framework/definitions/plg_type.h"

#include <cctype>

namespace plg {

// Rows follow TplgTypAtributu one to one, so inserting a type means inserting its row at the same
// place.
const std::array<TplgDefTypu, PocetTypuAtributu> plgDefTypu = {{
    {taBlbe, "", ptaZadny, 0, 0},
    {taInt, "INT", ptaZadny, 0, 0},
    {taIdentity, "INT", ptaIdentity, 0, 0},
    {taInt64, "BIGINT", ptaZadny, 0, 0},
    {taIdentity64, "BIGINT", ptaIdentity, 0, 0},
    {taSmallInt, "SMALLINT", ptaZadny, 0, 0},
    {taByte, "TINYINT", ptaZadny, 0, 0},
    {taBoolean, "BIT", ptaZadny, 0, 0},
    {taVarChar, "VARCHAR", ptaZadny, 0, 0},
    {taChar, "CHAR", ptaZadny, 0, 0},
    {taText, "TEXT", ptaZadny, 0, 0},
    {taNVarChar, "NVARCHAR", ptaZadny, 0, 0},
    {taNChar, "NCHAR", ptaZadny, 0, 0},
    {taNText, "NTEXT", ptaZadny, 0, 0},
    {taBinary, "BINARY", ptaZadny, 0, 0},
    {taVarBinary, "VARBINARY", ptaZadny, 0, 0},
    {taImage, "IMAGE", ptaZadny, 0, 0},
    {taDateTime, "DATETIME", ptaZadny, 0, 0},
    {taTime, "TIME", ptaZadny, 0, 0},
    {taNumeric_4_2, "NUMERIC", ptaZadny, 4, 2},
    {taNumeric_5_2, "NUMERIC", ptaZadny, 5, 2},
    {taNumeric_7_2, "NUMERIC", ptaZadny, 7, 2},
    {taNumeric_9_2, "NUMERIC", ptaZadny, 9, 2},
    {taNumeric_15_0, "NUMERIC", ptaZadny, 15, 0},
    {taNumeric_19_2, "NUMERIC", ptaZadny, 19, 2},
    {taNumeric_19_6, "NUMERIC", ptaZadny, 19, 6},
    {taNumeric_20_6, "NUMERIC", ptaZadny, 20, 6},
    {taNumeric_28_0, "NUMERIC", ptaZadny, 28, 0},
    {taFloat, "FLOAT", ptaZadny, 0, 0},
}};

const std::array<std::string_view, 2> plgPodtypText = {"", "IDENTITY"};

const std::array<std::string_view, PocetConstraintu> plgPrefixConstraint = {
    "!chyba!", "PK", "UQ", "CK", "FK", "DF", "IX", "IC", "IU"};

const std::array<std::string_view, 3> plgNullText = {"!chyba!", "NOT NULL", "NULL"};

// These range tests depend on the enumeration's order. taBoolean counts as an integer type here,
// and LzeSumovat leaves it out.
bool JeCelociselnyTyp(TplgTypAtributu t) { return t >= taInt && t <= taBoolean; }
bool JeZnakovyTyp(TplgTypAtributu t) { return t >= taVarChar && t <= taNText; }
bool JeBinarniTyp(TplgTypAtributu t) { return t == taBinary || t == taImage; }
bool JeDatumovyTyp(TplgTypAtributu t) { return t == taDateTime || t == taTime; }
bool JeDesetinnyTyp(TplgTypAtributu t) { return t >= taNumeric_4_2 && t <= taFloat; }
bool LzeSumovat(TplgTypAtributu t) {
    return (JeCelociselnyTyp(t) && t != taBoolean) || JeDesetinnyTyp(t);
}

// For example, taNVarChar with Delka 50 and nNULL gives "NVARCHAR(50) NULL", and taIdentity with
// nNic gives "INT IDENTITY(1,1) NOT NULL". Any value other than nNULL gives NOT NULL. A Typ
// outside the table makes at() throw std::out_of_range.
std::string SqlTypAtributu(const TplgAtributTabulky& a) {
    const TplgDefTypu& def = plgDefTypu.at(a.Typ);
    std::string t(def.T);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The substring test takes in VARCHAR, CHAR, NVARCHAR, NCHAR, BINARY and VARBINARY. TEXT,
    // NTEXT and IMAGE get no length.
    if (t.find("CHAR") != std::string::npos || t.find("BINARY") != std::string::npos)
        t += "(" + (a.Delka == -1 ? std::string("MAX") : std::to_string(a.Delka)) + ")";
    if (t == "NUMERIC")
        t += "(" + std::to_string(def.P) + "," + std::to_string(def.S) + ")";
    if (def.X == ptaIdentity) t += " IDENTITY(1,1)";
    t += a.NULL_ == nNULL ? " NULL" : " NOT NULL";
    return t;
}

}  // namespace plg

// Relations of the plug-in's views to host tables and to each other.
#include "dispatch/definitions/definice_lessar.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace lessar {

using namespace plg;

// Builds the relation list the host reads. Each entry links a left view (TabLStr) to a right table
// (TabPStr) by the SQL text in Join. Each direction has its own display name, system name and kind
// (tv11, tv1N or tvZadny). The label view hvw_ExtStitkyObalu reaches stock items, goods movements,
// documents and batches through a scalar subquery on hvw_ExtTabObalyPZ keyed by IDExtTabObalyPZ.
// SQL requires such a subquery to return at most one row per label row; otherwise the join fails
// at run time.
std::vector<TplgVztahDef> VazbyLessar() {
    // Each GUIDVazby is the fixed key of its relation. The two tv1N entries give their right side
    // a one-to-many back reference: a goods movement to its packaging rows, and a packaging row to
    // its labels. The last relation pairs a packaging row with the host's packaging definition by
    // two conditions: the stock item of the line's warehouse record (movement, then TabStavSkladu,
    // then IDKmenZbozi) and IDObalu. The change script that fills MnozstviVObalu uses the same
    // pairing.
    return {
        {},  // entry 0 stays empty
        {.GUIDVazby = "{573E2290-FEEC-407B-B076-066AE2E3A913}", .TabLStr = "hvw_ExtTabObalyPZ",
         .NazevLP = "Obal", .NazevLPSys = "Obal", .TypLP = tv11, .TabPStr = "TabKmenZbozi",
         .NazevPL = "Obal", .NazevPLSys = "Obal", .TypPL = tvZadny,
         .Join = "TabKmenZbozi.ID=hvw_ExtTabObalyPZ.IDObalu"},
        {.GUIDVazby = "{D4045889-5C54-489D-A33A-BA6C35F9E57B}", .TabLStr = "hvw_ExtTabObalyPZ",
         .NazevLP = "Pohyby zboží", .NazevLPSys = "PohybyZbozi", .TypLP = tv11, .TabPStr = "TabPohybyZbozi",
         .NazevPL = "Obal", .NazevPLSys = "Obal", .TypPL = tv1N,
         .Join = "hvw_ExtTabObalyPZ.IDPohybyZbozi=TabPohybyZbozi.ID"},
        {.GUIDVazby = "{DFAC5065-A966-4AD3-9303-0EAC82847A69}", .TabLStr = "hvw_ExtTabObalyPZ",
         .NazevLP = "Šarže", .NazevLPSys = "Sarze", .TypLP = tv11, .TabPStr = "TabVyrCS",
         .NazevPL = "Obal", .NazevPLSys = "Obal", .TypPL = tvZadny,
         .Join = "TabVyrCS.ID=hvw_ExtTabObalyPZ.IDVyrCS"},
        {.GUIDVazby = "{B46F0ABB-96DE-4082-8FB5-425ECB2C9AD0}", .TabLStr = "hvw_ExtStitkyObalu",
         .NazevLP = "Obal", .NazevLPSys = "Obal", .TypLP = tv11, .TabPStr = "TabKmenZbozi",
         .NazevPL = "Balik", .NazevPLSys = "Balik", .TypPL = tvZadny,
         .Join = "TabKmenZbozi.ID=(SELECT o.IDObalu FROM hvw_ExtTabObalyPZ o "
                 "WHERE o.ID=hvw_ExtStitkyObalu.IDExtTabObalyPZ) "},
        {.GUIDVazby = "{A820EAA0-D999-4250-85BC-3F505892EDAC}", .TabLStr = "hvw_ExtStitkyObalu",
         .NazevLP = "Pohyby zboží", .NazevLPSys = "PohybyZbozi", .TypLP = tv11, .TabPStr = "TabPohybyZbozi",
         .NazevPL = "Balik", .NazevPLSys = "Balik", .TypPL = tvZadny,
         .Join = "TabPohybyZbozi.ID=(SELECT o.IDPohybyZbozi FROM hvw_ExtTabObalyPZ o "
                 "WHERE o.ID=hvw_ExtStitkyObalu.IDExtTabObalyPZ) "},
        {.GUIDVazby = "{C2AC44C9-D0ED-473E-80F3-01B661E55B62}", .TabLStr = "hvw_ExtStitkyObalu",
         .NazevLP = "Doklady zboží", .NazevLPSys = "DokladyZbozi", .TypLP = tv11,
         .TabPStr = "TabDokladyZbozi", .NazevPL = "Balik", .NazevPLSys = "Balik", .TypPL = tvZadny,
         .Join = "TabDokladyZbozi.ID=(SELECT pz.iddoklad  FROM hvw_ExtTabObalyPZ o inner join tabpohybyzbozi pz "
                 "on pz.id=o.IDPohybyZbozi WHERE o.ID=hvw_ExtStitkyObalu.IDExtTabObalyPZ) "},
        {.GUIDVazby = "{19FC3ABE-07D7-4CDD-801C-A0F6B776E9F5}", .TabLStr = "hvw_ExtStitkyObalu",
         .NazevLP = "Šarže", .NazevLPSys = "Sarze", .TypLP = tv11, .TabPStr = "TabVyrCS",
         .NazevPL = "Balik", .NazevPLSys = "Balik", .TypPL = tvZadny,
         .Join = "TabVyrCS.ID=(SELECT o.IDVyrCS FROM hvw_ExtTabObalyPZ o "
                 "WHERE o.ID=hvw_ExtStitkyObalu.IDExtTabObalyPZ) "},
        {.GUIDVazby = "{76E4BDEA-0E14-4B6F-B0CD-5ABAE3F4B8A6}", .TabLStr = "hvw_ExtStitkyObalu",
         .NazevLP = "Zabalená položka", .NazevLPSys = "ZabalenaPolozka", .TypLP = tv11,
         .TabPStr = "hvw_ExtTabObalyPZ", .NazevPL = "Balik", .NazevPLSys = "Balik", .TypPL = tv1N,
         .Join = "hvw_ExtTabObalyPZ.id=hvw_ExtStitkyObalu.IDExtTabObalyPZ"},
        {.GUIDVazby = "{A5751373-3E82-4B8D-A5AE-36644F2AA845}", .TabLStr = "hvw_ExtTabObalyPZ",
         .NazevLP = "Mn. v obalu", .NazevLPSys = "MnVObalu", .TypLP = tv11, .TabPStr = "TabObaly",
         .NazevPL = "x", .NazevPLSys = "x", .TypPL = tvZadny,
         .Join = "TabObaly.IDZbozi=(SELECT ss.IDKmenZbozi FROM TabPohybyZbozi pz \r"
                 "        INNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad \r"
                 "        WHERE pz.ID=hvw_ExtTabObalyPZ.IDPohybyZbozi ) \r"
                 "AND TabObaly.IDObal=hvw_ExtTabObalyPZ.IDObalu \r"},
    };
}

}  // namespace lessar

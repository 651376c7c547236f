// The plug-in's own browses with their views.
#include "dispatch/definitions/akcni_moduly.h"
#include "dispatch/definitions/definice_lessar.h"

namespace lessar {

using namespace plg;

// Returns a vector indexed by the b* enum: slot 0 stays default, and slots 1 and 2 are filled in
// place through references.
std::vector<TplgVychoziNastaveniBrowse> BrowseLessar() {
    std::vector<TplgVychoziNastaveniBrowse> b(3);  // entry 0: the empty browse

    TplgVychoziNastaveniBrowse& obaly = b[bExtTabObalyPZ];
    obaly.SelfIdent = bExtTabObalyPZ;
    obaly.Jmeno = "Obaly";
    obaly.HlavniTabulka = tExtTabObalyPZ;
    obaly.JmenoView = "hvw_ExtTabObalyPZ";
    // For each packaging row, the view adds the number of its labels and the first and last label
    // numbers. Converting to bigint gives numeric order: for labels 9 and 10, the first is 9,
    // whereas text order would put 10 first.
    obaly.DefiniceView =
        "SELECT *  ,PocetStitku=(SELECT COUNT(*) FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID )\r"
        " ,StitekPrvni=(SELECT TOP 1 CisloBaliku FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID "
        "ORDER BY convert(bigint, CisloBaliku) ASC )\r"
        " ,StitekPosledni=(SELECT TOP 1 CisloBaliku FROM ExtStitkyObalu WHERE IDExtTabObalyPZ=ExtTabObalyPZ.ID "
        "ORDER BY convert(bigint, CisloBaliku) DESC )\r"
        " FROM ExtTabObalyPZ";
    // The default columns, one per CR-separated line after the SELECT keyword.
    obaly.SELECT = "SELECT \rPoradi\rMnozstvi\rAutor\rDatPorizeni";
    // TridaModulu returns nullptr for an unknown name, so this string must match akcni_moduly.cpp
    // exactly.
    obaly.DMAkceClass = TridaModulu("TdmPlgExtTabObalyPZ");

    TplgVychoziNastaveniBrowse& stitky = b[bZTabStitkyObalu];
    stitky.SelfIdent = bZTabStitkyObalu;
    stitky.Jmeno = "Štítky obalů";
    stitky.HlavniTabulka = tZTabStitkyObalu;
    stitky.JmenoView = "hvw_ExtStitkyObalu";
    stitky.DefiniceView = " SELECT * \r FROM ExtStitkyObalu";
    stitky.SELECT = "SELECT \rCisloBaliku\rAutor\rDatPorizeni";
    stitky.DMAkceClass = TridaModulu("TdmStitkyObalu");
    stitky.GUID_ActionDelete = "{2768FB09-2FC7-49E9-8BE1-6C38A2591476}";
    return b;
}

}  // namespace lessar

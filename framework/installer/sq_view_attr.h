#pragma once
// One column of a host browse definition and its text form, as the host keeps it in
// TabObecnyPrehled.DefAttrs: 24 fields separated by the character with code 1, one line per
// column, lines joined by CR. Line breaks inside Konverze and Bublina travel as code 2. The form
// has no escape: a value holding code 1 or a CR shifts or splits the fields when read back.

#include <string>
#include <vector>

namespace plg {

class T_OP_DefiniceAtributu {
public:
    std::string JmenoSys;
    std::string VerejnyNazev;
    std::string VerejnyNazevZkr;
    int Sirka = 0;
    std::string Maska;
    bool Verejny = true;
    bool Sumovat = false;
    bool ProTisk = true;
    int ZobrazeniPoradi = 1024;
    bool Klic = false;
    bool Vyzadovany = false;
    std::string Konverze;
    std::string HeliosAttr;
    int SysFiltr = 0;
    int TrideniPoradi = 0;
    int TrideniTyp = 0;
    bool JeToObrazek = false;
    bool ProcPruh = false;
    bool Barva = false;
    bool Stav = false;
    std::string Skupina;
    std::string Bublina;
    bool JeToRTF = false;
    bool JeToHyperLink = false;
    // Not part of the text form.
    std::string TYPE_NAME;
    int PRECISION = 0;

    // The text form of the column.
    std::string Zakoduj() const;
    // Sets all 24 fields from one line; missing fields become empty, 0 or False.
    void Dekoduj(const std::string& aDefinice);
};

// The text form of a browse: the lines of its columns joined by CR; empty for no column.
std::string SpojDefiniceAtributu(const std::vector<T_OP_DefiniceAtributu>& sloupce);

}  // namespace plg

#pragma once
// The action modules of the host's goods-movement line browses 45 and 74: open the packaging
// browse for the current line (handing it the line and, from 45, the own registration number
// through the packaging context), number the lines, and on 45 copy the packaging of another line
// of the same stock card.

#include <string>

#include "framework/core/akce_prehledu.h"

namespace lessar {

// Browse 45.
class TdmPlgExtTabObalyPZ_45 : public plg::TplgAkcePrehledu {
public:
    TdmPlgExtTabObalyPZ_45(const host::Helios& aHelios, plg::TplgBrowse aBrowse, plg::TplgFormClass aPlgEditorClass);

    void ZobrazObaly();
    void GenerujPoradi();
    void PoradiPolozkyMinus();
    void PoradiPolozkyPlus();
    void KopirujObalyZJinePolozky();
};

// Browse 74: the same without the copy; its packaging browse gets no registration number.
class TdmPlgExtTabObalyPZ_74 : public plg::TplgAkcePrehledu {
public:
    TdmPlgExtTabObalyPZ_74(const host::Helios& aHelios, plg::TplgBrowse aBrowse, plg::TplgFormClass aPlgEditorClass);

    void ZobrazObaly();
    void GenerujPoradi();
    void PoradiPolozkyMinus();
    void PoradiPolozkyPlus();
};

// Opens the packaging browse filtered to the current line and returns when it is closed; the
// packaging context holds the line (and, when asked, the own registration number) meanwhile and
// is cleared on every way out. Nothing without a current line.
void ZobrazObalyPolozky(const host::Helios& aHelios, bool sICOVlastni);

// The condition of the pick of the line to copy from: another line of the same stock card that
// has packaging rows.
std::string PodminkaPolozekSObaly(std::int64_t idPohybu);

// The batch that appends `pocet` copies of the packaging rows of line idZdroj to line idCil
// (one unit: all copies or none).
std::string SqlKopieObalu(std::int64_t idZdroj, std::int64_t idCil, int pocet);

// Copies the packaging of a line the user picks to the current line, as often as asked.
void KopirujObalyZJinePolozkyPohybu(const host::Helios& aHelios);

}  // namespace lessar

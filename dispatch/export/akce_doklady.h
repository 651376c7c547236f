#pragma once
// The action modules of the host's delivery-note and invoice browses: the EDI export on 18, 29
// and 69, and on 18 and 69 the two label actions.

#include <string>

#include "framework/core/akce_prehledu.h"

namespace lessar {

// Browse 18.
class TdmPlgEATabDokladyZboziExpPr : public plg::TplgAkcePrehledu {
public:
    TdmPlgEATabDokladyZboziExpPr(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                 plg::TplgFormClass aPlgEditorClass);

    void ExportujEdi();
    void ZobrazStitkyObalu();
    void GenerujStitkyObalu();

protected:
    // The browse-69 class registers the browse-69 GUIDs.
    TdmPlgEATabDokladyZboziExpPr(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                 plg::TplgFormClass aPlgEditorClass, bool browse69);
};

// Browse 69: the same actions under GUIDs of its own.
class TdmPlgEATabDokladyZboziAll : public TdmPlgEATabDokladyZboziExpPr {
public:
    TdmPlgEATabDokladyZboziAll(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                               plg::TplgFormClass aPlgEditorClass);
};

// Browse 29: the export only.
class TdmPlgEATabDokladyZboziFakVyd : public plg::TplgAkcePrehledu {
public:
    TdmPlgEATabDokladyZboziFakVyd(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                  plg::TplgFormClass aPlgEditorClass);

    void ExportujEdi();
};

// The filter of the labels browse for the delivery notes given by the condition on
// pz.IDDoklad (" IN (1,2)" or "=:ID").
std::string FiltrStitkuObalu(const std::string& podminka);

// Opens the labels browse filtered to the labels of the marked delivery notes (or the
// current one); nothing without a current row.
void ZobrazStitkyObaluDokladu(const host::Helios& aHelios);

// Numbers the package labels of the chosen delivery notes (TdmPlgExtTabObalyPZ::GenerujStitky).
void GenerujStitkyObaluDokladu(const host::Helios& aHelios);

}  // namespace lessar

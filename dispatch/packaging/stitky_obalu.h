#pragma once
// The action module of the plug-in's own browse "Štítky obalů": one bulk change, the batch number
// of the marked labels, asked for in the dialog TfrmStitkyObaluZmeny.

#include <string>

#include "framework/core/akce_prehledu.h"

namespace lessar {

class TdmStitkyObalu : public plg::TplgAkcePrehledu {
public:
    TdmStitkyObalu(const host::Helios& aHelios, plg::TplgBrowse aBrowse, plg::TplgFormClass aPlgEditorClass);

    void ZmenBatch();
};

// The update of the batch number of the labels listed in #OznStitky (cut to 35 characters by
// the server).
std::string SqlZmenaBatch(const std::string& batch);

}  // namespace lessar

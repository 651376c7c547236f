#pragma once
// TfrmPlgEditor, the framework's standard editor window: the base of the editor windows that the
// generic New and Edit of an action module (framework/core/akce_prehledu.h) open modally over
// their editing dataset. Its constructor is the preparation, PripravEditor: the module, the
// dataset and the host context are in the window before a descendant's constructor builds its
// controls on them. EditorMaZmeny tells the module whether the row has unsaved changes, so that
// saving stamps Zmenil and DatZmeny only then.
//
// A descendant binds its controls to the dataset's fields, sets Zmeneno for a change that the
// dataset does not hold, and posts the dataset on OK; the module cancels whatever is still
// being edited when the window closes.

#include <array>

#include "framework/core/akce_prehledu.h"
#include "framework/core/editacni_dataset.h"
#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

namespace plg {

class TfrmPlgEditor : public TfrmPlgPredek, public TplgEditorOkno {
public:
    // PripravEditor. The window belongs to the application (no owner), takes the application's
    // font and neither scales nor scrolls by itself: Qt's defaults for a top-level dialog.
    TfrmPlgEditor(TplgQuery& data, TplgAkcePrehledu& modul, const host::Helios& helios);

    int ShowModal() override { return exec(); }
    bool JeStandardniEditor() const final { return true; }
    // Unsaved changes: only while the dataset is open in the edit or insert state; a field
    // counts when the dataset is marked modified and, inserting, the field is not null or,
    // editing, the module's changed-field test says so; the window's own flag counts as well.
    bool EditorMaZmeny() const override;

    TplgAkcePrehledu& Akce() const { return FAkce; }
    TplgQuery& DataSource() const { return FDataSource; }
    const host::Helios& Helios() const { return FHelios; }

    // The window's own change flag.
    bool Zmeneno = false;
    // Set by the preparation: the window was prepared for a module, and its 26 option flags are
    // clear until a descendant sets the ones it uses.
    bool Pripraveno = true;
    std::array<bool, 26> Priznaky{};

private:
    TplgAkcePrehledu& FAkce;
    TplgQuery& FDataSource;
    host::Helios FHelios;
};

}  // namespace plg

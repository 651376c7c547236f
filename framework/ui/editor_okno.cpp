/*
 * Decides whether the edited row has unsaved changes, from the dataset's state and fields, the
 * module's changed-field test and Zmeneno.
 */
#include "framework/ui/editor_okno.h"

namespace plg {

TfrmPlgEditor::TfrmPlgEditor(TplgQuery& data, TplgAkcePrehledu& modul, const host::Helios& helios)
    : TfrmPlgPredek(nullptr), FAkce(modul), FDataSource(data), FHelios(helios) {}

bool TfrmPlgEditor::EditorMaZmeny() const {
    const TplgQuery& d = FDataSource;
    if (!d.Active() || !d.VEditaci()) return false;
    bool zmena = false;
    if (d.Modified())
        for (const auto& f : d.Fields()) {
            zmena = d.State() == TplgQuery::Stav::Vkladani ? !f->IsNull() : FAkce.FieldWasChanged(*f);
            // The loop stops at the first changed field, so a later unchanged field cannot reset
            // zmena to false.
            if (zmena) break;
        }
    return zmena || Zmeneno;
}

}  // namespace plg

/*
 * Adds one bulk action to the label browse and runs it: the marked labels, or the current one when
 * none is marked, go into the temporary table #OznStitky, the dialog asks for a batch number, and
 * one UPDATE sets that number on every label listed in the table.
 */
#include "dispatch/packaging/stitky_obalu.h"

#include "dispatch/packaging/stitky_obalu_zmeny.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/sql_helpers.h"

namespace lessar {

namespace {

const char* const kOznStitky = "#OznStitky";

}  // namespace

TdmStitkyObalu::TdmStitkyObalu(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                               plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    PridejAkciText("ActionZmenBatch", plg::TextLiteral("Změna atributu \"Číslo dávky\"") + "...", [this] { ZmenBatch(); },
                   "{374A1BFA-133E-48ED-8D69-DE4A139509D9}", "Hromadné změny", 123, plg::kzpNikdy, "", true);
}

std::string SqlZmenaBatch(const std::string& batch) {
    // SqlNText makes the text a Unicode literal, and LEFT cuts it to 35 characters. A 40-character
    // entry stores only its first 35, and an empty entry stores an empty string.
    return "UPDATE ExtStitkyObalu SET BatchNumber=LEFT(" + plg::SqlNText(batch) +
           ",35) WHERE ID IN (SELECT ID FROM #OznStitky)";
}

void TdmStitkyObalu::ZmenBatch() {
    // Without a current row the action ends before the temporary table is made.
    if (!AktualniID()) return;
    // Dropped on every way out; a failure of the change is what the user sees.
    plg::TTempTabulkaID oznacene(Helios(), kOznStitky);
    oznacene.Napln(plg::OznaceneNeboAktualniID(Helios()));
    std::string batch;
    // When the dialog is cancelled no update runs, but the table is still dropped below.
    if (TfrmStitkyObaluZmeny::go(batch, Helios())) Helios().ProvedSQL(SqlZmenaBatch(batch));
    oznacene.Zrus();
}

}  // namespace lessar

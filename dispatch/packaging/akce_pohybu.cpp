/*
 * Registers the "Obaly" submenu actions of the goods-movement line browses 45 and 74 and carries
 * them out. Both action modules hand their commands to shared free functions. Showing the
 * packaging sets the packaging context through a scope guard, reads the own registration number
 * when called from 45, and opens the packaging browse filtered to the line. The numbering commands
 * go to TAkcePoradiPohybu. Copying, offered only on 45, lets the user pick another line of the
 * same stock card that has packaging, asks for a repeat count and runs one SQL batch over a
 * temporary ID table.
 */
#include "dispatch/packaging/akce_pohybu.h"

#include <cstdint>
#include <stdexcept>

#include "dispatch/packaging/kontext_obalu.h"
#include "dispatch/packaging/poradi_pohybu.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/definice_tabulek.h"
#include "framework/core/hlaseni.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/zakladni_okna.h"

namespace lessar {

namespace {

// Every action of both modules is placed under this submenu.
const char* const kPodmenu = "Obaly";
// The name of the temporary table the copy batch fills; it must match the literal table name
// inside SqlKopieObalu.
const char* const kOznIDTabObaly = "#OznIDTabObaly";
// The host browse the line to copy from is picked in.
constexpr int kPrehledPolozek = 74;

// The caption goes through plg::TextLiteral and then gets "..." appended, e.g. "Obaly" becomes the
// literal's text followed by "...".
std::string titulek(const std::string& text) { return plg::TextLiteral(text) + "..."; }

// Clears the packaging context on whichever way the packaging browse's call ends.
class KontextObalu {
public:
    // Only the line is set here; the caller sets the registration number itself, and only when
    // sICOVlastni is true.
    KontextObalu(int idPohybu, bool sICOVlastni) : sICO_(sICOVlastni) { NastavAktualniIDPohybyZbozi(idPohybu); }
    // Resets the line to 0. The registration number is emptied only when this guard was asked to
    // set it, so a call from browse 74 leaves it as it was.
    ~KontextObalu() {
        NastavAktualniIDPohybyZbozi(0);
        if (sICO_) NastavAktualniICOVlastni({});
    }
    // A copy would clear the context a second time when it is destroyed, so copying is removed.
    KontextObalu(const KontextObalu&) = delete;
    KontextObalu& operator=(const KontextObalu&) = delete;

private:
    bool sICO_;
};

// The line's ID as the packaging context holds it.
int idPohybuInt(std::int64_t id) {
    // The context stores an int: an ID such as 3000000000 throws the message before the context is
    // touched.
    if (id < INT32_MIN || id > INT32_MAX)
        throw std::runtime_error("Neplatné ID záznamu \"" + std::to_string(id) + "\".");
    return static_cast<int>(id);
}

}  // namespace

// ---- browse 45 -------------------------------------------------------------------------------

TdmPlgExtTabObalyPZ_45::TdmPlgExtTabObalyPZ_45(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                               plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    // Fixes the arguments all actions share (submenu, plg::kzpNikdy, empty text, true); each call
    // supplies only the name, caption, handler, GUID and hot key.
    auto pridej = [this](const char* sys, const std::string& nazev, plg::TplgJednaAkce akce, const char* guid,
                         int hotKey) {
        PridejAkciText(sys, nazev, std::move(akce), guid, kPodmenu, hotKey, plg::kzpNikdy, "", true);
    };
    // Only this action has a hot key (123); the others pass 0.
    pridej("ActionObaly", titulek("Obaly"), [this] { ZobrazObaly(); }, "{DB03DF24-597A-4A18-B16D-7BEC979171EA}", 123);
    pridej("ActionPoradiPolozkyGenerovat", titulek("Generovat pořadí položek"), [this] { GenerujPoradi(); },
           "{B07E1B59-04ED-447E-88CA-43F7B80AF3A2}", 0);
    pridej("ActionPoradiPolozkyMinus", titulek("Pořadí položky -"), [this] { PoradiPolozkyMinus(); },
           "{168685E9-FB67-4E90-8F39-551DEDEA2FAB}", 0);
    pridej("ActionPoradiPolozkyPlus", titulek("Pořadí položky +"), [this] { PoradiPolozkyPlus(); },
           "{D0E198DB-5AA4-4ED7-BB49-A4728F452202}", 0);
    pridej("ActionKopieObaluZJinePolozky", titulek("Kopie obalů z jiné pol."), [this] { KopirujObalyZJinePolozky(); },
           "{2D565A13-BB50-4BA4-9E4D-A130F3B01018}", 0);
}

// From 45 the packaging browse gets the own registration number as well.
void TdmPlgExtTabObalyPZ_45::ZobrazObaly() { ZobrazObalyPolozky(Helios(), true); }
void TdmPlgExtTabObalyPZ_45::GenerujPoradi() { TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(Helios()); }
void TdmPlgExtTabObalyPZ_45::PoradiPolozkyMinus() { TAkcePoradiPohybu::AkceSnizeniPoradi(Helios()); }
void TdmPlgExtTabObalyPZ_45::PoradiPolozkyPlus() { TAkcePoradiPohybu::AkceZvyseniPoradi(Helios()); }
void TdmPlgExtTabObalyPZ_45::KopirujObalyZJinePolozky() { KopirujObalyZJinePolozkyPohybu(Helios()); }

// ---- browse 74 -------------------------------------------------------------------------------

TdmPlgExtTabObalyPZ_74::TdmPlgExtTabObalyPZ_74(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                               plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    auto pridej = [this](const char* sys, const std::string& nazev, plg::TplgJednaAkce akce, const char* guid,
                         int hotKey) {
        PridejAkciText(sys, nazev, std::move(akce), guid, kPodmenu, hotKey, plg::kzpNikdy, "", true);
    };
    pridej("ActionObaly", titulek("Obaly"), [this] { ZobrazObaly(); }, "{283E1F7C-B0C0-4689-8E9A-0A73A384EC85}", 123);
    pridej("ActionPoradiPolozkyGenerovat", titulek("Generovat pořadí položek"), [this] { GenerujPoradi(); },
           "{139043CF-1243-44FF-8381-12D79CA05084}", 0);
    pridej("ActionPoradiPolozkyMinus", titulek("Pořadí položky -"), [this] { PoradiPolozkyMinus(); },
           "{D5DD5D5B-EBD6-4579-9867-568F00A8DB00}", 0);
    pridej("ActionPoradiPolozkyPlus", titulek("Pořadí položky +"), [this] { PoradiPolozkyPlus(); },
           "{0DF85F3A-8EE1-4559-93B5-8F41D9A140F1}", 0);
}

// From 74 no registration number is read or set.
void TdmPlgExtTabObalyPZ_74::ZobrazObaly() { ZobrazObalyPolozky(Helios(), false); }
void TdmPlgExtTabObalyPZ_74::GenerujPoradi() { TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(Helios()); }
void TdmPlgExtTabObalyPZ_74::PoradiPolozkyMinus() { TAkcePoradiPohybu::AkceSnizeniPoradi(Helios()); }
void TdmPlgExtTabObalyPZ_74::PoradiPolozkyPlus() { TAkcePoradiPohybu::AkceZvyseniPoradi(Helios()); }

// ---- the actions -----------------------------------------------------------------------------

void ZobrazObalyPolozky(const host::Helios& aHelios, bool sICOVlastni) {
    // Without a current row, or with a value that gives no ID, nothing is opened and the context
    // stays untouched.
    const auto id = plg::IDZHostitele(aHelios.VratAktualniID());
    if (!id) return;
    // The guard is built before the registration-number query, so a throw from the query or from
    // the browse still clears the line.
    const KontextObalu kontext(idPohybuInt(*id), sICOVlastni);
    if (sICOVlastni) {
        // Reads the organisation with CisloOrg=0; with no row, or a null or empty value, an empty
        // string is stored.
        const host::HeQuery q = aHelios.OtevriSQL("SELECT co.ICO FROM TabCisOrg co WHERE co.CisloOrg=0");
        const platform::Variant ico = q.JeKonec() ? platform::Variant::null() : q.HodnotaPodleIndexu(0);
        NastavAktualniICOVlastni(ico.isNullOrEmpty() ? std::string() : ico.toString());
    }
    // The browse number is looked up by the view's name rather than fixed.
    const int cislo = plg::CisloPrehleduPodleJmena(aHelios, plg::BrowsePodleJmena("hvw_ExtTabObalyPZ"));
    // Returns only when the user has closed the packaging browse again.
    aHelios.OtevriPrehledSFiltrem(cislo, "hvw_ExtTabObalyPZ.IDPohybyZbozi=" + std::to_string(*id));
}

std::string PodminkaPolozekSObaly(std::int64_t idPohybu) {
    const std::string id = std::to_string(idPohybu);
    return "TabPohybyZbozi.ID<>" + id +
           " AND TabPohybyZbozi.ID IN (SELECT pz.id from ExtTabObalyPZ o inner join tabpohybyzbozi pz on "
           "pz.id=o.IDPohybyZbozi \r inner join tabpohybyzbozi pzo on pzo.id=" +
           id + " \r where pz.IDZboSklad=pzo.IDZboSklad ) ";
}

// The batch creates #OznIDTabObaly if it is missing and empties it, so IDs from an earlier run are
// not copied again. It then fills the table with the IDs of the source line's packaging rows and
// calls the procedure with the target line and the repeat count.
std::string SqlKopieObalu(std::int64_t idZdroj, std::int64_t idCil, int pocet) {
    // The procedure inserts row by row: one unit, so that a failure leaves no part of the copies.
    return plg::SqlAsOneUnit(
        "IF OBJECT_ID('tempdb..#OznIDTabObaly') IS NULL CREATE TABLE #OznIDTabObaly(ID INT)  \r"
        "DELETE FROM #OznIDTabObaly \r"
        "INSERT INTO #OznIDTabObaly(ID ) SELECT ID FROM ExtTabObalyPZ WHERE IDPohybyZbozi= " +
        std::to_string(idZdroj) + "  \r" + "EXEC dbo.zep_KopieObaluDoPolozkyPohybuZbozi @IDPohybyZboziCil=" +
        std::to_string(idCil) + ", @PocetOpakovani=" + std::to_string(pocet));
}

// Each cancel or unusable value (no current line, the pick dismissed, a picked value without an
// ID, the count dialog dismissed) returns quietly.
void KopirujObalyZJinePolozkyPohybu(const host::Helios& aHelios) {
    const auto id = plg::IDZHostitele(aHelios.VratAktualniID());
    if (!id) return;
    platform::Variant vybrana = platform::Variant::null();
    if (!aHelios.VyberZPrehledu(kPrehledPolozek, "ID", vybrana, PodminkaPolozekSObaly(*id), "Výběr položky s obaly",
                                -1))
        return;
    const auto zdroj = plg::IDZHostitele(vybrana);
    if (!zdroj) return;
    // The count dialog opens with 1 proposed.
    int pocet = 1;
    if (!plg::TfrPocet::go(aHelios, pocet)) return;
    // The batch creates the table; it is dropped on every way out.
    plg::TTempTabulkaID kopirovane(aHelios, kOznIDTabObaly);
    aHelios.ProvedSQL(SqlKopieObalu(*zdroj, *id, pocet));
    // Reached only when the batch succeeded; only then is the message shown.
    kopirovane.Zrus();
    aHelios.ZobrazInformaci("Akce dokončena.");
}

}  // namespace lessar

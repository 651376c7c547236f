/*
 * Runs the action that a host command names. SpustAkciExtKom reads the action's GUID from
 * TabExtKom. When the profile enables it and a matching procedure exists, it lets that procedure
 * return another GUID and browse. It then sends the call to SpustAkciTabulky for an own browse or
 * to SpustAkciPrehledu for a numbered host browse. Both create a fresh module for the call, which
 * is freed when its unique_ptr leaves scope. ZapojDispatch must run before the run method can
 * reach any of this.
 */
#include "framework/core/akce_dispatch.h"

#include <charconv>
#include <stdexcept>

#include "framework/core/akce_prehledu.h"
#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "platform/com.h"

namespace plg {

namespace {

// Parses the whole text as an int and throws when it is empty, out of int range or has any other
// character left over. For example, "12a" stops at 'a', and " 5" fails because from_chars skips no
// spaces and takes no leading '+'.
int cisloPrehledu(const std::string& text) {
    int n = 0;
    const char* konec = text.data() + text.size();
    auto [p, chyba] = std::from_chars(text.data(), konec, n);
    if (text.empty() || chyba != std::errc() || p != konec)
        throw std::runtime_error("\"" + text + "\" není platné číslo přehledu.");
    return n;
}

// A null or empty variant becomes an empty string rather than whatever toString gives for it.
std::string textHodnoty(const platform::Variant& v) { return v.isNullOrEmpty() ? std::string() : v.toString(); }

}  // namespace

// Returns an empty string without running anything when the browse has no definition, no module
// class or no factory. The module lives only for this call.
std::string SpustAkciTabulky(const host::Helios& helios, TplgBrowse browse, const std::string& guid) {
    const TplgVychoziNastaveniBrowse* b = DefiniceBrowse(browse);
    if (!b || !b->DMAkceClass || !b->DMAkceClass->Vytvor) return {};
    const std::unique_ptr<TplgAkcePrehledu> modul = b->DMAkceClass->Vytvor(helios, browse, b->EditorClass);
    return modul ? modul->SpustAkci(guid) : std::string();
}

std::string SpustAkciPrehledu(const host::Helios& helios, int prehled, const std::string& guid) {
    // Walks the host-browse bindings from index 1 until DefiniceExtAkce returns null. The first
    // binding whose BrowseID matches runs, and later bindings with the same number are never
    // reached.
    for (int i = 1; const TplgExtAkceDef* d = DefiniceExtAkce(i); ++i) {
        if (d->BrowseID != prehled) continue;
        const std::unique_ptr<TplgAkcePrehledu> modul = TplgAkcePrehledu::CreateTab(d->DMAkceClass, helios, *d);
        return modul ? modul->SpustAkci(guid) : std::string();
    }
    return {};
}

// Returns 0 for a browse without a definition or without a "hvw_" view name. Example: a
// TabObecnyPrehled row with Cislo 7 gives 100007.
int CisloPrehleduPodleJmena(const host::Helios& helios, TplgBrowse browse) {
    const TplgVychoziNastaveniBrowse* b = DefiniceBrowse(browse);
    if (!b || b->JmenoView.empty() || !JePohled(b->JmenoView)) return 0;
    const host::HeQuery q = helios.OtevriSQL("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=" + SqlNText(b->JmenoView));
    if (q.JeKonec())
        throw std::runtime_error(
            FormatujText(TextHlaseni(86) + "\r\r\x01%s\x01", {b->JmenoView, b->Jmeno, TextHlaseni(61)}));
    return q.HodnotaPodleIndexu(0).toInt() + 100000;
}

void SpustAkciExtKom(const host::Helios& helios, int idExtKom) {
    const host::HeQuery akce = helios.OtevriSQL(
        "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=" + std::to_string(idExtKom));
    if (akce.JeKonec()) throw std::runtime_error("Akce (ID " + std::to_string(idExtKom) + ") nebyla nalezena.");
    const std::string guid = "{" + textHodnoty(akce.HodnotaPodleIndexu(0)) + "}";

    // The procedure's name is built from the action's GUID, so it is looked for only when the
    // text from TabExtKom really is a GUID (hexadecimal digits and hyphens in braces).
    if (Profil().maKrokEpxProcedury && platform::GUID::parse(guid)) {
        const std::string procedura = "dbo.epx_" + PluginKonfig().PluginSystemoveJmeno() + "_" + GuidBezZnaku(guid);
        // OBJECT_ID with type 'P' checks that a stored procedure of that name exists; the batch
        // answers 1 if it does and 0 if not.
        const host::HeQuery existuje =
            helios.OtevriSQL("IF OBJECT_ID(" + SqlNText(procedura) + ", N'P') IS NULL SELECT 0 ELSE SELECT 1");
        if (!existuje.JeKonec() && existuje.HodnotaPodleIndexu(0).toInt() == 1) {
            const host::HeQuery presmerovani = helios.OtevriSQL("EXEC " + procedura);
            if (presmerovani.JeKonec())
                throw std::runtime_error("Procedura " + procedura + " nevrátila akci.");
            // The procedure's first column is the GUID to run and its second is the browse, given
            // either as a view name or as a browse number in text.
            const std::string novyGuid = textHodnoty(presmerovani.HodnotaPodleIndexu(0));
            const std::string prehled = textHodnoty(presmerovani.HodnotaPodleIndexu(1));
            // A view name that maps to an own browse runs through that browse's definition. Any
            // other text must be a browse number, so a non-numeric name makes cisloPrehledu throw.
            if (JePohled(prehled))
                if (const TplgBrowse b = BrowsePodleJmena(prehled)) {
                    SpustAkciTabulky(helios, b, novyGuid);
                    return;
                }
            SpustAkciPrehledu(helios, cisloPrehledu(prehled), novyGuid);
            return;
        }
    }

    // With no redirection, the action runs on the browse the host is showing. A user browse whose
    // name maps to an own browse goes through the browse definition, and any other browse goes
    // through the host-browse bindings.
    const int prehled = helios.VratCisloPrehledu();
    if (JeUzivatelskyPrehled(prehled))
        if (const TplgBrowse b = BrowsePodleJmena(helios.VratJmenoPrehledu())) {
            SpustAkciTabulky(helios, b, guid);
            return;
        }
    SpustAkciPrehledu(helios, prehled, guid);
}

void ZapojDispatch() { KrokyVolani().dispatch = SpustAkciExtKom; }

}  // namespace plg

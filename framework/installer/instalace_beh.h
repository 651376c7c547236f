#pragma once
// The installation run of the installer window (instalace_okno.h), without the window: twelve
// steps, the comparing ones in two blocks that collect their changes in one change collector
// each, the plug-in's row in TabPluginInfo, the journal entries, the change scripts of an
// upgrade and the plug-in's own installation procedure.
//
// The window gives the run its view (caption of the current step, the gauge, message
// processing) and the dialogs; tests give stand-ins for both, so the whole run can be driven
// over a scripted database without a display.
//
//   steps 1, 2                 change scripts, external attributes          once
//   block 1: steps 3 .. 9      tables, columns, keys, checks, foreign keys,  per database
//                              triggers, indexes
//   step 10                    browses, actions, relations, texts           once
//   block 2: steps 11, 12      procedures, functions                        per database
//
// Whatever way a block, a step or a conversion to Unicode ends (failure, cancel, exception),
// the session is switched back to its own database before anything else runs; a run that an
// exception ends writes the journal's "ERROR" entry before the exception goes on.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/installer/kroky_porovnani.h"
#include "framework/installer/registrace.h"
#include "framework/installer/tx.h"
#include "host/helios.h"

namespace plg {

// The dialogs of a run. The window fills them with the Qt dialogs (VychoziDialogyInstalace,
// instalace_okno.h); an empty one counts as not confirmed.
struct TDialogyInstalace {
    // Step 1: the change-script batches (xsl) titled by the line; true when they ran (OK).
    std::function<bool(const host::Helios&, const std::string& radek, std::vector<std::string>& xsl)> zmenoveSkripty;
    // Steps 2 and 10.
    TZobrazeniPrehledu prehledy;
    // Step 3.
    TZobrazeniChybejicichTabulek chybejiciTabulky;
    // The end of a block (Tx::Konec).
    TZobrazeniZmen zmenyStruktury;
    // After a complete run: the import of distributed definitions.
    std::function<void(const host::Helios&)> autoImport;
};

// What the run shows and asks of its window.
struct TPohledInstalace {
    std::function<void(const std::string&)> ukazText;  // LabelCoTestuji (repainted at once)
    std::function<void(int)> nastavMaximum;            // gauge maximum; the progress panel is shown
    std::function<void()> posunPruh;                   // gauge by one
    std::function<void()> zpracujZpravy;               // the window processes its messages
    std::function<void()> povolStorno;                 // the run may be left: bStorno enabled again
    std::function<void()> zavri;                       // a complete run closes the window
    std::function<void()> ukonciAplikaci;              // interactive end: the host application quits
};

// The batch by which an unattended run tells the host that it must restart.
extern const char* const SkriptRestartPlease;

// The plug-in's TabPluginInfo row: version (12 hexadecimal digits), ZmenyOK 0 or 1. With the
// profile's zapisujeDatumInstalace the batch also sets DatumInstalace where the host's table has
// that column; the name enters that dynamic statement with its apostrophes doubled.
std::string ZapisPluginInfo(const std::string& verze, bool zmenyOK);

// The batch that creates TabTriggeryZakazane when missing and, when it is empty, records every
// disabled trigger of a table.
std::string SkriptEvidenceZakazanychTriggeru();

// The distinct databases (ignoring case, first spelling kept, in definition order) of the
// applicable tables, then procedures, then functions (their Databaze, else aktDB), and aktDB
// when an external trigger applies.
std::vector<std::string> SeznamDatabazi(const std::string& aktDB);

// One step of the run: its caption and its action (none: the step only shows its caption).
struct TplgKrokKontroly {
    std::string nazev;
    std::function<bool()> akce;
};

class TBehInstalace {
public:
    static constexpr int PocetKroku = 12;
    static constexpr int KrokStartTx1 = 3, KrokKonecTx1 = 9, KrokStartTx2 = 11, KrokKonecTx2 = 12;

    // Registers the twelve steps in order (PridejKrok).
    TBehInstalace(host::Helios helios, TDialogyInstalace dialogy, TPohledInstalace pohled);
    TBehInstalace(const TBehInstalace&) = delete;
    TBehInstalace& operator=(const TBehInstalace&) = delete;

    // Registers the next step; a step beyond the twelfth is a fault of the installer itself and
    // raises "Chybny pocet kroku !!".
    void PridejKrok(const std::string& nazev, std::function<bool()> akce);
    const TplgKrokKontroly& Krok(int krok) const { return FlbKroky.at(static_cast<std::size_t>(krok - 1)); }
    int PocetRegistrovanychKroku() const { return FPocetKroku; }

    // The run (bOK). true: complete (ZmenyOK 1 written, journal "OK", import done, the window
    // closed, then interactively message 35 and the application's end, unattended the restart
    // table when the plug-in asks for a restart of the host); false: a
    // step, a block or the plug-in's own procedure failed (journal "ERROR"). An exception passes
    // out after the session was switched back and the journal got its "ERROR" entry.
    bool Spust();

    // The gauge's maximum of the last run.
    int MaximumPruhu() const { return FMaximum; }
    const std::vector<std::string>& Databaze() const { return FDatabaze; }
    const std::string& AktVerze() const { return FAktVerze; }
    const std::string& AktDB() const { return FAktDB; }

    // The step captions (message numbers) in order.
    static const int CislaPopisuKroku[PocetKroku];

private:
    bool ProvedKrok(int krok);
    bool ProvedBlokKroku(int prvni, int posledni);
    void ProvedSkript(const std::string& davka);
    void ZapisVysledekInstalace(bool uspech);
    bool KrokZmenoveSkripty();
    void PrevodDoUnicode(const std::string& verze);
    void text(const std::string& t) const;

    host::Helios FHelios;
    TDialogyInstalace FDialogy;
    TPohledInstalace FPohled;
    std::array<TplgKrokKontroly, PocetKroku> FlbKroky;
    int FPocetKroku = 0;
    std::vector<TplgDPSNExtAttr> FDPSN_ExtAttrs;
    std::vector<std::string> FDatabaze;
    Tx* FLokT = nullptr;
    std::string FAktVerze;
    std::string FAktDB;
    std::string FTestDB;
    std::string FPrepnout;  // the switch name: the session's database while blocks switch
    int FMaximum = 13;
    bool FVysledekZapsan = false;
};

}  // namespace plg

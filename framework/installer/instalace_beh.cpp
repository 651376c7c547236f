/*
 * Runs the plug-in installation: the constructor registers twelve steps as closures, and Spust
 * first reads the installed plug-in, writes its TabPluginInfo row with ZmenyOK 0 and lists the
 * databases the definitions touch. It then runs step 1, step 2, block 3..9, step 10 and block
 * 11..12 in that order. Each block opens one Tx change collector, and the comparing steps reach it
 * through FLokT, which points at it only while a block runs. FPrepnout holds the session's own
 * database while blocks switch between databases; ZapisVysledekInstalace switches back and clears
 * it, so later clean-up has nothing left to switch. In step 1 the change scripts of an upgrade run
 * in groups that are split at a UNICODE entry, whose table conversion runs between them.
 */
#include "framework/installer/instalace_beh.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/sql_helpers.h"
#include "framework/definitions/definice.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/installer/instalace_sql.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

// Step 1 compares the upper-cased installed version with this as text; a version not greater than
// it is treated as nothing to upgrade from.
constexpr const char* NeinstalovanaVerze = "000000000000";

// Switches the session back to a database when it is left: Zpet() on the normal way (a failure
// of the switch goes on to the caller); on any other way out (an exception) the destructor
// switches back and keeps the exception that is already on its way.
class TPrepnutiZpet {
public:
    // An empty database name means there is nothing to switch back to, so the destructor does
    // nothing.
    TPrepnutiZpet(const host::Helios& helios, std::string databaze) : FHelios(helios), FDatabaze(std::move(databaze)) {}
    TPrepnutiZpet(const TPrepnutiZpet&) = delete;
    TPrepnutiZpet& operator=(const TPrepnutiZpet&) = delete;
    ~TPrepnutiZpet() {
        if (FDatabaze.empty()) return;
        try {
            PrepniDatabazi(FHelios, FDatabaze);
        } catch (...) {
        }
    }
    void Zpet() {
        // The name is moved out and cleared before the switch, so a switch that throws leaves the
        // destructor nothing to retry.
        std::string d = std::move(FDatabaze);
        FDatabaze.clear();
        PrepniDatabazi(FHelios, d);
    }
    // Nothing to switch back to any more (the run's result already did it).
    void Zrus() { FDatabaze.clear(); }

private:
    const host::Helios& FHelios;
    std::string FDatabaze;
};

// The self-check's list of action GUIDs for the duration of a run.
struct TSeznamKontrol {
    // Spust keeps one of these as a local, so the list is removed on every way out of the run,
    // exceptions included.
    TSeznamKontrol() { VytvorSeznamKontrol(); }
    ~TSeznamKontrol() { ZrusSeznamKontrol(); }
};

// Linear, case-insensitive search: adding "DbA" and then "dba" keeps only "DbA", the first
// spelling.
void pridejJednou(std::vector<std::string>& seznam, const std::string& databaze) {
    for (const std::string& d : seznam)
        if (utf8::equalsIgnoreCase(d, databaze)) return;
    seznam.push_back(databaze);
}

}  // namespace

const char* const SkriptRestartPlease =
    "IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)";

// Entry i is the caption message of step i+1; there are exactly PocetKroku entries, one per action
// registered by the constructor.
const int TBehInstalace::CislaPopisuKroku[TBehInstalace::PocetKroku] = {20, 111, 21, 22, 23, 24, 25, 27, 28, 29, 26, 133};

// Argument positions are 0 version, 1 system name, 2 class name, 3 public name, 4 ZmenyOK; the
// indexed %1:s and %2:s in the batches refer to these positions. ZmenyOK goes in unquoted as the
// number 1 or 0.
std::string ZapisPluginInfo(const std::string& verze, bool zmenyOK) {
    const TPluginKonfigBase& k = PluginKonfig();
    const std::string ok = zmenyOK ? "1" : "0";
    if (!Profil().zapisujeDatumInstalace)
        // The same update-or-insert with the system name in the text; DatumInstalace untouched.
        return FormatujText(
            "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = %s\r"
            "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=%s)\rUPDATE TabPluginInfo SET\r"
            "VerzePluginu=@VerzePluginu,\rNazevObjektu=%s,\rNazevVerejny=%s,\rZmenyOK=%s\rWHERE NazevSys=%1:s\rELSE\r"
            "INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
            "VALUES(@VerzePluginu,%1:s,%s,%s,%s)",
            {NQuotedText(verze), NQuotedText(k.PluginSystemoveJmeno()), NQuotedText(k.PluginClassName()),
             NQuotedText(k.PluginVerejneJmeno()), ok});
    // The name enters the dynamic UPDATE of DatumInstalace with its apostrophes doubled, so that
    // it stays one literal there too.
    return FormatujText(
        "DECLARE @VerzePluginu NVARCHAR(12), @NazevSys NVARCHAR(100)\rSET @VerzePluginu = %s\rSET @NazevSys = %s\r"
        "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=@NazevSys)\rUPDATE TabPluginInfo SET\r"
        "VerzePluginu=@VerzePluginu,\rNazevObjektu=%s,\rNazevVerejny=%s,\rZmenyOK=%s\rWHERE NazevSys=@NazevSys\rELSE\r"
        "INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
        "VALUES(@VerzePluginu,@NazevSys,%2:s,%s,%s)\r"
        "IF COLUMNPROPERTY(OBJECT_ID(N'dbo.TabPluginInfo',N'U'),N'DatumInstalace',N'AllowsNull')IS NOT NULL\r"
        "BEGIN\rDECLARE @Skript NVARCHAR(500)\r"
        "SET @Skript = N'UPDATE TabPluginInfo SET DatumInstalace = GETDATE() WHERE NazevSys=' + "
        "''''+REPLACE(@NazevSys,'''','''''')+'''' \rEXEC(@Skript)\rEND",
        {NQuotedText(verze), NQuotedText(k.PluginSystemoveJmeno()), NQuotedText(k.PluginClassName()),
         NQuotedText(k.PluginVerejneJmeno()), ok});
}

std::string SkriptEvidenceZakazanychTriggeru() {
    return "IF OBJECT_ID('dbo.TabTriggeryZakazane') IS NULL CREATE TABLE dbo.TabTriggeryZakazane (ID INT IDENTITY, "
           "Tabulka SYSNAME, Triger SYSNAME, Datum DATETIME DEFAULT GETDATE())\r"
           "IF NOT EXISTS(SELECT * FROM TabTriggeryZakazane)    --Jestlize v tabulce uz nejake zaznamy jsou, tak to je "
           "puvodni stav a v tom pripade nic nemenime\r"
           "INSERT INTO TabTriggeryZakazane(Tabulka, Triger)\r"
           "SELECT OBJECT_NAME(parent_id) AS Tabulka, name AS Triger FROM sys.triggers WHERE is_disabled <> 0 AND "
           "parent_id <> 0 /*DDL trigger*/";
}

std::vector<std::string> SeznamDatabazi(const std::string& aktDB) {
    std::vector<std::string> seznam;
    TplgTabulka prvni = 0;
    PrvniIndexTabulky(prvni);
    for (TplgTabulka i = prvni; i <= PosledniIndexTabulky(); ++i) {
        const TplgTabulkaDef* t = DefiniceTabulky(i);
        if (PlatiTabulka(t)) pridejJednou(seznam, t->Databaze.empty() ? aktDB : t->Databaze);
    }
    // Procedures, functions and external triggers are numbered from 1; each loop ends at the first
    // index whose lookup returns null.
    for (int i = 1; const TplgUlozenaProcedura* p = DefiniceProcedury(i); ++i)
        if (PlatiProInstalaci(p->Legislativa)) pridejJednou(seznam, p->Databaze.empty() ? aktDB : p->Databaze);
    for (int i = 1; const TplgUzivatelskaFunkce* f = DefiniceFunkce(i); ++i)
        if (PlatiProInstalaci(f->Legislativa)) pridejJednou(seznam, f->Databaze.empty() ? aktDB : f->Databaze);
    // Only whether some external trigger applies matters here: the first one that does adds aktDB,
    // and the loop stops.
    for (int i = 1; const TplgExterniTrigger* t = ExterniTriggerPodleIndexu(i); ++i)
        if (PlatiProInstalaci(t->Legislativa)) {
            pridejJednou(seznam, aktDB);
            break;
        }
    return seznam;
}

TBehInstalace::TBehInstalace(host::Helios helios, TDialogyInstalace dialogy, TPohledInstalace pohled)
    : FHelios(std::move(helios)), FDialogy(std::move(dialogy)), FPohled(std::move(pohled)) {
    // The comparing steps get the block's collector and the tested database when they run.
    const auto porovnani = [this](bool (*krok)(TKontextKroku&, Tx&)) {
        return [this, krok] {
            // FLokT is dereferenced when the step runs, not when it is registered, so these
            // actions work only inside ProvedBlokKroku, which sets FLokT.
            TKontextKroku k{FHelios, FAktDB, FTestDB, {}, {}, FPohled.zpracujZpravy};
            return krok(k, *FLokT);
        };
    };
    // Array index i is step i+1: 0 change scripts, 1 external attributes, 2..8 block 1, 9 browses
    // and actions, 10..11 block 2.
    const std::function<bool()> akce[PocetKroku] = {
        [this] { return KrokZmenoveSkripty(); },
        [this] { return KrokExterniAtributy(FHelios, FDPSN_ExtAttrs, FDialogy.prehledy); },
        [this] {
            // Step 3 gets the same context but does not use the block's collector.
            TKontextKroku k{FHelios, FAktDB, FTestDB, {}, {}, FPohled.zpracujZpravy};
            return KrokTabulky(k, FDialogy.chybejiciTabulky);
        },
        porovnani(KrokAtributy),
        porovnani(KrokUnikatniKlice),
        porovnani(KrokOmezeni),
        porovnani(KrokCiziKlice),
        porovnani(KrokTriggery),
        porovnani(KrokIndexy),
        [this] { return KrokPrehledyAkce(FHelios, FDPSN_ExtAttrs, FDialogy.prehledy); },
        porovnani(KrokUlozeneProcedury),
        porovnani(KrokUzivatelskeFunkce),
    };
    // Exactly PocetKroku registrations, so the overflow check in PridejKrok does not fire here.
    for (int i = 0; i < PocetKroku; ++i) PridejKrok(TextHlaseni(CislaPopisuKroku[i]), akce[i]);
}

void TBehInstalace::PridejKrok(const std::string& nazev, std::function<bool()> akce) {
    // FPocetKroku counts registrations; a thirteenth one throws before it writes into the array.
    if (FPocetKroku >= PocetKroku) throw std::runtime_error("Chybny pocet kroku !!");
    FlbKroky[static_cast<std::size_t>(FPocetKroku++)] = {nazev, std::move(akce)};
}

void TBehInstalace::text(const std::string& t) const {
    if (FPohled.ukazText) FPohled.ukazText(t);
}

bool TBehInstalace::Spust() {
    TSeznamKontrol seznamKontrol;
    // Reset per run, so a second Spust on the same object starts with no written result, no switch
    // and no collected attributes.
    FVysledekZapsan = false;
    FPrepnout.clear();
    FDPSN_ExtAttrs.clear();
    try {
        InicializujOmezeni();
        bool zmenyOK = false;
        CtiInstalovanyPlugin(FHelios, zmenyOK, FAktVerze);
        // ZmenyOK 0 with the installed version is written first, so a run that stops anywhere
        // before the end leaves the row marked unfinished.
        FHelios.ProvedSQL(ZapisPluginInfo(FAktVerze, false));
        FAktDB = NazevDatabaze(FHelios);
        FDatabaze = SeznamDatabazi(FAktDB);
        // FPrepnout stays empty only when the single listed database is the session's own (in any
        // case). A list of two databases sets it, and each block then switches to every database
        // in turn.
        if (!(FDatabaze.size() == 1 && utf8::equalsIgnoreCase(FDatabaze.front(), FAktDB))) FPrepnout = FAktDB;
        // Each step execution moves the gauge once: steps 1, 2 and 10 once each, the 9 block steps
        // once per database, plus one tick after the run, so 9N+4 = 9(N-1)+13. For 3 databases:
        // 2*9+13 = 31.
        FMaximum = (static_cast<int>(FDatabaze.size()) - 1) *
                       (KrokKonecTx1 + KrokKonecTx2 - KrokStartTx1 - KrokStartTx2 + 2) +
                   13;
        if (FPohled.nastavMaximum) FPohled.nastavMaximum(FMaximum);

        // Short-circuit: the first step or block that fails ends the run; it has already written
        // its ERROR entry and switched back.
        if (!ProvedKrok(1) || !ProvedKrok(2) || !ProvedBlokKroku(KrokStartTx1, KrokKonecTx1) || !ProvedKrok(10) ||
            !ProvedBlokKroku(KrokStartTx2, KrokKonecTx2))
            return false;

        if (FPohled.povolStorno) FPohled.povolStorno();
        text(TextHlaseni(138));
        if (!PluginKonfig().VlastniInstalacniProcedura(FHelios)) {
            // The run stays unfinished (ZmenyOK 0); the journal says so.
            ZapisVysledekInstalace(false);
            return false;
        }
        text(TextHlaseni(34));
        // ZmenyOK 1 and the plug-in's own version are written only after the plug-in's procedure
        // succeeded.
        FHelios.ProvedSQL(ZapisPluginInfo(FormatujVerziPluginu(6), true));
        ZapisVysledekInstalace(true);

        text(TextHlaseni(30));
        if (FPohled.posunPruh) FPohled.posunPruh();
        if (FDialogy.autoImport) FDialogy.autoImport(FHelios);
        text(FormatujText("===  %s  ===", {TextHlaseni(139)}));
        if (FPohled.zavri) FPohled.zavri();
        // Unattended runs end without a message and only flag a restart; interactive ones tell the
        // user and end the host application.
        if (BezObsluhy()) {
            if (PluginKonfig().PluginJeVyzadovanRestartHeliosu()) FHelios.ProvedSQL(SkriptRestartPlease);
        } else {
            FHelios.ZobrazInformaci(FormatujText(TextHlaseni(35), {"Helios"}));
            if (FPohled.ukonciAplikaci) FPohled.ukonciAplikaci();
        }
        return true;
    } catch (...) {
        // The session back in its own database and, unless the run's result is written already,
        // the journal's ERROR entry; a failure of either must not hide the run's own error.
        if (!FVysledekZapsan) {
            try {
                ZapisVysledekInstalace(false);
            } catch (...) {
            }
        }
        // ZapisVysledekInstalace clears FPrepnout once it has switched, so this switch runs only
        // when writing the result failed before that point.
        if (!FPrepnout.empty()) {
            try {
                PrepniDatabazi(FHelios, FPrepnout);
            } catch (...) {
            }
            FPrepnout.clear();
        }
        throw;
    }
}

void TBehInstalace::ProvedSkript(const std::string& davka) {
    // Messages are processed before each batch, so the window keeps repainting during long runs.
    if (FPohled.zpracujZpravy) FPohled.zpracujZpravy();
    FHelios.ProvedSQL(davka);
}

bool TBehInstalace::ProvedKrok(int krok) {
    const TplgKrokKontroly& k = Krok(krok);
    text(k.nazev);
    if (FPohled.posunPruh) FPohled.posunPruh();
    // A batch that holds only the caption as an SQL comment marks where each step begins among the
    // batches sent.
    ProvedSkript(FormatujText("/* %s */", {TextDoKomentare(k.nazev)}));
    // A step without an action succeeds. A failing step writes the ERROR result itself, which also
    // switches back and clears FPrepnout.
    if (k.akce && !k.akce()) {
        ZapisVysledekInstalace(false);
        return false;
    }
    if (FPohled.zpracujZpravy) FPohled.zpracujZpravy();
    return true;
}

// Steps form the outer loop and databases the inner one: with databases A and B, block 1 runs 3A,
// 3B, 4A, 4B, … 9B, all into the one Tx.
bool TBehInstalace::ProvedBlokKroku(int prvni, int posledni) {
    Tx tx(FHelios);
    tx.NastavPrepinani(!FPrepnout.empty(), FAktDB);
    // TKonecBloku resets FLokT on every way out, so no step can reach this local Tx after the
    // block.
    FLokT = &tx;
    struct TKonecBloku {
        Tx*& lokT;
        ~TKonecBloku() { lokT = nullptr; }
    } konecBloku{FLokT};
    // Holds a copy of FPrepnout; when it is empty, the guard never switches.
    TPrepnutiZpet zpet(FHelios, FPrepnout);

    for (int krok = prvni; krok <= posledni; ++krok)
        for (const std::string& databaze : FDatabaze) {
            if (!FPrepnout.empty()) {
                FTestDB = databaze;
                // The session is switched before each step execution, because the comparing steps
                // read the current database.
                PrepniDatabazi(FHelios, FTestDB);
            } else {
                FTestDB = FAktDB;
            }
            tx.NastavTestDB(FTestDB);
            if (!ProvedKrok(krok)) {
                // The step's result switched back already.
                zpet.Zrus();
                return false;
            }
        }
    if (!tx.Konec(FDialogy.zmenyStruktury)) {
        // The result switches back first.
        ZapisVysledekInstalace(false);
        zpet.Zrus();
        return false;
    }
    // On the normal path the switch back is explicit, so a switch that fails reaches the caller
    // instead of being swallowed by the destructor.
    if (!FPrepnout.empty()) zpet.Zpet();
    return true;
}

void TBehInstalace::ZapisVysledekInstalace(bool uspech) {
    // The switch back comes first, so the journal entry goes to the session's own database.
    // Clearing FPrepnout keeps the guards and Spust's catch from switching again.
    if (!FPrepnout.empty()) {
        PrepniDatabazi(FHelios, FPrepnout);
        FPrepnout.clear();
    }
    ZapisDoZurnalu(FHelios, 0, 77,
                   FormatujText("%s %s - %s", {TextHlaseni(96), uspech ? "OK" : "ERROR", FormatujVerziPluginu(5)}));
    // Stops Spust's catch from writing a second entry.
    FVysledekZapsan = true;
}

bool TBehInstalace::KrokZmenoveSkripty() {
    const std::string& systemoveJmeno = PluginKonfig().PluginSystemoveJmeno();
    std::string aktualni = utf8::toUpper(FAktVerze);
    if (!(aktualni > NeinstalovanaVerze)) return true;
    const bool evidence = Profil().evidenceZakazanychTriggeru;
    // Disabled triggers are recorded before any script runs and disabled again after the last
    // group.
    if (evidence) FHelios.ProvedSQL(SkriptEvidenceZakazanychTriggeru());

    int i = 1;
    for (;;) {
        std::vector<std::string> davky;
        int pocet = 0;
        std::string cil;
        const TplgZmenovySkript* unicode = nullptr;
        // i is not reset between passes of the outer loop, so collecting resumes right after a
        // UNICODE entry.
        for (; const TplgZmenovySkript* z = DefiniceZmenovehoSkriptu(i); ++i) {
            const std::string verze = FormatujVerzi(6, z->PlatiOd);
            // Only scripts whose PlatiOd version is greater (as text) than the version reached so
            // far are collected.
            if (!(verze > aktualni)) continue;
            if (utf8::equalsIgnoreCase(z->Skript, "UNICODE")) {
                unicode = z;
                break;
            }
            davky.push_back(SkriptZmenovehoSkriptu(verze, systemoveJmeno, z->Skript));
            // After each script, its version is written with ZmenyOK 0, so the row follows the
            // scripts one by one as the batches run in order.
            davky.push_back(ZapisPluginInfo(verze, false));
            ++pocet;
            cil = verze;
        }
        if (!davky.empty()) {
            // Without a UNICODE stop, the group's target is the plug-in's own version; with one,
            // it is the version of the last script collected.
            if (!unicode) cil = FormatujVerziPluginu(6);
            const std::string radek = FormatujText(TextHlaseni(32), {aktualni, cil});
            // A missing dialog counts as not confirmed, so the step fails.
            if (!FDialogy.zmenoveSkripty || !FDialogy.zmenoveSkripty(FHelios, radek, davky)) return false;
            ZapisDoZurnalu(FHelios, 0, 8,
                           FormatujText("%s " + TextHlaseni(33), {cil, std::to_string(pocet)}));
            // The next group's title starts from the version this group reached.
            aktualni = cil;
        }
        if (!unicode) break;
        // The conversion, once the scripts before it have run; collecting resumes after it.
        const std::string verze = FormatujVerzi(6, unicode->PlatiOd);
        PrevodDoUnicode(verze);
        aktualni = verze;
        // Skips the UNICODE entry itself.
        ++i;
    }
    if (evidence) FHelios.ProvedSQL(SkriptZnovuZakazaniTriggeru());
    return true;
}

void TBehInstalace::PrevodDoUnicode(const std::string& verze) {
    for (const std::string& databaze : SeznamDatabazi(FAktDB)) {
        std::vector<std::string> tabulky;
        TplgTabulka prvni = 0;
        PrvniIndexTabulky(prvni);
        for (TplgTabulka i = prvni; i <= PosledniIndexTabulky(); ++i) {
            const TplgTabulkaDef* t = DefiniceTabulky(i);
            // Collects, per database, the system names of the tables whose definitions apply to
            // that database.
            if (PlatiTabulka(t, FAktDB, databaze, true)) tabulky.push_back(t->JmenoSys);
        }
        // A database with no such tables is skipped without switching.
        if (tabulky.empty()) continue;
        PrepniDatabazi(FHelios, databaze);
        // If the conversion throws, the guard switches back to the session's own database.
        TPrepnutiZpet zpet(FHelios, FAktDB);
        std::string seznam;
        for (const std::string& t : tabulky) {
            const host::HeQuery q = FHelios.OtevriSQL(FormatujText("SELECT OBJECT_ID(%s,'U')", {NQuotedText("dbo." + t)}));
            // Tables that do not exist in that database are left out; the rest form a list such as
            // "dbo.A,dbo.B".
            if (q.JeKonec() || q.HodnotaPodleIndexu(0).isNullOrEmpty()) continue;
            if (!seznam.empty()) seznam += ",";
            seznam += "dbo." + t;
        }
        if (!seznam.empty()) FHelios.PrevedTabulkyDoUnicode(seznam);
        zpet.Zpet();
    }
    // Records the conversion's version as reached, still with ZmenyOK 0.
    FHelios.ProvedSQL(ZapisPluginInfo(verze, false));
    ZapisDoZurnalu(FHelios, 0, 80, FormatujText("%s %s", {verze, TextHlaseni(134)}));
}

}  // namespace plg

/*
 * Runs the delivery-note export over the host's current or marked rows, and exports one note
 * through a writer. The run puts the note IDs into the temporary table #OznDoklady, which all
 * three batches below read. For an invoice of an organisation set to export from invoices, it
 * replaces those IDs with the linked delivery notes. It then queries the notes, opens a progress
 * list and calls ExportDokladu for each row; that method picks the writer kind by export type,
 * creates the writer through zapisovace() and runs ExportEDI. A failing note marks its own row and
 * the run continues.
 */
#include "dispatch/export/edi_main.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "dispatch/export/zapisovace.h"
#include "framework/core/akce_prehledu.h"
#include "framework/core/general/general.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/akce_list.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace lessar {

const char* const kOznDoklady = "#OznDoklady";

namespace {

// Joins the parts with sep between them and none at the end: {"a","b"} with "\r" gives "a\rb".
std::string slozRadky(std::initializer_list<std::string> lines, const char* sep) {
    std::string out;
    bool first = true;
    for (const std::string& l : lines) {
        if (!first) out += sep;
        out += l;
        first = false;
    }
    return out;
}

// Turns a caught exception into the text shown on a list row: what() for a standard exception, a
// fixed text for anything else.
std::string zpravaChyby(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Neznámá chyba";
    }
}

}  // namespace

// The note ID is appended directly after the last part's "dz.ID =". A row comes back only for an
// invoice (DruhPohybuZbo 13) whose organisation has _EDI_ExportZFakturProVydejky set to 1; no row
// means an ordinary delivery-note run.
std::string TEdi_Main::SqlTestFaktury(const std::string& aktualniID) {
    return slozRadky({"SELECT dz.DruhPohybuZbo ",
                      "FROM TabDokladyZbozi dz",
                      "LEFT JOIN TabDokladyZbozi_EXT dze on dze.Id=dz.ID ",
                      "LEFT JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg ",
                      "LEFT JOIN TabCisOrg_EXT coe on coe.ID=co.ID ",
                      "WHERE ISNULL(coe._EDI_ExportZFakturProVydejky,0)=1 and dz.DruhPohybuZbo=13 and dz.ID ="},
                     "\r") +
           aktualniID;
}

// Collects the issue notes (line kinds 2 and 4) whose lines were made from the marked invoices'
// lines and that have a production-type-7 line leading to contract parameters, then replaces the
// table's IDs with them. They are gathered in @Vydejky first because the DELETE empties the table
// that the collecting query reads. The inner CASE takes a document only when every line points to
// the same one: {50,50} gives MIN 50 = MAX 50, so 50; {50,NULL} gives -1 against 50, so NULL.
std::string TEdi_Main::SqlVydejkyFaktur() {
    return slozRadky(
        {"DECLARE @Vydejky TABLE(ID INT NOT NULL)",
         "INSERT INTO @Vydejky(ID)",
         "SELECT DISTINCT DZ.ID",
         "FROM TabDokladyZbozi DZFak",
         "JOIN TabPohybyZbozi pzFak ON pzFak.IDDoklad=DZFak.ID",
         "JOIN TabPohybyZbozi pzVyd ON pzVyd.IDOldPolozka=pzFak.ID AND pzVyd.DruhPohybuZbo IN (2,4)",
         "JOIN TabDokladyZbozi DZ ON DZ.ID=pzVyd.IDDoklad",
         "WHERE DZFak.DruhPohybuZbo=13 AND DZFak.ID IN (SELECT ID FROM #OznDoklady)",
         "AND EXISTS(SELECT * FROM TabPohybyZbozi pz",
         "  JOIN TabPohybyZbozi pzK ON pzK.ID=pz.IDPrikaz",
         "  JOIN TabDokladyZbozi dzK ON dzK.ID=pzK.IDDoklad",
         "  JOIN TabParKontr parK ON parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE",
         "    (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) THEN MAX(PK.IDDoklad) ELSE NULL END",
         "     FROM TabPohybyZbozi PZ",
         "     LEFT JOIN TabPohybyZbozi PK ON PK.ID=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8)",
         "     WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END",
         "  WHERE pz.IDDoklad=DZ.ID AND pz.TypVyrobnihoDokladu=7)",
         "DELETE FROM #OznDoklady",
         "INSERT INTO #OznDoklady(ID) SELECT ID FROM @Vydejky",
         "SELECT ID FROM #OznDoklady"},
        "\r");
}

// The export type comes from the recipient's organisation when the customer's
// _EDIOddeteIDZPrijemce is 1. The recipient's extension is joined only then, so otherwise its
// column is NULL and the customer's own value is taken.
std::string TEdi_Main::SqlDoklady() {
    return slozRadky(
        {"SELECT dz.ID, _Lessar_UpresneniExportu=CASE WHEN coe._EDIOddeteIDZPrijemce=1 THEN coPriE._Lessar_UpresneniExportu else coe._Lessar_UpresneniExportu END, dz.CisloOrg, dz.ParovaciZnak, dze._DatumExpEDI",
         "FROM TabDokladyZbozi dz",
         "LEFT JOIN TabDokladyZbozi_EXT dze on dze.Id=dz.ID",
         "LEFT JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg",
         "LEFT JOIN TabCisOrg_EXT coe on coe.ID=co.ID",
         "LEFT JOIN TabCisOrg coPri on coPri.CisloOrg=dz.Prijemce",
         "LEFT JOIN TabCisOrg_ext coPriE on coPriE.ID=coPri.ID AND coe._EDIOddeteIDZPrijemce=1",
         "WHERE dz.ID IN (SELECT ID FROM #OznDoklady)"},
        "\r");
}

void TEdi_Main::ExportDodacihoListuAll(const host::Helios& aHelios) {
    // Without a current row, or with one that gives no ID, the run ends silently.
    const platform::Variant aktualni = aHelios.VratAktualniID();
    if (aktualni.isNullOrEmpty()) return;
    const std::optional<std::int64_t> id = plg::IDZHostitele(aktualni);
    if (!id) return;
    const std::string aktualniID = std::to_string(*id);

    std::string ids = aHelios.VratOznaceneID();
    // Blank marked IDs fall back to the current row alone.
    if (platform::utf8::trim(ids).empty()) ids = aktualniID;

    // The table is dropped on every way out of the run, failures included.
    plg::TTempTabulkaID temp(aHelios, kOznDoklady);
    temp.Napln(ids);

    // An empty result means an ordinary note. Any answer other than 6 ends the run before anything
    // is written.
    if (aHelios.OtevriSQL(SqlTestFaktury(aktualniID)).JeKonec()) {
        if (aHelios.DotazAnoNeStorno("EDI - Provést export vybraných dodacích listů ?", -1) != 6)
            return;
    } else {
        // An issued invoice of a customer that exports the delivery notes of its invoices.
        if (aHelios.OtevriSQL(SqlVydejkyFaktur()).JeKonec()) {
            aHelios.ZobrazInformaci("Nenalezeny výdejky s vazbou na kontrakt.");
            return;
        }
        if (aHelios.DotazAnoNeStorno("EDI - Provést export nalezených dodacích listů ?", -1) != 6)
            return;
    }

    // The driver is created only after confirmation, and it is shared by every note of the run.
    auto driver = std::make_unique<TEdi_Main>(aHelios);
    host::HeQuery q = aHelios.OtevriSQL(SqlDoklady());

    bool stop = false;
    // The list receives the address of stop and the loop reads it after each note, so a stop still
    // finishes the current note.
    plg::TAkceList* list = new plg::TAkceList("Export dodacích listů", {"Doklad", 100, "Stav", 600},
                                              0, q.PocetRadku(), &stop);
    // Every way out: the driver freed, the table dropped, the list finished for the user.
    auto uklid = [&](bool poChybe) {
        // The order is: driver freed, table dropped with its failure held, list finished in every
        // case. A table failure is rethrown only after a clean run, so it never replaces a failure
        // already in flight.
        driver.reset();
        std::exception_ptr chybaTabulky;
        try {
            temp.Zrus();
        } catch (...) {
            chybaTabulky = std::current_exception();
        }
        plg::TAkceList::setModalAndKill(list, false);
        if (chybaTabulky && !poChybe) std::rethrow_exception(chybaTabulky);
    };

    try {
        int pocet = 0;
        while (!q.JeKonec()) {
            list->AddRadek(plg::TAkceList::StRuning,
                           {plg::NVL(q.HodnotaPodleJmena("ParovaciZnak"), "").toString(), "Probíhá"});
            // A note's failures stay inside this try: its row shows the message and the loop moves
            // on to the next note.
            try {
                // A note that already has an export time asks again; declining is reported on its
                // row as cancelled.
                if (!q.HodnotaPodleJmena("_DatumExpEDI").isNullOrEmpty() &&
                    !aHelios.DotazAnoNe("Export byl již proveden. Exportovat doklad?", true))
                    throw std::runtime_error("Doklad byl již exportován. Stornováno.");
                if (q.HodnotaPodleJmena("CisloOrg").isNullOrEmpty())
                    throw std::runtime_error("Organizace musí být vyplněna");
                // A missing export type counts as 0.
                const std::int64_t typ =
                    plg::NVL(q.HodnotaPodleJmena("_Lessar_UpresneniExportu"), std::int32_t(0)).toInt64();
                const std::string poznamka = driver->ExportDokladu(q.HodnotaPodleJmena("ID").toInt(), typ);
                // Rows are edited only while the list still runs.
                if (list->IsRuning())
                    list->EditLastRadek(plg::TAkceList::StOk, {1},
                                        {poznamka.empty() ? std::string("OK") : "OK. " + poznamka});
            } catch (...) {
                if (list->IsRuning())
                    list->EditLastRadek(plg::TAkceList::StError, {1}, {zpravaChyby(std::current_exception())});
            }
            ++pocet;
            list->Progres(pocet);
            if (stop) break;
            q.Dalsi();
        }
    } catch (...) {
        uklid(true);
        throw;
    }
    uklid(false);
}

std::string TEdi_Main::ExportDokladu(int aIDDoklad, std::int64_t aTypExport) {
    // An unrecognised type fails before any writer is created, so the cast below only ever sees 0
    // to 255.
    const DruhZapisovace druh = DruhZapisovacePodleTypu(aTypExport);
    if (druh == DruhZapisovace::Zadny) throw std::runtime_error(kNerozpoznanTypExportu);

    std::unique_ptr<TEdiExport> zapisovac =
        zapisovace().Vytvor(druh, FHelios, aIDDoklad, static_cast<std::uint8_t>(aTypExport));

    if (druh == DruhZapisovace::DESADV) {
        host::HeQuery r =
            FHelios.OtevriSQL("SELECT Realizovano FROM TabDokladyZbozi WHERE ID=" + std::to_string(aIDDoklad));
        // A note with no row, or with a NULL Realizovano, is treated as realised; only an exact 0
        // goes through the checks.
        if (!r.JeKonec()) {
            const platform::Variant v = r.HodnotaPodleIndexu(0);
            if (!v.isNullOrEmpty() && v.toDouble() == 0) {
                // An unrealised note needs the INI permission and then the user's consent. A
                // cancelled folder choice keeps the writer's own folder.
                if (!zapisovac->INI_PovolitNerealizovanyVydej)
                    throw std::runtime_error("Doklad není realizovaný.");
                if (!FHelios.DotazAnoNe("Doklad není realizovaný. Pokračovat?", true))
                    throw std::runtime_error("Doklad není realizovaný.");
                if (std::optional<std::string> slozka = platform::dialogs().chooseFolder("", ""))
                    zapisovac->SetAdresarOut(*slozka);
            }
        }
    }

    // The own ID number is read from organisation number 0; when there is no such row it stays
    // empty.
    host::HeQuery ico = FHelios.OtevriSQL("SELECT co.ICO FROM TabCisOrg co WHERE co.CisloOrg=0");
    zapisovac->ICOVlastni = ico.JeKonec() ? std::string() : plg::NVL(ico.HodnotaPodleIndexu(0), "").toString();

    try {
        zapisovac->ExportEDI();
    } catch (const std::exception& e) {
        // What the writer did to the folder before it failed is still to be told.
        if (zapisovac->Poznamka.empty()) throw;
        throw std::runtime_error(std::string(e.what()) + " " + zapisovac->Poznamka);
    }
    // On success the writer's remark goes back to the run, which shows it after "OK.".
    return zapisovac->Poznamka;
}

}  // namespace lessar

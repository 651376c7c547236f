/*
 * Implements the call-off browse's export action. The run asks for confirmation, reads the INI
 * settings and has the host copy the marked IDs into a temporary table. It then walks one row per
 * organisation from SqlOrganizace. For each organisation it rejects inactive, already exported or
 * folderless groups, and builds the VDA 4905 records from SqlOdvolavky and SqlTerminy. It writes
 * the file, then runs SqlUlozeni to store the transmission number and export times, deleting the
 * file if that batch fails. The Sql* builders share kSpojeniOdvolavek and kKlicOrganizace so that
 * reading and storing select the same call-offs, and the temporary table is dropped on every exit.
 */
#include "calloff_export/export/export_odvolavek.h"

#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/slozka_hostitele.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/akce_list.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/utf8.h"

namespace quendor {

// Exported through the header; SqlOrganizace, SqlOdvolavky and SqlUlozeni spell the same table
// name literally, so a rename must touch those strings too.
const char* const kOznOdvolavky = "#TabSezOznIDPlug";
const char* const kIniSoubor = "Quendor.ini";

namespace {

// Every key that ctiIni reads lives in this one section.
const char* const kSekce = "VDA4905";

// Status texts shown in the row of the organisation that fails; kJizExportovane also becomes the
// storing batch's THROW message.
const char* const kNeaktivni = "Odvolávky, kterou nejsou aktivní nelze exportovat.";
const char* const kJizExportovane = "Odvolávky, které byly již exportovány nelze znovu exportovat.";
const char* const kBezAdresare = "Výstupní adresář není specifikován.";

std::function<vda4905::Date()>& dnesRef() {
    // Allocated once and never destroyed, so the override stays usable during static destruction.
    static auto* f = new std::function<vda4905::Date()>();
    return *f;
}

vda4905::Date dnes() {
    // A set override (from NastavDnes) wins; otherwise the local calendar date is used, with
    // tm_year counted from 1900 and tm_mon starting at 0.
    if (dnesRef()) return dnesRef()();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string trim(const std::string& s) { return platform::utf8::trim(s); }

// Joins with a lone "\r" and no trailing separator, e.g. {"a","b"} gives "a\rb" and an empty list
// gives "".
std::string slozRadky(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r";
        out += lines[i];
    }
    return out;
}

// One leading point removed.
std::string bezTecky(std::string pripona) {
    if (!pripona.empty() && pripona[0] == '.') pripona.erase(0, 1);
    return pripona;
}

// The INI defaults that a per-organisation value from the database overrides when that value is
// empty.
struct NastaveniIni {
    std::string adresarOut;
    std::string prefixSouboru;
    std::string priponaSouboru;
    bool odradkovatVety = false;
    bool jmenoSouboruDleMU = false;
};

// A missing file or key gives the default; the file is released right after reading.
NastaveniIni ctiIni() {
    const platform::IniFile ini(plg::CestaIniHostitele(kIniSoubor));
    NastaveniIni n;
    n.adresarOut = platform::withTrailingSlash(trim(ini.readString(kSekce, "AdresarOUT")));
    n.prefixSouboru = trim(ini.readString(kSekce, "PrefixSouboru"));
    // Only the exact text "1" turns a flag on; "yes", "true" or "2" leave it off.
    n.odradkovatVety = trim(ini.readString(kSekce, "OdradkovatVety", "0")) == "1";
    n.jmenoSouboruDleMU = trim(ini.readString(kSekce, "JmenoSouboruDleMU", "0")) == "1";
    n.priponaSouboru = bezTecky(trim(ini.readString(kSekce, "PriponaSouboru")));
    return n;
}

// A null value becomes an empty string rather than failing the conversion.
std::string text(const platform::Variant& v) { return plg::NVL(v, "").toString(); }
std::string text(const host::HeQuery& q, const char* sloupec) { return text(q.HodnotaPodleJmena(sloupec)); }

// Only the calendar part is kept; any time of day is dropped.
vda4905::Date datum(const platform::Variant& v) {
    const platform::CivilDateTime c = v.toDateTime().civil();
    return {c.year, c.month, c.day};
}

// Turns whatever was thrown into text for the status column; anything that is not a std::exception
// gets the fixed text "Neznámá chyba".
std::string zpravaChyby(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Neznámá chyba";
    }
}

// The joins of the call-offs of one organisation, shared by the call-off query and the storing
// batch so that both select the same call-offs.
const std::vector<std::string> kSpojeniOdvolavek = {
    "FROM TabOdvolavky O",
    "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)",
    "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDKmenZbozi)",
};

// The organisation key of the grouping: the contract's organisation number, -1 for none.
const char* const kKlicOrganizace = "ISNULL(HK.CisloOrg,-1)";

// The call-offs of one organisation as the run writes them.
struct Soubor {
    // The records in file order: 511 header, per call-off one 512 record and its schedule, then
    // the 519 trailer.
    std::vector<std::string> vety;
    // Running record counts that the 519 trailer reports.
    vda4905::Counts519 pocty;
};

}  // namespace

TdmPlgEAExportOdvolavky::TdmPlgEAExportOdvolavky(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                                 plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    // Registers the single action; its handler runs ExportOdvolavekVDA4905 on this module.
    PridejAkciText("ActionExportOdvolavky", plg::TextLiteral("Export VDA4905") + "...",
                   [this] { ExportOdvolavekVDA4905(); }, GUIDExportOdvolavky, "", 0, plg::kzpNikdy, "", true);
}

// Passing an empty function returns dnes to the system's local date.
void TdmPlgEAExportOdvolavky::NastavDnes(std::function<vda4905::Date()> f) { dnesRef() = std::move(f); }

std::string TdmPlgEAExportOdvolavky::SqlOrganizace(bool jmenoSouboruDleMU) {
    // Chooses whether the file prefix and extension come from the contract organisation's
    // extension row or from that of its destination (MistoUrceni) organisation.
    const std::string ext = jmenoSouboruDleMU ? "HK_MU_Ext" : "HK_CO_Ext";
    return slozRadky({
        "SELECT ISNULL(HK.CisloOrg,-1), MAX(ISNULL(HK_CO.Firma,'')), MAX(ISNULL(HK_CO_Ext._Quendal_DirectoryMsg,'')),",
        "MAX(ISNULL(ParHK.ExtCisloOrg,'')), MAX(ISNULL(ParHK.ExtCisloVlastOrg,'')), MAX(ISNULL(HK_CO.ID,0)),",
        "PocetOdv=count(*), PocetNeAktOdv=SUM(CASE WHEN O.Aktivni=0 THEN 1 ELSE 0 END),",
        "PocetJizGenerOdv=SUM(CASE WHEN O_Ext._Quendal_DatumExportu IS NOT NULL THEN 1 ELSE 0 END),",
        "MAX(ISNULL(" + ext + "._Quendal_PrefixSouboru,'')), MAX(ISNULL(" + ext + "._Quendal_PriponaSouboru,''))",
        "FROM TabOdvolavky O",
        "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)",
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=O.IDKontrakt)",
        "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg)",
        "LEFT OUTER JOIN TabCisOrg_Ext HK_CO_Ext ON (HK_CO_Ext.ID=HK_CO.ID)",
        "LEFT OUTER JOIN TabCisOrg HK_MU ON (HK_MU.CisloOrg=HK.MistoUrceni)",
        "LEFT OUTER JOIN TabCisOrg_Ext HK_MU_Ext ON (HK_MU_Ext.ID=HK_MU.ID)",
        "LEFT OUTER JOIN TabOdvolavky_Ext O_Ext ON (O_Ext.ID=O.ID)",
        "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug)",
        // One group per organisation key; contracts without an organisation form the group -1.
        std::string("GROUP BY ") + kKlicOrganizace,
    });
}

// The organisation's last transmission number. When it has no extension row no row comes back, and
// the caller treats that as 0.
std::string TdmPlgEAExportOdvolavky::SqlCisloZpravy(std::int32_t idOrg) {
    return "SELECT _Quendal_NumMsg FROM TabCisOrg_Ext WHERE ID=" + std::to_string(idOrg);
}

// One row per marked call-off of organisation key cisloOrg. Missing values come back as -1
// (previous number), 0 (previous date), '00000000' (delivery note) or '', and the call-off's own
// destination falls back to the contract's external one when it is empty.
std::string TdmPlgEAExportOdvolavky::SqlOdvolavky(std::int32_t cisloOrg) {
    std::vector<std::string> l = {
        "SELECT MistoUrceni=ISNULL(CASE WHEN LEN(O.MistoUrceni)>0 THEN O.MistoUrceni ELSE ParHK.ExtMistoUrceni END, ''),",
        "O.CisloOdv, O.DatumOdv_X, ExtCisloZbozi=ISNULL(ParPK.ExtCisloZbozi,''),",
        "ExtCisloKontraktu=ISNULL(ParHK.ExtCisloKontraktu, ''), MistoVykladky=ISNULL(O.MistoVykladky,''),",
        "CisloOdvOld=ISNULL(OOld.CisloOdv,-1), DatumOdvOld_X=ISNULL(OOld.DatumOdv_X,0),",
        "DodaciList=ISNULL(DL.PopisDodavky,'00000000'),",
        "O.DatumPoslDodavky_X, O.MnozstviPoslDodavky, O.CelkemDodano, O.ID, kz.Nazev2",
    };
    l.insert(l.end(), kSpojeniOdvolavek.begin(), kSpojeniOdvolavek.end());
    l.insert(l.end(), {
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=O.IDKontrakt)",
        "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=O.IDPolKontraktu)",
        "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg)",
        "LEFT OUTER JOIN TabOdvolavky OOld ON (OOld.ID=O.IDOldOdv)",
        "LEFT OUTER JOIN TabDokladyZbozi DL ON (DL.ID=O.IDDodListuPoslDodavky)",
        "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug) AND",
        std::string(kKlicOrganizace) + "=" + std::to_string(cisloOrg),
    });
    return slozRadky(l);
}

// Open terms only, each with its remaining quantity (planned minus realised), earliest first; the
// caller turns these rows into schedule records in this order.
std::string TdmPlgEAExportOdvolavky::SqlTerminy(std::int32_t idOdvolavky) {
    return slozRadky({
        "SELECT T.PlanDodaniOd_X, Mnozstvi=T.Mnozstvi-T.Mnozstvi_real",
        "FROM TabTermOdvolavky T",
        "WHERE T.IDOdvolavky=" + std::to_string(idOdvolavky) + " AND T.Uzavreno=0",
        "ORDER BY T.PlanDodaniOd ASC",
    });
}

// One unit: a call-off exported meanwhile by another user (its export time set and committed,
// or its row locked by that user's unit until it commits) fails the unit before anything is
// stored; the number and every export time are stored together or not at all.
std::string TdmPlgEAExportOdvolavky::SqlUlozeni(std::int32_t idOrg, std::int32_t cisloOrg,
                                                std::int32_t cisloZpravy) {
    // The same marked IDs and organisation key as SqlOdvolavky, so the stamped call-offs are
    // exactly the ones written to the file.
    const std::string vyber = "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug) AND " + std::string(kKlicOrganizace) +
                              "=@CisloOrg";
    // kSpojeniOdvolavek[0] (the FROM clause) is appended to the statement's first line, and the
    // remaining joins follow on their own lines.
    std::vector<std::string> l = {
        "DECLARE @IDOrg int, @NumMsg int, @CisloOrg int",
        "SELECT @IDOrg=" + std::to_string(idOrg) + ", @NumMsg=" + std::to_string(cisloZpravy) +
            ", @CisloOrg=" + std::to_string(cisloOrg) + ";",
        "IF EXISTS(SELECT * " + kSpojeniOdvolavek[0],
    };
    l.insert(l.end(), kSpojeniOdvolavek.begin() + 1, kSpojeniOdvolavek.end());
    // UPDLOCK with HOLDLOCK keeps the checked rows locked until the unit ends, so no second export
    // can stamp them between the check and the update below.
    l.insert(l.end(), {
        "INNER JOIN TabOdvolavky_Ext O_E WITH (UPDLOCK, HOLDLOCK) ON (O_E.ID=O.ID)",
        vyber + " AND O_E._Quendal_DatumExportu IS NOT NULL)",
        "THROW 50000, " + plg::SqlNText(kJizExportovane) + ", 1;",
        "UPDATE TabCisOrg_Ext SET _Quendal_NumMsg=@NumMsg WHERE ID=@IDOrg",
        "IF @@rowcount=0 INSERT INTO TabCisOrg_Ext(ID, _Quendal_NumMsg) VALUES(@IDOrg, @NumMsg)",
        "INSERT INTO TabOdvolavky_Ext(ID)",
        "SELECT O.ID " + kSpojeniOdvolavek[0],
    });
    l.insert(l.end(), kSpojeniOdvolavek.begin() + 1, kSpojeniOdvolavek.end());
    // Missing extension rows are inserted before the UPDATE, so every selected call-off has a row
    // for the export time to land in.
    l.insert(l.end(), {
        vyber + " AND NOT EXISTS(SELECT * FROM TabOdvolavky_Ext O_E WHERE O_E.ID=O.ID)",
        "UPDATE O_E SET _Quendal_DatumExportu=GETDATE()",
        "FROM TabOdvolavky_Ext O_E",
        "INNER JOIN TabOdvolavky O ON (O.ID=O_E.ID)",
    });
    l.insert(l.end(), kSpojeniOdvolavek.begin() + 1, kSpojeniOdvolavek.end());
    l.push_back(vyber);
    return plg::SqlAsOneUnit(slozRadky(l));
}

std::string TdmPlgEAExportOdvolavky::NazevSouboru(const std::string& prefix, std::int32_t cisloOrg,
                                                  const vda4905::Date& den, std::int32_t cislo,
                                                  const std::string& pripona) {
    char datum[16];
    // The modulo operations keep each field within its width, so the buffer of 16 always holds the
    // eight digits and the terminator.
    std::snprintf(datum, sizeof datum, "%04d%02d%02d", den.year % 10000, den.month % 100, den.day % 100);
    // For example, prefix "P", organisation 1234, number 42 and extension "txt" give
    // "P1234_YYYYMMDD_00042.txt".
    return prefix + std::to_string(cisloOrg) + "_" + datum + "_" +
           plg::DoplnVlevo(std::to_string(cislo), 5, U'0') + "." + pripona;
}

void TdmPlgEAExportOdvolavky::ExportOdvolavekVDA4905() {
    const host::Helios& helios = Helios();
    // 1. the host's window, icon and fonts
    plg::SladitSHeliosem(helios);
    // 2.
    if (helios.DotazAnoNeStorno("EDI - Provést export vybraných odvolávek ?", -1) != 6) return;
    // 3.
    const NastaveniIni ini = ctiIni();
    // 4.
    helios.OznaceneIDDoTempTabulky(kOznOdvolavky, 0);

    // 5. From here on the clean-up runs on every way out.
    plg::TAkceList* list = nullptr;
    // The list window sets this flag; it is tested only after an organisation is finished, so a
    // stop never cuts one off halfway.
    bool stop = false;
    // After an error, a failing clean-up is swallowed so that the original exception propagates;
    // on a normal exit, the clean-up's own failure is rethrown.
    auto uklid = [&](bool poChybe) {
        plg::TAkceList::setModalAndKill(list, false);
        try {
            helios.ProvedSQL(std::string("DROP TABLE ") + kOznOdvolavky);
            helios.ObnovPrehled(-1);
        } catch (...) {
            if (!poChybe) throw;  // the first failure is the one the user sees
        }
    };

    try {
        // 6.
        const host::HeQuery org = helios.OtevriSQL(SqlOrganizace(ini.jmenoSouboruDleMU));
        // The row count sizes the progress bar that list->Progres advances once per organisation.
        list = new plg::TAkceList("Export aktivních odvolávek do VDA4905",
                                  {"Organizace", 200, "Počet odvolávek", 70, "Stav", 600}, 0,
                                  org.PocetRadku(), &stop);
        // 7.
        int pozice = 0;
        while (!org.JeKonec()) {
            const std::int32_t cisloOrg = org.HodnotaPodleIndexu(0).toInt();
            // Column 5 is the organisation's TabCisOrg ID, 0 when the contract's organisation
            // number has no match (including the -1 group), in which case the row shows no name.
            const std::int32_t idOrg = plg::NVL(org.HodnotaPodleIndexu(5), std::int32_t(0)).toInt();
            const std::string nazev =
                idOrg > 0 ? std::to_string(cisloOrg) + " " + text(org.HodnotaPodleIndexu(1)) : std::string();
            // 7.1
            list->AddRadek(plg::TAkceList::StRuning, {nazev, text(org.HodnotaPodleIndexu(6)), "Probíhá"});
            // Marks the current row as failed only while it is still running, so the first reason
            // found is the one shown and later checks leave it alone.
            auto chyba = [&](const std::string& zprava) {
                if (list->IsRuning()) list->EditLastRadek(plg::TAkceList::StError, {2}, {zprava});
            };
            // 7.2, 7.3
            if (plg::NVL(org.HodnotaPodleIndexu(7), std::int32_t(0)).toInt() > 0) chyba(kNeaktivni);
            if (plg::NVL(org.HodnotaPodleIndexu(8), std::int32_t(0)).toInt() > 0) chyba(kJizExportovane);
            // 7.4
            std::string adresar = platform::withTrailingSlash(trim(text(org.HodnotaPodleIndexu(2))));
            // The organisation's own folder takes precedence; the INI folder is only the fallback.
            if (adresar.empty()) adresar = ini.adresarOut;
            if (adresar.empty()) chyba(kBezAdresare);
            // 7.5
            std::string prefix = trim(text(org.HodnotaPodleIndexu(9)));
            if (prefix.empty()) prefix = ini.prefixSouboru;
            std::string pripona = bezTecky(trim(text(org.HodnotaPodleIndexu(10))));
            if (pripona.empty()) pripona = ini.priponaSouboru;

            // 7.6, 7.7: the guarded step
            std::string nazevSouboru;
            std::string poznamka;  // what the run did to the folder besides writing the file
            // Reached only when none of the checks above failed; the OK mark below tests the same
            // condition.
            if (list->IsRuning()) {
                // Set only between a successful write and a successful storing batch, so the catch
                // deletes a file only when the batch that would justify it failed.
                std::string zapsany;  // the file written, until its number is stored
                try {
                    const host::HeQuery c = helios.OtevriSQL(SqlCisloZpravy(idOrg));
                    const std::int32_t stare =
                        c.JeKonec() ? 0 : plg::NVL(c.HodnotaPodleIndexu(0), std::int32_t(0)).toInt();
                    std::int32_t nove = stare + 1;
                    // The number wraps from 99999 back to 1, keeping it within the file name's
                    // five digits; for example, a stored 99999 gives 1, and a stored 41 gives 42.
                    if (nove > 99999) nove = 1;
                    const vda4905::Date den = dnes();
                    nazevSouboru = NazevSouboru(prefix, cisloOrg, den, nove, pripona);
                    // Prefix and extension come from the database or the INI file: the name
                    // must stay a plain name inside the folder.
                    platform::checkExportFileName(nazevSouboru);

                    Soubor s;
                    // Header record from columns 4 and 3 (external numbers of the own and the
                    // partner organisation), with the old and new transmission numbers and today's
                    // date.
                    s.vety.push_back(vda4905::Record511({text(org.HodnotaPodleIndexu(4)),
                                                         text(org.HodnotaPodleIndexu(3)), stare, nove, den}));
                    const host::HeQuery o = helios.OtevriSQL(SqlOdvolavky(cisloOrg));
                    while (!o.JeKonec()) {
                        vda4905::CallOff512 v;
                        v.destination = text(o, "MistoUrceni");
                        v.callOffNumber = o.HodnotaPodleJmena("CisloOdv").toInt64();
                        v.callOffDate = datum(o.HodnotaPodleJmena("DatumOdv_X"));
                        // -1 is the query's marker for no previous call-off, in which case both
                        // previous fields stay unset.
                        if (const std::int64_t stara = o.HodnotaPodleJmena("CisloOdvOld").toInt64(); stara != -1) {
                            v.previousCallOffNumber = stara;
                            // The query answers a missing date as the server's zero date.
                            if (const platform::Variant d = o.HodnotaPodleJmena("DatumOdvOld_X"); !plg::JePrazdneDatum(d))
                                v.previousCallOffDate = datum(d);
                        }
                        v.partNumber = text(o, "ExtCisloZbozi");
                        v.partName2 = text(o, "Nazev2");
                        v.contractNumber = text(o, "ExtCisloKontraktu");
                        v.unloadingPoint = text(o, "MistoVykladky");
                        s.vety.push_back(vda4905::Record512(v));

                        vda4905::LastDelivery513 posledni;
                        const platform::Variant datumPosl = o.HodnotaPodleJmena("DatumPoslDodavky_X");
                        // An empty last-delivery date leaves posledni.date at its default.
                        if (!datumPosl.isNullOrEmpty()) posledni.date = datum(datumPosl);
                        posledni.deliveryNote = text(o, "DodaciList");
                        posledni.quantity = plg::NVL(o.HodnotaPodleJmena("MnozstviPoslDodavky"), 0.0).toDouble();
                        posledni.cumulative = plg::NVL(o.HodnotaPodleJmena("CelkemDodano"), 0.0).toDouble();

                        std::vector<vda4905::Term> terminy;
                        const host::HeQuery t = helios.OtevriSQL(SqlTerminy(o.HodnotaPodleJmena("ID").toInt()));
                        while (!t.JeKonec()) {
                            terminy.push_back({datum(t.HodnotaPodleJmena("PlanDodaniOd_X")),
                                               plg::NVL(t.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble()});
                            t.Dalsi();
                        }
                        const std::vector<std::string> plan = vda4905::ScheduleRecords(posledni, terminy);
                        s.vety.insert(s.vety.end(), plan.begin(), plan.end());
                        ++s.pocty.records512;
                        ++s.pocty.records513;
                        // The schedule's first record counts as the 513 record and the rest as 514
                        // records; for example, a plan of 3 records adds 1 to the 513 count and 2
                        // to the 514 count.
                        s.pocty.records514 += static_cast<std::int64_t>(plan.size()) - 1;
                        o.Dalsi();
                    }
                    s.vety.push_back(vda4905::Record519(s.pocty));

                    // Complete or not at all, and never in place of an existing file. What killed
                    // exports left staged in the folder goes first: the partner's transfer would
                    // send it as a file of its own.
                    const std::string cesta = adresar + nazevSouboru;
                    // The cleanup runs before the write, and its note is kept for the status
                    // column whether the organisation ends OK or failed.
                    poznamka = platform::abandonedStagedFilesNote(platform::removeAbandonedStagedFiles(adresar));
                    // IfExists::Refuse makes the write fail when a file of that name already
                    // exists, and the organisation is then reported as failed.
                    platform::writeFileAtomic(
                        cesta, platform::toAnsi(vda4905::JoinRecords(s.vety, ini.odradkovatVety)),
                        platform::IfExists::Refuse);
                    zapsany = cesta;

                    // Storing comes after the write, so a number is never stored for a file that
                    // could not be written.
                    helios.ProvedSQL(SqlUlozeni(idOrg, cisloOrg, nove));
                    zapsany.clear();
                } catch (...) {
                    const std::string zprava = zpravaChyby(std::current_exception());
                    // A file whose number and export times were not stored must not stay.
                    if (!zapsany.empty()) {
                        try {
                            // A failed deletion is ignored so that the row still reports the
                            // original error.
                            platform::deleteFile(zapsany);
                        } catch (...) {
                        }
                    }
                    chyba("Soubor nelze uložit (" + zprava + ") " + adresar + nazevSouboru +
                          (poznamka.empty() ? "" : " " + poznamka));
                }
            }
            // 7.8
            if (list->IsRuning())
                list->EditLastRadek(plg::TAkceList::StOk, {2}, {poznamka.empty() ? std::string("OK") : "OK. " + poznamka});
            // 7.9
            list->Progres(++pozice);
            // The break leaves the loop normally, so uklid(false) still drops the temporary table.
            if (stop) break;
            org.Dalsi();
        }
    } catch (...) {
        // uklid(true) swallows its own failure, so the rethrow below carries the error that
        // actually stopped the run.
        uklid(true);
        throw;
    }
    // Reached after all organisations or a stop; any failure here goes to the caller.
    uklid(false);
}

}  // namespace quendor

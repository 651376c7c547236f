/*
 * Packaging actions of a browse over the packaging rows (ExtTabObalyPZ) of note lines, and their
 * labels (hvw_ExtStitkyObalu). The constructor registers every action under one submenu; new, edit
 * and delete all open the same evidence form. Label numbering runs as SQL batches: each one takes
 * the application lock under the calling transaction, finds the highest number used in the year
 * and inserts labels above or within a chosen range. The warehouse import deletes a note's rows
 * and labels and enters rows built from the structure of its lines, all as one unit, and builds
 * every statement before sending.
 */
#include "dispatch/packaging/akce_obaly.h"

#include <exception>
#include <set>
#include <stdexcept>
#include <vector>

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/packaging/kontext_obalu.h"
#include "dispatch/packaging/obal_dialog.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/zakladni_okna.h"

namespace lessar {

namespace {

const char* const kPodmenu = "Obaly";

std::string titulek(const std::string& text) { return plg::TextLiteral(text) + "..."; }

// The one lock of every run that gives label numbers; owned by the run's transaction.
std::string SqlZamekCislovani() {
    // sp_getapplock returns a negative value when the lock is not granted within 30000 ms; the
    // batch then rolls back any open transaction and stops with its message. Because the
    // transaction owns the lock, it is released at that transaction's COMMIT or ROLLBACK.
    return plg::SpojCR({
        "EXEC @Zamek=sp_getapplock @Resource=N'Lessar_CislovaniStitku', @LockMode=N'Exclusive', "
        "@LockOwner=N'Transaction', @LockTimeout=30000",
        "IF @Zamek<0",
        "BEGIN",
        "IF @@TRANCOUNT>0 ROLLBACK",
        "RAISERROR(N'Čísla štítků právě přiděluje jiný uživatel. Zopakujte akci později.',16,1)",
        "RETURN",
        "END",
    });
}

// One label insert; its failure rolls back and is reported as "Chyba při generování štítku".
std::string SqlVlozStitek(const std::string& hodnoty) {
    // hodnoty is the VALUES list as SQL text and is evaluated inside the batch, for example "@ID,
    // Convert(nvarchar,@CisloBaliku+@MnozstviBaleni), @Rok".
    return plg::SpojCR({
        "BEGIN TRY",
        "INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku, Rok) VALUES(" + hodnoty + ")",
        "END TRY",
        "BEGIN CATCH",
        "IF @@TRANCOUNT>0 ROLLBACK",
        "RAISERROR(N'Chyba při generování štítku',16,1)",
        "RETURN",
        "END CATCH",
    });
}

const char* const kSqlImportCisloDokladu = "SELECT top 1  pz.IDDoklad FROM TabPohybyZbozi pz WHERE pz.ID=";
const char* const kOtazkaImportu =
    "Dojde k importu obalů ze Ombrevar. Všechny obaly a štítky položek dokladu, i ručně zadané, budou smazány "
    "a nahrazeny. Pokračovat ?";

// One packaging row to enter on a line.
struct VlozeniObalu {
    std::int32_t IDPohybyZbozi;
    const TBaleni* Baleni;
};

// The packaging rows the warehouse import enters, in order: first every package that lies on no
// pallet, then every pallet, each followed by what lies on it. A row without a line of the note
// (a mixed pallet's own line 0) is not entered: no line would show it.
std::vector<VlozeniObalu> PoradiImportu(const TBaleniList& baleni) {
    std::vector<VlozeniObalu> out;
    auto pridej = [&out](std::int32_t linka, const TBaleni& b) {
        if (linka != 0) out.push_back({linka, &b});
    };
    // A row lies on a pallet when its IDPalety equals the pallet's IDObalu; a row with a null
    // IDPalety lies on none.
    auto naPalete = [](const TBaleni& r, const TBaleni& p) {
        return !r.IDPalety.isNullOrEmpty() && r.IDPalety.toInt64() == p.IDObalu;
    };
    for (const auto& b : baleni)
        if (b->IDPalety.isNullOrEmpty() && !b->JePaleta()) pridej(b->IDPolozky, *b);
    for (const auto& p : baleni) {
        if (!p->JePaleta()) continue;
        if (p->BalikTyp == "M") {
            pridej(p->IDPolozky, *p);
        } else {
            std::set<std::int32_t> linky;
            for (const auto& r : baleni)
                if (naPalete(*r, *p) && linky.insert(r->IDPolozky).second) pridej(r->IDPolozky, *p);
        }
        for (const auto& r : baleni)
            if (naPalete(*r, *p)) pridej(r->IDPolozky, *r);
    }
    return out;
}

// The statements that enter one packaging row and its labels (the new row's ID in @IDObalu).
std::string SqlVlozObalZBaleni(std::int32_t linka, const TBaleni& b) {
    const std::string l = std::to_string(linka);
    // Poradi is the next number within the line. MAX over no rows is NULL, which ISNULL turns into
    // 0, giving 1. An aggregate without GROUP BY always yields one row, so even a line's first row
    // is inserted.
    std::string sql =
        "INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, "
        "MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, " +
        l + ", " + std::to_string(b.IDKZObal) + ", NULL, " + std::to_string(b.Mnozstvi) + ", " +
        plg::SqlNText(b.BalikTyp) + ", " + plg::FloatNaTextTecka(b.MnozstviVObalu) + ", " +
        std::to_string(b.Stohovatelnost) + " FROM ExtTabObalyPZ WHERE IDPohybyZbozi=" + l +
        "\rSET @IDObalu=SCOPE_IDENTITY()";
    // SCOPE_IDENTITY was taken directly after the row's insert, so each label here gets that row's
    // ID. TextCislaStitku throws for an oversized number while statements are still being built.
    for (std::int64_t stitek : b.oStitky)
        sql += "\rINSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu," +
               plg::SqlNText(TdmPlgExtTabObalyPZ::TextCislaStitku(stitek)) + ",datepart(year,GetDate()))";
    return sql;
}

}  // namespace

TdmPlgExtTabObalyPZ::TdmPlgExtTabObalyPZ(const host::Helios& aHelios, plg::TplgBrowse aBrowse,
                                         plg::TplgFormClass aPlgEditorClass)
    : plg::TplgAkcePrehledu(aHelios, aBrowse, aPlgEditorClass) {
    // One row per action: system name, caption, hot key, GUID and handler.
    struct Akce {
        const char* NazevSys;
        const char* Nazev;
        std::int32_t HotKey;
        const char* GUID;
        void (TdmPlgExtTabObalyPZ::*Obsluha)();
    };
    static const Akce akce[] = {
        {"ActionNovyZ", "Nový", 113, "{711EC7B1-8504-4E49-9E72-4FF0BA00F075}", &TdmPlgExtTabObalyPZ::NovyObal},
        {"ActionOpravaZ", "Oprava", 13, "{65CB2319-FAA7-4945-81C2-5553E79744AB}", &TdmPlgExtTabObalyPZ::OpravObal},
        {"ActionZrusitZ", "Zrušit", 46, "{AFBCF7E8-C16B-4CF5-B373-91CA0BD4E065}", &TdmPlgExtTabObalyPZ::ZrusObal},
        {"ActionPoradiMinus", "-Pořadí -", 0, "{4FBF77CA-B10E-452F-842F-D4F900140F5F}",
         &TdmPlgExtTabObalyPZ::PoradiMinus},
        {"ActionPoradiPlus", "Pořadí +", 0, "{E9A8FB70-2BE6-4C6A-BEF1-7416FA69AA71}",
         &TdmPlgExtTabObalyPZ::PoradiPlus},
        {"ActionGenerovatStitky", "Generovat štítky", 0, "{BE38D90A-F2B4-4802-BCAE-33EE2013C784}",
         &TdmPlgExtTabObalyPZ::GenerujStitkyOznacenych},
        {"ActionGenerovatStitkySVyberem", "Generovat štítky s výběrem", 0, "{73106272-AFF1-4559-84D5-2C2A651D5DEC}",
         &TdmPlgExtTabObalyPZ::GenerujStitkySVyberem},
        {"ActionZobrazStitky", "Zobraz štítky", 0, "{7A0BD288-B4DA-4C95-8C7E-EA460A4F6286}",
         &TdmPlgExtTabObalyPZ::ZobrazStitky},
        {"ActionSmazatStitky", "Smazat štítky", 0, "{3937D2E9-C577-4953-8FA2-58BD6A72D9F0}",
         &TdmPlgExtTabObalyPZ::SmazStitky},
        {"ActionKopie", "Kopie obalů", 0, "{78B4C214-990B-4F8B-B52E-CB1C2BB8D7B9}", &TdmPlgExtTabObalyPZ::KopirujObaly},
        {"ActionImport", "Import obalů ze Ombrevaru", 0, "{214276C9-1AC7-49BF-9B94-F2DAB37F08AC}",
         &TdmPlgExtTabObalyPZ::ImportujObaly},
    };
    for (const Akce& a : akce) {
        auto obsluha = a.Obsluha;
        // Each lambda holds a copy of the member pointer and calls it on this object.
        PridejAkciText(a.NazevSys, titulek(a.Nazev), [this, obsluha] { (this->*obsluha)(); }, a.GUID, kPodmenu,
                       a.HotKey, plg::kzpNikdy, "", true);
    }
}

// ---- dialogs ----------------------------------------------------------------------------------

void TdmPlgExtTabObalyPZ::EvidenceObalu() { TfrEvObaluForm::go(Helios()); }

// The dialog may change prvni and pocet; it returns true when confirmed.
bool TdmPlgExtTabObalyPZ::RadaStitku(int& prvni, int& pocet) {
    return TformGenerovaniStitku::go(Helios(), prvni, pocet);
}

bool TdmPlgExtTabObalyPZ::PocetKopii(int& pocet) { return plg::TfrPocet::go(Helios(), pocet); }

void TdmPlgExtTabObalyPZ::NovyObal() { EvidenceObalu(); }
void TdmPlgExtTabObalyPZ::OpravObal() { EvidenceObalu(); }
void TdmPlgExtTabObalyPZ::ZrusObal() { EvidenceObalu(); }

// ---- order ------------------------------------------------------------------------------------

void TdmPlgExtTabObalyPZ::ZmenPoradi(bool minus) {
    // Without a current row nothing happens. Example: at Poradi 3, minus takes rows 3 and 2,
    // setting 3 to 2 and 2 to 3. At Poradi 1 the IF skips the update.
    const auto id = AktualniID();
    if (!id) return;
    // One statement sets both rows, so the two positions are swapped and never run together.
    const std::string soused = minus ? "@Poradi-1" : "@Poradi+1";
    std::string sql = "DECLARE @ID int, @Poradi int, @IDPohybyZbozi int SET @ID=" + std::to_string(*id) +
                      " SELECT @Poradi=Poradi, @IDPohybyZbozi=IDPohybyZbozi FROM ExtTabObalyPZ WHERE ID=@ID ";
    if (minus) sql += "IF @Poradi>1 ";
    sql += "UPDATE ExtTabObalyPZ SET Poradi=CASE WHEN Poradi=@Poradi THEN " + soused +
           " ELSE @Poradi END WHERE IDPohybyZbozi=@IDPohybyZbozi AND Poradi IN (@Poradi, " + soused + ")";
    Helios().ProvedSQL(sql);
    Helios().ObnovPrehled(-1);
}

void TdmPlgExtTabObalyPZ::PoradiMinus() { ZmenPoradi(true); }
void TdmPlgExtTabObalyPZ::PoradiPlus() { ZmenPoradi(false); }

// ---- labels -----------------------------------------------------------------------------------

std::string TdmPlgExtTabObalyPZ::TextCislaStitku(std::int64_t cislo) {
    // The number as plain text without padding, so 42 gives "42". Above kPosledniCisloStitku it
    // throws instead.
    if (cislo > kPosledniCisloStitku)
        throw std::runtime_error("Číslo štítku " + std::to_string(cislo) + " má více než 9 číslic.");
    return std::to_string(cislo);
}

// mnozina is a parenthesised SQL set of packaging row IDs. The batch refuses when any row still
// has labels, which is checked after the optional delete. Each row gets its own transaction under
// the lock, and its quantity is truncated to int. Numbers run downward above the year's highest:
// highest 40 and quantity 3 give 43, 42, 41. A quantity of 0 or less gives no labels.
std::string TdmPlgExtTabObalyPZ::SqlCislovaniStitku(const std::string& mnozina, bool smazatStavajici) {
    std::string sql;
    if (smazatStavajici) sql = "DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ in " + mnozina + "\r";
    sql += plg::SpojCR({
        "IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN " + mnozina + ")",
        "BEGIN",
        "RAISERROR(N'Na některé z balení jsou již štítky vygenerované',16,1)",
        "RETURN",
        "END",
        "DECLARE @ID int, @MnozstviBaleni int, @Rok int, @CisloBaliku int, @Zamek int",
        "DECLARE cBaleni CURSOR FAST_FORWARD LOCAL FOR",
        "SELECT o.ID, Convert(int,o.Mnozstvi), Year(dz.DatPorizeni)",
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi",
        "INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad",
        "WHERE o.ID IN " + mnozina,
        "OPEN cBaleni",
        "FETCH NEXT FROM cBaleni INTO @ID, @MnozstviBaleni, @Rok",
        "WHILE @@FETCH_STATUS=0",
        "BEGIN",
        "BEGIN TRANSACTION",
        SqlZamekCislovani(),
        "SELECT @CisloBaliku=ISNULL((SELECT Max(Convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s "
        "WHERE s.Rok=@Rok),0)",
        "WHILE @MnozstviBaleni>0",
        "BEGIN",
        SqlVlozStitek("@ID, Convert(nvarchar,@CisloBaliku+@MnozstviBaleni), @Rok"),
        "SET @MnozstviBaleni=@MnozstviBaleni-1",
        "END",
        "COMMIT",
        "FETCH NEXT FROM cBaleni INTO @ID, @MnozstviBaleni, @Rok",
        "END",
        "CLOSE cBaleni",
        "DEALLOCATE cBaleni",
    });
    // Deleting and renumbering: one transaction around both (the rows' own transactions nest in
    // it). Numbering alone: the rows' transactions, with nothing left open on a failure.
    return plg::SqlAsOneUnit(sql, smazatStavajici ? plg::UnitTransaction::OfTheUnit
                                                  : plg::UnitTransaction::OfTheStatements);
}

std::string TdmPlgExtTabObalyPZ::SqlRadaStitku(std::int64_t idObalu, std::int32_t rok, std::int32_t prvni,
                                               std::int32_t pocet) {
    // A label 0 (what a cleared field gives) would be written as a real package number by some
    // message variants and read as "no labels" by others.
    if (prvni < kPrvniCisloStitku || prvni > kPosledniCisloStitku)
        throw std::runtime_error("První číslo v řadě musí být od 1 do 999999999. Štítky nebyly vygenerovány.");
    // Computed in 64 bits, so prvni + pocet - 1 cannot overflow before TextCislaStitku checks the
    // limit. Example: prvni 100 and pocet 5 give 104; the batch refuses if any label 100 to 104 of
    // that year exists, otherwise it inserts 104 down to 100.
    const std::int64_t posledni = std::int64_t(prvni) + pocet - 1;
    const std::string od = TextCislaStitku(prvni), po = TextCislaStitku(posledni), r = std::to_string(rok);
    return plg::SqlAsOneUnit(plg::SpojCR({
        "DECLARE @Zamek int, @CisloBaliku int",
        SqlZamekCislovani(),
        "IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu s WHERE s.Rok=" + r + " AND Convert(int,s.CisloBaliku) BETWEEN " +
            od + " AND " + po + ")",
        "RAISERROR(N'Čísla štítků " + od + " až " + po + " jsou v roce " + r +
            " již zčásti použita. Štítky nebyly vygenerovány.',16,1)",
        "SET @CisloBaliku=" + po,
        "WHILE @CisloBaliku>=" + od,
        "BEGIN",
        SqlVlozStitek(std::to_string(idObalu) + ", Convert(nvarchar,@CisloBaliku), " + r),
        "SET @CisloBaliku=@CisloBaliku-1",
        "END",
    }));
}

// Numbers the marked rows without deleting anything. A refusal such as existing labels is shown as
// information, then the view is refreshed and the table dropped.
void TdmPlgExtTabObalyPZ::GenerujStitkyOznacenych() {
    if (!AktualniID()) return;
    plg::TTempTabulkaID tabulka(Helios(), "#BaleniStitkyBrowse");
    tabulka.Napln(plg::OznaceneNeboAktualniID(Helios()));
    try {
        Helios().ProvedSQL(SqlCislovaniStitku("(select t.ID FROM #BaleniStitkyBrowse t)", false));
    } catch (const std::exception& e) {
        Helios().ZobrazInformaci(e.what());
    }
    Helios().ObnovPrehled(-1);
    tabulka.Zrus();
}

void TdmPlgExtTabObalyPZ::GenerujStitkySVyberem() {
    const auto id = AktualniID();
    if (!id) return;
    // Proposes the row's quantity and the next free number of the document's year.
    const host::HeQuery q = Helios().OtevriSQL(plg::SpojCR({
        "SELECT IDObalu=o.ID, MnozstviBaleni=o.Mnozstvi, Rok=Year(dz.DatPorizeni),",
        "PosledniCisloBaliku=ISNULL((SELECT Max(Convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s "
        "WHERE s.Rok=Year(dz.DatPorizeni)),0)",
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi",
        "INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad",
        "WHERE o.ID=" + std::to_string(*id),
    }));
    if (!q.JeKonec()) {
        const std::int64_t idObalu = q.HodnotaPodleJmena("IDObalu").toInt64();
        const std::int32_t rok = q.HodnotaPodleJmena("Rok").toInt();
        // Example: highest 40 and quantity 3 propose 41 and 3. A quantity that is null or 0
        // proposes a count of 1.
        int prvni = plg::NVL(q.HodnotaPodleJmena("PosledniCisloBaliku"), std::int32_t(0)).toInt() + 1;
        int pocet = plg::NVL(q.HodnotaPodleJmena("MnozstviBaleni"), std::int32_t(0)).toInt();
        if (pocet <= 0) pocet = 1;
        // Nothing is written unless the dialog is confirmed with a positive count.
        if (RadaStitku(prvni, pocet) && pocet > 0) Helios().ProvedSQL(SqlRadaStitku(idObalu, rok, prvni, pocet));
    }
    Helios().ObnovPrehled(-1);
}

void TdmPlgExtTabObalyPZ::ZobrazStitky() {
    if (!AktualniID()) return;
    Helios().OtevriPrehledSFiltrem(plg::CisloPrehleduPodleJmena(Helios(), bZTabStitkyObalu),
                                   "hvw_ExtStitkyObalu.IDExtTabObalyPZ=:ID");
}

void TdmPlgExtTabObalyPZ::SmazStitky() {
    if (!AktualniID()) return;
    // The question defaults to no.
    if (!Helios().DotazAnoNe("Přejete si smazat všechny štítky označených balení?", false)) return;
    plg::TTempTabulkaID tabulka(Helios(), "#BalStitkyKeSMazani");
    tabulka.Napln(plg::OznaceneNeboAktualniID(Helios()));
    Helios().ProvedSQL("DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN (SELECT ID FROM #BalStitkyKeSMazani)");
    tabulka.Zrus();
}

void TdmPlgExtTabObalyPZ::KopirujObaly() {
    if (!AktualniID()) return;
    plg::TTempTabulkaID tabulka(Helios(), "#OznIDTabObaly");
    tabulka.Napln(plg::OznaceneNeboAktualniID(Helios()));
    // The copy count defaults to 1; a cancelled dialog drops the table and returns.
    int pocet = 1;
    if (!PocetKopii(pocet)) {
        tabulka.Zrus();
        return;
    }
    // The marked rows are in #OznIDTabObaly before the call; the call names no rows itself and
    // passes a NULL target line.
    Helios().ProvedSQL("EXEC dbo.zep_KopieObaluDoPolozkyPohybuZbozi @IDPohybyZboziCil=NULL, @PocetOpakovani=" +
                       std::to_string(pocet));
    tabulka.Zrus();
    Helios().ObnovPrehled(-1);
    Helios().ZobrazInformaci("Akce dokončena");
}

void TdmPlgExtTabObalyPZ::GenerujStitky(const host::Helios& aHelios) {
    if (!plg::IDZHostitele(aHelios.VratAktualniID())) return;
    const int prehled = aHelios.VratCisloPrehledu();
    std::string mnozina;
    // Overviews 18 and 69 give the packaging rows of all lines of the marked documents. The
    // packaging overview gives the marked rows themselves. Any other overview only refreshes. The
    // set text names #OznRadky before that table exists; it is read only when the batch is sent.
    if (prehled == 18 || prehled == 69)
        mnozina = "(select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id "
                  "inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID)";
    else if (prehled == plg::CisloPrehleduPodleJmena(aHelios, bExtTabObalyPZ))
        mnozina = "(select t.ID FROM #OznRadky t)";
    else {
        aHelios.ObnovPrehled(-1);
        return;
    }
    plg::TTempTabulkaID tabulka(aHelios, "#OznRadky");
    tabulka.Napln(plg::OznaceneNeboAktualniID(aHelios));

    // When labels already exist the user is asked, and on yes the batch deletes and renumbers them
    // in one transaction.
    const bool smazat = !plg::NeexistujeZaznam(aHelios, "hvw_ExtStitkyObalu", "IDExtTabObalyPZ IN " + mnozina);
    if (smazat && !aHelios.DotazAnoNe("Na některé obaly jsou již vygenerované štítky. Pokud chcete pokračovat "
                                      "budou smazány a nahrazeny. Pokračovat ?",
                                      false)) {
        aHelios.ObnovPrehled(-1);
        tabulka.Zrus();
        return;
    }
    bool hotovo = true;
    try {
        aHelios.ProvedSQL(SqlCislovaniStitku(mnozina, smazat));
    } catch (const std::exception& e) {
        hotovo = false;
        aHelios.ZobrazInformaci(e.what());
    }
    aHelios.ObnovPrehled(-1);
    tabulka.Zrus();
    // The completion message appears only when the batch went through.
    if (hotovo) aHelios.ZobrazInformaci("Akce generování dokončena");
}

// ---- import from the warehouse system ------------------------------------------------------------

void TdmPlgExtTabObalyPZ::ImportujObaly() {
    const int linka = AktualniIDPohybyZbozi();
    // Acts only for a current line and when the own ID number equals TStrukturaPolozekVirek::kICO;
    // otherwise nothing happens.
    if (linka == 0 || AktualniICOVlastni() != TStrukturaPolozekVirek::kICO) return;
    const host::HeQuery q = Helios().OtevriSQL(kSqlImportCisloDokladu + std::to_string(linka));
    // Finds the note of the line. No row, or a null note ID, gives 0, and the action then only
    // refreshes.
    const std::int32_t idDoklad = q.JeKonec() ? 0 : plg::NVL(q.HodnotaPodleIndexu(0), std::int32_t(0)).toInt();
    if (idDoklad == 0) {
        Helios().ObnovPrehled(-1);
        return;
    }
    // Nothing in a packaging row tells an imported row from one typed by hand, so the import
    // replaces them all and the question says so.
    if (!Helios().DotazAnoNe(kOtazkaImportu, true)) return;

    const auto struktura = TStrukturaPolozekVirek::Create(Helios(), idDoklad, 0);
    // The note's packaging is replaced as a whole, so a second import gives the same rows again;
    // every statement is built (and every label number checked) before anything is written.
    const std::string doklad = std::to_string(idDoklad);
    const std::string obalyDokladu =
        "(SELECT o.ID FROM ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi WHERE pz.IDDoklad=" +
        doklad + ")";
    // Labels are deleted before the rows they hang on. @IDObalu is declared once for every insert
    // that follows.
    std::string sql = "DECLARE @IDObalu int\rDELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN " +
                      obalyDokladu + "\rDELETE FROM ExtTabObalyPZ WHERE ID IN " + obalyDokladu;
    try {
        for (const VlozeniObalu& v : PoradiImportu(struktura->Baleni))
            sql += "\r" + SqlVlozObalZBaleni(v.IDPohybyZbozi, *v.Baleni);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " Obaly ze Ombrevaru nebyly importovány.");
    }
    // The deletes and all inserts go as one unit.
    Helios().ProvedSQL(plg::SqlAsOneUnit(sql));
    Helios().ObnovPrehled(-1);
}

}  // namespace lessar

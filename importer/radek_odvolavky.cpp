/*
 * Turns one call-off record into a single T-SQL batch per save and sends it through the run's TSQL
 * connection. The VDA path runs in a fixed order: VdaScheduleLineIsSaved decides whether to save
 * at all, CheckReceivedQuantities zeroes or rejects negative received quantities,
 * AdjustDestination gives the stored destination, and SaveVdaScheduleLineSql builds the batch.
 * That batch adds to an existing row's quantity or inserts a row, then ends with ExtensionStepSql,
 * which fills optional extension columns. The other SqlLineStore methods hand the record to the
 * batch builders of the DELFOR, DELJIT and DELINS units, mostly after the same destination
 * adjustment.
 */
#include "importer/radek_odvolavky.h"

#include <stdexcept>
#include <string_view>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "importer/delfor_save.h"
#include "importer/deljit_save.h"
#include "importer/delins_save.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/sql_unit.h"

namespace tamrok {

void TRadekOdvolavky::ClearForNewFile()
{
    // Jemna survives the reset because the run sets it per file before the reader runs; assigning
    // a default-constructed record clears every other field.
    const bool jemna = Jemna;
    *this = TRadekOdvolavky{};
    Jemna = jemna;
}

const char* const kZaporneMnozstviMessage =
    "Bylo detekováno záporné množství. Nelze pokračovat. Můžete nastavit "
    "\"NulovatZaporneMnozstvi=1\" v INI souboru.";

std::string ExtensionStepSql(const std::vector<ExtColumn>& columns, const ExtensionLookup& lookup,
                             const std::string& br)
{
    std::string sql;
    // The sizes only estimate the batch length to avoid repeated reallocation; longer text still
    // fits.
    sql.reserve(600 + columns.size() * 400);
    // line ends the SQL line with the batch's line break, while a plain sql.append continues the
    // same SQL line.
    auto line = [&sql, &br](std::string_view text) {
        sql.append(text);
        sql.append(br);
    };
    line("IF OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') IS NOT NULL");
    line("BEGIN");
    line("DECLARE @m Nvarchar(4000)");
    if (lookup.alwaysLookUp)
        line("SET @IDTamrok=NULL");
    line("IF @IDTamrok IS NULL");
    // CisloOdv is compared through isnull(...,-1) on both sides, so a NULL call-off number matches
    // a stored NULL, which a plain = comparison never would.
    sql.append("SELECT TOP 1 @IDTamrok=ID FROM TabOdvolavkyImp WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo"
               " AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=");
    sql.append(lookup.destinationVariable);
    line(" AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND isnull(CisloOdv,-1)=isnull(@CisloOdv,-1)"
         " AND PlanDodaniOd=@PlanDodaniOd");
    // RETURN ends the whole batch when no row is found, so neither the extension row nor any
    // column is written.
    line("IF @IDTamrok IS NULL RETURN");
    line("IF NOT EXISTS(SELECT * FROM TabOdvolavkyImp_EXT WHERE ID=@IDTamrok)");
    line("INSERT INTO TabOdvolavkyImp_EXT(ID) VALUES(@IDTamrok)");
    std::string inner;
    // Each column sits behind a sys.columns check, so a column the table lacks is skipped; the
    // UPDATE is built as dynamic SQL because a static reference to a missing column fails when the
    // batch is compiled.
    for (const ExtColumn& column : columns) {
        // The inner statement's literal, then that statement as a literal of this batch.
        inner.assign("UPDATE TabOdvolavkyImp_EXT SET [");
        inner.append(column.name);
        inner.append("]=");
        inner.append(plg::SqlNText(column.value));
        inner.append(" WHERE ID=");
        sql.append("IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT')"
                   " AND name=");
        // Here the name is an N literal compared with sys.columns; in the inner UPDATE the same
        // name sits inside square brackets.
        sql.append(plg::SqlNText(column.name));
        line(")");
        line("BEGIN");
        sql.append("SET @m=");
        sql.append(plg::SqlNText(inner));
        // The row's ID is appended when the batch runs, e.g. an inner text ending in "WHERE ID="
        // plus 42 gives "... WHERE ID=42"; Nvarchar(11) holds any INT with its sign.
        line("+CAST(@IDTamrok AS Nvarchar(11))");
        line("EXEC sp_executesql @m");
        line("END");
    }
    line("END");
    return sql;
}

VdaSaveSettings VdaSaveSettingsFrom(const RunSettings& s)
{
    VdaSaveSettings v;
    v.GenerovatCisloOvolavkyHeliosem = s.GenerovatCisloOvolavkyHeliosem;
    v.GenerovatCisloOvolavkyHeliosemVDA4915 = s.GenerovatCisloOvolavkyHeliosemVDA4915;
    v.NulovatZaporneMnozstvi = s.NulovatZaporneMnozstvi;
    v.UpravaExtMistaUrceni = s.UpravaExtMistaUrceni;
    return v;
}

bool VdaScheduleLineIsSaved(const TRadekOdvolavky& r, const VdaSaveSettings& s)
{
    // A line with no start date or no part number is never saved; one without a positive call-off
    // number is saved only when the host numbering setting is on.
    if (r.PlanDodaniOd <= 0 || r.Zbozi_ExtCislo.empty())
        return false;
    if (r.CisloOdv <= 0 && !s.GenerovatCisloOvolavkyHeliosem)
        return false;
    return true;
}

void CheckReceivedQuantities(TRadekOdvolavky& r, const VdaSaveSettings& s)
{
    // Both quantities non-negative: nothing changes. Otherwise the line fails unless zeroing is
    // on, e.g. -5 and 10 become 0 and 10.
    if (r.MnozstviPoslDodavky >= 0 && r.CelkemDodano >= 0)
        return;
    if (!s.NulovatZaporneMnozstvi)
        throw std::runtime_error(kZaporneMnozstviMessage);
    if (r.MnozstviPoslDodavky < 0)
        r.MnozstviPoslDodavky = 0;
    if (r.CelkemDodano < 0)
        r.CelkemDodano = 0;
}

std::string SaveVdaScheduleLineSql(const TRadekOdvolavky& r, const VdaSaveSettings& s,
                                   const std::string& destination)
{
    const std::string br = "\r\n";
    // With hostNumbers @CisloOdv is set to NULL instead of the record's number; the VDA 4915
    // setting counts only for records with Jemna set.
    const bool hostNumbers =
        s.GenerovatCisloOvolavkyHeliosem || (s.GenerovatCisloOvolavkyHeliosemVDA4915 && r.Jemna);
    // An empty delivery note and a PlanDodaniDo of 0 become SQL NULL; PlanDodaniOd needs no such
    // case because the skip test already requires it to be positive.
    const std::string dodList =
        r.DodListPoslDodavky_cislo.empty() ? std::string("NULL") : SqlText(r.DodListPoslDodavky_cislo);
    const std::string planDo =
        r.PlanDodaniDo == 0 ? std::string("NULL") : "'" + DateToIsoText(r.PlanDodaniDo) + "'";

    std::string sql;
    sql += "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(30), "
           "@Zbozi_ExtCislo varchar(40), @MistoVykladky varchar(35), @MistoUrceni varchar(35), "
           "@DodListPoslDodavky_cislo varchar(20), @CisloOdv int, @DatumOdv datetime, "
           "@DatumPoslDodavky datetime, @PlanDodaniOd datetime, @PlanDodaniDo datetime, "
           "@MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), @Mnozstvi numeric(19,6), "
           "@MistoUrceni_ExtCislo varchar(20), @Jemna bit, @Poznamka NVarchar(4000)" + br;
    sql += std::string("SET @Jemna=") + (r.Jemna ? "1" : "0") + br;
    sql += "SELECT @Kontrakt_ExtCislo=" + SqlText(r.Kontrakt_ExtCislo) +
           ", @Organizace_ExtCislo=" + SqlText(r.Organizace_ExtCislo) +
           ", @Zbozi_ExtCislo=" + SqlText(r.Zbozi_ExtCislo) +
           ", @MistoVykladky=" + SqlText(r.MistoVykladky) +
           ", @MistoUrceni=" + SqlText(r.MistoUrceni) +
           ", @DodListPoslDodavky_cislo=" + dodList +
           ", @CisloOdv=" + (hostNumbers ? std::string("NULL") : std::to_string(r.CisloOdv)) +
           ", @DatumOdv=" + DateToSqlOrNull(r.DatumOdv) +
           ", @DatumPoslDodavky=" + DateToSqlOrNull(r.DatumPoslDodavky) +
           ", @PlanDodaniOd='" + DateToIsoText(r.PlanDodaniOd) + "'" +
           ", @PlanDodaniDo=" + planDo +
           ", @MnozstviPoslDodavky=" + FloatToSqlText(r.MnozstviPoslDodavky) +
           ", @CelkemDodano=" + FloatToSqlText(r.CelkemDodano) +
           ", @Mnozstvi=" + FloatToSqlText(r.Mnozstvi) +
           ", @MistoUrceni_ExtCislo=" + SqlText(destination) +
           ", @Poznamka=" + plg::SqlNText(r.Poznamka) + br;
    sql += "DECLARE @IDTamrok INT" + br;
    sql += "SET @IDTamrok=NULL" + br;
    // Repeated lines with the same key, call-off number and start date add their quantities to the
    // stored row instead of creating another one.
    sql += "UPDATE TabOdvolavkyImp SET mnozstvi=mnozstvi+@Mnozstvi WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo"
           " AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo"
           " AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv AND PlanDodaniOd=@PlanDodaniOd" + br;
    // @@rowcount must be tested directly after the UPDATE, since any statement in between would
    // reset it.
    sql += "IF @@rowcount=0" + br;
    sql += "BEGIN" + br;
    sql += "INSERT INTO TabOdvolavkyImp(Kontrakt_ExtCislo, Organizace_ExtCislo, MistoUrceni_ExtCislo, "
           "Zbozi_ExtCislo, MistoVykladky, MistoUrceni, DodListPoslDodavky_cislo, CisloOdv, DatumOdv, "
           "DatumPoslDodavky, PlanDodaniOd, PlanDodaniDo, MnozstviPoslDodavky, CelkemDodano, Mnozstvi, "
           "Jemna, Poznamka)" + br;
    sql += "VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni_ExtCislo, @Zbozi_ExtCislo, "
           "@MistoVykladky, @MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, @DatumOdv, "
           "@DatumPoslDodavky, @PlanDodaniOd, @PlanDodaniDo, @MnozstviPoslDodavky, @CelkemDodano, "
           "@Mnozstvi, @Jemna, @Poznamka)" + br;
    // After an update @IDTamrok stays NULL, so the extension step finds the row by its key; after
    // an insert it carries the new row's ID.
    sql += "SET @IDTamrok=SCOPE_IDENTITY()" + br;
    sql += "END" + br;
    // Both stock location columns get the same MistoSkladu value; the default lookup compares
    // against @MistoUrceni_ExtCislo, the adjusted destination.
    sql += ExtensionStepSql({{"_VDA_StockLocation", r.MistoSkladu},
                             {"_Lessar_CustomerStorageLoc_713015", r.MistoSkladu},
                             {"_CisloOdvolavky_Original", r.CisloOdvolavky_Original},
                             {"_VDA4905_ReqCode_512017", r.ReqCode}},
                            ExtensionLookup{}, br);
    return sql;
}

SqlLineStore::SqlLineStore(TSQL& sql, const RunSettings& settings, RunLog& log)
    : sql_(sql), settings_(settings), log_(log)
{
}

void SqlLineStore::SaveVdaScheduleLine(TRadekOdvolavky& radek)
{
    // The skip test runs before the quantity check, so a skipped line with negative quantities
    // neither throws nor changes; the check may modify radek before the batch is built from it.
    const VdaSaveSettings s = VdaSaveSettingsFrom(settings_);
    if (!VdaScheduleLineIsSaved(radek, s))
        return;
    CheckReceivedQuantities(radek, s);
    const std::string destination = AdjustDestination(radek, s.UpravaExtMistaUrceni, log_);
    sql_.ExecSQL(SaveVdaScheduleLineSql(radek, s, destination));
}

void SqlLineStore::UpdateCallOffNote(const TRadekOdvolavky& radek)
{
    // Without a positive call-off number or a part number there is nothing to annotate, so no
    // batch is sent.
    if (radek.CisloOdv <= 0 || radek.Zbozi_ExtCislo.empty())
        return;
    const std::string destination =
        AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
    sql_.ExecSQL(
        UpdateCallOffNoteSql(radek, destination, settings_.GenerovatCisloOvolavkyHeliosem));
}

void SqlLineStore::SaveDelforLine(const TRadekOdvolavky& radek)
{
    const std::string destination =
        AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
    sql_.ExecSQL(SaveDelforLineSql(radek, settings_.GenerovatCisloOvolavkyHeliosem, destination));
}

void SqlLineStore::UpdateLineNote(const TRadekOdvolavky& radek)
{
    if (radek.CisloOdv <= 0 || radek.Zbozi_ExtCislo.empty())
        return;
    const std::string destination =
        AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
    sql_.ExecSQL(UpdateLineNoteSql(radek, destination));
}

void SqlLineStore::SaveDeljitLine(const TRadekOdvolavky& radek, DeljitDirectory directory)
{
    const bool generovat = settings_.GenerovatCisloOvolavkyHeliosem;
    // D96A and D97A files use separate batch builders; the note update is sent only after the save
    // batch has run.
    sql_.ExecSQL(directory == DeljitDirectory::D96A ? SaveDeljitD96ALineSql(radek, generovat)
                                                         : SaveDeljitD97ALineSql(radek, generovat));
    // The note update finds the rows by the destination as this save stored it.
    if (radek.CisloOdv > 0 && !radek.Zbozi_ExtCislo.empty())
        sql_.ExecSQL(
            UpdateCallOffNoteSql(radek, DeljitStoredDestination(radek, directory), generovat));
}

void SqlLineStore::SaveDelinsLine(const TRadekOdvolavky& radek, int goodsId, bool firm)
{
    const bool generovat = settings_.GenerovatCisloOvolavkyHeliosem;
    // The skip test gets the goods ID and the numbering setting, so both can decide whether the
    // line is saved.
    if (DelinsLineIsSaved(radek, goodsId, generovat))
        sql_.ExecSQL(SaveDelinsLineSql(radek, goodsId, firm, generovat));
}

void SqlLineStore::SaveX12Line(const TRadekOdvolavky& radek)
{
    const std::string destination =
        AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
    // X12 lines reuse the DELFOR batch builder and differ only in its final false argument.
    sql_.ExecSQL(
        SaveDelforLineSql(radek, settings_.GenerovatCisloOvolavkyHeliosem, destination, false));
}

void SqlLineStore::UpdateLastDelivery(const TRadekOdvolavky& radek, const std::string& number,
                                      double quantity, double date)
{
    if (radek.CisloOdv <= 0 || radek.Zbozi_ExtCislo.empty())
        return;
    // The destination as the save stores it (adjusted).
    const std::string destination =
        AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
    sql_.ExecSQL(UpdateLastDeliverySql(radek, destination, number, quantity, date));
}

}  // namespace tamrok

/*
 * Reads a VDA 4905 delivery schedule into call-off rows. Vda4905Reader splits the file into fixed
 * records and checks their transmissions, then sends each non-empty record by type to a handler
 * that fills the shared current line r_ (ctx.radek). A 511 sets the organisation and a 512 the
 * call-off header; a 512 refuses the file when that call-off is already in TabOdvolavkyImp. A 513
 * sets the last delivery, and a 513 or 514 turns each schedule slot into a term through
 * ReadVdaSlotTerm and saves it. Slots depend on the DatumOdv and the week/month mode that the
 * preceding 512 left in the reader.
 */
#include "importer/parse_vda.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "calloff_export/vda4905/vda4905_records.h"
#include "framework/core/general/general.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"
#include "platform/variant.h"

namespace tamrok {

namespace {

namespace v = vda4905;

// Reads a field described by its position and width in the layout; stripZeros is passed through to
// FixedRecord::Field.
std::string Field(const FixedRecord& record, v::Field f, bool stripZeros = false)
{
    return record.Field(f.position, f.width, stripZeros);
}

class Vda4905Reader {
public:
    // A today of 0 or less falls back to the system date. The log switch is read once here, so
    // each record handler can skip building log text when logging is off.
    Vda4905Reader(ReaderContext& ctx, LineStore& store, double today)
        : ctx_(ctx), store_(store), r_(ctx.radek), today_(today > 0 ? today : SystemToday()),
          logging_(ctx.log.Enabled())
    {
    }

    void Run()
    {
        // Cleared before anything else, so no value from an earlier file reaches this file's rows.
        r_.ClearForNewFile();
        // Read once per file. It decides whether the 515 note after a 513 or 514 is copied into
        // Poznamka.
        firmSwitch_ = ReadFirmSwitch();
        // 518 records append to this note, so it must start empty for each file.
        r_.PoznamkaOdvolavky.clear();
        records_ = SplitFixedRecords(ctx_.lines, v::kRecordLength, v::kRecordTypes);
        // Runs before the loop, so a cut transmission refuses the file before any row is saved.
        CheckVdaTransmissions(records_, v::kRecordLength, kVda4905Frame);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            // Records 515 and 519 have no handler here. A 515 is read ahead by ReadVdaNoteRecord
            // from the 513 or 514 before it. Unknown types are passed over.
            const FixedRecord record = records_[i].Trimmed();
            if (record.empty())
                continue;
            const std::string type = record.Type();
            if (type == "518")
                Record518(record);
            else if (type == "511")
                Record511(record);
            else if (type == "512")
                Record512(record);
            else if (type == "513")
                Record513(record, i);
            else if (type == "514")
                Record514(record, i);
        }
    }

private:
    void Log(const std::string& text) { ctx_.WriteLog(text); }

    // The own organisation is the row with CisloOrg=0. A null or empty ICO gives false, and only
    // an exact match after trimming gives true.
    bool ReadFirmSwitch()
    {
        platform::Variant ico;
        ctx_.sql.SELECT("SELECT ICO FROM TabCisOrg WHERE CisloOrg=0", {&ico});
        if (ico.isNullOrEmpty())
            return false;
        return platform::utf8::trim(ico.toString()) == kVdaNoteFirmIco;
    }

    void Record518(const FixedRecord& record)
    {
        // Each 518 adds a CR and its text, so the first note also starts with a CR. The store is
        // updated after every 518 with the note accumulated so far.
        r_.PoznamkaOdvolavky += "\r" + Field(record, v::rec518::Text);
        store_.UpdateCallOffNote(r_);
    }

    void Record511(const FixedRecord& record)
    {
        r_.Organizace_ExtCislo = Field(record, v::rec511::OwnOrganisation);
        Log("Externí číslo organizace(interni číslo kupujícího): " + r_.Organizace_ExtCislo);
    }

    void Record512(const FixedRecord& record)
    {
        r_.MistoUrceni = Field(record, v::rec512::Destination);
        r_.MistoUrceni_ExtCislo = r_.MistoUrceni;
        const std::string rawNumber = Field(record, v::rec512::CallOffNumber);
        // The conversion changes only what is not a digit: a number of digits alone is the same
        // either way, and the setting need not be read for it.
        const bool digitsOnly = KeepChars(kDigits, rawNumber).size() == rawNumber.size();
        const std::string converted = ConvertCallOffNumber(
            rawNumber, r_, digitsOnly ? 0 : ctx_.KonverzeCislaOdvolavky());
        // Only the digits of the converted number are parsed; for example "AB-123" gives 123.
        TryParseInt(KeepChars(kDigits, converted), r_.CisloOdv, "0");
        r_.DatumOdv = record.DateYYMMDD(v::rec512::CallOffDate.position);
        // DateYYMMDD gives 0 when the field holds no date, and the call-off is then dated with the
        // reader's today.
        if (r_.DatumOdv == 0)
            r_.DatumOdv = today_;
        r_.Zbozi_ExtCislo = Field(record, v::rec512::PartNumber,
                                  ctx_.settings.ExterniCisloZbozi_OrezavatNuly);
        r_.ReqCode = Field(record, v::rec512::ReqCode);
        r_.Kontrakt_ExtCislo = Field(record, v::rec512::ContractNumber);
        r_.MistoVykladky = Field(record, v::rec512::UnloadingPoint);
        r_.MistoSkladu = Field(record, v::rec512::StockLocation);
        // The week/month mode is reset for each call-off, because a mode code in one call-off's
        // slots must not affect the next.
        weekMonthMode_ = false;

        if (logging_) {
            Log("Místo určení : " + r_.MistoUrceni);
            Log("Ext. místo určení : " + r_.MistoUrceni_ExtCislo);
            Log("Číslo odvolávky : " + rawNumber);
            Log("Datum odvolávky : " + ShortDateText(r_.DatumOdv));
            Log("_VDA4905_ReqCode_512017 : " + r_.ReqCode);
            Log("Externí číslo zboží : " + r_.Zbozi_ExtCislo);
            Log("Externí číslo kontraktu : " + r_.Kontrakt_ExtCislo);
            Log("Místo vykládky : " + r_.MistoVykladky);
            Log("Místo skladu (stock location) : " + r_.MistoSkladu);
        }

        // The adjusted destination is used only in the duplicate check below; MistoUrceni_ExtCislo
        // keeps the value as read.
        const std::string destination =
            AdjustDestination(r_, ctx_.settings.UpravaExtMistaUrceni, ctx_.log);
        // The query yields 0 when a row with the same contract, organisation, adjusted
        // destination, part and call-off number exists, and 1 otherwise.
        const std::string check =
            "SELECT ok=CASE WHEN EXISTS(SELECT * FROM TabOdvolavkyImp where Kontrakt_ExtCislo=" +
            SqlText(r_.Kontrakt_ExtCislo) + " AND Organizace_ExtCislo=" +
            SqlText(r_.Organizace_ExtCislo) + " AND MistoUrceni_ExtCislo=" + SqlText(destination) +
            " AND Zbozi_ExtCislo=" + SqlText(r_.Zbozi_ExtCislo) +
            " AND CisloOdv=" + std::to_string(r_.CisloOdv) + ") THEN 0 ELSE 1 END ";
        platform::Variant ok;
        ctx_.sql.SELECT(check, {&ok});
        // A null or empty answer is not treated as a duplicate. The exception stops the run at
        // this 512.
        if (!ok.isNullOrEmpty() && ok.toInt() == 0)
            throw std::runtime_error(
                "Odvolávka ze souboru je již načtena v importní tabulce. Soubor nelze načíst.");
    }

    void Record513(const FixedRecord& record, std::size_t index)
    {
        // Cleared first, so that without NactiDodList a 513 does not keep the previous call-off's
        // delivery note.
        r_.DodListPoslDodavky_cislo.clear();
        if (ctx_.settings.NactiDodList) {
            r_.DodListPoslDodavky_cislo =
                VdaDeliveryNote(ctx_, Field(record, v::rec513::DeliveryNote, true));
            Log("Dodací list poslední dodávky : " + r_.DodListPoslDodavky_cislo);
        }
        r_.DatumPoslDodavky = record.DateYYMMDD(v::rec513::LastDeliveryDate2.position);
        // A missing last delivery date is 0 and is logged as empty text.
        if (logging_)
            Log("Datum poslední dodávky : " +
                (r_.DatumPoslDodavky > 0 ? ShortDateText(r_.DatumPoslDodavky) : std::string()));
        r_.MnozstviPoslDodavky = FixedQuantity(
            records_, index, record, "\"Množství poslední dodávky\"",
            v::rec513::LastDeliveryQuantity.position, v::rec513::LastDeliveryQuantity.width,
            v::rec513::kLastDeliveryQuantityDecimals, "0");
        if (logging_)
            Log("Množství poslední dodávky : " + plg::FloatNaTextTecka(r_.MnozstviPoslDodavky));
        r_.CelkemDodano = FixedQuantity(records_, index, record, "\"Celkem dodáno\"",
                                        v::rec513::CumulativeQuantity.position,
                                        v::rec513::CumulativeQuantity.width, 0, "0");
        if (logging_)
            Log("Celkem dodáno : " + plg::FloatNaTextTecka(r_.CelkemDodano));
        // Without the switch, Poznamka is not touched and keeps whatever it held before.
        if (firmSwitch_)
            r_.Poznamka = ReadVdaNoteRecord(records_, index);
        // Slots are numbered from 1 for the quantity's name in messages.
        for (std::size_t k = 0; k < v::rec513::kSlotPositions.size(); ++k)
            ProcessSlot(record, index, k + 1, v::rec513::kSlotPositions[k]);
    }

    void Record514(const FixedRecord& record, std::size_t index)
    {
        if (firmSwitch_)
            r_.Poznamka = ReadVdaNoteRecord(records_, index);
        for (std::size_t k = 0; k < v::rec514::kSlotPositions.size(); ++k)
            ProcessSlot(record, index, k + 1, v::rec514::kSlotPositions[k]);
    }

    // Both term dates are reset first, so a slot that is passed over leaves no term of the
    // previous slot in the line.
    void ProcessSlot(const FixedRecord& record, std::size_t index, std::size_t slot, int position)
    {
        r_.PlanDodaniOd = 0;
        r_.PlanDodaniDo = 0;
        const std::string date = record.Field(position, v::slot::Date.width);
        // The quantity is read before the date is judged, so a quantity that is not a number fails
        // the file even in a slot that is then passed over.
        const double quantity =
            FixedQuantity(records_, index, record, VdaSlotQuantityName(slot),
                          position + v::slot::Quantity.position - 1, v::slot::Quantity.width, 0, "0");
        VdaSlotTerm term;
        if (!ReadVdaSlotTerm(date, quantity, r_.DatumOdv, weekMonthMode_, term))
            return;
        r_.PlanDodaniOd = term.from;
        r_.PlanDodaniDo = term.to;
        r_.Mnozstvi = term.quantity;
        // A term whose date does not exist has a from of 0 and is not saved.
        if (r_.PlanDodaniOd > 0) {
            if (logging_) {
                Log("Planované dodání : " + ShortDateText(r_.PlanDodaniOd));
                Log("Planované množství k dodání : " + plg::FloatNaTextTecka(r_.Mnozstvi));
            }
            store_.SaveVdaScheduleLine(r_);
        }
    }

    ReaderContext& ctx_;
    LineStore& store_;
    TRadekOdvolavky& r_;
    double today_;
    bool firmSwitch_ = false;
    bool weekMonthMode_ = false;
    bool logging_;      // the run log is on: its lines are worth building
    FixedRecords records_;
};

}  // namespace

// For example, slot 2 gives "\"Planované množství k dodání\" termínu 2".
std::string VdaSlotQuantityName(std::size_t slot)
{
    return "\"Planované množství k dodání\" termínu " + std::to_string(slot);
}

double SystemToday()
{
    // Uses local time, and the time of day is dropped because only year, month and day reach
    // DateOf.
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return DateOf(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

bool ReadVdaSlotTerm(std::string_view dateField, double quantity, double callOffDate,
                     bool& weekMonthMode, VdaSlotTerm& term)
{
    // The term is reset, so a false return leaves an empty term.
    term = VdaSlotTerm{};
    const std::string date(dateField);
    int yy = 0, mm = 0, dd = 0;
    // All three two-digit parts must parse, so the codes are judged only when they are numeric
    // too.
    if (!TryParseInt(date.substr(0, 2), yy, "") ||
        !TryParseInt(date.size() > 2 ? date.substr(2, 2) : "", mm, "") ||
        !TryParseInt(date.size() > 4 ? date.substr(4, 2) : "", dd, ""))
        return false;
    // Two-digit years up to 50 are in the 2000s: "50" gives 2050 and "51" gives 1951.
    const int year = yy <= 50 ? 2000 + yy : 1900 + yy;
    auto validWeek = [](int w) { return w >= 1 && w <= 53; };

    if (date == v::kDateEnd || date == v::kDateNoSchedule)
        return false;
    // The mode stays on through weekMonthMode, which the caller owns, until the caller resets it.
    if (date == v::kDateWeekMonthMode) {
        weekMonthMode = true;
        return false;
    }
    term.quantity = quantity;
    if (date == v::kDateNoQuantity) {
        term.from = callOffDate;
        term.quantity = 0;
    } else if (date == v::kDateBacklog) {
        // A backlog is dated one day before the call-off.
        term.from = callOffDate - 1;
    } else if (date == v::kDateImmediate) {
        term.from = callOffDate;
    } else if (weekMonthMode && mm > 0 && dd == 0) {
        term.from = DateOf(year, mm, 1);
        term.to = DateOf(year, mm, DaysInMonth(year, mm));
    } else if (weekMonthMode && mm == 0 && dd > 0) {
        if (!validWeek(dd))
            return false;
        term.from = IsoWeekStart(year, dd);
        term.to = term.from + 6;
    } else if (weekMonthMode && mm > 0 && dd > 0) {
        if (!validWeek(mm) || !validWeek(dd))
            return false;
        term.from = IsoWeekStart(year, mm);
        term.to = IsoWeekStart(dd < mm ? year + 1 : year, dd) + 6;
    } else {
        term.from = DateOf(year, mm, dd);
        term.plainDate = true;
    }
    return true;
}

std::string VdaDeliveryNote(ReaderContext& ctx, const std::string& number)
{
    if (number.empty())
        return {};
    // For example, prefix "DL" and number "123" give "DL00000123".
    const std::string padded = ctx.settings.PrefixDodListu + plg::DoplnVlevo(number, 8, U'0');
    if (!ctx.settings.DohledejDodListZFaktury)
        return padded;
    // Reads the part and contract of the current line, so this must be called after a 512 has set
    // them.
    const TRadekOdvolavky& r = ctx.radek;
    // Starts from a document of kind 13 whose parovaciznak is the padded number. It follows that
    // document's item, through IDOldPolozka, to an item of kind 2 or 4 with TypVyrobnihoDokladu 7,
    // then to that item's document and order. It keeps only orders whose contract item and
    // contract carry the line's external part and contract numbers, and returns that delivery
    // document's parovaciznak.
    const std::string sql =
        "SELECT TOP 1 DZ_D.parovaciznak\r\n"
        "FROM TabDokladyZbozi DZ_F\r\n"
        "JOIN TabPohybyZbozi PZ_F ON PZ_F.IDDoklad=DZ_F.ID\r\n"
        "JOIN TabPohybyZbozi PZ_D ON PZ_D.ID=PZ_F.IDOldPolozka AND PZ_D.druhpohybuzbo IN (2,4)"
        " AND PZ_D.TypVyrobnihoDokladu=7\r\n"
        "JOIN TabDokladyZbozi DZ_D ON DZ_D.ID=PZ_D.IDDoklad\r\n"
        "JOIN TabPohybyZbozi PZ_K ON PZ_K.ID=PZ_D.IDPrikaz\r\n"
        "WHERE DZ_F.druhpohybuzbo=13 AND DZ_F.parovaciznak=" + SqlText(padded) + "\r\n"
        "AND EXISTS(SELECT * FROM TabParPolKontr PPK WHERE PPK.ID=PZ_K.ID AND PPK.ExtCisloZbozi=" +
        SqlText(r.Zbozi_ExtCislo) + ")\r\n"
        "AND EXISTS(SELECT * FROM TabParKontr PK WHERE PK.ID=PZ_K.IDDoklad AND PK.ExtCisloKontraktu=" +
        SqlText(r.Kontrakt_ExtCislo) + ")";
    platform::Variant found;
    if (ctx.sql.SELECT(sql, {&found}) > 0 && !found.isNullOrEmpty())
        return found.toString();
    return "FAK" + padded;
}

std::string ReadVdaNoteRecord(const FixedRecords& records, std::size_t index)
{
    // Starts at the 513 or 514 itself and skips it by its type. The search stops at the first
    // record of any type other than 513 or 514.
    for (std::size_t i = index; i < records.size(); ++i) {
        const FixedRecord record = records[i].Trimmed();
        if (record.empty())
            continue;
        const std::string type = record.Type();
        if (type == "513" || type == "514")
            continue;
        if (type == "515")
            return Field(record, v::rec515::Note);
        return {};
    }
    return {};
}

void ParseVda4905(ReaderContext& ctx, double today)
{
    Vda4905Reader(ctx, ctx.store, today).Run();
}

void ParseVda4905(ReaderContext& ctx)
{
    // 0 makes the reader use the system date.
    ParseVda4905(ctx, 0);
}

}  // namespace tamrok

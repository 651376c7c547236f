/*
 * Reads a VDA 4915 fine call-off file into schedule rows through the same pattern as the VDA 4905
 * reader. The lines are split into 128-character records and checked as transmissions, then each
 * record goes by type to the current line r_. A 551 sets the organisation, a 552 the call-off
 * header, a 553 the last delivery, and a 554 six slots. Each slot's date goes through
 * ReadVdaSlotTerm, shared with VDA 4905, and an ordinary date gets the slot's time of day added. A
 * 552 must precede its 554 slots, because they use its DatumOdv and the week/month mode it resets.
 */
#include "importer/parse_vda4915.h"

#include <string>

#include "importer/parse_vda.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

namespace v = vda4915;

std::string Field(const FixedRecord& record, v::Field f, bool stripZeros = false)
{
    return record.Field(f.position, f.width, stripZeros);
}

class Vda4915Reader {
public:
    explicit Vda4915Reader(ReaderContext& ctx) : ctx_(ctx), r_(ctx.radek) {}

    void Run()
    {
        r_.ClearForNewFile();
        records_ = SplitFixedRecords(ctx_.lines, v::kRecordLength, kVda4915RecordTypes);
        CheckVdaTransmissions(records_, v::kRecordLength, v::kFrame);
        const FixedRecords& records = records_;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const FixedRecord record = records[i].Trimmed();
            if (record.empty())
                continue;
            const std::string type = record.Type();
            // Leading zeros are removed, so "000012345" gives "12345".
            if (type == "551")
                r_.Organizace_ExtCislo = Field(record, v::rec551::OwnOrganisation, true);
            else if (type == "552")
                Record552(record);
            else if (type == "553")
                Record553(record, i);
            else if (type == "554")
                for (std::size_t k = 0; k < v::rec554::kSlotPositions.size(); ++k)
                    ProcessSlot(record, i, k + 1, v::rec554::kSlotPositions[k]);
        }
    }

private:
    void Record552(const FixedRecord& record)
    {
        r_.MistoUrceni = Field(record, v::rec552::Destination);
        // The conversion setting is read for every call-off number, whatever characters the number
        // holds.
        const std::string converted = ConvertCallOffNumber(Field(record, v::rec552::CallOffNumber), r_,
                                                           ctx_.KonverzeCislaOdvolavky());
        TryParseInt(KeepChars(kDigits, converted), r_.CisloOdv, "0");
        r_.DatumOdv = record.DateYYMMDD(v::rec552::CallOffDate.position);
        if (r_.DatumOdv == 0)
            r_.DatumOdv = SystemToday();
        r_.Zbozi_ExtCislo = Field(record, v::rec552::PartNumber, ctx_.settings.ExterniCisloZbozi_OrezavatNuly);
        r_.MistoVykladky = Field(record, v::rec552::UnloadingPoint);
        r_.Kontrakt_ExtCislo = Field(record, v::rec552::ContractNumber);
        // Reset per call-off, so a mode code affects only the slots of this call-off.
        weekMonthMode_ = false;
    }

    void Record553(const FixedRecord& record, std::size_t index)
    {
        r_.DodListPoslDodavky_cislo.clear();
        // Zeroed because this reader reads no cumulative quantity, so none carries over from an
        // earlier call-off.
        r_.CelkemDodano = 0;
        if (ctx_.settings.NactiDodList)
            r_.DodListPoslDodavky_cislo = VdaDeliveryNote(ctx_, Field(record, v::rec553::DeliveryNote, true));
        r_.DatumPoslDodavky = record.DateYYMMDD(v::rec553::LastDeliveryDate.position);
        r_.MnozstviPoslDodavky = FixedQuantity(
            records_, index, record, "\"Množství poslední dodávky\"",
            v::rec553::LastDeliveryQuantity.position, v::rec553::LastDeliveryQuantity.width,
            v::rec553::kLastDeliveryQuantityDecimals, "0");
    }

    void ProcessSlot(const FixedRecord& record, std::size_t index, std::size_t slot, int position)
    {
        r_.PlanDodaniOd = 0;
        r_.PlanDodaniDo = 0;
        // Slot fields count from 1 within the slot. The slot at 66 reads its date from 66, its
        // time from 72 and its quantity from 76.
        auto at = [&](v::Field f) { return record.Field(position + f.position - 1, f.width); };
        // Every slot's quantity is a number, also in a slot passed over, as in VDA 4905.
        const double quantity =
            FixedQuantity(records_, index, record, VdaSlotQuantityName(slot),
                          position + v::slot::Quantity.position - 1, v::slot::Quantity.width, 0, "0");
        const std::string date = at(v::slot::Date);
        std::string time = at(v::slot::Time);
        // A blank time counts as midnight.
        if (time.empty())
            time = "0000";
        int hh = 0, mi = 0;
        // A time that is not numeric passes the slot over without saving it or failing the file.
        if (!TryParseInt(platform::utf8::left(time, 2), hh, "") ||
            !TryParseInt(time.size() > 2 ? time.substr(2, 2) : std::string(), mi, ""))
            return;
        VdaSlotTerm term;
        if (!ReadVdaSlotTerm(date, quantity, r_.DatumOdv, weekMonthMode_, term))
            return;
        // Only ordinary dates get a time; codes and week or month terms keep whole days. An
        // out-of-range time passes the slot over.
        if (term.plainDate && term.from > 0) {
            if (hh < 0 || hh > 23 || mi < 0 || mi > 59)
                return;
            // The time is a fraction of a day: "1430" adds 870/1440, about 0.604.
            term.from += (hh * 60 + mi) / 1440.0;
        }
        r_.PlanDodaniOd = term.from;
        r_.PlanDodaniDo = term.to;
        r_.Mnozstvi = term.quantity;
        if (r_.PlanDodaniOd > 0)
            ctx_.store.SaveVdaScheduleLine(r_);
    }

    ReaderContext& ctx_;
    TRadekOdvolavky& r_;
    bool weekMonthMode_ = false;
    FixedRecords records_;
};

}  // namespace

void ParseVda4915(ReaderContext& ctx)
{
    Vda4915Reader(ctx).Run();
}

}  // namespace tamrok

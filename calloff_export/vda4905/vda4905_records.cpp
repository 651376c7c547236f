/*
 * Builds each record as a string of code points that starts as 128 blanks, writes every field at
 * its 1-based position through Put, and converts the result back to UTF-8, so widths count
 * characters and not bytes. The record functions get their field texts from FormatText,
 * FormatNumber and FormatDate; a RecordError raised by FormatNumber leaves the record function
 * unchanged and unhandled. For the schedule, SlotStream turns the open terms into 15-character
 * slots ending in the end slot. ScheduleRecords then hands out five slots to record 513 and eight
 * to each record 514, with filler slots once the stream runs out.
 */
#include "calloff_export/vda4905/vda4905_records.h"

#include <cstdio>

#include "platform/utf8.h"

namespace vda4905 {

namespace {

// "Celkem dodáno" (pozice 38-47)
std::string FieldName(std::string_view name, Field field)
{
    // Passes the field's own position and width, so the name in a message always matches the
    // layout constant it was built from.
    return fixedrec::FieldName(name, field.position, field.width);
}

// Puts the text into the record at the field's place; the record is built as code points.
void Put(std::u32string& record, Field field, std::string_view fieldText)
{
    // resize pads with blanks or cuts to the width, so replace swaps exactly width characters and
    // the record keeps 128; an empty text gives a blank field.
    std::u32string text = platform::utf8::toU32(fieldText);
    text.resize(field.width, U' ');
    record.replace(field.position - 1, field.width, text);
}

std::u32string EmptyRecord(std::string_view type, std::string_view version)
{
    // Every field that no writer fills, such as StockLocation of record 512, stays blank.
    std::u32string record(kRecordLength, U' ');
    Put(record, kRecordType, type);
    Put(record, kRecordVersion, version);
    return record;
}

std::string Finish(const std::u32string& record) { return platform::utf8::fromU32(record); }

void PutSlots(std::u32string& record, const int* positions, std::size_t count,
              const std::string* slots)
{
    for (std::size_t i = 0; i < count; ++i)
        Put(record, Field{positions[i], kSlotLength}, slots[i]);
}

}  // namespace

std::string FormatDate(const Date& date)
{
    // ((year % 100) + 100) % 100 keeps the two year digits non-negative: 2024 gives 24, so {2024,
    // 2, 29} gives "240229".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", ((date.year % 100) + 100) % 100, date.month % 100,
                  date.day % 100);
    return buf;
}

std::string Record511(const Header511& h)
{
    // The header is written with version "02".
    std::u32string r = EmptyRecord("511", "02");
    Put(r, rec511::OwnOrganisation, FormatText(h.ownOrganisation, rec511::OwnOrganisation.width));
    Put(r, rec511::Partner, FormatText(h.partner, rec511::Partner.width));
    Put(r, rec511::PreviousTransmission,
        FormatNumber(h.previousTransmission, rec511::PreviousTransmission.width, "511",
                     FieldName("Číslo předchozího přenosu", rec511::PreviousTransmission)));
    Put(r, rec511::Transmission,
        FormatNumber(h.transmission, rec511::Transmission.width, "511",
                     FieldName("Číslo přenosu", rec511::Transmission)));
    Put(r, rec511::TransmissionDate, FormatDate(h.date));
    return Finish(r);
}

std::string Record512(const CallOff512& c)
{
    std::u32string r = EmptyRecord("512", "01");
    Put(r, rec512::Destination, FormatText(c.destination, rec512::Destination.width));
    Put(r, rec512::CallOffNumber,
        FormatNumber(c.callOffNumber, rec512::CallOffNumber.width, "512",
                     FieldName("Číslo odvolávky", rec512::CallOffNumber)));
    Put(r, rec512::CallOffDate, FormatDate(c.callOffDate));
    // With no previous call-off the value 0 gives nine zeros.
    Put(r, rec512::PreviousCallOffNumber,
        FormatNumber(c.previousCallOffNumber.value_or(0), rec512::PreviousCallOffNumber.width, "512",
                     FieldName("Číslo předchozí odvolávky", rec512::PreviousCallOffNumber)));
    Put(r, rec512::PreviousCallOffDate,
        c.previousCallOffDate ? FormatDate(*c.previousCallOffDate) : std::string());
    Put(r, rec512::PartNumber, FormatText(c.partNumber, rec512::PartNumber.width));
    Put(r, rec512::PartName2, FormatText(c.partName2, rec512::PartName2.width));
    Put(r, rec512::ContractNumber, FormatText(c.contractNumber, rec512::ContractNumber.width));
    Put(r, rec512::UnloadingPoint, FormatText(c.unloadingPoint, rec512::UnloadingPoint.width));
    // The unit and positions 106 to 109 are the same for every call-off, whatever its data.
    Put(r, rec512::Unit, "ST");
    Put(r, rec512::Position106, "L");
    Put(r, rec512::Position107, "1");
    Put(r, rec512::Position108, "2");
    Put(r, rec512::ReqCode, "S");
    return Finish(r);
}

std::string Record513(const LastDelivery513& d, const std::array<std::string, 5>& slots)
{
    std::u32string r = EmptyRecord("513", "01");
    // One text serves both date fields; with no date both get kDateEnd.
    const std::string date = d.date ? FormatDate(*d.date) : std::string(kDateEnd);
    Put(r, rec513::LastDeliveryDate, date);
    Put(r, rec513::DeliveryNote,
        d.deliveryNote.empty() ? std::string("00000000")
                               : FormatText(d.deliveryNote, rec513::DeliveryNote.width));
    Put(r, rec513::LastDeliveryDate2, date);
    Put(r, rec513::LastDeliveryQuantity,
        FormatNumber(d.quantity, rec513::LastDeliveryQuantity.width, "513",
                     FieldName("Množství poslední dodávky", rec513::LastDeliveryQuantity), 1000));
    Put(r, rec513::CumulativeQuantity,
        FormatNumber(d.cumulative, rec513::CumulativeQuantity.width, "513",
                     FieldName("Celkem dodáno", rec513::CumulativeQuantity)));
    PutSlots(r, rec513::kSlotPositions.data(), slots.size(), slots.data());
    return Finish(r);
}

std::string Record514(const std::array<std::string, 8>& slots)
{
    std::u32string r = EmptyRecord("514", "01");
    PutSlots(r, rec514::kSlotPositions.data(), slots.size(), slots.data());
    return Finish(r);
}

std::string Record519(const Counts519& c)
{
    std::u32string r = EmptyRecord("519", "02");
    // Each count is a 7-digit number field; counts 511 and 519 are always 1, and 515, 517 and 518
    // are always 0.
    auto count = [&](Field f, std::int64_t value, const char* name) {
        Put(r, f, FormatNumber(value, f.width, "519", FieldName(name, f)));
    };
    count(rec519::Count511, 1, "Počet vět 511");
    count(rec519::Count512, c.records512, "Počet vět 512");
    count(rec519::Count513, c.records513, "Počet vět 513");
    count(rec519::Count514, c.records514, "Počet vět 514");
    count(rec519::Count515, 0, "Počet vět 515");
    count(rec519::Count517, 0, "Počet vět 517");
    count(rec519::Count519, 1, "Počet vět 519");
    count(rec519::Count518, 0, "Počet vět 518");
    return Finish(r);
}

std::string DatedSlot(const Term& term)
{
    // Six date characters and a 9-digit quantity give the 15 characters of kSlotLength.
    return FormatDate(term.date) +
           FormatNumber(term.openQuantity, slot::Quantity.width, "513/514",
                        FieldName("Množství termínu", slot::Quantity));
}

std::vector<std::string> SlotStream(const std::vector<Term>& openTerms)
{
    std::vector<std::string> stream;
    // Only a list of exactly one term of quantity 0 gets the "222222" slot; two such terms get
    // dated slots, and an empty list gives just the end slot.
    if (openTerms.size() == 1 && openTerms.front().openQuantity == 0) {
        stream.emplace_back(kNoQuantitySlot);
    } else {
        for (const Term& term : openTerms)
            stream.push_back(DatedSlot(term));
    }
    stream.emplace_back(kEndSlot);
    return stream;
}

std::vector<std::string> ScheduleRecords(const LastDelivery513& lastDelivery,
                                         const std::vector<Term>& openTerms)
{
    const std::vector<std::string> stream = SlotStream(openTerms);
    std::size_t next = 0;
    // Once the stream is used up every further slot is a filler, so the end slot is followed only
    // by fillers.
    auto take = [&]() {
        return next < stream.size() ? stream[next++] : std::string(kFillerSlot);
    };
    std::vector<std::string> records;
    std::array<std::string, 5> first;
    for (auto& s : first)
        s = take();
    // Record 513 is always written, even with no open terms, since it also carries the last
    // delivery.
    records.push_back(Record513(lastDelivery, first));
    // A 514 is added while unused slots remain: 13 terms make 14 slots, 5 go to 513, 8 to the
    // first 514 and the last one opens a second 514.
    while (next < stream.size()) {
        std::array<std::string, 8> more;
        for (auto& s : more)
            s = take();
        records.push_back(Record514(more));
    }
    return records;
}

std::string JoinRecords(const std::vector<std::string>& records, bool lineBreaks)
{
    std::string out;
    for (const std::string& r : records) {
        out += r;
        // With line breaks even the last record is followed by CR LF.
        if (lineBreaks)
            out += "\r\n";
    }
    return out;
}

}  // namespace vda4905

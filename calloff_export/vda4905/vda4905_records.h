#pragma once
// The VDA 4905 delivery-schedule transmission: one record layout for the call-off export (which
// writes records 511, 512, 513, 514 and 519) and the importer (which reads 511 to 515 and 518).
//
// Namespace vda4905: neutral, because both the importer (tamrok) and the call-off export plug-in
// (quendor) use it. Host-free: no database, no host, no file access.
//
// Texts are UTF-8; positions and widths count characters (code points). Every record is exactly
// 128 characters; conversion to the ANSI code page happens when the file is written.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vda4905 {

inline constexpr int kRecordLength = 128;
inline constexpr int kSlotLength = 15;

// A field of a record: position counted from 1 and width in characters.
struct Field {
    int position;
    int width;
    int last() const { return position + width - 1; }
};

// ---- the layout ------------------------------------------------------------------------------

inline constexpr Field kRecordType{1, 3};
// The record types of a transmission, in ascending order.
inline constexpr std::array<std::string_view, 9> kRecordTypes{"511", "512", "513", "514", "515",
                                                              "516", "517", "518", "519"};
inline constexpr Field kRecordVersion{4, 2};

namespace rec511 {  // header, version "02"
inline constexpr Field OwnOrganisation{6, 9};       // the importer's Organizace_ExtCislo
inline constexpr Field Partner{15, 9};
inline constexpr Field PreviousTransmission{24, 5};
inline constexpr Field Transmission{29, 5};
inline constexpr Field TransmissionDate{34, 6};
}  // namespace rec511

namespace rec512 {  // call-off, version "01"
inline constexpr Field Destination{6, 3};
inline constexpr Field CallOffNumber{9, 9};
inline constexpr Field CallOffDate{18, 6};
inline constexpr Field PreviousCallOffNumber{24, 9};
inline constexpr Field PreviousCallOffDate{33, 6};
inline constexpr Field PartNumber{39, 22};
inline constexpr Field PartName2{61, 22};
inline constexpr Field ContractNumber{83, 12};
inline constexpr Field UnloadingPoint{95, 5};
inline constexpr Field Unit{104, 2};               // "ST"
inline constexpr Field Position106{106, 1};        // "L"
inline constexpr Field Position107{107, 1};        // "1"
inline constexpr Field Position108{108, 1};        // "2"
inline constexpr Field ReqCode{109, 1};            // "S"
inline constexpr Field StockLocation{117, 7};      // written blank, read by the importer
}  // namespace rec512

namespace rec513 {  // last delivery and schedule slots 1 to 5, version "01"
inline constexpr Field LastDeliveryDate{6, 6};
inline constexpr Field DeliveryNote{12, 8};
inline constexpr Field LastDeliveryDate2{20, 6};   // the same date; the importer reads this one
inline constexpr Field LastDeliveryQuantity{26, 12};
inline constexpr int kLastDeliveryQuantityDecimals = 3;
inline constexpr Field CumulativeQuantity{38, 10};
inline constexpr std::array<int, 5> kSlotPositions{48, 63, 78, 93, 108};
}  // namespace rec513

namespace rec514 {  // further schedule slots, version "01"
inline constexpr std::array<int, 8> kSlotPositions{6, 21, 36, 51, 66, 81, 96, 111};
}  // namespace rec514

namespace slot {  // positions inside a 15-character schedule slot
inline constexpr Field Date{1, 6};
inline constexpr Field Quantity{7, 9};
}  // namespace slot

namespace rec515 {
inline constexpr Field Note{50, 22};
}  // namespace rec515

namespace rec518 {
inline constexpr Field Text{6, 121};
}  // namespace rec518

namespace rec519 {  // trailer, version "02"
inline constexpr Field Count511{6, 7};
inline constexpr Field Count512{13, 7};
inline constexpr Field Count513{20, 7};
inline constexpr Field Count514{27, 7};
inline constexpr Field Count515{34, 7};
inline constexpr Field Count517{41, 7};
inline constexpr Field Count519{48, 7};
inline constexpr Field Count518{55, 7};
}  // namespace rec519

// Special date codes of a schedule slot.
inline constexpr std::string_view kDateEnd = "000000";
inline constexpr std::string_view kDateNoQuantity = "222222";
inline constexpr std::string_view kDateBacklog = "333333";
inline constexpr std::string_view kDateImmediate = "444444";
inline constexpr std::string_view kDateWeekMonthMode = "555555";
inline constexpr std::string_view kDateNoSchedule = "999999";

// The end slot, the filler slot and the slot of one open term of quantity 0.
inline constexpr std::string_view kEndSlot = "000000000000000";
inline constexpr std::string_view kFillerSlot = "      000000000";
inline constexpr std::string_view kNoQuantitySlot = "222222000000000";

// ---- the writer ------------------------------------------------------------------------------

// A value that a record cannot hold: the message names the record, the field and the value.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A calendar date.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

struct Header511 {
    std::string ownOrganisation;             // ExtCisloVlastOrg
    std::string partner;                     // ExtCisloOrg
    std::int64_t previousTransmission = 0;   // 0 when none was stored
    std::int64_t transmission = 0;
    Date date;
};

struct CallOff512 {
    std::string destination;
    std::int64_t callOffNumber = 0;
    Date callOffDate;
    std::optional<std::int64_t> previousCallOffNumber;  // none: "000000000"
    std::optional<Date> previousCallOffDate;            // none: six blanks
    std::string partNumber;
    std::string partName2;
    std::string contractNumber;
    std::string unloadingPoint;
};

struct LastDelivery513 {
    std::optional<Date> date;     // none: "000000"
    std::string deliveryNote;     // empty: "00000000"
    double quantity = 0;          // written in thousandths
    double cumulative = 0;
};

// One open term of a call-off.
struct Term {
    Date date;
    double openQuantity = 0;      // Mnozstvi - Mnozstvi_real
};

struct Counts519 {
    std::int64_t records512 = 0;
    std::int64_t records513 = 0;
    std::int64_t records514 = 0;
};

// Field formatters. Text (A): control characters become blanks, cut to the width, blanks on
// the right. Number (N): the whole part (cut toward zero) right-aligned with "0" on the left; a
// negative value, a value with more digits than the field or a value that is not a number
// raises RecordError naming the record, the field and the value. Date (D): YYMMDD.
std::string FormatText(std::string_view text, int width);
std::string FormatNumber(std::int64_t value, int width, std::string_view record, std::string_view field);
// scale multiplies the value before the fraction is dropped (1000 for three implied decimals).
std::string FormatNumber(double value, int width, std::string_view record, std::string_view field,
                         int scale = 1);
std::string FormatDate(const Date& date);

// Records, each exactly 128 characters.
std::string Record511(const Header511& header);
std::string Record512(const CallOff512& callOff);
std::string Record513(const LastDelivery513& lastDelivery, const std::array<std::string, 5>& slots);
std::string Record514(const std::array<std::string, 8>& slots);
std::string Record519(const Counts519& counts);

// One dated slot of 15 characters.
std::string DatedSlot(const Term& term);

// The slot stream of one call-off's open terms (in ascending date order): one dated slot per
// term (the "222222" slot in place of a single term of quantity 0), then the end slot. The
// records take it five and then eight at a time, fillers after the end slot.
std::vector<std::string> SlotStream(const std::vector<Term>& openTerms);

// Record 513 and the records 514 of one call-off.
std::vector<std::string> ScheduleRecords(const LastDelivery513& lastDelivery,
                                         const std::vector<Term>& openTerms);

// The records one after another, or each followed by CR LF.
std::string JoinRecords(const std::vector<std::string>& records, bool lineBreaks);

}  // namespace vda4905

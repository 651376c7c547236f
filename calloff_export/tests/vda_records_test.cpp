// The VDA 4905 record formatters: field positions, fill rules, the slot stream and the checks
// that refuse values a field cannot hold.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "calloff_export/vda4905/vda4905_records.h"
#include "platform/utf8.h"

using namespace vda4905;

namespace {

// Works on code points so that positions count characters; "Držák" would shift byte positions.
// Field positions start at 1, hence position - 1.
std::string At(const std::string& record, Field f)
{
    std::u32string r = platform::utf8::toU32(record);
    return platform::utf8::fromU32(r.substr(f.position - 1, f.width));
}

// Counts code points, so the 128-length checks hold for records with non-ASCII text.
std::size_t Len(const std::string& s) { return platform::utf8::length(s); }

std::string ReadGolden(const std::string& name)
{
    // Read in binary mode so the CR LF pairs of the golden file reach the comparison unchanged.
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A call-off with no previous call-off; partName2 holds non-ASCII letters to test character
// counting.
CallOff512 SampleCallOff()
{
    CallOff512 c;
    c.destination = "P01";
    c.callOffNumber = 4711;
    c.callOffDate = {2024, 3, 1};
    c.partNumber = "A 123 456 78 90";
    c.partName2 = "Držák levý";
    c.contractNumber = "K-2024-17";
    c.unloadingPoint = "T5";
    return c;
}

}  // namespace

TEST(VdaRecords, HeaderFieldsAndWidth)
{
    Header511 h{"12345", "PARTNER01", 0, 17, {2024, 2, 29}};
    const std::string r = Record511(h);
    ASSERT_EQ(Len(r), 128u);
    EXPECT_EQ(At(r, kRecordType), "511");
    EXPECT_EQ(At(r, kRecordVersion), "02");
    // "12345" is padded with blanks to the field's 9 characters, while numbers get leading zeros:
    // 17 becomes "00017".
    EXPECT_EQ(At(r, rec511::OwnOrganisation), "12345    ");
    EXPECT_EQ(At(r, rec511::Partner), "PARTNER01");
    EXPECT_EQ(At(r, rec511::PreviousTransmission), "00000");
    EXPECT_EQ(At(r, rec511::Transmission), "00017");
    EXPECT_EQ(At(r, rec511::TransmissionDate), "240229");
    // Everything after position 39 is blank: 128 - 39 = 89 characters; byte indices are safe here
    // because the header is all ASCII.
    EXPECT_EQ(r.substr(39), std::string(89, ' '));
}

TEST(VdaRecords, CallOffRecordWithoutPreviousCallOff)
{
    const std::string r = Record512(SampleCallOff());
    ASSERT_EQ(Len(r), 128u);
    EXPECT_EQ(At(r, rec512::Destination), "P01");
    EXPECT_EQ(At(r, rec512::CallOffNumber), "000004711");
    EXPECT_EQ(At(r, rec512::CallOffDate), "240301");
    EXPECT_EQ(At(r, rec512::PreviousCallOffNumber), "000000000");
    EXPECT_EQ(At(r, rec512::PreviousCallOffDate), "      ");
    EXPECT_EQ(At(r, rec512::PartNumber), "A 123 456 78 90       ");
    // Padded to 22 characters, not 22 bytes.
    EXPECT_EQ(At(r, rec512::PartName2), "Držák levý            ");
    EXPECT_EQ(At(r, rec512::ContractNumber), "K-2024-17   ");
    EXPECT_EQ(At(r, rec512::UnloadingPoint), "T5   ");
    // Positions 100 to 128: four blanks to 103, "ST" at 104-105, "L", "1", "2" at 106-108, "S" at
    // 109, then 19 blanks to 128, which include the blank StockLocation.
    EXPECT_EQ(At(r, Field{100, 29}), "    STL12S" + std::string(19, ' '));
}

TEST(VdaRecords, CallOffRecordWithPreviousCallOffAndLongTexts)
{
    CallOff512 c = SampleCallOff();
    c.previousCallOffNumber = 4710;
    c.previousCallOffDate = Date{2024, 2, 15};
    c.partNumber = "1234567890123456789012345";           // 25 characters keep their first 22
    c.partName2 = "Řetěz\tse\r\nzalomením a dlouhým názvem";  // control characters become blanks
    const std::string r = Record512(c);
    ASSERT_EQ(Len(r), 128u);
    EXPECT_EQ(At(r, rec512::PreviousCallOffNumber), "000004710");
    EXPECT_EQ(At(r, rec512::PreviousCallOffDate), "240215");
    EXPECT_EQ(At(r, rec512::PartNumber), "1234567890123456789012");
    // Tab becomes one blank and CR LF two: "Řetěz se  " is 10 characters, "zalomením" brings 19, "
    // a " makes 22 and the rest is cut.
    EXPECT_EQ(At(r, rec512::PartName2), "Řetěz se  zalomením a ");
}

TEST(VdaRecords, LastDeliveryFields)
{
    LastDelivery513 d;
    d.date = Date{2024, 2, 20};
    d.deliveryNote = "DL123";
    d.quantity = 12.3456;
    d.cumulative = 1234.9;
    // With no terms the slots are the end slot and fillers; front() is record 513.
    const std::string r = ScheduleRecords(d, {}).front();
    ASSERT_EQ(Len(r), 128u);
    EXPECT_EQ(At(r, rec513::LastDeliveryDate), "240220");
    EXPECT_EQ(At(r, rec513::DeliveryNote), "DL123   ");
    EXPECT_EQ(At(r, rec513::LastDeliveryDate2), "240220");
    // 12.3456 × 1000 = 12345.6, cut to 12345; the cumulative 1234.9 has no scale and is cut to
    // 1234.
    EXPECT_EQ(At(r, rec513::LastDeliveryQuantity), "000000012345");
    EXPECT_EQ(At(r, rec513::CumulativeQuantity), "0000001234");
    // The fifth slot ends at 108 + 15 - 1 = 122, leaving 123-128 blank.
    EXPECT_EQ(r.substr(122), std::string(6, ' '));
}

TEST(VdaRecords, LastDeliveryMissing)
{
    // A default LastDelivery513 has no date and an empty note, so all three fields get zeros.
    const std::string r = ScheduleRecords(LastDelivery513{}, {}).front();
    EXPECT_EQ(At(r, rec513::LastDeliveryDate), "000000");
    EXPECT_EQ(At(r, rec513::DeliveryNote), "00000000");
    EXPECT_EQ(At(r, rec513::LastDeliveryDate2), "000000");
}

TEST(VdaRecords, DecimalQuantitiesAreNotShortenedByBinaryFractions)
{
    // 1.001 and 0.29 are held just below their value in binary.
    struct Case { double value; int scale; const char* expected; } cases[] = {
        {1.001, 1000, "000000001001"},
        {0.29, 1000, "000000000290"},
        {4.35, 1000, "000000004350"},
        {12.3456, 1000, "000000012345"},
        {0.9999, 1000, "000000000999"},
        {-0.4, 1, "000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, 12, "513", "x", c.scale), c.expected) << c.value;
}

TEST(VdaRecords, NumbersThatDoNotFitFailNamingRecordFieldAndValue)
{
    // Each message names the record, the field with its positions and the original value; for 1e9
    // the thousandths have 13 digits, more than 12, but the message shows 1000000000.
    struct Case { std::string what; std::function<void()> write; std::string message; } cases[] = {
        {"call-off number of 11 digits",
         [] { CallOff512 c = SampleCallOff(); c.callOffNumber = 12345678901; Record512(c); },
         "Věta 512, pole \"Číslo odvolávky\" (pozice 9-17): hodnota 12345678901 má více než 9 číslic."},
        {"negative cumulative quantity",
         [] { LastDelivery513 d; d.cumulative = -5; ScheduleRecords(d, {}); },
         "Věta 513, pole \"Celkem dodáno\" (pozice 38-47): zápornou hodnotu -5 nelze zapsat."},
        {"last delivery too large in thousandths",
         [] { LastDelivery513 d; d.quantity = 1e9; ScheduleRecords(d, {}); },
         "Věta 513, pole \"Množství poslední dodávky\" (pozice 26-37): hodnota 1000000000 má více "
         "než 12 číslic."},
        {"negative open quantity of a term",
         [] { ScheduleRecords({}, {{{2024, 3, 4}, 10}, {{2024, 3, 11}, -5}}); },
         "Věta 513/514, pole \"Množství termínu\" (pozice 7-15): zápornou hodnotu -5 nelze zapsat."},
        {"open quantity of ten digits",
         [] { ScheduleRecords({}, {{{2024, 3, 4}, 1234567890}}); },
         "Věta 513/514, pole \"Množství termínu\" (pozice 7-15): hodnota 1234567890 má více než 9 "
         "číslic."},
        {"transmission number above 99999",
         [] { Record511({"1", "2", 0, 100000, {2024, 1, 1}}); },
         "Věta 511, pole \"Číslo přenosu\" (pozice 29-33): hodnota 100000 má více než 5 číslic."},
        {"quantity that is not a number",
         [] { LastDelivery513 d; d.cumulative = std::nan(""); ScheduleRecords(d, {}); },
         "Věta 513, pole \"Celkem dodáno\" (pozice 38-47): hodnota NAN není číslo."},
    };
    for (const Case& c : cases) {
        try {
            c.write();
            // Reached only if no RecordError was raised; any other exception escapes and fails the
            // test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RecordError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(VdaRecords, SlotStreamByNumberOfOpenTerms)
{
    // n terms dated 1 April 2024 onward, one day apart, with quantities 100, 101 and so on.
    auto terms = [](int n) {
        std::vector<Term> t;
        for (int i = 0; i < n; ++i)
            t.push_back({{2024, 4, 1 + i}, 100.0 + i});
        return t;
    };
    struct Case { int terms; std::size_t records514; int endRecord; int endSlot; } cases[] = {
        {0, 0, 0, 0}, {4, 0, 0, 4}, {5, 1, 1, 0}, {12, 1, 1, 7}, {13, 2, 2, 0}, {20, 2, 2, 7},
    };
    for (const Case& c : cases) {
        const auto records = ScheduleRecords({}, terms(c.terms));
        ASSERT_EQ(records.size(), 1 + c.records514) << c.terms;
        // Every slot in order: the dated slots, the end slot, fillers.
        int seen = 0;
        bool endSeen = false;
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(Len(records[r]), 128u);
            // Record type and version: 513 or 514, both version "01".
            EXPECT_EQ(records[r].substr(0, 5), r == 0 ? "51301" : "51401");
            const auto* positions = r == 0 ? rec513::kSlotPositions.data() : rec514::kSlotPositions.data();
            const std::size_t count = r == 0 ? 5 : 8;
            for (std::size_t s = 0; s < count; ++s) {
                const std::string slot = At(records[r], Field{positions[s], kSlotLength});
                if (endSeen) {
                    EXPECT_EQ(slot, kFillerSlot);
                } else if (seen < c.terms) {
                    char expected[16];
                    // A dated slot is YYMMDD followed by the quantity in 9 digits, such as
                    // "240401000000100".
                    std::snprintf(expected, sizeof expected, "2404%02d%09d", 1 + seen, 100 + seen);
                    EXPECT_EQ(slot, expected);
                    ++seen;
                } else {
                    EXPECT_EQ(slot, kEndSlot);
                    EXPECT_EQ(static_cast<int>(r), c.endRecord) << c.terms;
                    EXPECT_EQ(static_cast<int>(s), c.endSlot) << c.terms;
                    endSeen = true;
                }
            }
        }
        EXPECT_TRUE(endSeen);
    }
}

TEST(VdaRecords, SingleOpenTermWithoutQuantityGivesCode222222)
{
    const auto records = ScheduleRecords({}, {{{2024, 4, 8}, 0}});
    ASSERT_EQ(records.size(), 1u);
    // Characters 48 to 122 are the five slots of record 513: the "222222" slot, the end slot, then
    // three fillers.
    EXPECT_EQ(records[0].substr(47, 75),
              "222222000000000" "000000000000000" "      000000000" "      000000000"
              "      000000000");
    // Two terms of quantity 0 are written as dated slots.
    const auto two = ScheduleRecords({}, {{{2024, 4, 8}, 0}, {{2024, 4, 9}, 0}});
    EXPECT_EQ(two[0].substr(47, 30), "240408000000000240409000000000");
}

TEST(VdaRecords, TrailerCounts)
{
    // Counts 512 = 3, 513 = 3 and 514 = 2; 511 and 519 are always 1. The layout puts count 519
    // before count 518.
    const std::string r = Record519({3, 3, 2});
    ASSERT_EQ(Len(r), 128u);
    EXPECT_EQ(r.substr(0, 61), "51902" "0000001" "0000003" "0000003" "0000002" "0000000" "0000000"
                               "0000001" "0000000");
    // 5 + 8 × 7 = 61 characters are written; the remaining 67 are blank.
    EXPECT_EQ(r.substr(61), std::string(67, ' '));
}

TEST(VdaRecords, WholeTransmissionMatchesGoldenFile)
{
    std::vector<std::string> records;
    records.push_back(Record511({"ORG1", "PARTNER", 41, 42, {2024, 3, 1}}));
    CallOff512 c = SampleCallOff();
    records.push_back(Record512(c));
    LastDelivery513 d{Date{2024, 2, 27}, "DL000815", 250, 12000};
    std::vector<Term> terms;
    for (int i = 0; i < 6; ++i)
        terms.push_back({{2024, 3, 4 + 7 * (i % 4)}, 100.0 * (i + 1)});
    terms[4].date = {2024, 4, 1};
    terms[5].date = {2024, 4, 8};
    for (auto& r : ScheduleRecords(d, terms))
        records.push_back(r);
    CallOff512 c2 = SampleCallOff();
    c2.callOffNumber = 4712;
    c2.partNumber = "B-77";
    records.push_back(Record512(c2));
    // The second call-off has a single term of quantity 0, giving record 513 with the "222222"
    // slot and no 514.
    for (auto& r : ScheduleRecords({}, {{{2024, 3, 11}, 0}}))
        records.push_back(r);
    records.push_back(Record519({2, 2, 1}));
    EXPECT_EQ(JoinRecords(records, true), ReadGolden("vda4905_transmission.txt"));
    // Without line breaks the records follow one another with no newline at all.
    EXPECT_EQ(JoinRecords(records, false).find('\n'), std::string::npos);
}

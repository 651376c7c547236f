// Fields of fixed-width records: numbers that arrive as text, and the record buffer.

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/general/fixed_record.h"

namespace {

// Each case either gives a nine-digit text or must raise RecordError with exactly the message
// shown. A text that is too long or negative is refused, never cut.
TEST(FixedRecord, NumberTextIsFilledWithZerosAndNeverCut) {
    struct Case { const char* text; const char* expected; const char* error; } cases[] = {
        {"123", "000000123", nullptr},
        {" 7 ", "000000007", nullptr},
        {"", "000000000", nullptr},
        {"123456789", "123456789", nullptr},
        {"1234567890", nullptr, "Věta 715, pole \"Štítek\" (pozice 79-87): hodnota 1234567890 má více než 9 číslic."},
        {"-12", nullptr, "Věta 715, pole \"Štítek\" (pozice 79-87): zápornou hodnotu -12 nelze zapsat."},
    };
    // The field name carries its position: 79 with width 9 appears as "pozice 79-87" in the
    // messages.
    const std::string pole = fixedrec::FieldName("Štítek", 79, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.expected) {
            EXPECT_EQ(fixedrec::FormatNumberText(c.text, 9, "715", pole), c.expected);
            continue;
        }
        try {
            fixedrec::FormatNumberText(c.text, 9, "715", pole);
            ADD_FAILURE() << "no failure";
        } catch (const fixedrec::RecordError& e) {
            EXPECT_EQ(e.what(), std::string(c.error));
        }
    }
}

// Positions count from 1 and widths count characters. "Dílec" is cut to "Díl" in positions 1-3,
// and "ab" is padded to "ab " in 8-10.
TEST(FixedRecord, BufferCountsCharactersAndRefusesFieldsOutsideTheRecord) {
    fixedrec::RecordBuffer r(10);
    r.put(1, 3, "Dílec");
    r.put(8, 3, "ab");
    EXPECT_EQ(r.str(), "Díl    ab ");
    // 9 + 3 would reach position 11 of a 10-character record, and position 0 lies before the first
    // one, so both throw.
    EXPECT_THROW(r.put(9, 3, "x"), std::logic_error);
    EXPECT_THROW(r.put(0, 1, "x"), std::logic_error);
}

}  // namespace

/*
 * Writes EDIFACT segment text and the values inside it. Escapuj puts the release character "?"
 * before each special character. Segment appends "+" elements and ":" components to its tag, and
 * converts to std::string, so the envelope functions can return a builder chain directly. UNT
 * counts back through the lines already collected. The number and date helpers give the
 * fixed-width digit forms the segments use.
 */
#include "dispatch/desadv/edifact_segment.h"

#include <cstdio>
#include <stdexcept>

#include "platform/utf8.h"

namespace lessar::edi {

// Example: "A+B:C" becomes "A?+B?:C". The extra four reserved bytes are only a first guess; longer
// results simply grow.
std::string Escapuj(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 4);
    for (char ch : value) {
        if (ch == '?' || ch == '+' || ch == ':' || ch == '\'') out += '?';
        out += ch;
    }
    return out;
}

Segment::Segment(std::string_view tag) : text_(tag) {}

Segment& Segment::e(std::string_view value) {
    text_ += '+';
    text_ += Escapuj(value);
    return *this;
}

Segment& Segment::c(std::string_view value) {
    text_ += ':';
    text_ += Escapuj(value);
    return *this;
}

Segment& Segment::ulozeny(std::string_view stored) {
    text_ += '+';
    text_ += stored;
    return *this;
}

Segment& Segment::fragment(std::string_view built) {
    text_ += built;
    return *this;
}

// Each party qualifier is written as the third component, after an empty second one: sender "123"
// with qualifier "14" gives "+123::14".
std::string UNB(const UNBData& d) {
    Segment s("UNB");
    s.e(d.syntax).c(d.verze);
    s.e(d.odesilatel);
    if (!d.odesilatelKvalifikator.empty()) s.c("").c(d.odesilatelKvalifikator);
    s.e(d.prijemce);
    if (!d.prijemceKvalifikator.empty()) s.c("").c(d.prijemceKvalifikator);
    s.e(YYMMDD(d.datum)).c(HHNN(d.datum)).e(d.reference);
    // Five empty elements and then "1" append "++++++1" after the reference.
    if (d.testovaci) s.e("").e("").e("").e("").e("").e("1");
    return s;
}

std::string UNG(std::string_view odesilatel, std::string_view prijemce, platform::DateTime datum,
                std::string_view reference, std::string_view verze, std::string_view vydani) {
    // Version and release share one element as two components, for example "+D:97A".
    return Segment("UNG").e("DESADV").e(odesilatel).e(prijemce).e(YYMMDD(datum)).c(HHNN(datum))
        .e(reference).e("UN").e(verze).c(vydani);
}

std::string UNH(std::string_view reference, std::string_view typ, std::string_view verze,
                std::string_view vydani, std::string_view agentura, std::string_view asociace) {
    Segment s("UNH");
    s.e(reference).e(typ).c(verze).c(vydani).c(agentura);
    if (!asociace.empty()) s.c(asociace);
    return s;
}

// The search runs from the end, so the most recent UNH marks the message being closed even when
// earlier messages sit in the same list.
std::string UNT(const Radky& radky, std::string_view reference) {
    for (std::size_t i = radky.size(); i-- > 0;) {
        if (radky[i].rfind("UNH+", 0) == 0) {
            // Example: lines [UNA, UNB, UNH, BGM, DTM] give i = 2 and 5 - 2 + 1 = 4 (UNH, BGM, DTM
            // and UNT).
            const std::size_t pocet = radky.size() - i + 1;  // UNH .. last line, and UNT itself
            return Segment("UNT").e(std::to_string(pocet)).e(reference);
        }
    }
    throw std::logic_error("Zpráva nemá segment UNH.");
}

std::string UNE(std::string_view reference) { return Segment("UNE").e("1").e(reference); }
std::string UNZ(std::string_view reference) { return Segment("UNZ").e("1").e(reference); }

void PridejStitky(Radky& radky, const std::vector<std::int64_t>& stitky,
                  const std::function<Segment(const std::string& cislo)>& tvurce) {
    // Labels are appended in the order of the vector; duplicates each get their own line.
    for (std::int64_t s : stitky) radky.push_back(tvurce(Cislo9(s)));
}

std::string Cislo9(std::int64_t n) {
    char buf[32];
    // The precision pads with zeros to nine digits: 42 gives "000000042", and -42 gives
    // "-000000042". Longer numbers are written in full.
    std::snprintf(buf, sizeof buf, "%.9lld", static_cast<long long>(n));
    return buf;
}

namespace {
std::string dve(int n) {
    char buf[8];
    // Only the last two digits are kept, so the year 2024 gives "24".
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}
std::string ctyri(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}
}  // namespace

std::string YYMMDD(platform::DateTime d) {
    const auto c = d.civil();
    return dve(c.year % 100) + dve(c.month) + dve(c.day);
}
std::string HHNN(platform::DateTime d) {
    const auto c = d.civil();
    return dve(c.hour) + dve(c.minute);
}
std::string YYYYMMDD(platform::DateTime d) {
    const auto c = d.civil();
    return ctyri(c.year) + dve(c.month) + dve(c.day);
}
std::string YYYYMMDDHHNN(platform::DateTime d) { return YYYYMMDD(d) + HHNN(d); }

// Counts code points, not bytes, so a multi-byte character is never cut in half.
std::string Prvnich(std::string_view text, std::size_t n) { return platform::utf8::left(text, n); }

}  // namespace lessar::edi

/*
 * Builds the fixed-width VDA 4913 records from one table per record that lists each field's
 * position, width and kind. Vytvor walks a table in order: it writes literals itself, skips blank
 * fields, and takes one caller value for every other field. Numbers are formatted through Cislo
 * according to the value's alternative, and dates and times through Datum and Cas. A missing,
 * surplus or mistyped value is thrown as a logic_error naming record and position. Spoj then joins
 * the finished records into one file.
 */
#include "dispatch/vda4913/vda4913_vety.h"

#include <cstdio>
#include <stdexcept>

namespace vda4913 {

namespace {

using D = Druh;

// ---- the layout, in the order of the documents -------------------------------------------------

constexpr Pole p711[] = {
    {1, 5, D::Literal, "71103"},
    {6, 9, D::T, "Číslo organizace u zákazníka"},
    {15, 9, D::T, "Číslo dodavatele"},
    {24, 5, D::N, "Číslo předchozího přenosu"},
    {29, 5, D::N, "Číslo přenosu"},
    {34, 6, D::D, "Datum přenosu"},
    {40, 9, D::B, ""},
    {49, 9, D::B, ""},
    {58, 1, D::B, ""},
    {59, 1, D::B, ""},
    {60, 69, D::B, ""},
};

// Positions run without gaps, each starting where the previous field ends, up to the 128th
// character.
constexpr Pole p712[] = {
    {1, 5, D::Literal, "71203"},
    {6, 8, D::T, "Číslo zásilky"},
    {14, 3, D::T, "Závod dodavatele"},
    {17, 14, D::T, "Forma dopravy"},
    {31, 6, D::D, "Datum přenosu"},
    {37, 4, D::H, "Čas přenosu"},
    {41, 7, D::N, "Hmotnost brutto"},
    {48, 7, D::N, "Hmotnost netto"},
    {55, 2, D::N, "Klíč úhrady dopravy"},
    {57, 1, D::B, ""},
    {58, 4, D::N, "Počet balicích jednotek"},
    {62, 14, D::T, "Dopravce"},
    {76, 2, D::T, "Dopravní prostředek"},
    {78, 25, D::T, "Číslo dopravního prostředku"},
    {103, 1, D::T, "Kód 716"},
    {104, 8, D::T, "Obsah 717"},
    {112, 6, D::D, "Datum příjezdu"},
    {118, 4, D::T, "Čas příjezdu"},
    {122, 3, D::B, ""},
    {125, 1, D::B, ""},
    {126, 3, D::B, ""},
};

constexpr Pole p713[] = {
    {1, 5, D::Literal, "71303"},
    {6, 8, D::T, "Číslo dodacího listu"},
    {14, 6, D::D, "Datum přenosu"},
    {20, 5, D::T, "Místo vykládky"},
    {25, 2, D::T, "Druh expedice"},
    {27, 4, D::B, ""},
    {31, 12, D::T, "Číslo kontraktu"},
    {43, 2, D::B, ""},
    {45, 4, D::B, ""},
    {49, 3, D::T, "Místo určení"},
    {52, 8, D::B, ""},
    {60, 9, D::B, ""},
    {69, 1, D::B, ""},
    {70, 7, D::T, "Sklad zákazníka"},
    {77, 9, D::T, "Číslo dodavatele"},
    {86, 14, D::B, ""},
    {100, 4, D::B, ""},
    {104, 6, D::B, ""},
    {110, 14, D::B, ""},
    {124, 5, D::B, ""},
};

// Eleven caller values in table order. The "G" at position 115 is always written.
constexpr Pole p714[] = {
    {1, 5, D::Literal, "71403"},
    {6, 22, D::T, "Číslo dílu zákazníka"},
    {28, 22, D::T, "Název dílu"},
    {50, 3, D::T, "Země původu"},
    {53, 13, D::N, "Dodané množství"},
    {66, 2, D::T, "Jednotka"},
    {68, 13, D::N, "Kumulované množství"},
    {81, 2, D::T, "Jednotka kumulovaného množství"},
    {83, 3, D::B, ""},
    {86, 1, D::B, ""},
    {87, 3, D::N, "Číslo řádku"},
    {90, 1, D::B, ""},
    {91, 15, D::T, "Šarže / index změny"},
    {106, 1, D::T, "Použití kódu"},
    {107, 8, D::B, ""},
    {115, 1, D::Literal, "G"},
    {116, 1, D::B, ""},
    {117, 1, D::B, ""},
    {118, 1, D::B, ""},
    {119, 2, D::T, "Příznak T"},
    {121, 8, D::B, ""},
};

// Ten caller values. The label fields are NB, so a missing value leaves nine blanks rather than
// zeros.
constexpr Pole p715A[] = {
    {1, 5, D::Literal, "71503"},
    {6, 22, D::T, "Obal zákazníka"},
    {28, 22, D::T, "Obal dodavatele"},
    {50, 13, D::N, "Počet obalů"},
    {63, 3, D::N, "Číslo řádku"},
    {66, 13, D::N, "Množství v obalu"},
    {79, 9, D::NB, "Číslo štítku od"},
    {88, 9, D::NB, "Číslo štítku do"},
    {97, 12, D::B, ""},
    {109, 1, D::B, ""},
    {110, 15, D::B, ""},
    {125, 1, D::T, "Druh balení"},
    {126, 1, D::T, "Kód obalu"},
    {127, 1, D::T, "Kód vlastnictví"},
    {128, 1, D::B, ""},
};

// Form B has the same places; only the sources differ.
constexpr Pole p715B[] = {
    {1, 5, D::Literal, "71503"},
    {6, 22, D::T, "Obal zákazníka"},
    {28, 22, D::T, "Obal dodavatele"},
    {50, 13, D::N, "Počet obalů"},
    {63, 3, D::N, "Číslo řádku"},
    {66, 13, D::N, "Množství v obalu"},
    {79, 9, D::NB, "Číslo štítku od"},
    {88, 9, D::NB, "Číslo štítku do"},
    {97, 12, D::B, ""},
    {109, 1, D::B, ""},
    {110, 15, D::B, ""},
    {125, 1, D::T, "Označení štítku"},
    {126, 1, D::T, "Kód obalu"},
    {127, 1, D::T, "Kód vlastnictví"},
    {128, 1, D::B, ""},
};

// Three text values: text 1, shelf life and weight.
constexpr Pole p716[] = {
    {1, 5, D::Literal, "71602"},
    {6, 40, D::T, "Text 1"},
    {46, 40, D::T, "Doba použitelnosti"},
    {86, 40, D::T, "Hmotnost"},
    {126, 3, D::B, ""},
};

// The only values taken are the counts of 713, 714 and 715 records. Every other field is a fixed
// literal.
constexpr Pole p719[] = {
    {1, 5, D::Literal, "71902"},
    {6, 7, D::Literal, "0000001"},
    {13, 7, D::Literal, "0000001"},
    {20, 7, D::N, "Počet vět 713"},
    {27, 7, D::N, "Počet vět 714"},
    {34, 7, D::N, "Počet vět 715"},
    {41, 7, D::Literal, "0000000"},
    {48, 7, D::Literal, "0000000"},
    {55, 7, D::Literal, "0000001"},
    {62, 7, D::Literal, "0000000"},
    {69, 60, D::B, ""},
};

// A caller fault, not a data error: record type and field position go into the message.
[[noreturn]] void Chyba(const Veta& v, const Pole& p, const char* co) {
    throw std::logic_error("Věta " + std::string(v.typ) + ", pozice " + std::to_string(p.pozice) + ": " + co);
}

// An int64 or a double is formatted as it stands. Tisiciny is scaled by 1000, e.g. 12.5 becomes
// 12500. A string must already be digits. An empty or date value has no number and throws.
std::string Cislo(const Veta& v, const Pole& p, const Hodnota& h) {
    const std::string typ(v.typ);
    const std::string jmeno = fixedrec::FieldName(p.text, p.pozice, p.sirka);
    if (const auto* i = std::get_if<std::int64_t>(&h)) return fixedrec::FormatNumber(*i, p.sirka, typ, jmeno);
    if (const auto* d = std::get_if<double>(&h)) return fixedrec::FormatNumber(*d, p.sirka, typ, jmeno);
    if (const auto* t = std::get_if<Tisiciny>(&h))
        return fixedrec::FormatNumber(t->mnozstvi, p.sirka, typ, jmeno, 1000);
    if (const auto* s = std::get_if<std::string>(&h)) return fixedrec::FormatNumberText(*s, p.sirka, typ, jmeno);
    Chyba(v, p, "číselné pole bez čísla");
}

}  // namespace

const Veta k711{"711", p711};
const Veta k712{"712", p712};
const Veta k713{"713", p713};
const Veta k714{"714", p714};
// Both forms share type "715" and differ only in their tables.
const Veta k715A{"715", p715A};
const Veta k715B{"715", p715B};
const Veta k716{"716", p716};
const Veta k719{"719", p719};

std::string Datum(platform::DateTime d) {
    const platform::CivilDateTime c = d.civil();
    char buf[16];
    // ((year % 100) + 100) % 100 keeps two digits even for a negative remainder, e.g. year 2007
    // gives 07. The result is year, month, day.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", ((c.year % 100) + 100) % 100, c.month, c.day);
    return buf;
}

std::string Cas(platform::DateTime d) {
    const platform::CivilDateTime c = d.civil();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d", c.hour, c.minute);
    return buf;
}

// The buffer is kDelkaVety characters long. A position left unwritten keeps what the buffer starts
// with, which serves the B fields.
std::string Vytvor(const Veta& veta, std::initializer_list<Hodnota> hodnoty) {
    fixedrec::RecordBuffer r(kDelkaVety);
    auto dalsi = hodnoty.begin();
    for (const Pole& p : veta.pole) {
        if (p.druh == Druh::Literal) {
            r.put(p.pozice, p.sirka, p.text);
            continue;
        }
        if (p.druh == Druh::B) continue;
        // Too few values: the first field left without a value is named.
        if (dalsi == hodnoty.end()) Chyba(veta, p, "chybí hodnota");
        const Hodnota& h = *dalsi++;
        switch (p.druh) {
        case Druh::T:
            if (!std::holds_alternative<std::string>(h)) Chyba(veta, p, "textové pole bez textu");
            r.put(p.pozice, p.sirka, fixedrec::FormatText(std::get<std::string>(h), p.sirka));
            break;
        case Druh::NB:
            // An NB field given no value is skipped and stays blank. Any other value is formatted
            // as for N.
            if (std::holds_alternative<std::monostate>(h)) break;
            [[fallthrough]];
        case Druh::N:
            r.put(p.pozice, p.sirka, Cislo(veta, p, h));
            break;
        case Druh::D:
        case Druh::H:
            if (!std::holds_alternative<platform::DateTime>(h)) Chyba(veta, p, "pole data bez data");
            r.put(p.pozice, p.sirka,
                  p.druh == Druh::D ? Datum(std::get<platform::DateTime>(h)) : Cas(std::get<platform::DateTime>(h)));
            break;
        default:
            break;
        }
    }
    // Checked only after every field has been filled, so surplus values are reported once for the
    // whole record.
    if (dalsi != hodnoty.end()) throw std::logic_error("Věta " + std::string(veta.typ) + ": hodnot je víc než polí");
    return r.str();
}

// With odradkovat every record, the last included, ends with CR LF. Without it the records run on
// without separators.
std::string Spoj(const std::vector<std::string>& vety, bool odradkovat) {
    std::string out;
    for (const std::string& v : vety) {
        out += v;
        if (odradkovat) out += "\r\n";
    }
    return out;
}

}  // namespace vda4913

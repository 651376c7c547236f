// The browse-column attribute codec: the text form of one column and of a browse.

#include "framework/installer/sq_view_attr.h"

#include <gtest/gtest.h>

namespace plg {
namespace {

// Tests T_OP_DefiniceAtributu's text codec for one browse column and SpojDefiniceAtributu's codec
// for a whole browse. Zakoduj writes a column as 24 fields separated by code 1, with booleans as 0
// or 1, and line breaks inside Konverze and Bublina written as code 2. Dekoduj reads that text
// back leniently, and SpojDefiniceAtributu joins the column lines of a browse with CR.
TEST(DefiniceAtributu, NewColumnDefaultsAndTheirTextForm)
{
    T_OP_DefiniceAtributu a;
    a.JmenoSys = "Nazev";
    // A fresh column with only the name set has 24 fields (23 separators). Field 4 is the width 0,
    // field 6 is 1 (public by default), and field 9 is the order 0.
    EXPECT_EQ(a.Zakoduj(), "Nazev\x01\x01\x01" "0\x01\x01" "1\x01" "0\x01" "1\x01" "1024\x01" "0\x01" "0\x01\x01\x01"
                           "0\x01" "0\x01" "0\x01" "0\x01" "0\x01" "0\x01" "0\x01\x01\x01" "0\x01" "0");
}

TEST(DefiniceAtributu, RoundTrip)
{
    T_OP_DefiniceAtributu a;
    a.JmenoSys = "Stav";
    a.VerejnyNazev = "Stav obalu";
    a.VerejnyNazevZkr = "Stav";
    a.Sirka = 12;
    a.Maska = "#,##0.00";
    a.Verejny = false;
    a.Sumovat = true;
    a.ProTisk = false;
    a.ZobrazeniPoradi = 3;
    a.Klic = true;
    a.Vyzadovany = true;
    a.Konverze = "0=Nový\r\n1=Hotový";
    a.HeliosAttr = "TabKmenZbozi.SkupZbo";
    a.SysFiltr = 7;
    a.TrideniPoradi = 2;
    a.TrideniTyp = 1;
    a.JeToObrazek = a.ProcPruh = a.Barva = a.Stav = a.JeToRTF = a.JeToHyperLink = true;
    a.Skupina = "Obaly";
    a.Bublina = "řádek 1\r\nřádek 2";
    const std::string text = a.Zakoduj();
    // The CRLF between the two conversion entries is written as a single code 2, so the field
    // separator stays unambiguous.
    EXPECT_NE(text.find("0=Nový\x02" "1=Hotový"), std::string::npos);
    T_OP_DefiniceAtributu b;
    b.Dekoduj(text);
    // Re-encoding the decoded column gives the same bytes, so every field set above survives the
    // round trip.
    EXPECT_EQ(b.Zakoduj(), text);
    EXPECT_EQ(b.Konverze, a.Konverze);
    EXPECT_EQ(b.Bublina, a.Bublina);
    EXPECT_EQ(b.SysFiltr, 7);
    EXPECT_FALSE(b.Verejny);
    EXPECT_TRUE(b.JeToHyperLink);
}

TEST(DefiniceAtributu, ReadingShortOddAndEmptyLines)
{
    struct Pripad {
        std::string radek;
        std::string jmeno;
        int sirka;
        bool verejny;
        int poradi;
        std::string konverze;
    };
    // Each line is read into a fresh column. Fields a line lacks come out as empty, 0 or false
    // rather than as the new-column defaults: the empty line gives Verejny false, though a new
    // column writes it as 1.
    const Pripad pripady[] = {
        {"", "", 0, false, 0, ""},                                   // an empty text: all empty, 0, False
        {"A\x01N\x01Z\x01x5", "A", 0, false, 0, ""},                  // not a number: 0; fewer fields
        {"A\x01\x01\x01" "5\x01\x01True\x01" "0\x01" "0\x01" "7", "A", 5, false, 7, ""},  // "True" is False
        {"A\x01\x01\x01" "5\x01\x01" "1", "A", 5, true, 0, ""},
        {"A\x01\x01\x01" "0\x01\x01" "0\x01" "0\x01" "0\x01" "0\x01" "0\x01" "0\x01" "a\rb\x02" "c", "A", 0, false, 0,
         "a\rb\r\nc"},                                               // a lone CR is kept by reading
    };
    for (const Pripad& p : pripady) {
        T_OP_DefiniceAtributu a;
        a.Dekoduj(p.radek);
        EXPECT_EQ(a.JmenoSys, p.jmeno);
        EXPECT_EQ(a.Sirka, p.sirka);
        EXPECT_EQ(a.Verejny, p.verejny);
        EXPECT_EQ(a.ZobrazeniPoradi, p.poradi);
        EXPECT_EQ(a.Konverze, p.konverze);
        // ProTisk, a field none of these lines supplies, reads as false in every case.
        EXPECT_FALSE(a.ProTisk);
    }
    // Fields after the 24th are ignored.
    T_OP_DefiniceAtributu a;
    a.JmenoSys = "X";
    a.JeToHyperLink = true;
    T_OP_DefiniceAtributu b;
    // Two extra fields appended after the 24th leave the re-encoded text unchanged.
    b.Dekoduj(a.Zakoduj() + "\x01" "navic\x01" "1");
    EXPECT_EQ(b.Zakoduj(), a.Zakoduj());
}

TEST(DefiniceAtributu, BrowseLinesJoinedByCr)
{
    T_OP_DefiniceAtributu a, b;
    a.JmenoSys = "A";
    b.JmenoSys = "B";
    a.Konverze = "x\ry";  // a lone CR in a conversion list is written as code 2 as well
    // An empty browse gives an empty text with no separator.
    EXPECT_EQ(SpojDefiniceAtributu({}), "");
    // CR goes only between column lines, with none after the last.
    EXPECT_EQ(SpojDefiniceAtributu({a, b}), a.Zakoduj() + "\r" + b.Zakoduj());
    EXPECT_NE(a.Zakoduj().find("x\x02y"), std::string::npos);
}

}  // namespace
}  // namespace plg

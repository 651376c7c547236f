// DESADV D.96A A01051 for export type 7 (Treves): UNOC 3 without UNA, read straight from the
// note's packaging rows like types 8 and 35: one packaging group of level 1 per loose package
// and per unpacked rest of a delivery line ("UNBOXED"), one per row under a pallet, and at the
// end one group of level 3 that lists the pallets. The label numbers come from the package's
// label rows, each with the batch number that may have been given to that label.

#include <charconv>
#include <stdexcept>

#include "dispatch/desadv/desadv_obaly_pz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

std::string sqlStitky(std::int64_t idObal, bool naPalete) {
    const char* odsazeni = naPalete ? "  " : " ";
    return std::string(" SELECT CisloBaliku, BatchNumber \r") + odsazeni + "FROM ExtStitkyObalu \r" + odsazeni +
           "WHERE IDExtTabObalyPZ=" + std::to_string(idObal) + "\r";
}

// The package number zero-filled to nine digits; a number that is no number fails the note.
std::string cisloBaliku(const platform::Variant& v) {
    const std::string t = plg::NVL(v, "").toString();
    std::int64_t n = 0;
    const auto [konec, chyba] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || chyba != std::errc() || konec != t.data() + t.size())
        throw std::runtime_error("Číslo balíku „" + t + "“ není číslo.");
    return edi::Cislo9(n);
}

// For each label row of the packaging row: the lines the maker builds from the nine-digit
// number and the label's batch suffix.
template <class Tvurce>
void stitkyBaliku(TDESADVBeh& beh, const host::HeQuery& q, bool naPalete, Tvurce tvurce) {
    const std::int64_t id = plg::JePrazdny(q.HodnotaPodleJmena("IDObal")) ? 0 : Cele(q.HodnotaPodleJmena("IDObal"));
    for (host::HeQuery L = beh.Zapisovac.Helios().OtevriSQL(sqlStitky(id, naPalete)); !L.JeKonec(); L.Dalsi()) {
        Segment gir("GIR");
        gir.e("3").e(cisloBaliku(L.HodnotaPodleJmena("CisloBaliku"))).c("ML");
        const std::string sarze = plg::NVL(L.HodnotaPodleJmena("BatchNumber"), "").toString();
        if (!sarze.empty()) gir.e("").e("").e(sarze).c("BX");
        tvurce(cisloBaliku(L.HodnotaPodleJmena("CisloBaliku")), gir);
    }
}

}  // namespace

void DESADV_D96A_7(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, false);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    host::Helios helios = w.Helios();
    const std::int64_t D = w.IDDoklad;

    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN", "A01051"));
    r.push_back(Segment("BGM").e("351").c("").c("10").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDD(beh.DatumAkt)).c("102"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("NAD").e("BY").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    if (!vlastni.empty()) r.push_back(Segment("RFF").e("ADE").c(vlastni));
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    for (host::HeQuery m = helios.OtevriSQL(SqlMistaVykladky(w.IDDoklad, true)); !m.JeKonec(); m.Dalsi())
        r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));

    edi::CPSCitac cps;
    auto nazev = [&](const host::HeQuery& q) { return w.UpravTextEDI(plg::NVL(q.HodnotaPodleJmena("NazevObaluBuyer"), "")); };
    auto pac = [&](const host::HeQuery& q) {
        return Segment("PAC").e(std::to_string(Cele(q.HodnotaPodleJmena("Mnozstvi")))).e("").e(nazev(q)).c("").c("92");
    };
    auto qty52 = [&](const host::HeQuery& q) {
        return Segment("QTY").e("52").c(std::to_string(Cele(q.HodnotaPodleJmena("MnozstviVObalu"))))
            .c(plg::NVL(q.HodnotaPodleJmena("mj"), "").toString());
    };
    auto baleno = [](const host::HeQuery& q) {
        return plg::NVL(q.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble() *
               plg::NVL(q.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble();
    };

    // Loose packages and the unpacked rest of every line.
    for (host::HeQuery R = helios.OtevriSQL(SqlVolneBaliky(D, true, true)); !R.JeKonec(); R.Dalsi()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        r.push_back(pac(R));
        if (!(plg::NVL(R.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble() > 0)) continue;
        r.push_back(qty52(R));
        stitkyBaliku(beh, R, false, [&](const std::string& cislo, const Segment& gir) {
            r.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
            r.push_back(Segment("RFF").e("AAT").c(cislo));
            r.push_back(gir);
        });
        PolozkaD96A(beh, NactiRadekDodaciho(beh, Cele(R.HodnotaPodleJmena("IDPohyb"))), baleno(R), false, "");
    }

    beh.Radky2.clear();
    for (host::HeQuery T = helios.OtevriSQL(SqlPalety(D, true)); !T.JeKonec(); T.Dalsi()) {
        const std::vector<std::int64_t> stitkyPalety =
            StitkyRadku(T.HodnotaPodleJmena("StitekPrvni"), T.HodnotaPodleJmena("StitekPosledni"));
        const std::int64_t prvniPalety = stitkyPalety.empty() ? 0 : stitkyPalety.front();
        beh.Radky2.push_back(Segment("PAC").e(std::to_string(Cele(T.HodnotaPodleJmena("Mnozstvi")))).e("").c("41")
                                 .e(nazev(T)).c("").c("92"));
        const std::string typ = plg::NVL(T.HodnotaPodleJmena("BalikTyp"), "").toString();
        beh.Radky2.push_back(Segment("PCI").e("17").e("").e("").e(typ == "M" ? "6J" : "5J").c("").c("5"));
        if (prvniPalety != 0) beh.Radky2.push_back(Segment("GIN").e("ML").e(edi::Cislo9(prvniPalety)));

        // Every row under the pallet, auxiliary packaging included, is a group of its own.
        for (host::HeQuery P = helios.OtevriSQL(SqlObsahPalety(D, T, true)); !P.JeKonec(); P.Dalsi()) {
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
            r.push_back(pac(P));
            r.push_back(qty52(P));
            r.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
            // A pallet without labels has no label to refer to.
            if (prvniPalety > 0) r.push_back(Segment("RFF").e("AAT").c(std::to_string(prvniPalety)));
            stitkyBaliku(beh, P, true, [&](const std::string&, const Segment& gir) { r.push_back(gir); });
            PolozkaD96A(beh, NactiRadekDodaciho(beh, Cele(P.HodnotaPodleJmena("IDPohyb"))), baleno(P), true,
                        plg::NVL(P.HodnotaPodleJmena("Sarze"), "").toString());
        }
    }
    if (!beh.Radky2.empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        r.insert(r.end(), beh.Radky2.begin(), beh.Radky2.end());
        beh.Radky2.clear();
    }

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar

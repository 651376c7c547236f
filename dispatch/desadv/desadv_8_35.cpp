// DESADV D.96A A01051 for export types 8 (Faurecia, UNOC 3) and 35 (Yanfeng, UNOA 3), neither
// with UNA, read straight from the note's packaging rows: one packaging group of level 1 per
// loose package with its labels and line item, one per pallet with the packages on it, and at
// the end one group of level 3 that lists the pallets. Type 8 names the auxiliary packaging of
// a package on a pallet (code 37); type 35 leaves it out.

#include "dispatch/desadv/desadv_obaly_pz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;
using platform::Variant;

void DESADV_D96A_8_35(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const bool typ8 = w.TypExport == 8;
    HlavickaD96A_A01051(beh, typ8 ? "UNOC" : "UNOA", typ8 ? TEncoding::tEncC : TEncoding::tEncA);

    host::Helios helios = w.Helios();
    const std::int64_t D = w.IDDoklad;
    edi::CPSCitac cps;
    auto nazev = [&](const host::HeQuery& q) { return w.UpravTextEDI(plg::NVL(q.HodnotaPodleJmena("NazevObaluBuyer"), "")); };
    auto pac = [&](const host::HeQuery& q, const char* druh) {
        return Segment("PAC").e(std::to_string(Cele(q.HodnotaPodleJmena("Mnozstvi")))).e("").c(druh).e(nazev(q)).c("").c("92");
    };
    auto qty52 = [&](const host::HeQuery& q) {
        return Segment("QTY").e("52").c(std::to_string(Cele(q.HodnotaPodleJmena("MnozstviVObalu"))))
            .c(plg::NVL(q.HodnotaPodleJmena("mj"), "").toString());
    };
    auto stitky = [](const host::HeQuery& q) {
        return StitkyRadku(q.HodnotaPodleJmena("StitekPrvni"), q.HodnotaPodleJmena("StitekPosledni"));
    };
    auto baleno = [](const host::HeQuery& q) {
        return plg::NVL(q.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble() *
               plg::NVL(q.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble();
    };

    // Loose packages; a row without labels writes no label lines.
    for (host::HeQuery R = helios.OtevriSQL(SqlVolneBaliky(D, false, false)); !R.JeKonec(); R.Dalsi()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        r.push_back(Segment("PAC").e(std::to_string(Cele(R.HodnotaPodleJmena("Mnozstvi")))).e("").e(nazev(R)).c("").c("92"));
        if (!(plg::NVL(R.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble() > 0)) continue;
        r.push_back(qty52(R));
        for (std::int64_t N : stitky(R)) {
            r.push_back(Segment("PCI").e("17"));
            r.push_back(Segment("RFF").e("AAT").c(edi::Cislo9(N)));
            r.push_back(Segment("GIR").e("3").e(std::to_string(N)).c("ML"));
        }
        PolozkaD96A(beh, NactiRadekDodaciho(beh, Cele(R.HodnotaPodleJmena("IDPohyb"))), baleno(R), false, "");
    }

    beh.Radky2.clear();
    for (host::HeQuery T = helios.OtevriSQL(SqlPalety(D, false)); !T.JeKonec(); T.Dalsi()) {
        const std::string typ = plg::NVL(T.HodnotaPodleJmena("BalikTyp"), "").toString();
        const std::vector<std::int64_t> stitkyPalety = stitky(T);
        const std::int64_t prvniPalety = stitkyPalety.empty() ? 0 : stitkyPalety.front();
        beh.Radky2.push_back(Segment("PAC").e(std::to_string(Cele(T.HodnotaPodleJmena("Mnozstvi")))).e("").c("41")
                                 .e(nazev(T)).c("").c("92"));
        beh.Radky2.push_back(Segment("PCI").e("17").e("").e("").e(typ == "M" ? "6J" : "5J").c("").c("5"));
        if (prvniPalety != 0) beh.Radky2.push_back(Segment("GIN").e("ML").e(std::to_string(prvniPalety)));

        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        // The packages "S" on the pallet, each followed by the auxiliary rows after it; an
        // auxiliary row before the first package belongs to none.
        struct Balik {
            std::int64_t idPohyb = 0;
            std::string sarze;
            double baleno = 0;
        };
        bool maBalik = false;
        Balik P;
        auto konecBaliku = [&] {
            if (maBalik) PolozkaD96A(beh, NactiRadekDodaciho(beh, P.idPohyb), P.baleno, true, P.sarze);
        };
        for (host::HeQuery Q = helios.OtevriSQL(SqlObsahPalety(D, T, false)); !Q.JeKonec(); Q.Dalsi()) {
            if (plg::NVL(Q.HodnotaPodleJmena("BalikTyp"), "").toString() != "S") {
                if (maBalik && typ8) r.push_back(pac(Q, "37"));
                continue;
            }
            konecBaliku();
            maBalik = true;
            r.push_back(Segment("PAC").e(std::to_string(Cele(Q.HodnotaPodleJmena("Mnozstvi")))).e("").e(nazev(Q)).c("").c("92"));
            r.push_back(qty52(Q));
            r.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
            // A pallet without labels has no label to refer to.
            if (prvniPalety > 0) r.push_back(Segment("RFF").e("AAT").c(std::to_string(prvniPalety)));
            for (std::int64_t N : stitky(Q)) r.push_back(Segment("GIR").e("3").e(std::to_string(N)).c("ML"));
            P = {Cele(Q.HodnotaPodleJmena("IDPohyb")), plg::NVL(Q.HodnotaPodleJmena("Sarze"), "").toString(), baleno(Q)};
        }
        konecBaliku();
    }
    if (!beh.Radky2.empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        r.insert(r.end(), beh.Radky2.begin(), beh.Radky2.end());
        beh.Radky2.clear();
    }

    r.push_back(edi::UNT(r, beh.ParovaciZnak));
    r.push_back(edi::UNZ(beh.ParovaciZnak));
}

}  // namespace lessar

// DESADV D.07A, association code GMI021, for export type 14 ("DESADV v07A Hella"): UNOC 3 with
// UNA; asks before a note whose lines are not fully packed. First one packaging group per kind
// of pallet with the pallets' labels, then one group per delivery line and kind of its packages:
// the packages on no pallet, then those of each pallet under the pallet's label, the auxiliary
// packaging that came with them, and the line item with the quantity of that group alone.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

Segment pac(const TDESADV& w, std::int32_t mnozstvi, const char* druh, const std::string& nazev) {
    return Segment("PAC").e(std::to_string(mnozstvi)).e("").c(druh).e(w.UpravTextEDI(nazev)).c("").c("92");
}

Segment gin(const std::string& cislo) { return Segment("GIN").e("ML").e(cislo); }

bool jePomocny(const TBaleni& b) { return b.BalikTyp != "S" && b.BalikTyp != "M" && b.BalikTyp != "G"; }

// Where each row stands in the structure's list, and the place of each pallet among the
// groups of a line: the packages on no pallet first (place 0), then those of each pallet in list
// order. A pallet ID that two rows share takes two places, and its packages are written at both.
struct MistaBaleni {
    explicit MistaBaleni(const TStrukturaPolozek& s) {
        for (std::size_t i = 0; i < s.Baleni.size(); ++i) {
            pozice.emplace(s.Baleni[i].get(), i);
            if (s.Baleni[i]->JePaleta()) {
                klice.push_back(s.Baleni[i]->IDObalu);
                mistaPalety[s.Baleni[i]->IDObalu].push_back(klice.size());
            }
        }
    }
    std::unordered_map<const TBaleni*, std::size_t> pozice;
    std::vector<std::int32_t> klice;  // the pallets' IDs; place k is klice[k - 1]
    std::unordered_map<std::int64_t, std::vector<std::size_t>> mistaPalety;
};

// The package kind of one line: its packages on no pallet, then those on each pallet.
void skupinaDruhu(TDESADVBeh& beh, const TStrukturaPolozek& s, const TPolDokladu& L, const TObalKmen& druh,
                  const MistaBaleni& mista, edi::CPSCitac& cps) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const auto pomocne = TObalKmenListWrapper::Create();
    r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
    r.push_back(pac(w, druh.Mnozstvi, "35", druh.NazevObaluBuyer));
    r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(druh.MnozstviVObalu)).c(L.mj));

    // The line's packages of the kind, each at the place of its pallet, in list order there.
    static const std::vector<std::size_t> bezPalety{0};
    std::vector<std::pair<std::size_t, const TBaleni*>> baliky;
    for (const TBaleni* B : s.IndexBaleni().OfItem(L.IDPolozky)) {
        if (B->BalikTyp != "S" || !JeDruhu(*B, druh)) continue;
        const std::vector<std::size_t>* m = &bezPalety;
        if (!plg::JePrazdny(B->IDPalety)) {
            const auto it = mista.mistaPalety.find(B->IDPalety.toInt64());
            if (it == mista.mistaPalety.end()) continue;
            m = &it->second;
        }
        for (const std::size_t misto : *m) baliky.emplace_back(misto, B);
    }
    std::stable_sort(baliky.begin(), baliky.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (std::size_t k = 0; k < baliky.size(); ++k) {
        const auto [misto, B] = baliky[k];
        if (k == 0 || baliky[k - 1].first != misto) {
            r.push_back(Segment("PCI").e("17").e("").e("").e("S"));
            if (misto > 0) r.push_back(Segment("RFF").e("ACI").c(edi::Cislo9(s.Balik(mista.klice[misto - 1]).StitekPrvni)));
        }
        edi::PridejStitky(r, B->oStitky, gin);
        // The auxiliary packaging of the line right behind the package came with it.
        for (std::size_t j = mista.pozice.at(B) + 1; j < s.Baleni.size(); ++j) {
            const TBaleni& A = *s.Baleni[j];
            if (!jePomocny(A) || A.IDPolozky != L.IDPolozky) break;
            pomocne->Add(A);
        }
    }
    for (const TObalKmen& p : pomocne->GetList()) r.push_back(pac(w, p.Mnozstvi, "37", p.NazevObaluBuyer));
    r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
    r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA"));
    r.push_back(Segment("IMD").e("").e("").e("").c("").c("").c(w.UpravTextEDI(edi::Prvnich(L.Nazev1, 35))));
    r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(druh.Mnozstvi * druh.MnozstviVObalu)).c(L.mj));
    if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu));
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
    r.push_back(Segment("LOC").e("159").e(L.mistovykladky).c("").c("92"));
}

}  // namespace

void DetailGMI021_14(TDESADVBeh& beh, const TStrukturaPolozek& s) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    edi::CPSCitac cps;
    if (s.ExistujePaleta()) {
        const auto druhy = s.GetDistBalPalety_IDKZObal();
        const auto paletyDruhu = PaletyDruhu(s, *druhy);
        for (std::size_t i = 0; i < druhy->GetList().size(); ++i) {
            const TObalKmen& druh = druhy->GetList()[i];
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
            r.push_back(pac(w, druh.Mnozstvi, "35", druh.NazevObaluBuyer));
            r.push_back(Segment("PCI").e("17").e("").e("").e(druh.BalikTyp));
            for (const TBaleni* P : paletyDruhu[i]) PridejRozsahStitku(r, *P, gin);
        }
    }

    const MistaBaleni mista(s);
    for (const auto& L : s.Polozky) {
        const auto druhy = s.GetDistBalSPolozky_IDKZObal(L->IDPolozky);
        for (const TObalKmen& druh : druhy->GetList()) skupinaDruhu(beh, s, *L, druh, mista, cps);
    }
}

void DESADV_D07A_GMI021_14(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;

    r.push_back(edi::kUNA);
    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt,
                          ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "07A", "UN", "GMI021"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    if (!plg::JePrazdny(beh.Sloupec("DatumDodani")))
        r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("NAD").e("BY").e(beh.Hodnota("ExtCisloOrg")).c("").c("91"));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    if (!vlastni.empty()) r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    r.push_back(Segment("NAD").e("ST").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    {
        host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false));
        if (!m.JeKonec())
            r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));
    }
    const std::string doprava = beh.Hodnota("_DESADVModeOfTransport");
    if (!doprava.empty()) r.push_back(Segment("TDT").e("12").e("").e(doprava));

    // The warehouse firm's structure only for a note whose packaging rows are not counted.
    const platform::Variant jednotky = beh.Sloupec("StdHandlingUnits");
    const std::unique_ptr<TStrukturaPolozek> s = StrukturaDokladu(beh, !plg::JePrazdny(jednotky) && jednotky.toDouble() == 0);
    OtazkaNezabaleni(beh, *s);

    DetailGMI021_14(beh, *s);

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar

// DESADV D.97A for export type 36 ("DESADV v97A Estra"): UNOC 3 with UNA; asks before a note
// whose lines are not fully packed. One packaging group per delivery line (its packages by
// kind, each package with its unloading point, pallet label, batch date and labels, then the
// line item with the call-off's delivered quantity), then one group of all pallets and one of
// the auxiliary packaging.

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace lessar {

using edi::Segment;

namespace {

Segment pac(const TDESADV& w, const TObalKmen& druh) {
    return Segment("PAC").e(std::to_string(druh.Mnozstvi)).e("").c("").c("12").e(w.UpravTextEDI(druh.NazevObaluBuyer));
}

Segment gir(const std::string& cislo) { return Segment("GIR").e("3").e(cislo).c("AW"); }

// The packages of the line by kind, each with its labels, then the line item.
void skupinaPolozky(TDESADVBeh& beh, const TStrukturaPolozek& s, const TPolDokladu& L, edi::CPSCitac& cps) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
    const auto druhy = s.GetDistBalSPolozky_IDKZObal(L.IDPolozky);
    for (const TObalKmen& druh : druhy->GetList()) {
        r.push_back(pac(w, druh));
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(druh.MnozstviVObalu)).c(L.mj));
        // Only the packages of this kind: a card packed by two quantities makes two kinds.
        for (const TBaleni* B : s.IndexBaleni().OfItem(L.IDPolozky)) {
            if (B->BalikTyp != "S" || !JeDruhu(*B, druh)) continue;
            r.push_back(Segment("PCI").e("16").e(L.mistovykladky));
            const std::int64_t idPalety = plg::NVL(B->IDPalety, std::int32_t(0)).toInt64();
            if (idPalety > 0)
                r.push_back(Segment("RFF").e("AAT").c(std::to_string(s.Balik(static_cast<std::int32_t>(idPalety)).StitekPrvni)));
            // A package without a batch has no production date (the server's zero date).
            if (!plg::JePrazdneDatum(B->SarzeDatPorizeni))
                r.push_back(Segment("DTM").e("94").c(edi::YYYYMMDD(B->SarzeDatPorizeni)).c("102"));
            for (std::int64_t stitek : B->oStitky)
                r.push_back(Segment("GIR").e("3").e(std::to_string(stitek)).c("AW").e(B->Sarze).c("BX"));
        }
    }
    r.push_back(Segment("LIN").e(std::to_string(L.Poradi)).e("").e(L.ExtCisloZbozi).c("IN"));
    const std::u32string cislo = platform::utf8::toU32(L.CisloZbozi);
    r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(cislo.size() > 3 ? platform::utf8::fromU32(cislo.substr(3)) : ""))
                    .c("SA"));
    if (!L.Nazev1.empty()) r.push_back(Segment("IMD").e("F").e("").e("").c("").c("").c(w.UpravTextEDI(L.Nazev1)));
    r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(L.Mnozstvi)).c(L.mj));
    host::HeQuery d = w.Helios().OtevriSQL(SqlDodanoOdvolavky(L.IDPolozky));
    while (!d.JeKonec()) {
        r.push_back(Segment("QTY").e("3").c(plg::FloatNaTextTecka(plg::NVL(d.HodnotaPodleJmena("dodano"), 0.0).toDouble()))
                        .c(L.mj));
        d.Dalsi();
    }
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu).c(std::to_string(L.PoradovaCislo)));
}

}  // namespace

void DetailD97A_36(TDESADVBeh& beh, const TStrukturaPolozek& s) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    edi::CPSCitac cps;
    for (const auto& L : s.Polozky) skupinaPolozky(beh, s, *L, cps);

    if (s.ExistujePaleta()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        const auto druhy = s.GetDistBalPalety_IDKZObal();
        const auto paletyDruhu = PaletyDruhu(s, *druhy);
        for (std::size_t i = 0; i < druhy->GetList().size(); ++i) {
            r.push_back(pac(w, druhy->GetList()[i]));
            r.push_back(Segment("PCI").e("16"));
            for (const TBaleni* P : paletyDruhu[i]) PridejRozsahStitku(r, *P, gir);
        }
    }

    const auto pomocne = s.GetDistBalPomocne_IDKZObal();
    if (!pomocne->GetList().empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("2"));
        // The auxiliary rows held by another, by their kind and card in list order: a kind lists
        // every such row of its kind and card, whatever its quantity per package.
        std::map<std::pair<std::string, std::int32_t>, std::vector<const TBaleni*>> drzene;
        for (const auto& A : s.Baleni)
            if (A->BalikTyp != "S" && !A->JePaleta() && A->Nadrizene() != 0) drzene[{A->BalikTyp, A->IDKZObal}].push_back(A.get());
        for (const TObalKmen& druh : pomocne->GetList()) {
            r.push_back(pac(w, druh));
            r.push_back(Segment("PCI").e("16"));
            // Each auxiliary package is listed by the labels of the package that holds it.
            const auto it = drzene.find({druh.BalikTyp, druh.IDKZObal});
            if (it == drzene.end()) continue;
            for (const TBaleni* A : it->second) PridejRozsahStitku(r, s.Balik(A->Nadrizene()), gir);
        }
    }
}

void DESADV_D97A_36(TDESADVBeh& beh) {
    if (beh.Hodnota("OdetteIDDod").empty())
        throw std::runtime_error("Odběratel nemá vyplněno identifikační číslo dodavatele v ext. atributech.");
    if (beh.Hodnota("OdetteIDOdb").empty())
        throw std::runtime_error("Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech.");
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    const host::HeQuery& q = beh.DotazDokladu;

    r.push_back(edi::kUNA);
    // The recipient is addressed by the customer's number for us as well.
    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"),
                          beh.Hodnota("ExtCisloOrg"), beh.DatumAkt, ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "97A", "UN"));
    r.push_back(Segment("BGM").e("351").e(ref).e("9"));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    if (!plg::JePrazdny(beh.Sloupec("DatumDodani")))
        r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("G").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("N").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HmotnostNetto"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("SQ").e("C62").c(w.FormatujHmotnost(beh.Sloupec("HandlingUnits"), 0)));
    const std::string dopravce = beh.Hodnota("_LessarCarrierReference");
    if (!dopravce.empty()) r.push_back(Segment("RFF").e("CN").c(dopravce));
    r.push_back(Segment("RFF").e("MB").c(ref));
    r.push_back(Segment("NAD").e("MI").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    const std::string dodavatel =
        TDESADV::PrvniNeprazdny(w.HodnotaPoleEDI(q, "Dod_Lessar_DUNS"), w.HodnotaPoleEDI(q, "ExtCisloVlastOrg"));
    if (!dodavatel.empty()) r.push_back(Segment("NAD").e("SU").e(dodavatel).c("").c("92"));
    r.push_back(Segment("NAD").e("ST").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    {
        host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false));
        while (!m.JeKonec()) {
            r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));
            m.Dalsi();
        }
    }
    const std::string tod = w.HodnotaPoleEDI(q, "_DESADVTermsOfDelivery");
    if (!tod.empty()) r.push_back(Segment("TOD").e("").e("").e(tod));
    const std::string popis = w.HodnotaPoleEDI(q, "PopisDodavky");
    if (!popis.empty())
        r.push_back(Segment("TDT").e("25").e("").e(TDESADV::PrvniNeprazdny(w.HodnotaPoleEDI(q, "_DESADVModeOfTransport"), "30"))
                        .e("").e("").c("").c(popis));
    // Equipment details are stored as the partner wants the elements.
    if (!w.HodnotaPoleEDI(q, "_EDIDESADV_EQD").empty())
        r.push_back(Segment("EQD").ulozeny(beh.Hodnota("_EDIDESADV_EQD")));

    const std::unique_ptr<TStrukturaPolozek> s = StrukturaDokladu(beh);
    OtazkaNezabaleni(beh, *s);

    DetailD97A_36(beh, *s);

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar

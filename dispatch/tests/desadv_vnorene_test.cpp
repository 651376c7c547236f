// The packaging detail of the variants that walk the structure by its indexes (types 14, 34, 36,
// 10 and 29) against the plain nested form they replace, which scans every package row for each
// line, kind, pallet or unit: on random notes of the standard loader and of the warehouse, merged
// and not, both write the same segments (or fail with the same message after the same segments).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "dispatch/tests/desadv_test_support.h"
#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace lessar {
namespace {

using namespace test;
using edi::Segment;

// ---- the plain nested forms --------------------------------------------------------------------

bool jePomocny(const TBaleni& b) { return b.BalikTyp != "S" && b.BalikTyp != "M" && b.BalikTyp != "G"; }

// Builds the label segment these forms hand to PridejRozsahStitku and PridejStitky: GIN qualified
// ML with one label number as its second element.
Segment gin(const std::string& cislo) { return Segment("GIN").e("ML").e(cislo); }

// Type 14 in nested form. Pallet groups come first: one CPS 3 per distinct pallet kind, with the
// labels of every pallet row of that kind. Then comes one CPS 1 group per line and distinct
// package kind of that line. Inside a line group, packages are visited key by key: loose ones
// first, then the packages of each pallet in structure order. The counter is local, so each call
// numbers its groups from the counter's start.
void plain14(TDESADVBeh& beh, const TStrukturaPolozek& s) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    // The kind code (35 for the main packaging, 37 for the auxiliary packaging written below) goes
    // as a component of an otherwise empty second element. The buyer's packaging name passes
    // through UpravTextEDI with the code-list qualifier 92.
    auto pac = [&](std::int32_t mnozstvi, const char* druh, const std::string& nazev) {
        return Segment("PAC").e(std::to_string(mnozstvi)).e("").c(druh).e(w.UpravTextEDI(nazev)).c("").c("92");
    };
    edi::CPSCitac cps;
    if (s.ExistujePaleta()) {
        const auto druhy = s.GetDistBalPalety_IDKZObal();
        for (const TObalKmen& druh : druhy->GetList()) {
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
            r.push_back(pac(druh.Mnozstvi, "35", druh.NazevObaluBuyer));
            r.push_back(Segment("PCI").e("17").e("").e("").e(druh.BalikTyp));
            for (const auto& P : s.Baleni)
                if (P->JePaleta() && JeDruhu(*P, druh)) PridejRozsahStitku(r, *P, gin);
        }
    }
    // The empty key stands for packages without a pallet and comes first, so loose packages are
    // written before palletised ones. Then there is one key per pallet row, in the order of
    // s.Baleni.
    std::vector<std::optional<std::int32_t>> klice{std::nullopt};
    for (const auto& P : s.Baleni)
        if (P->JePaleta()) klice.emplace_back(P->IDObalu);
    for (const auto& Lp : s.Polozky) {
        const TPolDokladu& L = *Lp;
        const auto druhy = s.GetDistBalSPolozky_IDKZObal(L.IDPolozky);
        for (const TObalKmen& druh : druhy->GetList()) {
            const auto pomocne = TObalKmenListWrapper::Create();
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
            r.push_back(pac(druh.Mnozstvi, "35", druh.NazevObaluBuyer));
            r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(druh.MnozstviVObalu)).c(L.mj));
            // `prvni` is reset for each key, so every key with at least one matching package opens
            // its own PCI. Keys without a match write nothing.
            for (const std::optional<std::int32_t>& klic : klice) {
                bool prvni = true;
                for (std::size_t i = 0; i < s.Baleni.size(); ++i) {
                    const TBaleni& B = *s.Baleni[i];
                    // For the empty key, a row matches only when IDPalety is empty. For a pallet
                    // key, IDPalety must be set and equal to that pallet's IDObalu.
                    const bool naKlici = klic ? !plg::JePrazdny(B.IDPalety) && B.IDPalety.toInt64() == *klic
                                              : plg::JePrazdny(B.IDPalety);
                    // Only packages of kind "S" of this line and of this distinct kind belong to
                    // the group. Pallets and auxiliary rows never do.
                    if (!naKlici || B.BalikTyp != "S" || B.IDPolozky != L.IDPolozky || !JeDruhu(B, druh)) continue;
                    if (prvni) {
                        prvni = false;
                        r.push_back(Segment("PCI").e("17").e("").e("").e("S"));
                        // The RFF ACI names the pallet by its first label, formatted by
                        // edi::Cislo9 and looked up through Balik with the key's IDObalu.
                        if (klic) r.push_back(Segment("RFF").e("ACI").c(edi::Cislo9(s.Balik(*klic).StitekPrvni)));
                    }
                    edi::PridejStitky(r, B.oStitky, gin);
                    // Auxiliary packaging is tied to a package by position: the rows right after
                    // it that are auxiliary and of the same line. The scan stops at the first row
                    // that is not. Every package of the group adds its followers to one list,
                    // written once after all keys.
                    for (std::size_t j = i + 1; j < s.Baleni.size(); ++j) {
                        const TBaleni& A = *s.Baleni[j];
                        if (!jePomocny(A) || A.IDPolozky != L.IDPolozky) break;
                        pomocne->Add(A);
                    }
                }
            }
            // The auxiliary PACs stand after every package sub-group of the kind and before the
            // item's LIN.
            for (const TObalKmen& p : pomocne->GetList()) r.push_back(pac(p.Mnozstvi, "37", p.NazevObaluBuyer));
            r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
            r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA"));
            // The item name is cut by edi::Prvnich to its first 35 characters before the text
            // adjustment.
            r.push_back(Segment("IMD").e("").e("").e("").c("").c("").c(w.UpravTextEDI(edi::Prvnich(L.Nazev1, 35))));
            // The shipped quantity is the number of packages of the kind times the quantity per
            // package. For example, 3 packages of 20 pieces give QTY+12 with 60.
            r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(druh.Mnozstvi * druh.MnozstviVObalu)).c(L.mj));
            if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu));
            r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
            r.push_back(Segment("LOC").e("159").e(L.mistovykladky).c("").c("92"));
        }
    }
}

// Type 34 in nested form. The CPS counter comes from the caller, so numbering continues from
// whatever the caller has already counted. First comes one CPS 1 group for every non-pallet row
// without a pallet, auxiliary rows included. Then each pallet is visited: its packages are written
// at once, while the pallet's own PAC, PCI and GIN are buffered. The buffer goes out under a
// single CPS 3 at the very end.
void plain34(TDESADVBeh& beh, const TStrukturaPolozek& s, edi::CPSCitac& cps) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    auto pac = [&](const TBaleni& b) {
        return Segment("PAC").e(std::to_string(b.Mnozstvi)).e("").e(w.UpravTextEDI(b.NazevObaluBuyer)).c("").c("92");
    };
    // Writes one GIR 3 per label of the package, and only when the first label is positive, so a
    // package without labels writes none.
    auto gir = [&](edi::Radky& radky, const TBaleni& b) {
        if (b.StitekPrvni <= 0) return;
        for (std::int64_t n : b.oStitky) radky.push_back(Segment("GIR").e("3").e(std::to_string(n)).c("ML"));
    };
    // Writes the item group of a package. PIA is written only for packages on a pallet, and it
    // carries the package's batch as an NB component when the adjusted batch text is not empty.
    // The unit is appended to QTY 12 only when the line has one.
    auto polozka = [&](const TBaleni& P, const TPolDokladu& L, bool pia) {
        r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
        if (pia) {
            Segment x("PIA");
            x.e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA");
            const std::string sarze = w.UpravTextEDI(P.Sarze);
            if (!sarze.empty()) x.e(sarze).c("NB");
            r.push_back(x);
        }
        Segment qty("QTY");
        qty.e("12").c(plg::FloatNaTextTecka(P.Mnozstvi * P.MnozstviVObalu));
        if (!L.mj.empty()) qty.c(L.mj);
        r.push_back(qty);
        if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu).e("1"));
        r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
    };
    for (const auto& P : s.Baleni) {
        // NVL maps a null pallet id to 0, so null and 0 both count as loose. Pallets themselves
        // are left for the second loop.
        if (P->JePaleta() || plg::NVL(P->IDPalety, std::int32_t(0)).toInt64() != 0) continue;
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        r.push_back(pac(*P));
        // A package with no quantity per package ends its group after the PAC. It writes no item
        // and never looks the line up.
        if (P->MnozstviVObalu <= 0) continue;
        // For a package naming a line the items lack, this lookup fails the whole call. The
        // comparison test expects both forms to fail with the same message, after the same
        // segments.
        const TPolDokladu& L = s.Polozka(P->IDPolozky);
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(L.mj));
        // The PCI, the RFF AAT with the nine-digit first label and the GIRs come only for labelled
        // packages.
        if (P->StitekPrvni > 0) {
            r.push_back(Segment("PCI").e("17"));
            r.push_back(Segment("RFF").e("AAT").c(edi::Cislo9(P->StitekPrvni)));
            gir(r, *P);
        }
        polozka(*P, L, false);
    }
    edi::Radky palety;
    for (const auto& T : s.Baleni) {
        if (!T->JePaleta()) continue;
        // The pallet PAC carries 41 as a component of its empty second element and is kept in
        // `palety` until every package group is written.
        palety.push_back(Segment("PAC").e(std::to_string(T->Mnozstvi)).e("").c("41").e(w.UpravTextEDI(T->NazevObaluBuyer)).c("").c("92"));
        // A pallet of kind "M" is marked 6J, and any other pallet kind 5J.
        palety.push_back(Segment("PCI").e("17").e("").e("").e(T->BalikTyp == "M" ? "6J" : "5J").c("").c("5"));
        // A merged pallet row lists every label it stands for. An unmerged row writes its first
        // label only, and nothing when that label is 0.
        if (T->Slouceno) {
            for (std::int64_t stitek : T->oStitky) palety.push_back(Segment("GIN").e("ML").e(std::to_string(stitek)));
        } else if (T->StitekPrvni != 0) {
            palety.push_back(Segment("GIN").e("ML").e(std::to_string(T->StitekPrvni)));
        }
        for (const auto& P : s.Baleni) {
            // Picks the packages of kind "S" whose pallet id equals this pallet's IDObalu. Rows
            // with an empty pallet id are skipped before the comparison.
            if (P->BalikTyp != "S" || plg::JePrazdny(P->IDPalety) || P->IDPalety.toInt64() != T->IDObalu) continue;
            const TPolDokladu& L = s.Polozka(P->IDPolozky);
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
            r.push_back(pac(*P));
            r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(L.mj));
            r.push_back(Segment("PCI").e("17"));
            // On a pallet, the RFF AAT carries the pallet's first label as a plain number, not in
            // the nine-digit form used for loose packages.
            if (T->StitekPrvni > 0) r.push_back(Segment("RFF").e("AAT").c(std::to_string(T->StitekPrvni)));
            gir(r, *P);
            // Auxiliary rows hang on a package here by their parent id, not by position as in type
            // 14, and are written as PAC with 37.
            for (const auto& A : s.Baleni)
                if (!A->JePaleta() && A->BalikTyp != "S" && !plg::JePrazdny(A->IDNadrizene) &&
                    A->IDNadrizene.toInt64() == P->IDObalu)
                    r.push_back(Segment("PAC").e(std::to_string(A->Mnozstvi)).e("").c("37").c("")
                                    .e(w.UpravTextEDI(A->NazevObaluBuyer)).c("").c("92"));
            polozka(*P, L, true);
        }
    }
    // The CPS 3 is written only when at least one pallet exists, and it takes the next counter
    // number after every package group.
    if (!palety.empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        r.insert(r.end(), palety.begin(), palety.end());
    }
}

// Type 36 in nested form. Each line gets one CPS 1 holding, per package kind, a PAC and a QTY 52.
// Every package of that kind then adds a PCI 16 with the unloading point, its pallet's first
// label, its batch date and one GIR per label. The line's LIN, PIA, IMD, quantities and RFF
// follow. After all lines come a CPS 3 with the pallet kinds and a CPS 2 with the auxiliary kinds.
void plain36(TDESADVBeh& beh, const TStrukturaPolozek& s) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    auto pac = [&](const TObalKmen& druh) {
        return Segment("PAC").e(std::to_string(druh.Mnozstvi)).e("").c("").c("12").e(w.UpravTextEDI(druh.NazevObaluBuyer));
    };
    // Builds the label segment for ranges of pallets and parents: GIR 3 with the number and AW.
    auto gir = [](const std::string& cislo) { return Segment("GIR").e("3").e(cislo).c("AW"); };
    edi::CPSCitac cps;
    for (const auto& Lp : s.Polozky) {
        const TPolDokladu& L = *Lp;
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        const auto druhy = s.GetDistBalSPolozky_IDKZObal(L.IDPolozky);
        for (const TObalKmen& druh : druhy->GetList()) {
            r.push_back(pac(druh));
            r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(druh.MnozstviVObalu)).c(L.mj));
            for (const auto& B : s.Baleni) {
                if (B->IDPolozky != L.IDPolozky || B->BalikTyp != "S" || !JeDruhu(*B, druh)) continue;
                r.push_back(Segment("PCI").e("16").e(L.mistovykladky));
                // A positive pallet id means the package is on a pallet. Null and 0 both skip the
                // RFF AAT.
                const std::int64_t idPalety = plg::NVL(B->IDPalety, std::int32_t(0)).toInt64();
                if (idPalety > 0)
                    r.push_back(Segment("RFF").e("AAT").c(std::to_string(s.Balik(static_cast<std::int32_t>(idPalety)).StitekPrvni)));
                // The DTM 94 is written only when the batch's acquisition date is not empty.
                if (!plg::JePrazdneDatum(B->SarzeDatPorizeni))
                    r.push_back(Segment("DTM").e("94").c(edi::YYYYMMDD(B->SarzeDatPorizeni)).c("102"));
                for (std::int64_t stitek : B->oStitky)
                    r.push_back(Segment("GIR").e("3").e(std::to_string(stitek)).c("AW").e(B->Sarze).c("BX"));
            }
        }
        r.push_back(Segment("LIN").e(std::to_string(L.Poradi)).e("").e(L.ExtCisloZbozi).c("IN"));
        // Converts to code points so the first three characters are dropped whole, even when they
        // are multi-byte letters. For example, "FGA001" gives "001", and any number of three
        // characters or fewer gives an empty PIA value.
        const std::u32string cislo = platform::utf8::toU32(L.CisloZbozi);
        r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(cislo.size() > 3 ? platform::utf8::fromU32(cislo.substr(3)) : ""))
                        .c("SA"));
        if (!L.Nazev1.empty()) r.push_back(Segment("IMD").e("F").e("").e("").c("").c("").c(w.UpravTextEDI(L.Nazev1)));
        r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(L.Mnozstvi)).c(L.mj));
        // One query per line. Each returned row adds a QTY 3 with its delivered quantity, and a
        // null quantity is written as 0.
        host::HeQuery d = w.Helios().OtevriSQL(SqlDodanoOdvolavky(L.IDPolozky));
        while (!d.JeKonec()) {
            r.push_back(Segment("QTY").e("3").c(plg::FloatNaTextTecka(plg::NVL(d.HodnotaPodleJmena("dodano"), 0.0).toDouble())).c(L.mj));
            d.Dalsi();
        }
        // The RFF ON adds the line's own position number after the contract number.
        r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu).c(std::to_string(L.PoradovaCislo)));
    }
    if (s.ExistujePaleta()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        const auto druhy = s.GetDistBalPalety_IDKZObal();
        for (const TObalKmen& druh : druhy->GetList()) {
            r.push_back(pac(druh));
            r.push_back(Segment("PCI").e("16"));
            for (const auto& P : s.Baleni)
                if (P->JePaleta() && JeDruhu(*P, druh)) PridejRozsahStitku(r, *P, gir);
        }
    }
    // The auxiliary kinds write the labels of their parent packages, not their own. Rows without a
    // parent (Nadrizene() returning 0) add no labels.
    const auto pomocne = s.GetDistBalPomocne_IDKZObal();
    if (!pomocne->GetList().empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("2"));
        for (const TObalKmen& druh : pomocne->GetList()) {
            r.push_back(pac(druh));
            r.push_back(Segment("PCI").e("16"));
            for (const auto& A : s.Baleni)
                if (A->BalikTyp == druh.BalikTyp && A->IDKZObal == druh.IDKZObal && A->Nadrizene() != 0)
                    PridejRozsahStitku(r, s.Balik(A->Nadrizene()), gir);
        }
    }
}

// Types 10 and 29 as the variant wrote them.
struct PlainBosch {
    // The run whose writer, document query, pairing mark and weight decimals the segments read.
    TDESADVBeh& beh;
    TDESADV& w;
    edi::Radky& r;
    // In the warehouse sub-variant, codes are padded to ten places and packages get weights,
    // dimensions and UN labels.
    bool sklad;   // the warehouse sub-variant
    // Set only when the warehouse sub-variant runs type 29. Type 29 outside the warehouse follows
    // the type-10 branches.
    bool typ29;   // type 29 in the warehouse sub-variant
    // The structure walked by the levels and pallets. It is assigned after aggregate
    // initialisation and must be set before any level runs.
    const TStrukturaPolozek* s = nullptr;
    // Counts the groups across all four parts of one note. LIN of type 29 reads its current value.
    edi::CPSCitac cps{};

    std::string C(const std::string& x) const { return w.UpravTextEDI(x); }
    // The adjusted text, passed to DoplnVlevo with width 10 and fill character '0'.
    std::string P10(const std::string& x) const { return plg::DoplnVlevo(C(x), 10, U'0'); }
    // Formats a weight through the writer with `d` decimals. The dimensions use 0.
    std::string W(double x, int d) const { return w.FormatujHmotnost(x, d); }
    // Identifies a package from the supplier's DUNS column and a label number. The label is
    // narrowed to 32 bits first.
    std::string UN(std::int64_t stitek) const {
        return TDESADV::IdentifikaceObaluUN(beh.Sloupec("Dod_Lessar_DUNS"), static_cast<std::int32_t>(stitek));
    }

    // The row may stand for several packages, so its weights are divided by its count, and a count
    // of 0 is treated as 1. For example, a gross weight of 50 over 2 packages with 2 decimals
    // gives 25.00 per package. Dimensions are written as given, without decimals.
    void hmotnostiARozmery(const TBaleni& b) {
        const int n = b.Mnozstvi == 0 ? 1 : b.Mnozstvi;
        const int d = beh.PocetDesMistHmotnosti;
        r.push_back(Segment("MEA").e("AAY").e("G").e("KGM").c(W(b.HmotnostHruba / n, d)));
        r.push_back(Segment("MEA").e("AAY").e("AAL").e("KGM").c(W(b.HmotnostCista / n, d)));
        r.push_back(Segment("MEA").e("AAY").e("LN").e("MMT").c(W(b.RHloubka, 0)));
        r.push_back(Segment("MEA").e("AAY").e("WD").e("MMT").c(W(b.RSirka, 0)));
        r.push_back(Segment("MEA").e("AAY").e("HT").e("MMT").c(W(b.RVyska, 0)));
    }

    // PAC of type 29 in the warehouse: the buyer's packaging code twice, as IN and SA.
    Segment pac29(const TBaleni& b) const {
        const std::string kod = P10(b.NazevObaluBuyer);
        return Segment("PAC").e(std::to_string(b.Mnozstvi)).e("").e("").e("F").c(kod).c("IN").c(kod).c("SA");
    }

    // Writes the package group. Outside the warehouse it ends after the PCI. In the warehouse it
    // adds weights, one RFF ACI per pallet row with the package's pallet id, a GIR 7 for type 29,
    // and one GIN per label.
    void skupinaBaleni(const TBaleni& b, const TPolDokladu& i) {
        if (typ29)
            r.push_back(pac29(b));
        else
            r.push_back(Segment("PAC").e(std::to_string(b.Mnozstvi)).e("").e("PK").c("").c("92").e("F")
                            .c(sklad ? P10(b.NazevObaluBuyer) : C(b.NazevObaluBuyer)).c("IN"));
        if (sklad) hmotnostiARozmery(b);
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(b.MnozstviVObalu)).c(i.mj));
        r.push_back(Segment("PCI").e("17").e("").e("").e("S").c("").c("5"));
        if (!sklad) return;
        if (!b.IDPalety.isNullOrEmpty())
            for (const auto& p : s->Baleni)
                if (p->IDObalu == b.IDPalety.toInt64()) r.push_back(Segment("RFF").e("ACI").c(UN(p->StitekPrvni)));
        if (typ29) r.push_back(Segment("GIR").e("7").e("1").c("AM"));
        for (std::int64_t L : b.oStitky) r.push_back(Segment("GIN").e("ML").e(UN(L)));
    }

    void skupinaPolozky(const TPolDokladu& i) {
        // For type 29, the LIN number is the current CPS number, that is, the number of the group
        // this item closes. Other types use the line's order number.
        r.push_back(Segment("LIN").e(std::to_string(typ29 ? cps.Aktualni() : i.Poradi)).e("").e(i.ExtCisloZbozi).c("IN"));
        Segment pia("PIA");
        pia.e("1").e(C(i.CisloZbozi)).c("SA");
        if (typ29) pia.e(C(i.Batch1)).c("NB").e(C(i.Nazev2)).c("MF").e(C(i.ROHS)).c("X01");
        r.push_back(pia);
        r.push_back(Segment("IMD").e("").e("").e("11").c("").c("272").c(C(i.Nazev1)));
        r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(i.Mnozstvi)).c(i.mj));
        if (!i.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(i.ObvyklaZemePuvodu));
        if (typ29) {
            // An expiry date is written only when it falls after 1 January 2000, so empty or zero
            // dates give no DTM 36.
            if (i.Batch1DatExpirace.days > platform::DateTime::fromDate(2000, 1, 1).days)
                r.push_back(Segment("DTM").e("36").c(edi::YYYYMMDD(i.Batch1DatExpirace)).c("102"));
            // An item without a batch has no production date: no DTM 94 (never 18991230, nor the
            // server's zero date 19000101).
            if (i.Batch1DatPorizeni.days > 0 && !plg::JePrazdneDatum(i.Batch1DatPorizeni))
                r.push_back(Segment("DTM").e("94").c(edi::YYYYMMDD(i.Batch1DatPorizeni)).c("102"));
            // Type 29 names the manufacturer by the supplier's DUNS from the document query, in
            // place of the pairing mark.
            r.push_back(Segment("NAD").e("MF").e(w.HodnotaPoleEDI(beh.DotazDokladu, "Dod_Lessar_DUNS")));
        } else {
            r.push_back(Segment("RFF").e("AAU").c(beh.ParovaciZnak));
        }
        r.push_back(Segment("RFF").e("ON").c(i.ExtCisloKontraktu).c(std::to_string(i.PoradovaCislo)));
        r.push_back(Segment("LOC").e("11").e(i.mistovykladky).c("").c("92"));
    }

    // Levels 1 and 2: every item with a package of kind "S" of the level, then those packages
    // (matched by batch when the structure tells batches apart) and the item.
    void uroven(bool naPalete) {
        for (const auto& i : s->Polozky) {
            const bool ma = naPalete ? s->ExistujeBalikNaPalete(i->IDPolozky, i->Batch1)
                                     : s->ExistujeBalikBezPalety(i->IDPolozky, i->Batch1);
            if (!ma) continue;
            // Loose packages of a standard note form groups qualified 4. Pallet-level groups and
            // every warehouse group are qualified 1.
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e(naPalete || sklad ? "1" : "4"));
            for (const auto& b : s->Baleni) {
                if (b->IDPolozky != i->IDPolozky || b->BalikTyp != "S") continue;
                // Keeps only the rows of the level: on the second pass, packages with a pallet; on
                // the first, packages without one.
                if (b->IDPalety.isNullOrEmpty() == naPalete) continue;
                // When the structure tells batches apart, a package belongs to the item only if
                // its batch equals the item's Batch1.
                if (s->PolozkyJsouSarze() && b->Sarze != i->Batch1) continue;
                skupinaBaleni(*b, *i);
            }
            // The item follows its packages. `ma` has already checked that the level holds at
            // least one package of it.
            skupinaPolozky(*i);
        }
    }

    // Level 3, left out when the note has no auxiliary packaging.
    void pomocneObaly(const TStrukturaPolozek& zdroj) {
        // The packages come from `zdroj`, which for warehouse notes is the standard structure, not
        // `s`. PACs are buffered so the CPS 2 is written only when at least one exists.
        edi::Radky pac;
        for (const auto& b : zdroj.Baleni) {
            if (b->BalikTyp == "S" || b->JePaleta()) continue;
            if (typ29)
                pac.push_back(pac29(*b));
            else
                pac.push_back(Segment("PAC").e(std::to_string(b->Mnozstvi)).e("").e("CV").c("").c("92").e("F")
                                  .c(C(b->NazevObaluBuyer)).c("IN"));
        }
        if (pac.empty()) return;
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("2"));
        r.insert(r.end(), pac.begin(), pac.end());
    }

    void palety() {
        // Unlike the auxiliary level, this CPS 3 is written even when the note has no pallet.
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        for (const auto& b : s->Baleni) {
            if (!b->JePaleta()) continue;
            if (typ29)
                r.push_back(pac29(*b));
            else
                r.push_back(Segment("PAC").e(std::to_string(b->Mnozstvi)).e("").e("PX").c("").c("92").e("F")
                                .c(sklad ? P10(b->NazevObaluBuyer) : C(b->NazevObaluBuyer)).c("IN"));
            if (sklad) hmotnostiARozmery(*b);
            // The count of packages inside the pallet comes from the structure's
            // PocetBaleniUvnitr.
            r.push_back(Segment("QTY").e("189").c(std::to_string(s->PocetBaleniUvnitr(*b))).c("PCE"));
            // The pallet's labels: its range, or, for pallets merged into one row, the labels of
            // every pallet the row stands for.
            if (b->StitekPrvni > 0)
                for (std::int64_t L : b->oStitky) {
                    // Each label gets a PCI of its own followed by its GIN. A pallet with no
                    // positive first label writes neither.
                    r.push_back(Segment("PCI").e("17").e("").e("").e(b->BalikTyp).c("").c("5"));
                    r.push_back(Segment("GIN").e("ML").e(sklad ? UN(L) : edi::Cislo9(L)));
                }
            // In the warehouse, each pallet also lists the labels of every package of kind "S" on
            // it as GIN AW.
            if (sklad)
                for (const auto& p : s->Baleni)
                    if (p->BalikTyp == "S" && !p->IDPalety.isNullOrEmpty() && p->IDPalety.toInt64() == b->IDObalu)
                        for (std::int64_t L : p->oStitky) r.push_back(Segment("GIN").e("AW").e(UN(L)));
        }
    }
};

// The fixed order is: loose level, pallet level, auxiliary packaging from `pomocna`, then pallets.
// One counter numbers them all.
void plain10_29(TDESADVBeh& beh, bool sklad, const TStrukturaPolozek& s, const TStrukturaPolozek& pomocna) {
    TDESADV& w = beh.Zapisovac;
    PlainBosch v{beh, w, beh.Radky, sklad, sklad && w.TypExport == 29};
    v.s = &s;
    v.uroven(false);
    v.uroven(true);
    v.pomocneObaly(pomocna);
    v.palety();
}

// ---- random notes ----------------------------------------------------------------------------

const char* const kCisla[] = {"FGA001", "FGB002", "FGC003", "FGD004", "FGE005", "FGF006", "FGG007", "FGH008",
                              "FGI009", "FGJ010", "FGK011", "FGL012", "FGM013", "FGN014"};
// The empty entry stands for no batch.
const char* const kSarze[] = {"", "B1", "B2"};

// Pads a label number to nine digits. For example, 100 gives "000000100". Longer numbers stay as
// they are.
std::string stitek(std::int64_t n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 9 ? 9 - s.size() : 0, '0') + s;
}

// Seeded with a fixed value, so every run draws the same sequence of notes across the 300
// attempts.
struct Nahoda {
    std::mt19937 g{20261214};
    int cislo(int od, int po) { return std::uniform_int_distribution<int>(od, po)(g); }
    // True with a probability of 1 in `z`.
    bool jednou(int z) { return cislo(1, z) == 1; }
    template <typename T, std::size_t N>
    const T& jeden(const T (&v)[N]) { return v[static_cast<std::size_t>(cislo(0, int(N) - 1))]; }
};

// The items of a note of `radku` lines (IDs 1001 on) in a random order, sometimes one line left
// out (its packages then name no item) or batches on the lines.
std::vector<PolozkaRow> nahodnePolozky(Nahoda& n, int radku) {
    // Line `l` gets ID 1001 + l, order l + 1 and the l-th goods number. The quantity is 0 to 40 in
    // steps of 10. One line in 25 is left out, and the shuffle uses the same generator.
    std::vector<PolozkaRow> p;
    for (int l = 0; l < radku; ++l) {
        if (n.jednou(25)) continue;
        p.push_back({1001 + l, l + 1, kCisla[l], double(n.cislo(0, 4) * 10), n.jednou(4) ? "MTR" : "PCE", 0.5,
                     n.jednou(3) ? n.jeden(kSarze) : ""});
    }
    std::shuffle(p.begin(), p.end(), n.g);
    return p;
}

// A note in the rows of the standard statement: per line loose units, pallets of its own and
// mixed pallets shared with the next line, units of two cards and two quantities of a card,
// lids and interleaves behind units and pallets, units without labels or without a count.
std::vector<ObalRow> nahodneObaly(Nahoda& n, int radku) {
    // Package ids count from 1 and label numbers from 100, both growing through the whole note.
    std::vector<ObalRow> o;
    int id = 1;
    std::int64_t dalsiStitek = 100;
    // One draw in six leaves the row without labels. Otherwise the range holds max(pocet, 1)
    // labels, and a gap of 0 or 1 may follow. For example, with the next label at 100 and 3
    // packages, the range is "000000100" to "000000102" and the next starts at 103 or 104.
    auto stitky = [&](int pocet) -> std::pair<Variant, Variant> {
        if (n.jednou(6)) return {kNull, kNull};
        const std::int64_t prvni = dalsiStitek;
        dalsiStitek += pocet + n.cislo(0, 1);
        return {stitek(prvni), stitek(prvni + std::max(pocet, 1) - 1)};
    };
    for (int l = 0; l < radku; ++l) {
        const int linka = 1001 + l;
        auto jednotka = [&]() {
            // One unit in ten has a count of 0.
            const int pocet = n.jednou(10) ? 0 : n.cislo(1, 3);
            const auto [od, po] = stitky(pocet);
            const int karta = n.jednou(3) ? 202 : 201;
            o.push_back({"S", od, po, pocet, karta == 201 ? "KLT4147" : "KLT6147", n.jeden(kSarze),
                         n.jednou(4) ? 20.0 : 10.0, linka, id, karta, 0.8});
            ++id;
            // Each further auxiliary row after a unit is drawn with a chance of 1 in 3: a lid
            // ("A") or an interleave ("K").
            while (n.jednou(3)) {
                const bool deckel = n.jednou(2);
                o.push_back({deckel ? "A" : "K", kNull, kNull, n.cislo(1, 2), deckel ? "DECKEL" : "PROLOZKA", "",
                             n.jednou(8) ? 1.0 : 0.0, linka, id, deckel ? 401 : 402, 0.2});
                ++id;
            }
        };
        // Each line gets 0 to 4 groups. Draws 0 and 1 give a unit, 2 gives an own pallet with up
        // to three units, and 3 gives a mixed pallet with one or two units.
        for (int skupina = n.cislo(0, 4); skupina > 0; --skupina) {
            switch (n.cislo(0, 3)) {
            case 0:
            case 1:
                jednotka();
                break;
            case 2: {
                const auto [od, po] = stitky(1);
                o.push_back({"M", od, po, n.jednou(5) ? 2 : 1, "EUR-PAL", "", 0, linka, id, n.jednou(4) ? 303 : 301, 25});
                ++id;
                for (int k = n.cislo(0, 3); k > 0; --k) jednotka();
                break;
            }
            default: {
                // A mixed pallet of this line and the next, known by its first label.
                const std::int64_t smisena = 9000 + (l / 2) * 2 + n.cislo(0, 1);
                if (n.jednou(5))
                    o.push_back({"G", kNull, kNull, 1, "MIX-PAL", "", 0, linka, id, 302, 20});
                else
                    o.push_back({"G", stitek(smisena), stitek(smisena), 1, "MIX-PAL", "", 0, linka,
                                 -static_cast<int>(smisena), 302, 20});
                ++id;
                for (int k = n.cislo(1, 2); k > 0; --k) jednotka();
            }
            }
        }
    }
    return o;
}

// A note picked in the warehouse (note 700): per line one to three pallets alike, each with a
// lid and one or two units of a card and lot, sometimes a loose unit, a unit of a second card,
// or a mixed pallet with units of two lines.
std::vector<VirekRow> nahodnySklad(Nahoda& n, int radku) {
    // Units, pallets and the rest are kept apart and joined in that order at the end.
    std::vector<VirekRow> jednotky, palety, ostatni;
    int idObalu = 500;
    std::int64_t dalsiStitek = 1000;
    auto jednotka = [&](int linka, Variant paleta) {
        // A unit holds 5 or 10 pieces and always gets five consecutive labels.
        const int pocet = n.cislo(1, 2) * 5;
        const std::int64_t prvni = dalsiStitek;
        dalsiStitek += 5;
        const bool druha = n.jednou(4);
        jednotky.push_back({"S", prvni, prvni + 4, pocet, druha ? "KLT2" : "KLT", druha ? 6.0 : 10.0, linka,
                            ++idObalu, paleta, druha ? 1776 : 1775, 0.5, 100, 0, n.jednou(5) ? "L2" : "L1"});
    };
    auto paleta = [&](const char* druh, int linka) {
        const int id = ++idObalu;
        // A pallet's only label is 2000 plus its id.
        const std::int64_t s = 2000 + id;
        palety.push_back({druh, s, s, 1, druh[0] == 'M' ? "EUR" : "MIX", 0, 0, id, kNull, druh[0] == 'M' ? 900 : 901,
                          25, 150, 0});
        // Three pallets in four get a lid, whose last field is the pallet's id.
        if (!n.jednou(4)) ostatni.push_back({"", 0, 0, 1, "DECKEL", 0, 0, -(8000 + id), std::int32_t(id), 950, 3, 20, id});
        for (int k = n.cislo(1, 2); k > 0; --k) jednotka(linka, std::int32_t(id));
    };
    for (int l = 0; l < radku; ++l) {
        const int linka = 1001 + l;
        for (int k = n.cislo(1, 3); k > 0; --k) paleta("M", linka);
        if (n.jednou(4)) jednotka(linka, kNull);
        // On odd lines, one time in three, a mixed pallet is added for this line, with one more
        // unit of the previous line.
        if (l % 2 == 1 && n.jednou(3)) {
            paleta("G", linka);
            jednotka(linka - 1, std::int32_t(idObalu - (jednotky.back().idPalety.isNull() ? 0 : 1)));
        }
    }
    std::vector<VirekRow> r = jednotky;
    r.insert(r.end(), palety.begin(), palety.end());
    r.insert(r.end(), ostatni.begin(), ostatni.end());
    return r;
}

// ---- the comparison ----------------------------------------------------------------------------

class DesadvVnoreneTest : public ::testing::Test {
protected:
    // Each test works in its own folder, set as the host program folder. The INI there sends the
    // output to its "out" subfolder.
    void SetUp() override {
        dir_ = testFolder("desadv-vnorene");
        setHostProgramFolder(dir_.string());
        writeBytes(TEdiExport::CestaIni(), "[Lessar]\r\nAdresarOUT=" + (dir_ / "out").string() + "\r\n");
    }

    // A database and host of the note's own: the standard rows (note `doklad`), the warehouse rows
    // (note 700) and whether the customer asks for merging.
    void skriptuj(int doklad, const std::vector<ObalRow>& obaly, const std::vector<VirekRow>& sklad, bool sloucit,
                  const std::vector<PolozkaRow>& polozky) {
        // A fresh connection and host for each note, so no scripted answer of an earlier note can
        // match.
        db_ = std::make_unique<db::ScriptedConnection>();
        host_ = host::HostDouble::create(*db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        std::vector<std::vector<Variant>> o, v, p;
        for (const auto& x : obaly) o.push_back(obalRadek(x, doklad));
        for (const auto& x : sklad) v.push_back(virekRadek(x));
        for (const auto& x : polozky) p.push_back(polozkaRadek(x));
        db_->on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
        db_->on("DECLARE @POOmbre").returns(virekSloupce(), v);
        // A row is returned only when the customer asks for merging. An empty result means no
        // merging.
        db_->on("SELECT slouceni=").returns({"slouceni"}, sloucit ? std::vector<std::vector<Variant>>{{std::int32_t(1)}}
                                                                  : std::vector<std::vector<Variant>>{});
        db_->on("SELECT Poradi=").returns(polozkaSloupce(), p);
        db_->on("SELECT IDOrg=MAX").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
            {{std::int32_t(7), "", std::int32_t(41), "", "edi", "", std::int32_t(0), std::int32_t(123), "2600042", ""}});
        // The delivered quantity that the type-36 form writes as QTY 3 for every line.
        db_->on("SELECT dodano").returns({"dodano"}, {{12.5}});
        auto doklad0 = dokladRadek();
        // The DUNS that the UN label identification and the type-29 NAD MF read from the document
        // row.
        doklad0["Dod_Lessar_DUNS"] = "123456789";
        std::vector<std::string> sloupce;
        std::vector<Variant> radek;
        for (const auto& [k, x] : doklad0) {
            sloupce.push_back(k);
            radek.push_back(x);
        }
        db_->on("dz.DruhPohybuZbo in (2,4)").returns(sloupce, {radek});
    }

    // The segments one detail writes for the note, or after them the message it fails with.
    std::string zapis(int doklad, std::uint8_t typ, const std::string& ico,
                      const std::function<void(TDESADVBeh&)>& detail) {
        // A new writer and run for each call, so both forms start from the same state and write
        // into empty segment lists.
        TDESADV w(helios_, doklad, typ);
        w.ICOVlastni = ico;
        edi::Radky radky, radky2;
        TDESADVBeh beh(w, radky, radky2);
        beh.DotazDokladu = helios_.OtevriSQL("SELECT * FROM TabDokladyZbozi dz WHERE dz.DruhPohybuZbo in (2,4)");
        beh.ParovaciZnak = "2600042";
        beh.PocetDesMistHmotnosti = 2;
        std::string chyba;
        // On failure, the segments written before it are kept, and the message is appended after
        // "! ". Two forms therefore compare equal only if they fail alike at the same point.
        try {
            detail(beh);
        } catch (const std::exception& e) {
            chyba = std::string("! ") + e.what() + "\n";
        }
        std::string text;
        for (const std::string& r : radky) text += r + "\n";
        return text + chyba;
    }

    std::unique_ptr<TStrukturaPolozek> standardni(int doklad, std::uint8_t typ = 0) {
        return TStrukturaPolozek::Create(helios_, doklad, typ);
    }
    std::unique_ptr<TStrukturaPolozek> skladova(std::uint8_t typ) { return TStrukturaPolozekVirek::Create(helios_, 700, typ); }

    // Runs `porovnej` on random notes: standard ones, and warehouse ones merged and not.
    void naNahodnychDokladech(const std::function<void(bool skladovy, int pokus)>& porovnej) {
        // Every third attempt is a standard note (note 500). The others are warehouse notes (note
        // 700), merged when the remainder is 1. The loop stops at the first fatal assertion, so
        // the failing attempt is the one reported.
        for (int pokus = 0; pokus < 300; ++pokus) {
            const int radku = n_.jeden(kVelikosti);
            const bool skladovy = pokus % 3 != 0;
            const auto polozky = nahodnePolozky(n_, radku);
            skriptuj(skladovy ? 700 : 500, nahodneObaly(n_, radku), skladovy ? nahodnySklad(n_, radku) : std::vector<VirekRow>{},
                     pokus % 3 == 1, polozky);
            porovnej(skladovy, pokus);
            if (HasFatalFailure()) return;
        }
    }

    static constexpr int kVelikosti[] = {1, 2, 3, 5, 8, 13};
    Nahoda n_;
    std::filesystem::path dir_;
    std::unique_ptr<db::ScriptedConnection> db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

TEST_F(DesadvVnoreneTest, Type14WritesThePlainFormForEveryNote) {
    int segmentu = 0;
    naNahodnychDokladech([&](bool skladovy, int pokus) {
        const auto s = skladovy ? skladova(14) : standardni(500);
        const std::string novy = zapis(500, 14, "12345678", [&](TDESADVBeh& b) { DetailGMI021_14(b, *s); });
        ASSERT_EQ(novy, zapis(500, 14, "12345678", [&](TDESADVBeh& b) { plain14(b, *s); })) << "pokus " << pokus;
        segmentu += static_cast<int>(std::count(novy.begin(), novy.end(), '\n'));
    });
    // Asks for more than 10000 segments over all notes, so the comparison is not passing on nearly
    // empty output.
    EXPECT_GT(segmentu, 10000);
}

TEST_F(DesadvVnoreneTest, Type34WritesThePlainFormForEveryNote) {
    int chyb = 0;
    naNahodnychDokladech([&](bool skladovy, int pokus) {
        const auto s = skladovy ? skladova(34) : standardni(500);
        const std::string novy = zapis(500, 34, "12345678", [&](TDESADVBeh& b) {
            // Each form gets a fresh counter, so both number their groups from the same start.
            edi::CPSCitac cps;
            DetailA01051_34(b, *s, cps);
        });
        ASSERT_EQ(novy, zapis(500, 34, "12345678", [&](TDESADVBeh& b) {
                      edi::CPSCitac cps;
                      plain34(b, *s, cps);
                  })) << "pokus " << pokus;
        chyb += novy.find("\n! ") != std::string::npos;
    });
    // Notes whose packages name a line the items lack fail alike.
    EXPECT_GT(chyb, 10);
}

TEST_F(DesadvVnoreneTest, Type36WritesThePlainFormForEveryNote) {
    naNahodnychDokladech([&](bool skladovy, int pokus) {
        const auto s = skladovy ? skladova(36) : standardni(500);
        ASSERT_EQ(zapis(500, 36, "12345678", [&](TDESADVBeh& b) { DetailD97A_36(b, *s); }),
                  zapis(500, 36, "12345678", [&](TDESADVBeh& b) { plain36(b, *s); }))
            << "pokus " << pokus;
    });
}

TEST_F(DesadvVnoreneTest, Types10And29WriteThePlainFormForEveryNote) {
    for (const std::uint8_t typ : {10, 29})
        naNahodnychDokladech([&](bool skladovy, int pokus) {
            // The warehouse firm's ICO is passed only for warehouse notes. Standard notes run with
            // another ICO.
            const std::string ico = skladovy ? TStrukturaPolozekVirek::kICO : "12345678";
            const auto hlavni = skladovy ? skladova(typ) : standardni(700);
            // Warehouse notes take their auxiliary packaging from the standard structure. Standard
            // notes use the main structure for both.
            const auto pomocna = standardni(700);
            const std::string novy = zapis(700, typ, ico, [&](TDESADVBeh& b) {
                DetailGMI022_10_29(b, skladovy, *hlavni, skladovy ? *pomocna : *hlavni);
            });
            const std::string plain = zapis(700, typ, ico, [&](TDESADVBeh& b) {
                plain10_29(b, skladovy, *hlavni, skladovy ? *pomocna : *hlavni);
            });
            ASSERT_EQ(novy, plain) << "typ " << int(typ) << ", pokus " << pokus;
        });
}

// The index of the line-and-pallet walks of types 17, 19, 33 and VDA 4987: the pallets of each
// line, the lines of each pallet and the line's packages on a pallet are what a scan of every row
// finds, in the structure's order.
TEST_F(DesadvVnoreneTest, PackagesOfLinesAndPalletsAreThoseOfThePlainScanForEveryNote) {
    int naPaletach = 0;
    naNahodnychDokladech([&](bool skladovy, int pokus) {
        const auto s = skladovy ? skladova(0) : standardni(500);
        // Each query of the index is checked against a scan of every package row, in the order of
        // s.Baleni.
        const TBaleniPolozek index(*s);
        std::vector<const TBaleni*> palety;
        for (const auto& P : s->Baleni)
            if (P->JePaleta()) palety.push_back(P.get());
        ASSERT_EQ(index.Palety(), palety) << "pokus " << pokus;
        for (const auto& L : s->Polozky) {
            std::vector<const TBaleni*> radky, paletyPolozky;
            for (const auto& B : s->Baleni)
                if (B->IDPolozky == L->IDPolozky) radky.push_back(B.get());
            ASSERT_EQ(index.Radky(L->IDPolozky), radky) << "pokus " << pokus;
            for (const TBaleni* P : palety) {
                // A pallet belongs to the line's pallets exactly when JePolozkaNaPalete holds for
                // the pair.
                if (s->JePolozkaNaPalete(L->IDPolozky, P->IDObalu)) paletyPolozky.push_back(P);
                std::vector<const TBaleni*> na;
                for (const auto& B : s->Baleni)
                    if (JeBalikNaPalete(*B, L->IDPolozky, *P)) na.push_back(B.get());
                ASSERT_EQ(index.NaPalete(L->IDPolozky, *P), na) << "pokus " << pokus;
                naPaletach += static_cast<int>(na.size());
            }
            ASSERT_EQ(index.PaletyPolozky(L->IDPolozky), paletyPolozky) << "pokus " << pokus;
            for (const TBaleni* P : paletyPolozky) {
                // Each pallet of the line must list the line among its items in return.
                const auto& polozky = index.PolozkyNaPalete(*P);
                ASSERT_NE(std::find(polozky.begin(), polozky.end(), L.get()), polozky.end()) << "pokus " << pokus;
            }
        }
    });
    // Asks for more than 1000 package-on-pallet matches, so the pallet queries are compared on
    // non-empty results.
    EXPECT_GT(naPaletach, 1000);
}

}  // namespace
}  // namespace lessar

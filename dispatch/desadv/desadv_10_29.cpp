// DESADV D.07A GMI022 for export types 10 (Bosch) and 29 (Bosch RO): UNOC 3 with UNA. Two
// sub-variants by the own registration number: the warehouse firm's packages come from the
// warehouse system (parties with addresses, package weights and dimensions, package
// identifiers "UN" + supplier + label, and for type 29 batch data); every other firm's come
// from the plug-in's packaging rows and types 10 and 29 are written alike. The detail has four
// packaging levels: items packed without pallet, items packed on pallets, the auxiliary
// packaging (left out when there is none) and the pallets (always written).

#include <memory>
#include <stdexcept>

#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

// Writes the detail of one note. It holds the run, the writer, the output lines and the two
// sub-variant flags. s must be set before any level is written. cps numbers the CPS groups across
// all four levels in the order they are called.
struct Bosch {
    TDESADVBeh& beh;
    TDESADV& w;
    edi::Radky& r;
    bool sklad;   // the warehouse sub-variant
    bool typ29;   // type 29 in the warehouse sub-variant
    const TStrukturaPolozek* s = nullptr;
    edi::CPSCitac cps{};

    // C filters text through the writer's encoding. P10 pads the filtered text with zeros on the
    // left to ten characters. W formats a number with d places.
    std::string C(const std::string& x) const { return w.UpravTextEDI(x); }
    std::string P10(const std::string& x) const { return plg::DoplnVlevo(C(x), 10, U'0'); }
    std::string W(double x, int d) const { return w.FormatujHmotnost(x, d); }
    // The label is narrowed to 32 bits for IdentifikaceObaluUN and combined with the supplier DUNS
    // column of the note's row.
    std::string UN(std::int64_t stitek) const {
        return TDESADV::IdentifikaceObaluUN(beh.Sloupec("Dod_Lessar_DUNS"), static_cast<std::int32_t>(stitek));
    }

    void hmotnostiARozmery(const TBaleni& b) {
        // Weights are written per package. A row that stands for several packages divides its
        // totals by Mnozstvi, with 0 treated as 1. For example, 120 kg gross over 4 packages with
        // 2 places gives "30.00". Dimensions are always written without decimals.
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

    // Type 29 uses pac29. Otherwise the PAC carries PK with qualifier 92 and the buyer code,
    // padded to ten digits in the warehouse sub-variant and filtered as is elsewhere. Outside the
    // warehouse the group ends after PCI. Weights, dimensions, pallet references, GIR and the GIN
    // labels appear only in the warehouse sub-variant.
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
        // A package on a pallet refers to each pallet row with that ID, using the pallet's first
        // label as the UN identifier. Several rows sharing the ID each add an RFF.
        if (!b.IDPalety.isNullOrEmpty())
            for (const TBaleni* p : s->IndexBaleni().WithID(b.IDPalety.toInt64())) r.push_back(Segment("RFF").e("ACI").c(UN(p->StitekPrvni)));
        if (typ29) r.push_back(Segment("GIR").e("7").e("1").c("AM"));
        for (std::int64_t L : b.oStitky) r.push_back(Segment("GIN").e("ML").e(UN(L)));
    }

    void skupinaPolozky(const TPolDokladu& i) {
        // Type 29 numbers LIN by cps.Aktualni() instead of the item's Poradi.
        r.push_back(Segment("LIN").e(std::to_string(typ29 ? cps.Aktualni() : i.Poradi)).e("").e(i.ExtCisloZbozi).c("IN"));
        Segment pia("PIA");
        pia.e("1").e(C(i.CisloZbozi)).c("SA");
        // Type 29 adds the batch (NB), Nazev2 (MF) and ROHS (X01) to the same PIA segment.
        if (typ29) pia.e(C(i.Batch1)).c("NB").e(C(i.Nazev2)).c("MF").e(C(i.ROHS)).c("X01");
        r.push_back(pia);
        r.push_back(Segment("IMD").e("").e("").e("11").c("").c("272").c(C(i.Nazev1)));
        r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(i.Mnozstvi)).c(i.mj));
        if (!i.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(i.ObvyklaZemePuvodu));
        if (typ29) {
            // An expiry date is written only when it lies after the fixed cut-off date in the
            // code, so empty or placeholder dates drop out.
            if (i.Batch1DatExpirace.days > platform::DateTime::fromDate(2000, 1, 1).days)
                r.push_back(Segment("DTM").e("36").c(edi::YYYYMMDD(i.Batch1DatExpirace)).c("102"));
            // An item without a batch has no production date: no DTM 94 (never 18991230, nor the
            // server's zero date 19000101).
            if (i.Batch1DatPorizeni.days > 0 && !plg::JePrazdneDatum(i.Batch1DatPorizeni))
                r.push_back(Segment("DTM").e("94").c(edi::YYYYMMDD(i.Batch1DatPorizeni)).c("102"));
            r.push_back(Segment("NAD").e("MF").e(w.HodnotaPoleEDI(beh.DotazDokladu, "Dod_Lessar_DUNS")));
        } else {
            // Outside type 29 the line carries the pairing mark as RFF AAU instead of the
            // manufacturer NAD.
            r.push_back(Segment("RFF").e("AAU").c(beh.ParovaciZnak));
        }
        r.push_back(Segment("RFF").e("ON").c(i.ExtCisloKontraktu).c(std::to_string(i.PoradovaCislo)));
        r.push_back(Segment("LOC").e("11").e(i.mistovykladky).c("").c("92"));
    }

    // Levels 1 and 2: every item with a package of kind "S" of the level, then those packages
    // (matched by batch when the structure tells batches apart) and the item.
    void uroven(bool naPalete) {
        // Items are visited in structure order. An item with no package of the level, checked
        // against its batch, writes no CPS group and no LIN.
        for (const auto& i : s->Polozky) {
            const bool ma = naPalete ? s->ExistujeBalikNaPalete(i->IDPolozky, i->Batch1)
                                     : s->ExistujeBalikBezPalety(i->IDPolozky, i->Batch1);
            if (!ma) continue;
            // The hierarchy code is 1 on pallets or in the warehouse sub-variant, and 4 for
            // unpalleted items elsewhere.
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e(naPalete || sklad ? "1" : "4"));
            for (const TBaleni* b : s->IndexBaleni().OfItem(i->IDPolozky)) {
                if (b->BalikTyp != "S") continue;
                // This keeps only packages whose pallet link fits the level: an empty IDPalety on
                // level 1, a set one on level 2.
                if (b->IDPalety.isNullOrEmpty() == naPalete) continue;
                // When the structure tells batches apart, packages whose batch differs from the
                // item's Batch1 are skipped for this item.
                if (s->PolozkyJsouSarze() && b->Sarze != i->Batch1) continue;
                skupinaBaleni(*b, *i);
            }
            skupinaPolozky(*i);
        }
    }

    // Level 3, left out when the note has no auxiliary packaging.
    void pomocneObaly(const TStrukturaPolozek& zdroj) {
        // The PAC segments are collected first, so the CPS group and its counter step happen only
        // when at least one auxiliary package exists.
        edi::Radky pac;
        for (const auto& b : zdroj.Baleni) {
            // A package is auxiliary when it is neither of kind "S" nor a pallet. zdroj is the
            // plug-in's rows in the warehouse sub-variant and the main structure elsewhere.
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
        // Level 3 always writes its CPS. A note without pallets therefore ends with an empty
        // pallet group.
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        for (const auto& b : s->Baleni) {
            if (!b->JePaleta()) continue;
            if (typ29)
                r.push_back(pac29(*b));
            else
                r.push_back(Segment("PAC").e(std::to_string(b->Mnozstvi)).e("").e("PX").c("").c("92").e("F")
                                .c(sklad ? P10(b->NazevObaluBuyer) : C(b->NazevObaluBuyer)).c("IN"));
            if (sklad) hmotnostiARozmery(*b);
            // QTY 189 gives the number of packages inside this pallet, in pieces.
            r.push_back(Segment("QTY").e("189").c(std::to_string(s->PocetBaleniUvnitr(*b))).c("PCE"));
            // The pallet's labels: its range, or, for pallets merged into one row, the labels of
            // every pallet the row stands for.
            if (b->StitekPrvni > 0)
                for (std::int64_t L : b->oStitky) {
                    // Each label in oStitky gives one PCI and one GIN. A pallet whose StitekPrvni
                    // is 0 or less writes none. Warehouse labels become UN identifiers; other
                    // labels become nine-digit numbers through Cislo9.
                    r.push_back(Segment("PCI").e("17").e("").e("").e(b->BalikTyp).c("").c("5"));
                    r.push_back(Segment("GIN").e("ML").e(sklad ? UN(L) : edi::Cislo9(L)));
                }
            // Warehouse sub-variant only: the labels of every kind "S" package on this pallet,
            // found through the pallet's IDObalu, follow as GIN AW.
            if (sklad)
                for (const TBaleni* p : s->IndexBaleni().OnPallet(b->IDObalu))
                    if (p->BalikTyp == "S")
                        for (std::int64_t L : p->oStitky) r.push_back(Segment("GIN").e("AW").e(UN(L)));
        }
    }
};

// The highest follow-up reference of the documents made from the note's lines.
std::string sqlNavazujici(int idDoklad) {
    // Links the note's lines to the lines created from them through IDOldPolozka and takes the
    // largest _Param3 of their documents. MAX without grouping returns one row, which is Null when
    // nothing matches.
    return "SELECT Param3=MAX(dzEXPE._Param3)\rFROM TabPohybyZbozi pzV\r"
           "INNER JOIN TabPohybyZbozi pzExp on pzExp.IDOldPolozka = pzV.ID\r"
           "INNER JOIN TabDokladyZbozi_EXT dzEXPE on dzEXPE.ID = pzExp.IDDOklad\r"
           "WHERE pzV.IDDoklad = " +
           std::to_string(idDoklad);
}

}  // namespace

// Writes the four levels in a fixed order: unpalleted items, palleted items, auxiliary packaging
// and pallets. The items and pallets come from hlavni and the auxiliary packages from pomocne.
// Outside the warehouse the caller passes the same structure for both.
void DetailGMI022_10_29(TDESADVBeh& beh, bool sklad, const TStrukturaPolozek& hlavni,
                        const TStrukturaPolozek& pomocne) {
    TDESADV& w = beh.Zapisovac;
    // typ29 is derived from sklad and the export type by the same rule DESADV_D07A_10_29 uses.
    Bosch v{beh, w, beh.Radky, sklad, sklad && w.TypExport == 29};
    v.s = &hlavni;
    v.uroven(false);
    v.uroven(true);
    v.pomocneObaly(pomocne);
    v.palety();
}

void DESADV_D07A_10_29(TDESADVBeh& beh) {
    TDESADV& w = beh.Zapisovac;
    // Both Odette IDs must be present before any segment is written; they fill the sender and
    // recipient of UNB.
    if (beh.Hodnota("OdetteIDDod").empty())
        throw std::runtime_error("Odběratel nemá vyplněno identifikační číslo dodavatele v ext. atributech.");
    if (beh.Hodnota("OdetteIDOdb").empty())
        throw std::runtime_error("Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech.");

    // The warehouse sub-variant is chosen by comparing the own registration number with the
    // warehouse structure's constant.
    const bool sklad = w.ICOVlastni == TStrukturaPolozekVirek::kICO;
    const bool typ29 = sklad && w.TypExport == 29;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    const std::string extOrg = beh.Hodnota("ExtCisloOrg");

    r.push_back(edi::kUNA);
    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), extOrg, beh.DatumAkt,
                          ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "07A", "UN", "GMI022"));
    r.push_back(Segment("BGM").e("351").e(ref).e("9"));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    // Type 29 in the warehouse sub-variant also sends the delivery date as DTM 10.
    if (typ29) r.push_back(Segment("DTM").e("10").c(edi::YYYYMMDD(beh.Sloupec("DatumDodani").toDateTime())).c("102"));
    // Header weights are written without decimals, whatever PocetDesMistHmotnosti is, unlike the
    // per-package weights.
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("AAL").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HmotnostNetto"), 0)));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    const std::string misto = beh.Hodnota("ExtMistoUrceni");
    if (sklad) {
        {
            // RFF AHI is written only when some derived document has a non-empty _Param3.
            host::HeQuery q = w.Helios().OtevriSQL(sqlNavazujici(w.IDDoklad));
            if (!q.JeKonec()) {
                const std::string param3 = plg::NVL(q.HodnotaPodleJmena("Param3"), "").toString();
                if (!param3.empty()) r.push_back(Segment("RFF").e("AHI").c(param3));
            }
        }
        r.push_back(Segment("RFF").e("AAS").c(ref));
        Segment by("NAD");
        by.e("BY").e(extOrg).c("").c("92");
        AdresaStrany(beh, by, "OdbJmeno", "OdbUlice", "OdbMesto", "OdbPSC", "Odbzeme");
        r.push_back(by);
        if (!vlastni.empty()) {
            Segment se("NAD");
            // The seller's number is padded by CisloDodavatele10. Without an own number the seller
            // NAD is left out.
            se.e("SE").e(CisloDodavatele10(vlastni)).c("").c("92");
            AdresaStrany(beh, se, "DodJmeno", "DodUlice", "DodMesto", "DodPSC", "Dodzeme");
            r.push_back(se);
        }
        Segment st("NAD");
        st.e("ST").e(misto).c("").c("92");
        AdresaStrany(beh, st, "MuJmeno", "MuUlice", "MuMesto", "MuPSC", "Muzeme");
        r.push_back(st);
    } else {
        // Outside the warehouse the buyer party carries no address, and its ninth element, the
        // country code, is fixed at DE.
        r.push_back(Segment("NAD").e("BY").e(extOrg).c("").c("92").e("").e("").e("").e("").e("").e("").e("DE"));
        if (!vlastni.empty()) r.push_back(Segment("NAD").e("SU").e(vlastni).c("").c("92"));
        r.push_back(Segment("NAD").e("ST").e(misto).c("").c("92"));
    }
    {
        // Each unloading place of the note adds one LOC 11, with Null written as empty.
        host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false));
        while (!m.JeKonec()) {
            r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));
            m.Dalsi();
        }
    }

    // The warehouse firm's auxiliary packaging stays in the plug-in's packaging rows.
    std::unique_ptr<TStrukturaPolozek> hlavni;
    std::unique_ptr<TStrukturaPolozek> pomocna;
    if (sklad) {
        // In the warehouse sub-variant the main packaging comes from the warehouse structure and
        // the auxiliary packaging from the plug-in's rows (export type 0). Elsewhere only the
        // plug-in's rows are read and pomocna stays null.
        hlavni = TStrukturaPolozekVirek::Create(w.Helios(), w.IDDoklad, w.TypExport);
        pomocna = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    } else {
        hlavni = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    }
    // Incompletely packed items prompt the user. Declining throws, and ExportEDI then saves no
    // file for the note.
    if (!hlavni->ZpravaONezabaleni.empty() &&
        !w.Helios().DotazAnoNe("Některé položky nejsou zcela zabaleny. Pokračovat?\r" + hlavni->ZpravaONezabaleni, true))
        throw std::runtime_error("Export přerušen uživatelem");
    // pomocna is dereferenced only when sklad is true, the only case in which it was created.
    DetailGMI022_10_29(beh, sklad, *hlavni, sklad ? *pomocna : *hlavni);

    // UNT is built from the lines collected so far, so it must follow the last detail segment and
    // come before UNZ.
    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar

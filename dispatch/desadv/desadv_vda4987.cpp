// DESADV under the VDA 4987 guideline for export types 9 and 30 (Volkswagen, Volkswagen/
// Opmoobility), 21 (Volkswagen/Grupo Sese), 24 (Brose, directory D.20B) and 20 (Porsche): one
// writer; what the partners want differently is a row of the table below. The message: the
// header with parties and the delivery location, then the packaging in three levels: every
// package on no pallet with its line items, then every pallet with its labels, its auxiliary
// packaging and the packages on it, each with its line items.
//
// The own organisation 81527346 (whose warehouse system feeds the packaging) switches the
// item structure, recomputes the header's gross weight, reads the ship-to location and, for
// the variants that want it, the per-package quantities, unique line numbers and batches.

#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <stdexcept>

#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "platform/utf8.h"

namespace lessar {

using edi::Segment;
using platform::Variant;

namespace {

// Where the header names the delivery location and what the line items carry instead.
enum class Umisteni {
    LOC7,      // header "LOC+7+" (3 characters); items LOC 11 and LOC 7 of the line
    LOC11_24,  // header "LOC+11+...::92"; items "LOC+159+...::92"
    LOC11_20,  // header LOC 11 with the unloading point; items "LOC+7+" the stock location
};

// What one export type does differently.
struct VDA4987 {
    std::uint8_t typ;
    const char* syntaxVerze;  // "3"; "X" for type 24, as the partner reads it
    const char* adresar;      // "07A" or "20B"
    const char* asociace;     // GAVF13, GAVF30, GAVF25
    const char* dokument;     // BGM document name code
    bool dtm132PredDtm11;     // DTM 132 before DTM 11 (else after it)
    bool dtm2;                // DTM 2 in place of DTM 132
    bool rffTIN;              // RFF CRN of 8 characters and RFF TIN
    bool rffAAO;              // the transport order number, under the firm switch
    bool dopravce;            // NAD FW with RFF ANK, and TDT
    bool pscZemeJenNeprazdna; // NAD ST and FW: no country element when it is empty
    Umisteni umisteni;
    bool davky;               // the batch block under the firm switch
    bool paletaPomocnePrvni;  // the pallet's PAC and auxiliary packaging of type 30
    bool pevnaPolozka;        // items without the firm's quantities and line numbers
    bool onSPozici;           // RFF ON with the contract item position
    bool polozkaZaVolnymi;    // loose packages: the line's items once, after its packages
    bool dlouheAW;            // pallet-unit GIN+AW entries with the package identifier
    bool meaTaraPalety;       // MEA+AAZ+T in the pallet-label block
};

// One row per export type; DESADV_VDA4987 searches the rows in order and takes the first whose typ
// matches, so a type must appear once. Columns follow the VDA4987 fields in declaration order, and
// a new flag needs a value in every row.
const VDA4987 kVDA4987[] = {
    //typ syn  adr    asoc      dok       132<11 dtm2   TIN    AAO    FW/TDT PSC    umisteni           davky  30     pevna  ONpoz  zaVol  dlAW   taraP
    {9,  "3", "07A", "GAVF13", "LAB-ED",  true,  false, false, false, true,  false, Umisteni::LOC7,     true,  false, false, true,  false, false, true},
    {30, "3", "07A", "GAVF13", "LAB-ED",  true,  false, false, false, true,  false, Umisteni::LOC7,     false, true,  false, true,  false, false, true},
    {21, "3", "07A", "GAVF13", "LAB-ED",  true,  false, false, false, true,  false, Umisteni::LOC7,     false, false, true,  false, true,  true,  true},
    {24, "X", "20B", "GAVF30", "LAB-ED",  false, false, false, true,  false, false, Umisteni::LOC11_24, false, false, true,  false, false, false, false},
    {20, "3", "07A", "GAVF25", "PAG-FAB", true,  true,  true,  false, true,  true,  Umisteni::LOC11_20, false, false, true,  false, false, true,  true},
};

// Joins the parts of the generated SQL so that each clause starts on its own line.
const char* const kCR = "\r";

// Reads a numeric column as a whole number: null becomes 0, and the value is rounded to the
// nearest integer, so 3.6 gives "4".
std::string celeCislo(const Variant& v) {
    return std::to_string(static_cast<long long>(std::nearbyint(plg::NVL(v, std::int32_t(0)).toDouble())));
}

// Writes one interchange for one table row into beh.Radky. Zprava is the only entry point; it runs
// the header, picks the item structure and writes the packaging and the trailer, in that order.
class Zapis {
public:
    // The firm switch, the weight precision and the supplier DUNS are read once here; every label
    // component that carries the DUNS uses duns_.
    Zapis(TDESADVBeh& beh, const VDA4987& v)
        : beh_(beh), w_(beh.Zapisovac), r_(beh.Radky), v_(v), virek_(w_.ICOVlastni == kICOVirek),
          dec_(beh.PocetDesMistHmotnosti), duns_(w_.HodnotaPoleEDI(beh.DotazDokladu, "Dod_Lessar_DUNS")) {}

    void Zprava();

private:
    // Formats a weight with n decimals through the writer.
    std::string W(double x, int n) const { return w_.FormatujHmotnost(Variant(x), n); }
    std::string cisty(const char* sloupec) const { return w_.HodnotaPoleEDI(beh_.DotazDokladu, sloupec); }
    // Whether the MEA weights of packages, pallets and auxiliary packaging are written at all
    // comes from the writer's INI setting.
    bool vahy() const { return w_.INI_VDA4987_PridatHmotnostiBaleni; }
    // Package weights are totals for all units of a row, so they are divided by its Mnozstvi to
    // get one unit's weight; a quantity of 0 divides by 1. For example, gross 12 over Mnozstvi 2
    // gives 6.
    static double delitel(const TBaleni& b) { return b.Mnozstvi == 0 ? 1.0 : b.Mnozstvi; }

    void Hlavicka();
    void MistoHlavicky();
    std::string SqlMistaVykladky(bool sPolozkou) const;
    void Baleni(const TStrukturaPolozek& s);
    void SkupinaBaliku(const TBaleni& B, const TPolDokladu& L, bool naPalete);
    void Paleta(const TStrukturaPolozek& s, const TBaleni& P, std::vector<const TBaleni*> pomocne);
    void StitekPalety(const TStrukturaPolozek& s, const TBaleni& P, std::int64_t K);
    void Davka(const TBaleni& B);
    void PolozkyBaliku(const TPolDokladu& L, const TBaleni* B);
    void BehStitku(const char* kvalifikator, const std::vector<std::int64_t>& stitky, const std::string& dlouhy,
                   bool pci99);
    void PAC(std::int32_t pocet, const char* uroven, const std::string& kod, const std::string& nazev);

    TDESADVBeh& beh_;
    TDESADV& w_;
    edi::Radky& r_;
    const VDA4987& v_;
    const bool virek_;
    const int dec_;
    const std::string duns_;
    edi::CPSCitac cps_;
    std::string misto_;    // the location text
    std::string vykladka_; // type 20: the unloading point of the header
    // Built in Baleni before any pallet or package is written; Paleta and the loops depend on it.
    std::unique_ptr<TBaleniPolozek> index_;
    std::unordered_map<std::int32_t, std::string> statusy_;  // StatusyPolozky by line
    // Auxiliary packaging by the IDObalu of its pallet (IDPalety).
    std::unordered_map<std::int64_t, std::vector<const TBaleni*>> pomocnePalety_;
};

void Zapis::Zprava() {
    // The Odette identification checks run before anything is written; a failed check ends the
    // note with an exception.
    KontrolaOdetteID(beh_, true);
    Hlavicka();

    std::unique_ptr<TStrukturaPolozek> s;
    if (virek_) {
        // The warehouse firm's structure takes the export type; the standard one below is created
        // with 0.
        s = TStrukturaPolozekVirek::Create(w_.Helios(), w_.IDDoklad, w_.TypExport);
        // The gross weight from the packaging of every package row and the net weight.
        const double netto = plg::NVL(beh_.Sloupec("HmotnostNetto"), 0.0).toDouble();
        // The gross-weight line written by Hlavicka is found by its text up to the value; here,
        // the segment text with an empty value serves as that prefix. If the header's gross weight
        // was 0, Hlavicka wrote no such line, and nothing is replaced.
        const std::string hruba = Segment("MEA").e("AAX").e("AAD").e("KGM").c("").text();
        const std::string nova = Segment("MEA").e("AAX").e("AAD").e("KGM")
                                     .c(W(s->CelkovaHmotnostObalu() + (netto >= 1 ? netto : 1.0), dec_));
        for (std::string& radek : r_)
            if (radek.rfind(hruba, 0) == 0) radek = nova;
    } else {
        s = TStrukturaPolozek::Create(w_.Helios(), w_.IDDoklad, 0);
    }
    Baleni(*s);

    // The note's pairing mark is used as the reference in UNB, UNH and BGM, and again in UNT and
    // UNZ, so the trailer refers back to the same interchange.
    const std::string& ref = beh_.ParovaciZnak;
    r_.push_back(edi::UNT(r_, ref));
    r_.push_back(edi::UNZ(ref));
}

void Zapis::Hlavicka() {
    const std::string& ref = beh_.ParovaciZnak;
    r_.push_back(edi::kUNA);
    // UNOC syntax with the row's version. The test-run flag is set only when the column
    // _VDA4987_TestovacipProvoz equals 1; null counts as 0.
    edi::UNBData unb{"UNOC", v_.syntaxVerze, beh_.Hodnota("OdetteIDDod"), "", beh_.Hodnota("OdetteIDOdb"), "",
                     beh_.DatumAkt, ref, plg::NVL(beh_.Sloupec("_VDA4987_TestovacipProvoz"), std::int32_t(0)).toDouble() == 1};
    r_.push_back(edi::UNB(unb));
    r_.push_back(edi::UNH(ref, "DESADV", "D", v_.adresar, "UN", v_.asociace));
    // BGM 351 carries the row's document name code as its fourth component and the pairing mark as
    // the document number.
    r_.push_back(Segment("BGM").e("351").c("").c("").c(v_.dokument).e(ref).e("9"));
    auto dtm = [&](const char* kod, const Variant& d) {
        r_.push_back(Segment("DTM").e(kod).c(edi::YYYYMMDDHHNN(d.toDateTime())).c("203"));
    };
    dtm("137", Variant(beh_.DatumAkt));
    const char* dodani = v_.dtm2 ? "2" : "132";
    // DTM 132 (or 2 for rows with dtm2) goes either before or after DTM 11, as the row's flag
    // says; exactly one of the two calls runs.
    if (v_.dtm132PredDtm11) dtm(dodani, beh_.Sloupec("DatumDodani"));
    dtm("11", beh_.Sloupec("DatumRealizace"));
    if (!v_.dtm132PredDtm11) dtm(dodani, beh_.Sloupec("DatumDodani"));

    const double hruba = plg::NVL(beh_.Sloupec("HrubaHmotnost"), 0.0).toDouble();
    const double netto = plg::NVL(beh_.Sloupec("HmotnostNetto"), 0.0).toDouble();
    // The gross weight is written only when it is positive. A net weight under 1 is counted as 1
    // here too, so gross 10.4 with net 0.4 gives 10.4 − 0.4 + 1 = 11.
    if (hruba > 0) r_.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(W(hruba - netto + (netto >= 1 ? netto : 1.0), 0)));
    // A net weight under 1 is sent as "1".
    r_.push_back(Segment("MEA").e("AAX").e("AAL").e("KGM").c(netto >= 1 ? W(netto, 0) : "1"));
    const Variant jednotky = beh_.Sloupec("HandlingUnits");
    // A note with zero or null handling units goes on only if the user answers yes; no aborts the
    // note with the exception.
    if (plg::NVL(jednotky, 0.0).toDouble() == 0 &&
        !w_.Helios().DotazAnoNe("Nenalezeny hlavní obaly. Pokračovat", true))
        throw std::runtime_error("Obaly nenalezeny.");
    r_.push_back(Segment("MEA").e("AAE").e("").e("C62").c(celeCislo(jednotky)));

    const std::string cislo = TDESADV::CisloStitku(beh_.Sloupec("ParovaciZnak"));
    if (v_.rffTIN) {
        // The cut is done on code points, not bytes, so "ABC123456789" gives "23456789" and a
        // multi-byte character is never split; a number of 8 characters or fewer is sent whole.
        const std::u32string u = platform::utf8::toU32(cislo);
        r_.push_back(Segment("RFF").e("CRN").c(platform::utf8::fromU32(u.substr(u.size() > 8 ? u.size() - 8 : 0))));
        r_.push_back(Segment("RFF").e("TIN").c(cislo));
    } else {
        r_.push_back(Segment("RFF").e("CRN").c(cislo));
    }
    // The transport order number is sent only when the row asks for it and the firm switch is on,
    // and only when the query returns a non-empty value.
    if (v_.rffAAO && virek_) {
        host::HeQuery q = w_.Helios().OtevriSQL(std::string("SELECT dze._TransportOrderNum ") + kCR +
                                                "FROM TabDokladyZbozi dz" + kCR +
                                                "INNER JOIN TabDokladyZbozi_EXT dze on dze.ID=dz.ID " + kCR +
                                                "WHERE dz.ID=" + std::to_string(w_.IDDoklad));
        if (!q.JeKonec()) {
            const std::string cislo = plg::NVL(q.HodnotaPodleIndexu(0), "").toString();
            if (!cislo.empty()) r_.push_back(Segment("RFF").e("AAO").c(cislo));
        }
    }

    Segment by("NAD");
    by.e("BY").e(beh_.Hodnota("ExtCisloOrg")).c("").c("92");
    StranaNAD(beh_, by, "Odb");
    r_.push_back(by);
    const std::string vlastni = beh_.Hodnota("ExtCisloVlastOrg");
    // The own organisation is written twice, as SE and SF, each followed by the same RFF ANK with
    // the supplier DUNS; with no external number for the own organisation, both are left out.
    if (!vlastni.empty())
        for (const char* kvalifikator : {"SE", "SF"}) {
            Segment se("NAD");
            se.e(kvalifikator).e(vlastni).c("").c("92");
            StranaNAD(beh_, se, "Dod");
            r_.push_back(se);
            r_.push_back(Segment("RFF").e("ANK").c(beh_.Hodnota("Dod_Lessar_DUNS")));
        }
    Segment st("NAD");
    st.e("ST").e(beh_.Hodnota("ExtMistoUrceni")).c("").c("92");
    StranaNAD(beh_, st, "Mu", v_.pscZemeJenNeprazdna);
    r_.push_back(st);
    // The delivery location follows NAD ST directly.
    MistoHlavicky();

    // The forwarder is written only for rows with a carrier and only when the forwarder identifier
    // column is not empty. FreightForwarderID, if present, is sent with code 92; otherwise the
    // identifier is sent as a whole number with code 91.
    if (v_.dopravce && !plg::JePrazdny(beh_.Sloupec("FFWIdentifikator"))) {
        Segment fw("NAD");
        fw.e("FW");
        const std::string id = cisty("FreightForwarderID");
        if (!id.empty())
            fw.e(id).c("").c("92");
        else
            fw.e(celeCislo(beh_.Sloupec("FFWIdentifikator"))).c("").c("91");
        StranaNAD(beh_, fw, "FFW", v_.pscZemeJenNeprazdna);
        r_.push_back(fw);
        r_.push_back(Segment("RFF").e("ANK").c(beh_.Hodnota("FFW_Lessar_DUNS")));
    }
    const std::string podminky = cisty("_DESADVTermsOfDelivery");
    if (!podminky.empty()) r_.push_back(Segment("TOD").e("6").e("").e(podminky));
    // TDT is written for carrier rows even without a forwarder. The mode of transport goes through
    // TDESADV::PrvniNeprazdny together with "30", and the delivery description fills the eighth
    // element.
    if (v_.dopravce)
        r_.push_back(Segment("TDT").e("12").e("").e(TDESADV::PrvniNeprazdny(cisty("_DESADVModeOfTransport"), "30"))
                         .e("").e("").e("").e("").e(cisty("PopisDodavky")));
}

std::string Zapis::SqlMistaVykladky(bool sPolozkou) const {
    // With the stock-location column present, the call-off's stock location takes precedence, and
    // the unloading point is used only when the stock location is empty.
    const std::string vyraz =
        beh_.ExistujeStockLocation
            ? " (CASE WHEN ISNULL(oe._VDA_StockLocation, '') = '' THEN o.mistovykladky ELSE oe._VDA_StockLocation END) "
            : "o.mistovykladky";
    // With sPolozkou both values are returned: mistovykladkyPol for the items and the plain
    // unloading point for the header. Each is a MAX over all the note's lines, so the aggregate
    // returns a single row.
    std::string sql = sPolozkou ? "SELECT mistovykladkyPol=max(ISNULL( " + vyraz + " ,'')) " + kCR +
                                      "  ,mistovykladky=max(ISNULL(o.mistovykladky ,'')) "
                                : "SELECT mistovykladky=max(ISNULL( " + vyraz + " ,'')) ";
    // A movement line reaches its call-off through its contract line. With DokladPrikazu of 0,
    // null or below, the active call-off is taken, the fine one when DokladPrikazu is −1 and the
    // other kind otherwise; a positive DokladPrikazu names the call-off by ID.
    return sql + kCR + "FROM TabPohybyZbozi pz" + kCR +
           "INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) " + kCR +
           "\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)" +
           kCR + "LEFT JOIN TabOdvolavky_EXT oe on oe.ID=o.ID " + kCR +
           "WHERE /*ISNULL(o.mistovykladky,'')<>'' AND*/ pz.IDDoklad=" +
           celeCislo(beh_.Sloupec("IDDoklad"));
}

void Zapis::MistoHlavicky() {
    // misto_ is also read by PolozkyBaliku for the items' LOC 7 of type 20, so it must be set
    // before any item is written.
    misto_.clear();
    // Under the firm switch, the ship-to location of the destination organisation comes first; the
    // unloading-point query below runs only when that yields nothing.
    if (virek_) {
        host::HeQuery q = w_.Helios().OtevriSQL(std::string("SELECT coe._ShipToLocation ") + kCR + "FROM TabCisOrg co" +
                                                kCR + "INNER JOIN TabCisOrg_EXT coe on coe.ID=co.ID " + kCR +
                                                "WHERE co.CisloOrg=" + celeCislo(beh_.Sloupec("MuIdentifikator")));
        if (!q.JeKonec()) misto_ = plg::NVL(q.HodnotaPodleIndexu(0), "").toString();
    }
    if (!misto_.empty()) {
        switch (v_.umisteni) {
        // LOC 7 takes only the first three characters of the location. LOC11_24 takes the whole
        // text, and LOC11_20 also cuts it to three.
        case Umisteni::LOC7: r_.push_back(Segment("LOC").e("7").e(edi::Prvnich(misto_, 3))); break;
        case Umisteni::LOC11_24: r_.push_back(Segment("LOC").e("11").e(misto_).c("").c("92")); break;
        case Umisteni::LOC11_20: r_.push_back(Segment("LOC").e("11").e(edi::Prvnich(misto_, 3)).c("").c("92")); break;
        }
        return;
    }
    // Only type 20's placement asks for both values, because its header names the unloading point
    // while its items name the stock location.
    const bool sPolozkou = v_.umisteni == Umisteni::LOC11_20;
    host::HeQuery q = w_.Helios().OtevriSQL(SqlMistaVykladky(sPolozkou));
    while (!q.JeKonec()) {
        if (sPolozkou) {
            vykladka_ = w_.HodnotaPoleEDI(q, "mistovykladky");
            misto_ = w_.HodnotaPoleEDI(q, "mistovykladkyPol");
            // The header's LOC 11 is written only when the item location is non-empty, though it
            // carries the unloading point. vykladka_ is set on this path only.
            if (!misto_.empty()) r_.push_back(Segment("LOC").e("11").e(vykladka_).c("").c("92"));
        } else {
            // On this path both LOC 7 and LOC 11 get the first three characters.
            misto_ = edi::Prvnich(w_.HodnotaPoleEDI(q, "mistovykladky"), 3);
            if (!misto_.empty()) {
                if (v_.umisteni == Umisteni::LOC7)
                    r_.push_back(Segment("LOC").e("7").e(misto_));
                else
                    r_.push_back(Segment("LOC").e("11").e(misto_).c("").c("92"));
            }
        }
        q.Dalsi();
    }
}

void Zapis::PAC(std::int32_t pocet, const char* uroven, const std::string& kod, const std::string& nazev) {
    // PAC with a count, the level (35 for a package or pallet, 37 for auxiliary packaging), the
    // packaging code, and the buyer's name for it, cleaned for EDI and marked with code 92.
    r_.push_back(Segment("PAC").e(std::to_string(pocet)).e("").c(uroven).c(kod).e(w_.UpravTextEDI(nazev)).c("").c("92"));
}

void Zapis::Baleni(const TStrukturaPolozek& s) {
    index_ = std::make_unique<TBaleniPolozek>(s);
    for (const auto& A : s.Baleni) {
        // Only auxiliary packaging that sits on a pallet is collected here: rows that are neither
        // "S" packages nor pallets. Auxiliary packaging held by a loose package is written through
        // HeldBy below.
        if (A->BalikTyp == "S" || A->JePaleta()) continue;
        if (!A->IDPalety.isNullOrEmpty()) pomocnePalety_[A->IDPalety.toInt64()].push_back(A.get());
    }
    // Pallets without auxiliary packaging get this empty list, so Paleta always receives a list.
    static const std::vector<const TBaleni*> zadne;

    // Loose packages come first, grouped line by line in the structure's line order; then every
    // pallet follows, so the CPS numbers rise in that same order.
    for (const auto& L : s.Polozky) {
        for (const TBaleni* B : index_->Radky(L->IDPolozky)) {
            if (!JeVolnyBalik(*B, L->IDPolozky)) continue;
            r_.push_back(Segment("CPS").e(std::to_string(cps_.Dalsi())).e("").e("4"));
            SkupinaBaliku(*B, *L, false);
            // The auxiliary packaging that the loose package holds goes out as level 37 right
            // after the package group, each with its tare weight when weights are on.
            for (const TBaleni* A : s.IndexBaleni().HeldBy(B->IDObalu)) {
                PAC(A->Mnozstvi, "37", A->PackagingCode, A->NazevObaluBuyer);
                if (vahy()) r_.push_back(Segment("MEA").e("AAY").e("T").e("KGM").c(W(A->hmotnost, dec_)));
            }
            if (!v_.polozkaZaVolnymi) PolozkyBaliku(*L, B);
        }
        // With polozkaZaVolnymi the line's items are written once with the whole line quantity.
        // This happens for every line, even one that has no loose package.
        if (v_.polozkaZaVolnymi) PolozkyBaliku(*L, nullptr);
    }
    for (const TBaleni* P : index_->Palety()) {
        auto it = pomocnePalety_.find(P->IDObalu);
        // The list is passed by value, so Paleta can shorten its copy without changing the map.
        Paleta(s, *P, it == pomocnePalety_.end() ? zadne : it->second);
    }
}

void Zapis::Paleta(const TStrukturaPolozek& s, const TBaleni& P, std::vector<const TBaleni*> pomocne) {
    // The pallet's CPS number is kept so that every package on it names the pallet as its parent,
    // as in CPS+7+5+1.
    const int cisloPalety = cps_.Dalsi();
    r_.push_back(Segment("CPS").e(std::to_string(cisloPalety)).e("").e("3"));
    if (v_.paletaPomocnePrvni) {
        // The first auxiliary packaging of the pallet names it, and takes the pallet's name.
        if (pomocne.size() > 1) pomocne.resize(1);
        if (!pomocne.empty()) PAC(P.Mnozstvi, "35", P.PackagingCode, pomocne[0]->NazevObaluBuyer);
    } else {
        PAC(P.Mnozstvi, "35", P.PackagingCode, P.NazevObaluBuyer);
    }
    if (P.Stohovatelnost > 0)
        r_.push_back(Segment("QTY").e("171").c(std::to_string(P.Stohovatelnost)).c("PCE"));
    // The number of packages per pallet unit is rounded to the nearest whole number: 24 packages
    // inside a row of 2 pallets gives 12.
    const double naJednotku = std::nearbyint(s.PocetBaleniUvnitr(P) / delitel(P));
    r_.push_back(Segment("QTY").e("189").c(std::to_string(static_cast<long long>(naJednotku))).c("PCE"));
    // One label block per pallet label.
    for (std::int64_t K : P.oStitky) StitekPalety(s, P, K);
    for (const TBaleni* X : pomocne) {
        PAC(X->Mnozstvi, "37", X->PackagingCode, v_.paletaPomocnePrvni ? P.NazevObaluBuyer : X->NazevObaluBuyer);
        if (vahy()) r_.push_back(Segment("MEA").e("AAY").e("T").e("KGM").c(W(X->hmotnost, dec_)));
    }
    // The packages on the pallet are taken line by line in the structure's line order; each gets
    // CPS level 1 under the pallet, its group and its items.
    for (const TPolDokladu* L : index_->PolozkyNaPalete(P))
        for (const TBaleni* S : index_->NaPalete(L->IDPolozky, P)) {
            r_.push_back(Segment("CPS").e(std::to_string(cps_.Dalsi())).e(std::to_string(cisloPalety)).e("1"));
            SkupinaBaliku(*S, *L, true);
            PolozkyBaliku(*L, S);
        }
}

void Zapis::StitekPalety(const TStrukturaPolozek& s, const TBaleni& P, std::int64_t K) {
    // Pallets of kind "M" carry the label kind 6J; every other kind carries 5J.
    const std::string M = P.BalikTyp == "M" ? "6J" : "5J";
    const double n = delitel(P);
    r_.push_back(Segment("PCI").e("17").e("").e("").e(M).c("").c("5"));
    // The label goes out as a nine-digit number, with a long form made of the kind, "UN", the
    // supplier DUNS and the number.
    r_.push_back(Segment("GIN").e("ML").e(edi::Cislo9(K)).c(M + "UN" + duns_ + edi::Cislo9(K)));
    std::vector<std::int64_t> jednotka;
    // The unit labels that StitkyObalu gives for label K go out as AW GIN segments, five to a
    // segment. Rows with dlouheAW add the long form "1JUN" and the DUNS before each number.
    s.StitkyObalu(P, jednotka, K);
    BehStitku("AW", jednotka, v_.dlouheAW ? "1JUN" + duns_ : std::string(), false);
    r_.push_back(Segment("COD").e("NO"));
    if (vahy()) {
        // Pallet weights are per unit of the row, with the tare weight written only for rows that
        // ask for it.
        r_.push_back(Segment("MEA").e("AAZ").e("AAB").e("KGM").c(W(P.HmotnostHruba / n, dec_)));
        r_.push_back(Segment("MEA").e("AAZ").e("AAA").e("KGM").c(W(P.HmotnostCista / n, dec_)));
        if (v_.meaTaraPalety) r_.push_back(Segment("MEA").e("AAZ").e("T").e("KGM").c(W(P.hmotnost, dec_)));
    }
    if (P.BalikTyp == "M")
        r_.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(s.MnozstviZboziVBaleni(P) / n)).c(s.MJZboziVObalu(P)));
}

// The package group up to its labels: loose packages (level 4) and packages on a pallet.
void Zapis::SkupinaBaliku(const TBaleni& B, const TPolDokladu& L, bool naPalete) {
    const double n = delitel(B);
    PAC(B.Mnozstvi, "35", B.PackagingCode, B.NazevObaluBuyer);
    if (vahy()) {
        // Gross and net weight per unit of the row. On a pallet the tare is their difference:
        // gross 12 and net 10 over Mnozstvi 2 give a tare of 6 − 5 = 1.
        r_.push_back(Segment("MEA").e("AAY").e("G").e("KGM").c(W(B.HmotnostHruba / n, dec_)));
        r_.push_back(Segment("MEA").e("AAY").e("AAL").e("KGM").c(W(B.HmotnostCista / n, dec_)));
        if (naPalete)
            r_.push_back(Segment("MEA").e("AAY").e("T").e("KGM").c(W(B.HmotnostHruba / n - B.HmotnostCista / n, dec_)));
    }
    if (B.Stohovatelnost > 0) r_.push_back(Segment("QTY").e("171").c(std::to_string(B.Stohovatelnost)).c("PCE"));
    r_.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(B.MnozstviVObalu)).c(L.mj));
    r_.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
    // The batch block is written only for rows that ask for it, and only under the firm switch.
    if (v_.davky && virek_) Davka(B);
    BehStitku("ML", B.oStitky, "1JUN" + duns_, true);
}

void Zapis::Davka(const TBaleni& B) {
    // Only the first matching serial-number row is read; with no row, or an empty expiry date or
    // batch, nothing is written.
    host::HeQuery q = w_.Helios().OtevriSQL("select TOP 1 datexpirace from hvw_ZTabVyrCislaOmbre where VyrobniCislo = " +
                                            plg::SqlNText(B.Sarze));
    if (q.JeKonec()) return;
    const Variant expirace = q.HodnotaPodleJmena("datexpirace");
    if (plg::JePrazdny(expirace) || B.Sarze.empty()) return;
    // The batch number and its expiry date as CCYYMMDD (format 102).
    r_.push_back(Segment("GIR").e("1").e(B.Sarze).c("BX"));
    r_.push_back(Segment("DTM").e("36").c(edi::YYYYMMDD(expirace.toDateTime())).c("102"));
}

// Labels five to a GIN segment; with pci99 a new PCI opens every 99 GIN segments of a package.
void Zapis::BehStitku(const char* kvalifikator, const std::vector<std::int64_t>& stitky, const std::string& dlouhy,
                      bool pci99) {
    // Segments are built as needed: 12 labels make three GIN segments holding 5, 5 and 2 numbers,
    // and an empty list writes nothing.
    std::optional<Segment> gin;
    std::int64_t pocetGIN = 0;
    for (std::size_t k = 0; k < stitky.size(); ++k) {
        if (!gin) gin.emplace(Segment("GIN").e(kvalifikator));
        gin->e(edi::Cislo9(stitky[k]));
        if (!dlouhy.empty()) gin->c(dlouhy + edi::Cislo9(stitky[k]));
        const bool posledni = k + 1 == stitky.size();
        if ((k + 1) % 5 == 0 || posledni) {
            r_.push_back(*gin);
            gin.reset();
            ++pocetGIN;
            // The extra PCI comes after every 99th GIN only while labels remain, so a package
            // never ends on a bare PCI; the first appears after 495 labels.
            if (pci99 && pocetGIN % 99 == 0 && !posledni) r_.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
        }
    }
}

// The line items of delivery line L under package B (none: the line's own group of type 21).
void Zapis::PolozkyBaliku(const TPolDokladu& L, const TBaleni* B) {
    // The firm's per-package quantities and unique line numbers apply only under the firm switch
    // and on rows without pevnaPolozka.
    const bool firma = virek_ && !v_.pevnaPolozka;
    r_.push_back(Segment("LIN").e(std::to_string(L.Poradi)).e("").e(L.ExtCisloZbozi).c("IN"));
    // Buyers flagged with OdbGenerationStatus 1 get the line's generation status as code DR in
    // place of the item number and its change statuses.
    if (plg::NVL(beh_.Sloupec("OdbGenerationStatus"), std::int32_t(0)).toDouble() == 1) {
        r_.push_back(Segment("PIA").e("1").e(w_.UpravTextEDI(L.GenerationStatus)).c("DR"));
    } else {
        Segment pia("PIA");
        pia.e("1").e(w_.UpravTextEDI(L.CisloZbozi)).c("SA");
        if (beh_.ExistujeStatusZmeny) {
            // One query per delivery line: its packages repeat the line's item group.
            auto it = statusy_.find(L.IDPolozky);
            // Cached by line ID, since the same line's items repeat once per package.
            if (it == statusy_.end()) it = statusy_.emplace(L.IDPolozky, w_.StatusyPolozky(L.IDPolozky)).first;
            pia.fragment(it->second);
        }
        r_.push_back(pia);
    }
    r_.push_back(Segment("IMD").e("").e("").e(L.VDA4987_CodeUsage).c("").c("272").c(w_.UpravTextEDI(edi::Prvnich(L.Nazev1, 35))));
    // The quantity in the package is its unit count times the quantity per unit; without a
    // package, the line quantity is used. For example, 3 packages of 20 give 60.
    const double vBaliku = B ? B->Mnozstvi * B->MnozstviVObalu : L.Mnozstvi;
    r_.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(firma ? vBaliku : L.Mnozstvi)).c(L.mj));
    // Without the firm's quantities, QTY 12 keeps the line total, and QTY 11 adds the package's
    // share when it differs, such as 100 and 60.
    if (B && !firma && L.Mnozstvi != vBaliku)
        r_.push_back(Segment("QTY").e("11").c(plg::FloatNaTextTecka(vBaliku)).c(L.mj));
    if (!L.ObvyklaZemePuvodu.empty()) r_.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu));
    Segment aau("RFF");
    aau.e("AAU").c(TDESADV::CisloStitku(beh_.Sloupec("ParovaciZnak")));
    // The line number is the firm's unique number for the line's order under the firm switch, and
    // the order itself otherwise; a line of order 0 gets no number.
    const std::int32_t cislo = firma ? beh_.CislaRadku->UnikatniCislo(L.Poradi) : L.Poradi;
    if (L.Poradi != 0) aau.c(std::to_string(cislo));
    r_.push_back(aau);
    r_.push_back(Segment("DTM").e("171").c(edi::YYYYMMDD(beh_.Sloupec("DatumVystaveni").toDateTime())).c("102"));
    Segment on("RFF");
    on.e("ON").c(L.ExtCisloKontraktu);
    if (v_.onSPozici && !L.PCPolkontraktu.empty()) on.c(L.PCPolkontraktu);
    r_.push_back(on);
    switch (v_.umisteni) {
    case Umisteni::LOC7:
        r_.push_back(Segment("LOC").e("11").e(L.mistovykladky).c("").c("92"));
        r_.push_back(Segment("LOC").e("7").e(L.mistovykladky).c("").c("92"));
        break;
    case Umisteni::LOC11_24:
        // Under the firm switch LOC 159 takes the buyer's second name; otherwise it takes the
        // line's unloading point.
        r_.push_back(Segment("LOC").e("159").e(virek_ ? beh_.Hodnota("OdbDruhyNazev") : L.mistovykladky).c("").c("92"));
        break;
    case Umisteni::LOC11_20:
        // Type 20 items name the location found by MistoHlavicky, and none when it is empty.
        if (!misto_.empty()) r_.push_back(Segment("LOC").e("7").e(misto_).c("").c("92"));
        break;
    }
}

}  // namespace

// Called with the document query set on the note's row; a type missing from the table is a program
// error rather than a user message, hence logic_error.
void DESADV_VDA4987(TDESADVBeh& beh) {
    for (const VDA4987& v : kVDA4987)
        if (v.typ == beh.Zapisovac.TypExport) {
            Zapis(beh, v).Zprava();
            return;
        }
    throw std::logic_error("Typ exportu " + std::to_string(beh.Zapisovac.TypExport) + " nemá variantu VDA 4987.");
}

}  // namespace lessar

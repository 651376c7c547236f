#pragma once
// The partner variants of the DESADV writer, one small file each over the segment core, and
// the table that chooses one by export type. A variant is entered with the document query on
// the note's row and Radky empty; it writes the whole interchange (UNA or UNB to UNZ) and
// raises an exception with a message to abort the note.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dispatch/desadv/desadv.h"
#include "dispatch/structure/struktura_polozek.h"

namespace lessar {

using TVariantaDESADV = void (*)(TDESADVBeh&);

void DESADV_D96A_A01052_17(TDESADVBeh& beh);  // MAN, subcontract A01052
void DESADV_D96A_33(TDESADVBeh& beh);         // KION
void DESADV_D97A_18(TDESADVBeh& beh);         // "DESADV v97A Delphi Vega"
void DESADV_D97A_19(TDESADVBeh& beh);         // Benteler
void DESADV_D07A_10_29(TDESADVBeh& beh);      // Bosch, Bosch RO
void DESADV_D96A_8_35(TDESADVBeh& beh);       // Faurecia, Yanfeng
void DESADV_D96A_7(TDESADVBeh& beh);          // Treves
void DESADV_D97A_11(TDESADVBeh& beh);         // Hanon, Visteon
void DESADV_D98A_12(TDESADVBeh& beh);         // Magna
void DESADV_D96A_A01051_13(TDESADVBeh& beh);  // "DESADV vD96A Grupo", types 13 and 22
void DESADV_D96A_A01051_28(TDESADVBeh& beh);  // "DESADV vD96A Adient"
void DESADV_D96A_A01051_32(TDESADVBeh& beh);  // "DESADV vD96A Adient Žilina"
void DESADV_D01B_EAN007_16(TDESADVBeh& beh);  // "DESADV vD01B Sportisimo"
void DESADV_D96A_A01051_34(TDESADVBeh& beh);  // "DESADV vD96A Faurecia Ombre"
void DESADV_D96A_A01051_27(TDESADVBeh& beh);  // "DESADV vD96A Faurecia V2"
void DESADV_D97A_36(TDESADVBeh& beh);         // "DESADV v97A Estra"
void DESADV_D07A_GMI021_14(TDESADVBeh& beh);  // "DESADV v07A Hella"
void DESADV_VDA4987(TDESADVBeh& beh);         // VDA 4987: types 9, 30, 21, 24 and 20

// The variant of an export type; nullptr for a type whose variant this version does not have.
TVariantaDESADV VariantaDESADV(std::uint8_t typExport);

// The failure of a type without a variant (the note fails, no file, nothing logged).
std::string ZpravaBezVarianty(std::uint8_t typExport);

// A package of kind "S" of the line that lies on no pallet.
inline bool JeVolnyBalik(const TBaleni& b, std::int32_t idPolozky) {
    return b.IDPolozky == idPolozky && b.BalikTyp == "S" && b.IDPalety.isNullOrEmpty();
}
// A package of kind "S" of the line that lies on the pallet.
inline bool JeBalikNaPalete(const TBaleni& b, std::int32_t idPolozky, const TBaleni& paleta) {
    return b.IDPolozky == idPolozky && b.BalikTyp == "S" && !b.IDPalety.isNullOrEmpty() &&
           b.IDPalety.toInt64() == paleta.IDObalu;
}

// The packages of a note by delivery line, so that a variant's loops over lines, pallets and
// packages stay linear in the note's size (a note may have a thousand lines).
class TBaleniPolozek {
public:
    explicit TBaleniPolozek(const TStrukturaPolozek& s);
    // The rows of the line, in the structure's order.
    const std::vector<const TBaleni*>& Radky(std::int32_t idPolozky) const;
    // The pallets ("M" and "G") in the structure's order.
    const std::vector<const TBaleni*>& Palety() const { return palety_; }
    // The pallets on which the line has a row (TStrukturaPolozek::JePolozkaNaPalete), in the
    // structure's order.
    const std::vector<const TBaleni*>& PaletyPolozky(std::int32_t idPolozky) const;
    // The lines with a row on the pallet, in the order of the structure's lines.
    const std::vector<const TPolDokladu*>& PolozkyNaPalete(const TBaleni& paleta) const;
    // The line has a package of kind "S" on no pallet (ExistujeBalikBezPalety without batches).
    bool MaVolnyBalik(std::int32_t idPolozky) const { return volne_.count(idPolozky) != 0; }
    // The line's rows that lie on the pallet (JeBalikNaPalete), in the structure's order.
    const std::vector<const TBaleni*>& NaPalete(std::int32_t idPolozky, const TBaleni& paleta) const;

private:
    struct HashRadkuPalety {
        std::size_t operator()(const std::pair<std::int32_t, std::int64_t>& k) const {
            return std::hash<std::int64_t>{}(k.second) * 31 + std::hash<std::int32_t>{}(k.first);
        }
    };

    std::unordered_map<std::int32_t, std::vector<const TBaleni*>> radky_;
    std::vector<const TBaleni*> palety_;
    std::unordered_map<std::int32_t, std::vector<const TBaleni*>> paletyPolozky_;
    std::unordered_map<const TBaleni*, std::vector<const TPolDokladu*>> polozkyNaPalete_;
    std::unordered_set<std::int32_t> volne_;
    std::unordered_map<std::pair<std::int32_t, std::int64_t>, std::vector<const TBaleni*>, HashRadkuPalety> naPalete_;
};

// The detail that types 17 and 33 share: for each line its packages on no pallet (a CPS of
// the given level, then the line's package group), then each pallet (CPS level 3, then what the
// variant writes of the pallet) followed, line by line, by the packages on it (CPS naming the
// pallet, level 1, then the package group).
void BalikyAPalety(TDESADVBeh& beh, const TStrukturaPolozek& s, const char* urovenVolneho,
                   const std::function<void(const TBaleni& B, const TPolDokladu& L)>& skupinaBaleni,
                   const std::function<void(const TBaleni& P)>& paleta);

// A party's name and address after its identification: an empty element, name and street in
// components of at most 35 characters (two at most), the town cut to 35, an empty element, the
// postcode and the country; every column read through HodnotaPoleEDI.
// With zemeJenNeprazdna an empty country adds no element.
void AdresaStrany(const TDESADVBeh& beh, edi::Segment& s, const char* jmeno, const char* ulice, const char* mesto,
                  const char* psc, const char* zeme, bool zemeJenNeprazdna = false);
// The supplier number filled on the left with "0" to 10 characters when it is shorter.
std::string CisloDodavatele10(const std::string& cislo);

// The packaging detail of the variants that walk the structure by its indexes, each entered
// where its variant has written the head and leaving in beh.Radky what the variant writes
// there (types 14, 34 and 36 from the structure; 10 and 29 from the main structure and the
// structure of the auxiliary packaging, the warehouse sub-variant with sklad).
void DetailGMI021_14(TDESADVBeh& beh, const TStrukturaPolozek& s);
void DetailA01051_34(TDESADVBeh& beh, const TStrukturaPolozek& s, edi::CPSCitac& cps);
void DetailD97A_36(TDESADVBeh& beh, const TStrukturaPolozek& s);
void DetailGMI022_10_29(TDESADVBeh& beh, bool sklad, const TStrukturaPolozek& hlavni,
                        const TStrukturaPolozek& pomocne);

// The note's item-and-package structure: the warehouse firm's (struktura_polozek_virek.h, with
// the export type) when the variant asks for it and the own organisation is that firm, the
// standard one otherwise.
std::unique_ptr<TStrukturaPolozek> StrukturaDokladu(const TDESADVBeh& beh, bool virekMozny = true);

// The question before a note whose lines are not fully packed; No ends the note with
// "Export přerušen uživatelem".
void OtazkaNezabaleni(const TDESADVBeh& beh, const TStrukturaPolozek& s);

// A package of the kind: the same packaging card and the same quantity per package (a kind
// made by GetDist...: two kinds of one card differ in the quantity).
inline bool JeDruhu(const TBaleni& b, const TObalKmen& druh) {
    return b.IDKZObal == druh.IDKZObal && b.MnozstviVObalu == druh.MnozstviVObalu;
}

// The pallets of each kind of GetDistBalPalety_IDKZObal (by the kind's place in its list), each
// in list order: what a walk over every pallet for each kind finds, gathered in one pass.
std::vector<std::vector<const TBaleni*>> PaletyDruhu(const TStrukturaPolozek& s, IObalKmenListWrapper& druhy);

// One label line per number of the package's labels (its range StitekPrvni to StitekPosledni, or,
// for a row that stands for several merged ones, all their labels), each number written with nine
// digits at least; a package whose first label is 0 gets none.
void PridejRozsahStitku(edi::Radky& radky, const TBaleni& b,
                        const std::function<edi::Segment(const std::string& cislo)>& tvurce);

// Shared by the variants: the two identification checks before any line.
void KontrolaOdetteID(const TDESADVBeh& beh, bool teckaNaKonciOdberatele);
// The head of the D.97A messages of types 18 and 19: UNB (UNOA of the given version, Odette
// identifications), UNH, BGM 351, DTM 137 and 11, and the three MEA AAX (handling units, gross
// and net weight).
void HlavickaD97A(TDESADVBeh& beh, const char* verzeSyntaxe);
// The delivery lines of type 16 with the goods' bar codes, as the statement is sent.
std::string SqlPolozkyEAN007(int idDoklad);
// AdresaStrany with the document query's columns of the prefix (Odb, Dod, Mu, FFW): <prefix>Jmeno,
// Ulice, Mesto, PSC, zeme.
void StranaNAD(const TDESADVBeh& beh, edi::Segment& s, const std::string& prefix, bool zemeJenNeprazdna = false);
// The unloading points of the note's call-offs (one query, "SELECT DISTINCT" or the MAX form).
std::string SqlMistaVykladky(int idDoklad, bool jenNejvyssi);
// The delivered cumulative quantity ("dodano") of the call-off of one delivery line.
std::string SqlDodanoOdvolavky(int idPolozky);

}  // namespace lessar

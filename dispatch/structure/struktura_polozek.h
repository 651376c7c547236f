#pragma once
// The item-and-package structure of one delivery note: its items (TPolDokladu) and its
// packaging rows (TBaleni: package units "S", pallets "M", mixed pallets "G", auxiliary
// packaging), with labels, places on pallets and weights. Built completely from the database
// through the host context when constructed, read only afterwards (the writers only mark rows
// as used). Both message writers read it; the customer variant (struktura_polozek_virek.h)
// replaces the package loader and the label lookup.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/helios.h"
#include "platform/com.h"
#include "platform/variant.h"

namespace lessar {

// One packaging row.
class TBaleni {
public:
    // IDPalety of a pallet or mixed-pallet row in the standard structure: a value that no
    // row's IDObalu can take (row IDs are positive, mixed-pallet identities lie between
    // -999999999 and 0), so a pallet never counts as lying on no pallet nor on another row.
    static constexpr std::int32_t kIDPaletyPalety = std::numeric_limits<std::int32_t>::min();

    std::int32_t IDPolozky = 0;
    std::int32_t IDDoklad = 0;
    std::int32_t IDObalu = 0;
    platform::Variant IDNadrizene = platform::Variant::null();
    platform::Variant IDPalety = platform::Variant::null();
    std::int32_t IDKZObal = 0;
    std::string BalikTyp;
    std::int64_t StitekPrvni = 0;
    std::int64_t StitekPosledni = 0;
    std::int32_t Mnozstvi = 0;
    double MnozstviVObalu = 0.0;
    std::string NazevObaluBuyer;
    std::string Sarze;
    platform::DateTime SarzeDatPorizeni;
    platform::DateTime SarzeDatExpirace;
    std::string PackagingCode;
    std::vector<std::int64_t> oStitky;
    double hmotnost = 0.0;
    double HmotnostCista = 0.0;
    double HmotnostHruba = 0.0;
    std::int32_t Stohovatelnost = 0;
    bool Pouzito = false;
    // The row stands for several merged rows: its labels (oStitky) are not one range, so a record
    // that can carry only a range (VDA 4913) carries none for it.
    bool Slouceno = false;
    std::int32_t RHloubka = 0;
    std::int32_t RSirka = 0;
    std::int32_t RVyska = 0;
    std::string Lessar_PropertyCode_715015;
    std::string Lessar_PackagingCode_715014;

    // "M" or "G".
    bool JePaleta() const;

    // The IDObalu of the row this one belongs to, 0 when it belongs to none: the standard
    // loader marks no parent with Null, the warehouse loader with 0, and 0 names no row.
    std::int32_t Nadrizene() const { return IDNadrizene.isNullOrEmpty() ? 0 : IDNadrizene.toInt(); }

    // Fills oStitky from the label range read from the database: every number from the first
    // to the last. A row without labels (either end Null, or 0 as the warehouse loader writes
    // for rows that carry none) has an empty list: no message carries a label 0.
    void NaplnStitky(const platform::Variant& prvni, const platform::Variant& posledni);
};

// One item of the delivery note.
class TPolDokladu {
public:
    std::int32_t IDPolozky = 0;
    std::int32_t IDDoklad = 0;
    std::int32_t Poradi = 0;
    std::string ExtCisloZbozi;
    std::string CisloZbozi;
    double Mnozstvi = 0.0;
    std::string mj;
    platform::DateTime PozadDatDod;
    std::string mistovykladky;
    std::string ExtCisloKontraktu;
    std::string ObvyklaZemePuvodu;
    std::string Nazev1;
    std::int32_t PoradovaCislo = 0;
    std::string Lessar_CodeUsage_714015;
    std::string VDA4987_CodeUsage;
    double hmotnost = 0.0;
    std::string GenerationStatus;
    std::string ROHS;
    std::string Batch1;
    platform::DateTime Batch1DatPorizeni;
    platform::DateTime Batch1DatExpirace;
    std::string Nazev2;
    std::string PCPolkontraktu;
};

using TBaleniList = std::vector<std::unique_ptr<TBaleni>>;
using TPolozkyList = std::vector<std::unique_ptr<TPolDokladu>>;

// The rows of a package list by item, by the pallet they lie on, by their own identity and by
// their first label, each in list order, so that a query for one item or one pallet visits
// only its own rows and a note costs in proportion to its size. It keeps no counts, weights or
// labels (the writers change those on the rows), only where each row belongs: the loaders set
// that, and nothing changes it afterwards. Made on first use and made again when the list has
// been replaced, grown or shrunk since (For); a loader that re-links rows of a list it is still
// building scans that list instead.
class PackageIndex {
public:
    // The index of the list, made anew unless it is the one of this very list as it stands.
    const PackageIndex& For(const TBaleniList& list);
    void Forget() { list_ = nullptr; }

    // The rows of the item, and the rows whose IDPalety is the ID (JeIDPalety), in list order.
    const std::vector<TBaleni*>& OfItem(std::int32_t idPolozky) const;
    const std::vector<TBaleni*>& OnPallet(std::int64_t idPalety) const;
    // The rows with the IDObalu (a pallet's ID may name several), and the auxiliary rows (neither
    // "S" nor a pallet) whose IDNadrizene is the ID, in list order.
    const std::vector<TBaleni*>& WithID(std::int64_t idObalu) const;
    const std::vector<TBaleni*>& HeldBy(std::int64_t idNadrizene) const;
    // The first row with the IDObalu, or with the first label; nullptr when none.
    TBaleni* First(std::int32_t idObalu) const;
    TBaleni* FirstWithLabel(std::int64_t stitekPrvni) const;

private:
    const TBaleniList* list_ = nullptr;
    const void* rows_ = nullptr;
    std::size_t size_ = 0;
    std::unordered_map<std::int32_t, std::vector<TBaleni*>> items_;
    std::unordered_map<std::int64_t, std::vector<TBaleni*>> pallets_;
    std::unordered_map<std::int64_t, std::vector<TBaleni*>> withID_;
    std::unordered_map<std::int64_t, std::vector<TBaleni*>> heldBy_;
    std::unordered_map<std::int32_t, TBaleni*> ids_;
    std::unordered_map<std::int64_t, TBaleni*> labels_;
};

// The first item of each IDPolozky in an item list, made and made again as PackageIndex.
class ItemIndex {
public:
    TPolDokladu* First(const TPolozkyList& list, std::int32_t idPolozky);
    void Forget() { list_ = nullptr; }

private:
    const TPolozkyList* list_ = nullptr;
    const void* rows_ = nullptr;
    std::size_t size_ = 0;
    std::unordered_map<std::int32_t, TPolDokladu*> first_;
};

// One packaging kind with a summed count.
struct TObalKmen {
    std::int32_t IDKZObal = 0;
    std::string BalikTyp;
    std::int32_t Mnozstvi = 0;
    double MnozstviVObalu = 0.0;
    std::string NazevObaluBuyer;

    static TObalKmen Create(std::int32_t AIDKZObal, std::string ABalikTyp, std::int32_t AMnozstvi,
                            double AMnozstviVObalu, std::string ANazevObaluBuyer);
};

// Distinct packaging kinds, keyed by the packaging card and the quantity per package; freed
// when the last reference goes.
class IObalKmenListWrapper : public platform::IUnknown {
public:
    static constexpr platform::IID iid = platform::guid("{B3B2A661-3815-4E56-8C72-7D2B57853848}");
    static bool supports(const platform::IID& id) { return id == iid || IUnknown::supports(id); }

    // The entries in the order of first occurrence; owned by the wrapper.
    virtual const std::vector<TObalKmen>& GetList() = 0;
    // The first entry with the row's IDKZObal and exactly its MnozstviVObalu; -1 when none.
    virtual int IndexOf(const TBaleni& aBaleni) = 0;
    // Adds the row's Mnozstvi to its entry, or appends a new entry made from the row.
    virtual void Add(const TBaleni& aBaleni) = 0;

protected:
    ~IObalKmenListWrapper() = default;
};

class TObalKmenListWrapper final : public platform::ComObject<IObalKmenListWrapper> {
public:
    static platform::ComPtr<IObalKmenListWrapper> Create();

    const std::vector<TObalKmen>& GetList() override { return FList; }
    int IndexOf(const TBaleni& aBaleni) override;
    void Add(const TBaleni& aBaleni) override;

private:
    TObalKmenListWrapper() = default;
    // The entry of each card and quantity per package, so that a list of many kinds is searched
    // at once; a quantity that equals nothing (NaN) is never entered and never found.
    struct Klic {
        std::int32_t IDKZObal;
        double MnozstviVObalu;
        bool operator==(const Klic& k) const { return IDKZObal == k.IDKZObal && MnozstviVObalu == k.MnozstviVObalu; }
    };
    struct HashKlice {
        std::size_t operator()(const Klic& k) const;
    };
    std::vector<TObalKmen> FList;
    std::unordered_map<Klic, int, HashKlice> FIndex;
};

class TStrukturaPolozek {
public:
    // Loads packages and items of the note, checks the packing and computes the weights.
    // A failing query raises the host's error; nothing is kept.
    static std::unique_ptr<TStrukturaPolozek> Create(const host::Helios& aHelios, std::int32_t aIDDoklad,
                                                     std::uint8_t aTypExport);
    virtual ~TStrukturaPolozek();
    TStrukturaPolozek(const TStrukturaPolozek&) = delete;
    TStrukturaPolozek& operator=(const TStrukturaPolozek&) = delete;

    bool PolozkyJsouSarze() const { return FPolozkyJsouSarze; }

    // Queries (where several entries match, the first in list order counts).
    TPolDokladu& Polozka(std::int32_t aIDPolozky) const;
    TBaleni& Balik(std::int32_t aIDBaleni, const TBaleniList* aBalList = nullptr) const;
    bool JePolozkaNaPalete(std::int32_t aIDPolozky, std::int32_t aIDPalety) const;
    std::int32_t PocetBaleniUvnitr(const TBaleni& aBaleni, const TBaleniList* aList = nullptr) const;
    double MnozstviZboziVBaleni(const TBaleni& aBaleni) const;
    std::string MJZboziVObalu(const TBaleni& aBaleni) const;
    virtual void StitkyObalu(const TBaleni& aBaleni, std::vector<std::int64_t>& ListKnaplneni,
                             std::int64_t aStitek) const;
    bool ExistujeBalikBezPalety(std::int32_t aIDPolozky, const std::string& aSarze) const;
    bool ExistujeBalikNaPalete(std::int32_t aIDPolozky, const std::string& aSarze) const;
    bool ExistujePaleta() const;
    double CelkovaHmotnostObalu() const;
    platform::ComPtr<IObalKmenListWrapper> GetDistBalPalety_IDKZObal() const;
    platform::ComPtr<IObalKmenListWrapper> GetDistBalPomocne_IDKZObal() const;
    platform::ComPtr<IObalKmenListWrapper> GetDistBalSPolozky_IDKZObal(std::int32_t aIDPohybZbozi) const;

    // The statements of the standard loaders, as they are sent.
    static std::string SqlBaleni(std::int32_t aIDDoklad);
    static std::string SqlPolozky(std::int32_t aIDDoklad, bool aPolozkyJsouSarze);

    // Baleni indexed, for the writers' per-item and per-pallet walks.
    const PackageIndex& IndexBaleni() const { return FIndexBaleni.For(Baleni); }

    std::string ZpravaONezabaleni;
    TBaleniList Baleni;
    TPolozkyList Polozky;

protected:
    TStrukturaPolozek(const host::Helios& aHelios, std::int32_t aIDDoklad, std::uint8_t aTypExport);
    // The constructor's loading steps; called by Create after construction, so that the
    // variant's loader is the one that runs.
    void Nacti();
    virtual TBaleniList NactiBaleni();
    TPolozkyList NactiPolozky();

    // Shared with the variant.
    static bool JeIDPalety(const platform::Variant& aIDPalety, std::int32_t aID);
    static void PridejStitkyBaleni(const TBaleni& aBaleni, std::vector<std::int64_t>& aList);
    // The first item with the ID (nullptr when none).
    TPolDokladu* PrvniPolozka(std::int32_t aIDPolozky) const { return FIndexPolozek.First(Polozky, aIDPolozky); }

    host::Helios Helios;
    std::int32_t FIDDoklad = 0;
    bool FPolozkyJsouSarze = false;
    std::uint8_t FTypExport = 0;

private:
    std::string KontrolaZabaleni() const;
    void SpoctiHmotnosti();
    bool ExistujeBalik(std::int32_t aIDPolozky, const std::string& aSarze, bool naPalete) const;
    platform::ComPtr<IObalKmenListWrapper> DistBal(bool (*vyber)(const TBaleni&, std::int32_t),
                                                   std::int32_t arg) const;

    mutable PackageIndex FIndexBaleni;
    mutable ItemIndex FIndexPolozek;
};

}  // namespace lessar

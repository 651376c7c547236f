#pragma once
// The item-and-package structure of the user firm that picks its deliveries in the Ombrevar
// warehouse system: packages come from the warehouse system's label and packaging tables of
// the note's picking (not from the plug-in's packaging rows), with dimensions, loaded pallet
// heights for export types 10 and 29, and equal pallets and packages merged when the customer
// asks for it. The rows before merging stay in FBaleniOld for the label lookup of a pallet.
// Items, the packing check, the weights and every query are the standard structure's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/structure/struktura_polozek.h"

namespace lessar {

class TStrukturaPolozekVirek : public TStrukturaPolozek {
public:
    static std::unique_ptr<TStrukturaPolozekVirek> Create(const host::Helios& aHelios, std::int32_t aIDDoklad,
                                                          std::uint8_t aTypExport);
    ~TStrukturaPolozekVirek() override;

    // Labels of a package; for a pallet, those of the units that lay on the physical pallet
    // whose first label is aStitek, as loaded before merging.
    void StitkyObalu(const TBaleni& aBaleni, std::vector<std::int64_t>& ListKnaplneni,
                     std::int64_t aStitek) const override;

    // The rows as loaded, linked and with pallet heights, before merging.
    const TBaleniList& BaleniOld() const { return FBaleniOld; }

    // Merges equal pallets, then equal units, then equal auxiliary rows of a loaded list, as the
    // loader does when the customer asks for it; a row that stands for several keeps the place of
    // the first of them.
    static void SloucitBaleni(TBaleniList& aList);

    // The batches of the loader, as they are sent.
    static std::string SqlBaleniVirek(std::int32_t aIDDoklad);
    static std::string SqlSlouceni(std::int32_t aIDDoklad);

    // The registration number of the own organisation for which the writers choose this class.
    static constexpr const char* kICO = "81527346";

protected:
    TStrukturaPolozekVirek(const host::Helios& aHelios, std::int32_t aIDDoklad, std::uint8_t aTypExport);
    TBaleniList NactiBaleni() override;

private:
    void PriradPolozkyPaletam(TBaleniList& aList) const;
    void DoplnIDPolozky(TBaleniList& aList) const;
    static void SpoctiVyskyPalet(TBaleniList& aList);
    static void SloucitPalety(TBaleniList& aList);
    static void SloucitBalikyDruhu(TBaleniList& aList, bool jednotky);

    TBaleniList FBaleniOld;
    mutable PackageIndex FIndexBaleniOld;
};

}  // namespace lessar

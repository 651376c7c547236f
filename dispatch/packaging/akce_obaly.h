#pragma once
// The action module of the own browse "Obaly" (the packaging rows of goods-movement lines,
// view hvw_ExtTabObalyPZ): entering, ordering, copying and importing packaging rows, and
// numbering, showing and deleting their labels. GenerujStitky numbers labels for the
// delivery-note browses as well.
//
// Labels are numbered per calendar year over all documents: the next number above the year's
// highest. Every run that gives label numbers takes one exclusive application lock inside its
// transaction before it reads the year's highest number, so two users numbering at the same time
// wait for one another instead of getting the same numbers.

#include <cstdint>
#include <string>

#include "framework/core/akce_prehledu.h"

namespace lessar {

class TBaleni;

class TdmPlgExtTabObalyPZ : public plg::TplgAkcePrehledu {
public:
    TdmPlgExtTabObalyPZ(const host::Helios& aHelios, plg::TplgBrowse aBrowse, plg::TplgFormClass aPlgEditorClass);

    // New, edit and delete: the packaging dialog, which tells them apart by the command's hot key.
    void NovyObal();
    void OpravObal();
    void ZrusObal();
    // Swap the current row's position with its neighbour's on the same line.
    void PoradiMinus();
    void PoradiPlus();
    // Numbers the labels of the marked rows (else the current row); a refusal or failure is
    // shown to the user.
    void GenerujStitkyOznacenych();
    // A label series of the user's choice for the current row.
    void GenerujStitkySVyberem();
    void ZobrazStitky();
    void SmazStitky();
    void KopirujObaly();
    // The packaging of the whole delivery note of the browse's line from the warehouse system,
    // replacing all the packaging and labels the note's lines had, typed ones too; the question
    // before it says so.
    void ImportujObaly();

    // Numbers the labels of the marked rows of the calling browse: the own browse "Obaly" (its
    // packaging rows) or the delivery-note browses 18 and 69 (every packaging row of their
    // notes). Existing labels are replaced after the user agrees, in one transaction with the
    // new numbering.
    static void GenerujStitky(const host::Helios& aHelios);

    // The numbering batch over the packaging rows of a row-set expression ("(select ...)").
    // Every packaging row is numbered in a transaction of its own: rows done before a failure
    // keep their labels. With the existing labels deleted first (smazatStavajici) the whole
    // batch is one transaction: a failure leaves the labels as they were.
    static std::string SqlCislovaniStitku(const std::string& mnozina, bool smazatStavajici);
    // Label numbers run from 1 to 999999999 (nine digits, as the label table keeps them).
    static constexpr std::int64_t kPrvniCisloStitku = 1;
    static constexpr std::int64_t kPosledniCisloStitku = 999999999;

    // A series of labels for one packaging row, highest first, in one transaction; refused when
    // a number of the series is already used in that year. A first number outside the label
    // numbers, or a last one past them, raises std::runtime_error with the user's message before
    // anything is sent.
    static std::string SqlRadaStitku(std::int64_t idObalu, std::int32_t rok, std::int32_t prvni,
                                     std::int32_t pocet);
    // The label number as its text (at most 9 digits, as the label table keeps it); a longer
    // number raises std::runtime_error with the user's message.
    static std::string TextCislaStitku(std::int64_t cislo);

protected:
    // The dialogs the actions open (tests replace them).
    virtual void EvidenceObalu();
    virtual bool RadaStitku(int& prvni, int& pocet);
    virtual bool PocetKopii(int& pocet);

private:
    void ZmenPoradi(bool minus);
};

}  // namespace lessar

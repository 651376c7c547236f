#pragma once
// The packaging dialog "Obal" behind the three editing actions of the packaging browse: the hot
// key of the running host command decides whether it inserts (113), edits (13) or deletes (46)
// packaging rows (ExtTabObalyPZ) of the goods-movement line the browse was opened for
// (kontext_obalu.h). And the dialog "Generování řady štítků" that asks for the first number and
// the count of a label series.

#include <memory>

#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

class QComboBox;
class QPushButton;

namespace plg {
class TComboEditHE;
class TLocalField;
class TRxCalcEditHe;
}  // namespace plg

namespace lessar {

class TfrEvObaluForm : public plg::TfrmPlgPredek_Morvelan {
public:
    TfrEvObaluForm(QWidget* owner, host::Helios helios);
    ~TfrEvObaluForm() override;

    // The whole flow of the three actions; ends silently without a line context, without a hot
    // key, without a current row or when the row no longer exists.
    static void go(const host::Helios& Helios);

    // Proposes the quantity per package, the stackability and the indicator prescribed for the
    // chosen packaging item on the line's goods; nothing changes when there is no prescription.
    void NactiVychoziHodnotyObalu();

    plg::TLocalField* fieldIDObalu() const { return fieldIDObalu_; }
    plg::TLocalField* fieldIDVyrCS() const { return fieldIDVyrCS_; }
    plg::TComboEditHE* cSkupZbo() const { return cSkupZbo_; }
    plg::TComboEditHE* cRegCis() const { return cRegCis_; }
    plg::TComboEditHE* cNazev1() const { return cNazev1_; }
    plg::TComboEditHE* cSarze() const { return cSarze_; }
    plg::TRxCalcEditHe* cStohovatelnost() const { return cStohovatelnost_; }
    plg::TRxCalcEditHe* cMnozstvi() const { return cMnozstvi_; }
    plg::TRxCalcEditHe* cMnozstviVObalu() const { return cMnozstviVObalu_; }
    QComboBox* cLessar_71513_label_indicator() const { return cLessar_71513_label_indicator_; }
    QPushButton* OK() const { return ok_; }
    QPushButton* Storno() const { return storno_; }

    int IDHlava = 0;
    int IDRec = 0;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void NapojOvladace();
    void stiskOK();

    plg::TLocalField* fieldIDObalu_ = nullptr;
    plg::TLocalField* fieldIDVyrCS_ = nullptr;
    std::unique_ptr<plg::TLocalField> vlastniIDObalu_;  // until a binding takes them over
    std::unique_ptr<plg::TLocalField> vlastniIDVyrCS_;
    bool napojeno_ = false;

    plg::TComboEditHE* cSkupZbo_ = nullptr;
    plg::TComboEditHE* cRegCis_ = nullptr;
    plg::TComboEditHE* cNazev1_ = nullptr;
    plg::TComboEditHE* cSarze_ = nullptr;
    plg::TRxCalcEditHe* cStohovatelnost_ = nullptr;
    plg::TRxCalcEditHe* cMnozstvi_ = nullptr;
    plg::TRxCalcEditHe* cMnozstviVObalu_ = nullptr;
    QComboBox* cLessar_71513_label_indicator_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
};

class TformGenerovaniStitku : public plg::TfrmPlgPredek_Morvelan {
public:
    TformGenerovaniStitku(QWidget* owner, host::Helios helios);

    // Offers both values; on "Generuj" reads them back and returns true, on cancel returns false
    // and leaves them.
    static bool go(const host::Helios& Helios, int& PoradoveCislo, int& Mnozstvi);

    plg::TRxCalcEditHe* cPoradoveCislo() const { return cPoradoveCislo_; }
    plg::TRxCalcEditHe* cMnozstvi() const { return cMnozstvi_; }
    QPushButton* Generuj() const { return generuj_; }
    QPushButton* Storno() const { return storno_; }

private:
    plg::TRxCalcEditHe* cPoradoveCislo_ = nullptr;
    plg::TRxCalcEditHe* cMnozstvi_ = nullptr;
    QPushButton* generuj_ = nullptr;
    QPushButton* storno_ = nullptr;
};

}  // namespace lessar

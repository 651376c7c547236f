#pragma once
// TObjNapojStandard: the binding of up to three combo edits, three read-only edits and three
// labels to one record of a host catalogue, its key held in a TLocalField. Leaving a combo looks
// the typed text up (napoj_zaklad.h's lookup batch); its button, Ctrl+Enter or a failed lookup
// opens the host's browse; every change of the value refills the controls. Combo 1 may be a
// series (the catalogue's own series catalogue) that narrows the other combos. Subclasses: the
// order modification filtered by a goods card, and the goods card with its variant change.

#include <array>
#include <memory>
#include <string>

#include "framework/binding/napoj_zaklad.h"

class QAbstractButton;
class QAction;
class QMenu;

namespace plg {

struct TParametryNapoje {
    host::Helios helios;
    QWidget* form = nullptr;
    std::string HlavniTabulka;
    int browse = 0;
    std::string whereSys;
    std::string titulekPrenos;
    std::string SysNazevKey;
    TLocalField* fieldID = nullptr;
    TGetWhereSys GetWhereSys;
    TGetTitulekPrenos GetTitulekPrenos;
    TGetWhereSys DoplnujiciUQWhereSys;
    TGetWhereSys GetSoftWhereProPrenos;
};

class TObjNapojStandard : public TObjNapoj {
public:
    explicit TObjNapojStandard(const TParametryNapoje& p);
    ~TObjNapojStandard() override;

    TObjNapojStandard& AddCombo(QWidget* aCombo, const std::string& aSysNazev, TZarovnani aZarovnani);
    TObjNapojStandard& AddROEdit(QWidget* aEdit, const std::string& aSysNazev);
    TObjNapojStandard& AddLabel(QWidget* aLabel, const std::string& aSysNazev);
    TObjNapojStandard& SetCombo1AsRada(const std::string& aRada_Tabulka, int aRada_Browse,
                                       const std::string& aRada_WhereSys = {}, const std::string& aRada_SysNazev = {},
                                       TGetWhereSys aRada_GetWhereSys = {});

    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    bool dataOK() override;
    void nextControl() override;
    bool IsRO() override;
    virtual void VymazOstatni(TComboContrN* except);

    // The event handlers of combo i (1 to 3).
    void ComboChange(int i);
    void ComboExit(int i);
    void ComboButtonClick(int i);
    void HledejCombo(int i);
    void VyberCombo(int i);
    void HledejRadu();
    void VyberRadu();
    bool JeBlokovano(const std::string& value, TWinContrN* w);
    bool JeRada() const { return Rada_Browse != 0; }
    std::string SeznamSloupcu() const;

    bool KeyIsInt = false;
    std::string SysNazevKey;
    std::array<std::string, 3> SysNazevComboX;
    std::array<TZarovnani, 3> ZarovnaniComboX{TZarovnani::zrNic, TZarovnani::zrNic, TZarovnani::zrNic};
    std::array<std::unique_ptr<TComboContrN>, 3> ComboX;
    std::array<std::string, 3> SysNazevEditX;
    std::array<std::unique_ptr<TEditContrN>, 3> EditX;
    std::array<std::string, 3> SysNazevLabelX;
    std::array<std::unique_ptr<TLabelN>, 3> LabelX;
    TGetWhereSys GetSoftWhereProPrenos;
    int Rada_Browse = 0;
    std::string Rada_WhereSys;
    TGetWhereSys Rada_GetWhereSys;
    std::string Rada_HlavniTabulka;
    std::string Rada_SysNazev;

private:
    std::string RadaWhereSys() const;
    std::string podminkaRady() const;
};

class TObjNapojZakazModif : public TObjNapojStandard {
public:
    using TObjNapojStandard::TObjNapojStandard;
    void setGetIDKmeneZbozi(TGetIDKmeneZbozi f);
    std::string SoftWhereKmenZbozi() const;

private:
    TGetIDKmeneZbozi FGetIDKmeneZbozi;
};

class TObjNapojKmenZbozi : public TObjNapojStandard {
public:
    using TObjNapojStandard::TObjNapojStandard;
    ~TObjNapojKmenZbozi() override;
    void InitZbytek(QAbstractButton* aBtnZmenaVari, TJakZobrazitVarianty aZobrazVarianty);
    void napln(bool sFiltrem) override;
    void VymazOstatni(TComboContrN* except) override;
    void NastavZmenuVarianty();
    void ZmenaVarianty();

    QAction* MenuZmenaVarianty() const { return MenuZmenaVarianty_; }

private:
    QPointer<QAbstractButton> BtnZmenaVari;
    TJakZobrazitVarianty FZobrazVarianty = TJakZobrazitVarianty::jzvNe;
    QMenu* FPopupMenu = nullptr;
    QAction* MenuZmenaVarianty_ = nullptr;
};

}  // namespace plg

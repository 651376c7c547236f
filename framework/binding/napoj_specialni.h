#pragma once
// The bindings that do not fit the column-per-combo pattern of the standard binding: a number in
// a calculator edit, a payroll period typed as month and year, a cost centre typed as number or
// name, and a (planned) routine operation of an order. Each uses the shared machinery of
// napoj_zaklad.h and is created by its factory of TNapoj (napoj.h).

#include <memory>
#include <optional>
#include <string>

#include "framework/binding/napoj_zaklad.h"

namespace plg {

// What every special catalogue binding is created with.
struct TZakladNapoje {
    host::Helios helios;
    QWidget* form = nullptr;
    std::string HlavniTabulka;
    int browse = 0;
    TGetWhereSys DoplnujiciUQWhereSys;
    std::string whereSys;
    std::string titulekPrenos;
    TGetWhereSys GetWhereSys;
    TGetTitulekPrenos GetTitulekPrenos;
    TLocalField* fieldID = nullptr;
};

class TObjectFloat : public TObjNapoj {
public:
    TObjectFloat(host::Helios aHelios, QWidget* form, QWidget* ACislo, TLocalField* fieldID_);
    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    void nextControl() override {}
    bool IsRO() override;
    void Cislo_Exit();

    std::unique_ptr<TCalcContrN> Cislo;
};

class TObjectMzdObd : public TObjNapoj {
public:
    TObjectMzdObd(const TZakladNapoje& z, QWidget* Mesic_Rok);
    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    bool dataOK() override;
    void nextControl() override { FocusZa(ComboMR.get()); }
    bool IsRO() override { return NastavRO(ComboMR.get()); }
    void MR_Exit();
    void MR_ButtonClick();
    void MR_Change(bool bezOdesilatele);

    std::unique_ptr<TComboContrN> ComboMR;

private:
    // Month and year of the text (the defaults and the century rule applied); false, after
    // telling the user, when one of them is no whole number.
    bool mesicRok(int& mesic, int& rok);
};

class TObjectStromAllIn1 : public TObjNapoj {
public:
    TObjectStromAllIn1(const TZakladNapoje& z, QWidget* XY);
    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    bool dataOK() override;
    void nextControl() override { FocusZa(ComboXY.get()); }
    bool IsRO() override { return NastavRO(ComboXY.get()); }
    bool VstupJeCislo() const;
    void XY_Exit();
    void XY_ButtonClick();
    void XY_Change(bool bezOdesilatele);
    bool PozorNaBlokovani(const std::string& Cislo);

    std::unique_ptr<TComboContrN> ComboXY;
};

class TObjectPrPostup : public TObjNapoj {
public:
    TObjectPrPostup(const TZakladNapoje& z, TLocalField* fieldAlt_, QWidget* Doklad, QWidget* Operace, QWidget* Alt,
                    QWidget* Nazev);
    ~TObjectPrPostup() override;
    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    bool dataOK() override;
    void nextControl() override;
    bool IsRO() override;
    platform::Variant getData(int) override;

    void Doklad_Exit();
    void Operace_Exit();
    void Alt_Exit();
    void Doklad_ButtonClick();
    void Operace_ButtonClick();
    void Doklad_Change(bool bezOdesilatele);
    void Operace_Change();
    void Alt_Change();

    TLocalField* fieldAlt;
    std::unique_ptr<TComboContrN> ComboDoklad, ComboOperace, ComboAlt;
    std::unique_ptr<TEditContrN> EditNazev;
    int FIDPrikaz = 0;

private:
    void vezmiRadek(const host::HeQuery& q);
    void hledej(TComboContrN* c, TZarovnani normalizace, const std::string& sloupec, TZarovnani prefix,
                std::optional<std::string> filtr, bool vratitText);  // no filter: finds nothing
    void vyber(TComboContrN* c, const std::string& sloupec, bool vratitText);
};

class TObjectPlanPrPostup : public TObjNapoj {
public:
    TObjectPlanPrPostup(const TZakladNapoje& z, QWidget* Doklad, QWidget* Operace, QWidget* Nazev);
    void napln(bool sFiltrem) override;
    void update(bool WithProcZmena) override;
    bool dataOK() override;
    void nextControl() override;
    bool IsRO() override;
    platform::Variant getData(int) override;

    void Doklad_Exit();
    void Operace_Exit();
    void Doklad_ButtonClick();
    void Operace_ButtonClick();
    void Doklad_Change(bool bezOdesilatele);
    void Operace_Change();

    std::unique_ptr<TComboContrN> ComboDoklad, ComboOperace;
    std::unique_ptr<TEditContrN> EditNazev;
    int FIDPrikaz = 0;

private:
    void vezmi(const platform::Variant& doklad, const platform::Variant& idPlanPrikaz);
    void hledej(TComboContrN* c, TZarovnani normalizace, const std::string& sloupec, bool vratitText);
};

}  // namespace plg

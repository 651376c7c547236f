#pragma once
// TNapoj, the binding manager of one editing dialog: it owns the dialog's bindings in creation
// order, refreshes and validates them together, and creates them through its factories: one pair
// per host catalogue (the DB form binds a dataset field, the Fr form a TLocalField the dialog
// made), all made by one factory core from the catalogue table (napoj_katalogy.cpp), and the
// special bindings (napoj_specialni.h).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/binding/napoj_standard.h"

class QAbstractButton;

namespace plg {

// What the caller of a standard factory gives; a null control leaves its column out, the
// catalogue table decides which controls and callbacks the catalogue takes.
struct TNapojeni {
    QWidget* form = nullptr;  // nullptr: the manager's form
    int browse = 0;
    TGetWhereSys DoplnujiciUQWhereSys;
    std::string whereSys;
    std::string Rada_WhereSys;
    std::string titulekPrenos;
    std::array<QWidget*, 3> combos{};
    std::array<QWidget*, 3> edits{};
    QWidget* label = nullptr;
    QAbstractButton* BtnZmenaVari = nullptr;
    TJakZobrazitVarianty ZobrazVarianty = TJakZobrazitVarianty::jzvNe;
    // DB factories
    std::string field_Name;
    TplgQuery* DataSource = nullptr;
    TProcZmena procZmena;
    // Fr factories
    TLocalField* fieldID = nullptr;
    TGetWhereSys GetWhereSys;
    TGetTitulekPrenos GetTitulekPrenos;
    TGetIDKmeneZbozi GetIDKmeneZbozi;
    TGetWhereSys GetWhereSysStrediska;
};

// One row of the catalogue table.
struct TKatalogNapoje {
    struct Sloupec {
        const char* nazev;
        TZarovnani zarovnani;
    };
    enum class Trida { Standard, KmenZbozi, ZakazModif };
    const char* jmenoDB;  // the factory names
    const char* jmenoFr;
    const char* tabulka;
    const char* klic;
    std::array<Sloupec, 3> combos;
    std::array<const char*, 3> edits;
    const char* label;
    const char* radaTabulka;  // series of combo 1, nullptr: none
    int radaBrowse;
    const char* radaSloupec;
    Trida trida;
};

// The catalogue table in the documented order; nullptr when no factory has that name.
const std::vector<TKatalogNapoje>& KatalogyNapojeni();
const TKatalogNapoje* KatalogNapoje(const std::string& jmenoFactory);

class TNapoj {
public:
    TNapoj(host::Helios aHelios, QWidget* aForm);
    ~TNapoj();

    TObjNapoj* Add(std::unique_ptr<TObjNapoj> N);
    void ClearSeznam() { seznam.clear(); }
    const std::vector<std::unique_ptr<TObjNapoj>>& Seznam() const { return seznam; }

    TObjNapoj* GetObjNapojeniAtr(const std::string& atr) const;
    TObjNapoj* GetObjNapojeniField(const TLocalField* LField) const;

    void UpdateAll(bool UpdatovatFloatField, bool WithProcZmena);
    void UpdateAtr(const std::string& atr, bool UpdatovatFloatField, bool WithProcZmena);
    void UpdateField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena);
    void UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
    void UpdateAndNaplnAtr(const std::string& atr, bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
    void UpdateAndNaplnField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena,
                             bool naplnSFiltrem);
    // The bindings in order until the first that is not valid; that one shows
    // "Údaje nejsou korektně zadány." and the result is false.
    bool AllDataOK();

    // The standard factory by its name ("napoj_CisOrgDB", "napoj_KmenZboziFr", ...): a DB name
    // binds p.field_Name of p.DataSource, an Fr name binds p.fieldID. Raises
    // std::invalid_argument for a name that is no factory.
    TObjNapojStandard* napoj(const std::string& factory, const TNapojeni& p);

#define PLG_NAPOJ_FACTORY(nazev) \
    TObjNapojStandard* nazev(const TNapojeni& p) { return napoj(#nazev, p); }
#include "framework/binding/napoj_factories.inc"
#undef PLG_NAPOJ_FACTORY

    // The special bindings (napoj_specialni.h).
    void napoj_StromAllIn1DB(QWidget* form, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                             QWidget* ComboXY, const std::string& field_Name, TplgQuery* DataSource,
                             TProcZmena procZmena, TGetWhereSys GetWhereSys = {}, TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_StromAllIn1Fr(QWidget* form, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                             QWidget* ComboXY, TLocalField* fieldID, TGetWhereSys GetWhereSys = {},
                             TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_MzdObdDB(QWidget* form, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                        QWidget* ComboMesic_Rok, const std::string& field_Name, TplgQuery* DataSource,
                        TProcZmena procZmena, TGetWhereSys GetWhereSys = {}, TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_MzdObdFr(QWidget* form, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                        QWidget* ComboMesic_Rok, TLocalField* fieldID, TGetWhereSys GetWhereSys = {},
                        TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_PrPostupDB(QWidget* form, int browse, TGetWhereSys DoplnujiciUQWhereSys, const std::string& whereSys,
                          const std::string& titulekPrenos, QWidget* ComboDoklad, QWidget* ComboOperace,
                          QWidget* ComboAlt, QWidget* EditNazev, const std::string& field_NameDoklad,
                          const std::string& field_NameAlt, TplgQuery* DataSource, TProcZmena procZmena,
                          TGetWhereSys GetWhereSys = {}, TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_PrPostupFr(QWidget* form, int browse, TGetWhereSys DoplnujiciUQWhereSys, const std::string& whereSys,
                          const std::string& titulekPrenos, QWidget* ComboDoklad, QWidget* ComboOperace,
                          QWidget* ComboAlt, QWidget* EditNazev, TLocalField* fieldIDDoklad, TLocalField* fieldAlt);
    void napoj_PlanPrPostupDB(QWidget* form, int browse, TGetWhereSys DoplnujiciUQWhereSys,
                              const std::string& whereSys, const std::string& titulekPrenos, QWidget* ComboDoklad,
                              QWidget* ComboOperace, QWidget* EditNazev, const std::string& field_NameDoklad,
                              TplgQuery* DataSource, TProcZmena procZmena, TGetWhereSys GetWhereSys = {},
                              TGetTitulekPrenos GetTitulekPrenos = {});
    void napoj_PlanPrPostupFr(QWidget* form, int browse, TGetWhereSys DoplnujiciUQWhereSys,
                              const std::string& whereSys, const std::string& titulekPrenos, QWidget* ComboDoklad,
                              QWidget* ComboOperace, QWidget* EditNazev, TLocalField* fieldIDDoklad);
    TLocalField* napoj_floatDB(QWidget* Cislo, const std::string& field_Name, TplgQuery* DataSource,
                               TProcZmena procZmena);

    host::Helios Helios;
    QWidget* form;

private:
    template <class F>
    void vybrane(F&& f, const std::function<bool(const TObjNapoj&)>& plati, bool UpdatovatFloatField,
                 bool WithProcZmena);
    std::vector<std::unique_ptr<TObjNapoj>> seznam;
};

}  // namespace plg

/*
 * Binds dialog controls that need more than a plain catalogue lookup to local fields: a number
 * edit, a payroll period typed as month and year, a cost centre found by number or name, and
 * routine or planned routine operations keyed by order and variant. Each class wires its combo
 * events in the constructor: Exit searches the database for what was typed, ButtonClick opens the
 * host's catalogue browse, and Change clears the bound fields. napln rebuilds the shown text from
 * the bound field, update reapplies read-only state, and dataOK refuses text that never resolved
 * to a key. Every constructor ends with update(false), so the controls start with the field's
 * read-only state.
 */
#include "framework/binding/napoj_specialni.h"

#include <optional>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/ui_helpers.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;
using platform::Variant;

namespace {

// A null or empty column gives "", so callers can trim and compare without checking for null.
std::string text(const host::HeQuery& q, int i)
{
    const Variant v = q.HodnotaPodleIndexu(i);
    return v.isNullOrEmpty() ? std::string() : v.toString();
}

// Text that is not a whole number gives 0, because v starts at 0.
int cislo(const host::HeQuery& q, int i)
{
    std::int32_t v = 0;
    TextNaInt(text(q, i), v);
    return v;
}

std::string textVariantu(const Variant& v) { return v.isNullOrEmpty() ? std::string() : v.toString(); }

bool prazdny(const std::string& s) { return utf8::trim(s).empty(); }

// A part of the masked period text (digits, blanks and the backslash only).
std::string cast(const std::string& t, std::size_t od, std::size_t n)
{
    return od < t.size() ? t.substr(od, n) : std::string();
}

// A binding whose control was not given gets a null combo; this skips it so the constructors can
// wire all combos unconditionally.
void zapojCombo(TComboContrN* c, TNotifyEvent klik, TNotifyEvent zmena, TNotifyEvent odchod)
{
    if (!c)
        return;
    c->setOnButtonClick(std::move(klik));
    c->setOnChange(std::move(zmena));
    c->setOnExit(std::move(odchod));
    c->PotlacLF();
}

}  // namespace

// ---- the number ----------------------------------------------------------------------------

TObjectFloat::TObjectFloat(host::Helios aHelios, QWidget* form, QWidget* ACislo, TLocalField* fieldID_)
    : TObjNapoj(std::move(aHelios), false, form, {}, 0, {}, {}, {}, {}, {}, fieldID_),
      Cislo(TCalcContrN::Create(this, ACislo))
{
    // Writes the edited number to the field only when focus leaves, not on every keystroke.
    if (Cislo)
        Cislo->setOnExit([this] { Cislo_Exit(); });
    update(false);
}

void TObjectFloat::Cislo_Exit()
{
    if (Cislo)
        fieldID->SetAsFloat(Cislo->Value());
}

// Fills the control without raising its change handler, so loading a value does not write it back.
void TObjectFloat::napln(bool) { SetValueBezZmeny(Cislo.get(), fieldID->GetAsFloat()); }

void TObjectFloat::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    if (Cislo)
        Cislo->setBarva(IsRO());
}

// Read-only when either the field or the control is, so a control made read-only by the dialog
// also shows the read-only colour.
bool TObjectFloat::IsRO() { return fieldID->isRO() || (Cislo && Cislo->ReadOnly()); }

// ---- the payroll period --------------------------------------------------------------------

TObjectMzdObd::TObjectMzdObd(const TZakladNapoje& z, QWidget* Mesic_Rok)
    : TObjNapoj(z.helios, true, z.form, z.HlavniTabulka, z.browse, {}, z.whereSys, z.titulekPrenos, z.GetWhereSys,
                z.GetTitulekPrenos, z.fieldID),
      ComboMR(TComboContrN::Create(this, Mesic_Rok))
{
    if (ComboMR) {
        // Two digits, a blank, a backslash, a blank, four digits (Qt's mask: digits optional).
        ComboMR->setEditMask("00 \\\\ 0000; ");
        zapojCombo(ComboMR.get(), [this] { MR_ButtonClick(); }, [this] { MR_Change(false); }, [this] { MR_Exit(); });
    }
    update(false);
}

// Reads month from offsets 0–1 and year from offsets 5–8 of the masked text, matching the layout
// napln writes. Two-digit years are widened: "24" becomes 2024, "75" becomes 1975, and "2024"
// stays as typed.
bool TObjectMzdObd::mesicRok(int& mesic, int& rok)
{
    const std::string t = ComboMR ? ComboMR->Text() : std::string();
    const std::string m = utf8::trim(cast(t, 0, 2));
    const std::string r = utf8::trim(cast(t, 5, 4));
    std::int32_t mv = 0, rv = 0;
    // A part that is no whole number ("1 2") is refused here instead of failing a conversion.
    if (!TextNaInt(m, mv, "1") || !TextNaInt(r, rv, "1951")) {
        Helios.ZobrazInformaci("Měsíc a rok období musí být zadány celými čísly.");
        VratFokus(ComboMR.get());
        return false;
    }
    if (rv >= 0 && rv <= 50)
        rv += 2000;
    else if (rv >= 51 && rv <= 99)
        rv += 1900;
    mesic = mv;
    rok = rv;
    return true;
}

// Searches only while no period is bound; once the field holds an id, leaving the combo changes
// nothing.
void TObjectMzdObd::MR_Exit()
{
    if (!ComboMR || !fieldID->isNull())
        return;
    const std::string t = ComboMR->Text();
    // A blank month and year is a valid empty period, not a failed search.
    if (prazdny(cast(t, 0, 2)) && prazdny(cast(t, 5, 4)))
        return;
    int mesic = 0, rok = 0;
    if (!mesicRok(mesic, rok))
        return;
    // TOP 2 is enough to tell one match from several; anything other than exactly one row opens
    // the browse unless JeZruseni reports otherwise.
    const host::HeQuery q = Helios.OtevriSQL(FormatujText("SELECT TOP 2 IdObdobi FROM TabMzdObd WHERE Mesic=%d AND Rok=%d %s",
                                                          {std::to_string(mesic), std::to_string(rok), FiltrNapln(true)}));
    if (q.PocetRadku() == 1) {
        fieldID->SetAsInteger(cislo(q, 0));
        PoNalezeni(ComboMR.get());
    } else if (!JeZruseni()) {
        MR_ButtonClick();
    }
}

void TObjectMzdObd::MR_ButtonClick()
{
    if (!ComboMR)
        return;
    int mesic = 0, rok = 0;
    if (!mesicRok(mesic, rok))
        return;
    // Month and year go into the browse as its starting values and come back as the chosen row's
    // values.
    Variant m(static_cast<std::int32_t>(mesic));
    Variant r(static_cast<std::int32_t>(rok));
    const bool chosen = Helios.VyberZCiselniku(browse, "Mesic", "Rok", m, r, AktualniWhereSys(), AktualniTitulek(), 0,
                                               0, NastavRO(ComboMR.get()), 2);
    std::string ms, rs;
    // Both values pass through KlicJakoCislo before being concatenated into SQL, so only parsed
    // numbers reach the query.
    if (chosen && KlicJakoCislo(textVariantu(m), ms) && KlicJakoCislo(textVariantu(r), rs)) {
        const host::HeQuery q = Helios.OtevriSQL("SELECT IdObdobi FROM TabMzdObd WHERE Rok=" + rs + " AND Mesic=" + ms);
        // A chosen period with no matching row binds 0 rather than leaving the field unchanged.
        fieldID->SetAsInteger(q.PocetRadku() > 0 ? cislo(q, 0) : 0);
        nextControl();
        return;
    }
    VratFokus(ComboMR.get());
}

// True when called from napln, which also blanks the text; false on a user edit, which keeps the
// typed text and only unbinds the field.
void TObjectMzdObd::MR_Change(bool bezOdesilatele)
{
    if (bezOdesilatele)
        SetTextBezZmeny(ComboMR, "");
    fieldID->clear(true);
}

void TObjectMzdObd::napln(bool sFiltrem)
{
    if (fieldID->isNull()) {
        MR_Change(true);
        return;
    }
    const host::HeQuery q = Helios.OtevriSQL(FormatujText("SELECT Mesic,Rok FROM TabMzdObd WHERE IdObdobi=%d %s",
                                                          {std::to_string(fieldID->GetAsInteger()), FiltrNapln(sFiltrem)}));
    if (q.PocetRadku() == 0) {
        MR_Change(true);
        return;
    }
    SetTextBezZmeny(ComboMR, DoplnVpravo(utf8::trim(text(q, 0)), 2, U' ') + " \\ " +
                                 DoplnVpravo(utf8::trim(text(q, 1)), 4, U' '));
}

void TObjectMzdObd::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    NastavRO(ComboMR.get());
}

bool TObjectMzdObd::dataOK()
{
    // Invalid only when text was typed and never resolved to a period; without the combo there is
    // nothing to check.
    if (!fieldID->isNull() || !ComboMR)
        return true;
    const std::string t = ComboMR->Text();
    if (prazdny(cast(t, 0, 2)) && prazdny(cast(t, 5, 4)))
        return true;
    VratFokus(ComboMR.get());
    return false;
}

// ---- the cost centre -----------------------------------------------------------------------

TObjectStromAllIn1::TObjectStromAllIn1(const TZakladNapoje& z, QWidget* XY)
    : TObjNapoj(z.helios, true, z.form, z.HlavniTabulka, z.browse, {}, z.whereSys, z.titulekPrenos, z.GetWhereSys,
                z.GetTitulekPrenos, z.fieldID),
      ComboXY(TComboContrN::Create(this, XY))
{
    zapojCombo(ComboXY.get(), [this] { XY_ButtonClick(); }, [this] { XY_Change(false); }, [this] { XY_Exit(); });
    PrelozPopisek(ComboXY.get());
    update(false);
}

bool TObjectStromAllIn1::VstupJeCislo() const
{
    // The appended blank makes t[0] exist even for empty text, which then counts as not a number.
    const std::string t = (ComboXY ? ComboXY->Text() : std::string()) + " ";
    return t[0] >= '0' && t[0] <= '9';
}

void TObjectStromAllIn1::XY_Exit()
{
    if (!ComboXY || !fieldID->isNull())
        return;
    const std::string t = ComboXY->Text();
    if (t.empty())
        return;
    const bool jeCislo = VstupJeCislo();
    host::HeQuery q;
    // Searches first the column the input looks like (Cislo for a leading digit, Nazev otherwise),
    // then the other one, stopping at the first unique hit; if neither is unique, q holds the
    // second search.
    for (const char* sloupec : {jeCislo ? "Cislo" : "Nazev", jeCislo ? "Nazev" : "Cislo"}) {
        q = Helios.OtevriSQL(SqlHledani("Cislo", "TabStrom", TZarovnani::zrNic, t, FiltrNapln(true), t, sloupec));
        if (q.PocetRadku() == 1)
            break;
    }
    if (q.PocetRadku() == 1) {
        const std::string c = text(q, 0);
        // A number refused by PozorNaBlokovani is not stored, and no browse is opened for it
        // either.
        if (!PozorNaBlokovani(c)) {
            fieldID->SetAsString(c);
            PoNalezeni(ComboXY.get());
        }
    } else if (!JeZruseni()) {
        XY_ButtonClick();
    }
}

void TObjectStromAllIn1::XY_ButtonClick()
{
    if (!ComboXY)
        return;
    Variant klic(std::string{});
    std::string nazev;
    // The browse starts from the bound number, else the typed text as a number, else the typed
    // text searched by name.
    if (!fieldID->isNull())
        klic = Variant(fieldID->GetAsString());
    else if (VstupJeCislo())
        klic = Variant(ComboXY->Text());
    else
        nazev = ComboXY->Text();
    const bool ro = NastavRO(ComboXY.get());
    bool chosen;
    if (!nazev.empty()) {
        Variant shown(nazev);
        chosen = Helios.VyberZCiselniku(browse, "Nazev", "Cislo", shown, klic, AktualniWhereSys(), AktualniTitulek(), 0, 0,
                                        ro, 1);
    } else {
        Variant zadny(std::string{});
        chosen = Helios.VyberZCiselniku(browse, "cislo", "", klic, zadny, AktualniWhereSys(), AktualniTitulek(), 0, 0, ro,
                                        1);
    }
    // After a name browse the chosen number comes back in klic, the second in/out value.
    const std::string c = textVariantu(klic);
    if (chosen && !PozorNaBlokovani(c)) {
        fieldID->SetAsString(c);
        nextControl();
        return;
    }
    VratFokus(ComboXY.get());
}

// Only a KontrolaBlokovani result of 2 counts as refused; other results let the number be bound.
bool TObjectStromAllIn1::PozorNaBlokovani(const std::string& Cislo)
{
    return KontrolaBlokovani(Helios, "TabStrom", "X.Cislo=" + SqlNText(Cislo), true,
                             ZaostreniNa(ComboXY ? ComboXY->Control() : nullptr), Helios.VratIDObdobi()) == 2;
}

void TObjectStromAllIn1::XY_Change(bool bezOdesilatele)
{
    if (bezOdesilatele)
        SetTextBezZmeny(ComboXY, "");
    fieldID->clear(true);
}

void TObjectStromAllIn1::napln(bool sFiltrem)
{
    if (fieldID->isNull()) {
        XY_Change(true);
        return;
    }
    const host::HeQuery q = Helios.OtevriSQL(FormatujText("SELECT Cislo,Nazev FROM TabStrom WHERE cislo=%s %s",
                                                          {SqlNText(fieldID->GetAsString()), FiltrNapln(sFiltrem)}));
    if (q.PocetRadku() == 0) {
        XY_Change(true);
        return;
    }
    const std::string c = text(q, 0);
    const std::string n = text(q, 1);
    // Shows "Name (Number)", e.g. "Sklad (100)", or just the number when the name is blank; the
    // hint repeats it for text too long for the combo.
    const std::string zobrazeni = prazdny(n) ? c : n + " (" + c + ")";
    SetTextBezZmeny(ComboXY, zobrazeni);
    ComboXY->setHint(zobrazeni);
}

void TObjectStromAllIn1::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    NastavRO(ComboXY.get());
}

bool TObjectStromAllIn1::dataOK()
{
    // Empty text is valid; typed text with no bound number is not.
    if (!fieldID->isNull() || !ComboXY || ComboXY->Text().empty())
        return true;
    VratFokus(ComboXY.get());
    return false;
}

// ---- the routine operation -----------------------------------------------------------------

namespace {

// The caller's condition is parenthesised so an OR inside it cannot bypass the added test: "A=1 OR
// B=2" becomes "(A=1 OR B=2) AND TabPrPostup.IDOdchylkyDo IS NULL". Blank input yields the test
// alone.
std::string podminkaPostupu(const std::string& whereSys)
{
    const std::string w = utf8::trim(whereSys);
    return (w.empty() ? std::string() : "(" + whereSys + ") AND ") + "TabPrPostup.IDOdchylkyDo IS NULL";
}

}  // namespace

TObjectPrPostup::TObjectPrPostup(const TZakladNapoje& z, TLocalField* fieldAlt_, QWidget* Doklad, QWidget* Operace,
                                 QWidget* Alt, QWidget* Nazev)
    : TObjNapoj(z.helios, true, z.form, z.HlavniTabulka, z.browse, z.DoplnujiciUQWhereSys,
                podminkaPostupu(z.whereSys), z.titulekPrenos, z.GetWhereSys, z.GetTitulekPrenos, z.fieldID),
      fieldAlt(fieldAlt_), ComboDoklad(TComboContrN::Create(this, Doklad)),
      ComboOperace(TComboContrN::Create(this, Operace)), ComboAlt(TComboContrN::Create(this, Alt)),
      EditNazev(TEditContrN::Create(this, Nazev))
{
    zapojCombo(ComboDoklad.get(), [this] { Doklad_ButtonClick(); }, [this] { Doklad_Change(false); },
               [this] { Doklad_Exit(); });
    zapojCombo(ComboOperace.get(), [this] { Operace_ButtonClick(); }, [this] { Operace_Change(); },
               [this] { Operace_Exit(); });
    // The variant combo's button opens the same order browse as the order combo.
    zapojCombo(ComboAlt.get(), [this] { Doklad_ButtonClick(); }, [this] { Alt_Change(); }, [this] { Alt_Exit(); });
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get(), ComboAlt.get()})
        PrelozPopisek(c);
    if (EditNazev) {
        NastavReadOnly(EditNazev->Control(), true);
        EditNazev->setTabStop(false);
        PrelozPopisek(EditNazev.get());
    }
    update(false);
}

// The variant field is deleted here only when it is marked autoDestroy; otherwise whoever made it
// owns it.
TObjectPrPostup::~TObjectPrPostup()
{
    if (fieldAlt && fieldAlt->autoDestroy)
        delete fieldAlt;
}

// Expects the columns Doklad, Alt, IDPrikaz in that order. The variant is set before the order id,
// so it already matches the row when fieldID changes.
void TObjectPrPostup::vezmiRadek(const host::HeQuery& q)
{
    FIDPrikaz = cislo(q, 2);
    fieldAlt->SetAsString(text(q, 1));
    fieldID->PriNextSETOffOpti();
    fieldID->SetAsInteger(cislo(q, 0));
}

// Normalises the typed text and shows it, then searches only when a filter is given; a null filtr
// skips the query and goes straight to the browse. The search value is the normalised text when
// prefix is zrNic, else the raw typed text.
void TObjectPrPostup::hledej(TComboContrN* c, TZarovnani normalizace, const std::string& sloupec, TZarovnani prefix,
                             std::optional<std::string> filtr, bool vratitText)
{
    if (!c || !fieldID->isNull())
        return;
    const std::string typed = c->Text();
    const std::string t = ZarovnejHodnotu(normalizace, typed);
    SetTextBezZmeny(c, t);
    if (prazdny(t))
        return;
    bool nalezeno = false;
    if (filtr) {
        const host::HeQuery q = Helios.OtevriSQL(SqlHledani("Doklad,Alt,IDPrikaz", "TabPrPostup", prefix,
                                                            prefix == TZarovnani::zrNic ? t : typed,
                                                            FiltrNapln(true) + *filtr, t, sloupec));
        if (q.PocetRadku() == 1) {
            vezmiRadek(q);
            PoNalezeni(c);
            nalezeno = true;
        }
    }
    if (nalezeno)
        return;
    // For the operation combo the raw typed text is put back before the browse opens, replacing
    // the normalised form.
    if (vratitText)
        SetTextBezZmeny(c, typed);
    if (!JeZruseni())
        c->ButtonRelay();
}

void TObjectPrPostup::Doklad_Exit() { hledej(ComboDoklad.get(), TZarovnani::zrNumber, "Doklad", TZarovnani::zrNic, std::string(), false); }
void TObjectPrPostup::Operace_Exit() { hledej(ComboOperace.get(), TZarovnani::zrOperace, "Operace", TZarovnani::zrOperace, std::string(), true); }

void TObjectPrPostup::Alt_Exit()
{
    // An empty string means no extra condition. A numeric order adds " AND Doklad=123". A
    // non-numeric order resets the filter, so the search is skipped.
    std::optional<std::string> filtr = std::string();
    if (ComboDoklad && !prazdny(ComboDoklad->Text())) {
        // The typed order enters SQL only as a parsed integer: one that is none finds nothing.
        std::string doklad;
        if (KlicJakoCislo(ComboDoklad->Text(), doklad))
            filtr = " AND Doklad=" + doklad;
        else
            filtr.reset();
    }
    hledej(ComboAlt.get(), TZarovnani::zrTrimOnly, "Alt", TZarovnani::zrNic, filtr, false);
}

// The browse returns the row's ID in klic; the order, variant and order id are then read by that
// ID, since the browse gives back only one key.
void TObjectPrPostup::vyber(TComboContrN* c, const std::string& sloupec, bool vratitText)
{
    if (!c)
        return;
    const std::string typed = c->Text();
    if (fieldID->isNull())
        SetTextBezZmeny(c, ZarovnejHodnotu(sloupec == "Operace" ? TZarovnani::zrOperace : TZarovnani::zrNumber, typed));
    Variant shown(c->Text());
    Variant klic = Variant::null();
    const bool chosen = Helios.VyberZCiselniku(browse, sloupec, "ID", shown, klic, AktualniWhereSys(), AktualniTitulek(),
                                               0, 0, NastavRO(c), RezimVyberu());
    std::string id;
    if (chosen && KlicJakoCislo(textVariantu(klic), id)) {
        const host::HeQuery q = Helios.OtevriSQL("SELECT Doklad, Alt, IDPrikaz FROM TabPrPostup WHERE ID=" + id);
        if (q.PocetRadku() > 0)
            vezmiRadek(q);
        // Focus moves on even when the ID no longer finds a row; then the bound values stay as
        // they were.
        nextControl();
        return;
    }
    if (vratitText)
        SetTextBezZmeny(c, typed);
    VratFokus(c);
}

void TObjectPrPostup::Doklad_ButtonClick() { vyber(ComboDoklad.get(), "Doklad", false); }
void TObjectPrPostup::Operace_ButtonClick() { vyber(ComboOperace.get(), "Operace", true); }

// Changing the order invalidates the operation, variant and name, so all of them and both fields
// are cleared.
void TObjectPrPostup::Doklad_Change(bool bezOdesilatele)
{
    if (bezOdesilatele)
        SetTextBezZmeny(ComboDoklad, "");
    SetTextBezZmeny(ComboOperace, "");
    SetTextBezZmeny(ComboAlt, "");
    if (EditNazev)
        EditNazev->setText("");
    fieldAlt->clear(true);
    fieldID->clear(true);
}

// An edited operation keeps its own text but drops the order and variant it belonged to.
void TObjectPrPostup::Operace_Change()
{
    SetTextBezZmeny(ComboDoklad, "");
    SetTextBezZmeny(ComboAlt, "");
    if (EditNazev)
        EditNazev->setText("");
    fieldAlt->clear(true);
    fieldID->clear(true);
}

// The typed order and operation texts are read first and written back after both fields are
// cleared, so editing the variant leaves them on screen.
void TObjectPrPostup::Alt_Change()
{
    const std::string doklad = ComboDoklad ? ComboDoklad->Text() : std::string();
    const std::string operace = ComboOperace ? ComboOperace->Text() : std::string();
    if (EditNazev)
        EditNazev->setText("");
    fieldAlt->clear(true);
    fieldID->clear(true);
    SetTextBezZmeny(ComboDoklad, doklad);
    SetTextBezZmeny(ComboOperace, operace);
}

void TObjectPrPostup::napln(bool sFiltrem)
{
    std::string doklad;
    // fieldID holds the order number; it must parse as a number before it is placed in the SQL.
    if (fieldID->isNull() || !KlicJakoCislo(fieldID->GetAsString(), doklad)) {
        Doklad_Change(true);
        return;
    }
    const host::HeQuery q = Helios.OtevriSQL(FormatujText(
        "SELECT Doklad, Operace, Alt, Nazev FROM TabPrPostup WHERE TabPrPostup.IDOdchylkyDo IS NULL AND Doklad=%s AND Alt=%s %s",
        {doklad, SqlNText(fieldAlt->GetAsString()), FiltrNapln(sFiltrem)}));
    if (q.PocetRadku() == 0) {
        Doklad_Change(true);
        return;
    }
    SetTextBezZmeny(ComboDoklad, text(q, 0));
    SetTextBezZmeny(ComboOperace, text(q, 1));
    SetTextBezZmeny(ComboAlt, text(q, 2));
    if (EditNazev)
        EditNazev->setText(text(q, 3));
}

void TObjectPrPostup::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    // The variant field is a second bound field, so it is refreshed along with fieldID.
    fieldAlt->updateData(WithProcZmena);
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get(), ComboAlt.get()})
        if (c)
            NastavRO(c);
}

bool TObjectPrPostup::dataOK()
{
    // Valid when both order and variant are bound, or when all three combos are empty or absent;
    // otherwise VratFokus is called for each combo holding text.
    if (!fieldID->isNull() && !fieldAlt->isNull())
        return true;
    auto prazdne = [](const std::unique_ptr<TComboContrN>& c) { return !c || prazdny(c->Text()); };
    if (prazdne(ComboDoklad) && prazdne(ComboAlt) && prazdne(ComboOperace))
        return true;
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get(), ComboAlt.get()})
        if (c && !prazdny(c->Text()))
            VratFokus(c);
    return false;
}

void TObjectPrPostup::nextControl()
{
    if (EditNazev)
        FocusZa(EditNazev.get());
    else
        FocusZa(ComboAlt.get());
}

// Read-only only if every present combo is; absent combos are skipped, so with none the result is
// true.
bool TObjectPrPostup::IsRO()
{
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get(), ComboAlt.get()})
        if (c && !NastavRO(c))
            return false;
    return true;
}

Variant TObjectPrPostup::getData(int)
{
    // The order id is returned only while a positive order is bound; otherwise 0, so a stale
    // FIDPrikaz is never reported.
    return Variant(static_cast<std::int32_t>(fieldID->GetAsInteger() > 0 ? FIDPrikaz : 0));
}

// ---- the planned routine operation ---------------------------------------------------------

TObjectPlanPrPostup::TObjectPlanPrPostup(const TZakladNapoje& z, QWidget* Doklad, QWidget* Operace, QWidget* Nazev)
    : TObjNapoj(z.helios, true, z.form, z.HlavniTabulka, z.browse, z.DoplnujiciUQWhereSys, z.whereSys, z.titulekPrenos,
                z.GetWhereSys, z.GetTitulekPrenos, z.fieldID),
      ComboDoklad(TComboContrN::Create(this, Doklad)), ComboOperace(TComboContrN::Create(this, Operace)),
      EditNazev(TEditContrN::Create(this, Nazev))
{
    zapojCombo(ComboDoklad.get(), [this] { Doklad_ButtonClick(); }, [this] { Doklad_Change(false); },
               [this] { Doklad_Exit(); });
    zapojCombo(ComboOperace.get(), [this] { Operace_ButtonClick(); }, [this] { Operace_Change(); },
               [this] { Operace_Exit(); });
    PrelozPopisek(ComboDoklad.get());
    PrelozPopisek(ComboOperace.get());
    if (EditNazev) {
        NastavReadOnly(EditNazev->Control(), true);
        EditNazev->setTabStop(false);
        PrelozPopisek(EditNazev.get());
    }
    update(false);
}

// fieldID gets the order number and FIDPrikaz gets the planned order id; text that does not parse
// leaves the value at 0.
void TObjectPlanPrPostup::vezmi(const Variant& doklad, const Variant& idPlanPrikaz)
{
    std::int32_t d = 0, id = 0;
    TextNaInt(textVariantu(idPlanPrikaz), id);
    TextNaInt(textVariantu(doklad), d);
    FIDPrikaz = id;
    fieldID->PriNextSETOffOpti();
    fieldID->SetAsInteger(d);
}

void TObjectPlanPrPostup::hledej(TComboContrN* c, TZarovnani normalizace, const std::string& sloupec, bool vratitText)
{
    if (!c || !fieldID->isNull())
        return;
    const std::string typed = c->Text();
    const std::string t = ZarovnejHodnotu(normalizace, typed);
    SetTextBezZmeny(c, t);
    if (prazdny(t))
        return;
    const bool operace = sloupec == "Operace";
    // For operations the raw typed text is the search value with the zrOperace prefix; for orders
    // it is the normalised text.
    const host::HeQuery q =
        Helios.OtevriSQL(SqlHledani("Doklad,IDPlanPrikaz", "TabPlanPrPostup", operace ? TZarovnani::zrOperace : TZarovnani::zrNic,
                                    operace ? typed : t, FiltrNapln(true), t, sloupec));
    if (q.PocetRadku() == 1) {
        vezmi(q.HodnotaPodleIndexu(0), q.HodnotaPodleIndexu(1));
        PoNalezeni(c);
        return;
    }
    if (vratitText)
        SetTextBezZmeny(c, typed);
    if (!JeZruseni())
        c->ButtonRelay();
}

void TObjectPlanPrPostup::Doklad_Exit() { hledej(ComboDoklad.get(), TZarovnani::zrNumber, "Doklad", false); }
void TObjectPlanPrPostup::Operace_Exit() { hledej(ComboOperace.get(), TZarovnani::zrOperace, "Operace", true); }

void TObjectPlanPrPostup::Doklad_ButtonClick()
{
    TComboContrN* c = ComboDoklad.get();
    if (!c)
        return;
    if (fieldID->isNull())
        SetTextBezZmeny(c, ZarovnejHodnotu(TZarovnani::zrNumber, c->Text()));
    Variant shown(c->Text());
    Variant klic = Variant::null();
    // This browse returns the order in shown and IDPlanPrikaz in klic, so both are taken directly,
    // with no second query.
    if (Helios.VyberZCiselniku(browse, "Doklad", "IDPlanPrikaz", shown, klic, AktualniWhereSys(), AktualniTitulek(), 0, 0,
                               NastavRO(c), RezimVyberu())) {
        vezmi(shown, klic);
        nextControl();
        return;
    }
    VratFokus(c);
}

void TObjectPlanPrPostup::Operace_ButtonClick()
{
    TComboContrN* c = ComboOperace.get();
    if (!c)
        return;
    const std::string typed = c->Text();
    if (fieldID->isNull())
        SetTextBezZmeny(c, ZarovnejHodnotu(TZarovnani::zrOperace, typed));
    Variant shown(c->Text());
    Variant klic = Variant::null();
    std::string id;
    // This browse returns the row ID instead, so the order and IDPlanPrikaz are read from
    // TabPlanPrPostup by that ID.
    if (Helios.VyberZCiselniku(browse, "Operace", "ID", shown, klic, AktualniWhereSys(), AktualniTitulek(), 0, 0,
                               NastavRO(c), 1) &&
        KlicJakoCislo(textVariantu(klic), id)) {
        const host::HeQuery q = Helios.OtevriSQL("SELECT Doklad, IDPlanPrikaz FROM TabPlanPrPostup WHERE ID=" + id);
        if (q.PocetRadku() > 0)
            vezmi(q.HodnotaPodleIndexu(0), q.HodnotaPodleIndexu(1));
        nextControl();
        return;
    }
    // On cancel the text as typed before normalisation is put back.
    SetTextBezZmeny(c, typed);
    VratFokus(c);
}

void TObjectPlanPrPostup::Doklad_Change(bool bezOdesilatele)
{
    if (bezOdesilatele)
        SetTextBezZmeny(ComboDoklad, "");
    SetTextBezZmeny(ComboOperace, "");
    if (EditNazev)
        EditNazev->setText("");
    fieldID->clear(true);
}

void TObjectPlanPrPostup::Operace_Change()
{
    SetTextBezZmeny(ComboDoklad, "");
    if (EditNazev)
        EditNazev->setText("");
    fieldID->clear(true);
}

void TObjectPlanPrPostup::napln(bool sFiltrem)
{
    std::string doklad;
    if (fieldID->isNull() || !KlicJakoCislo(fieldID->GetAsString(), doklad)) {
        Doklad_Change(true);
        return;
    }
    const host::HeQuery q = Helios.OtevriSQL(FormatujText("SELECT Doklad, Operace, Nazev FROM TabPlanPrPostup WHERE Doklad=%s %s",
                                                          {doklad, FiltrNapln(sFiltrem)}));
    if (q.PocetRadku() == 0) {
        Doklad_Change(true);
        return;
    }
    SetTextBezZmeny(ComboDoklad, text(q, 0));
    SetTextBezZmeny(ComboOperace, text(q, 1));
    if (EditNazev)
        EditNazev->setText(text(q, 2));
}

void TObjectPlanPrPostup::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    NastavRO(ComboDoklad.get());
    NastavRO(ComboOperace.get());
}

bool TObjectPlanPrPostup::dataOK()
{
    if (!fieldID->isNull())
        return true;
    // Valid with no order bound only when the order combo has no text and the operation combo is
    // blank.
    if ((!ComboDoklad || ComboDoklad->Text().empty()) && (!ComboOperace || prazdny(ComboOperace->Text())))
        return true;
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get()})
        if (c && !prazdny(c->Text()))
            VratFokus(c);
    return false;
}

void TObjectPlanPrPostup::nextControl()
{
    // Focus goes past the last control this binding has: the name edit, else the operation combo,
    // else the order combo.
    if (EditNazev)
        FocusZa(EditNazev.get());
    else if (ComboOperace)
        FocusZa(ComboOperace.get());
    else
        FocusZa(ComboDoklad.get());
}

bool TObjectPlanPrPostup::IsRO()
{
    for (TComboContrN* c : {ComboDoklad.get(), ComboOperace.get()})
        if (c && !NastavRO(c))
            return false;
    return true;
}

Variant TObjectPlanPrPostup::getData(int)
{
    return Variant(static_cast<std::int32_t>(fieldID->GetAsInteger() > 0 ? FIDPrikaz : 0));
}

}  // namespace plg

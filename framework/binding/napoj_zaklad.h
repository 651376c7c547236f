#pragma once
// The base of the catalogue bindings of the plug-in's dialogs: the control wrappers through
// which a binding drives the host-styled controls (framework/ui/ovladace_he.h), a standard edit
// and a label without depending on their classes, and TObjNapoj, the abstract binding with what
// every binding shares: the lookup batch of a typed code, the conditions of the host browse, the
// read-only look, caption translation, the cancellation test and the movement of focus.
//
// Qt in place of the original toolkit: a combo's exit is its focus-out, except a focus-out by
// window deactivation or a popup (the host's browse opening over the dialog), which is no exit;
// every handler the wrappers run goes through the application's exception hook
// (framework/core/plugin_entry.h), so a failing host call is shown and never unwinds Qt.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "framework/binding/lokalni_pole.h"
#include "framework/core/hglob.h"
#include "host/helios.h"

class QObject;

namespace plg {

class TObjNapoj;

using TNotifyEvent = std::function<void()>;

class TContrN {
public:
    TContrN(TObjNapoj* aObjNapoj, QWidget* aControl) : FObjNapoj(aObjNapoj), FControl(aControl) {}
    virtual ~TContrN() = default;
    // nullptr once the control is gone.
    QWidget* Control() const { return FControl.data(); }

protected:
    TObjNapoj* FObjNapoj;
    QPointer<QWidget> FControl;
};

// A label's caption.
class TLabelN : public TContrN {
public:
    using TContrN::TContrN;
    static std::unique_ptr<TLabelN> Create(TObjNapoj* aObjNapoj, QWidget* control);
    std::string Text() const;
    void setText(const std::string& text);
};

class TWinContrN : public TContrN {
public:
    using TContrN::TContrN;
    bool Enabled() const;
    void setEnabled(bool v);
    virtual bool ReadOnly() const = 0;
    virtual void setReadOnly(bool v) = 0;
    std::string Hint() const;
    void setHint(const std::string& v);
    bool TabStop() const;
    void setTabStop(bool v);
    bool CanFocus() const;
    void SetFocus();
};

// A host-styled combo edit (TComboEditHE); any other control reads as empty and ignores writes.
class TComboContrN : public TWinContrN {
public:
    TComboContrN(TObjNapoj* aObjNapoj, QWidget* control);
    ~TComboContrN() override;
    static std::unique_ptr<TComboContrN> Create(TObjNapoj* aObjNapoj, QWidget* control);

    bool ReadOnly() const override;
    void setReadOnly(bool v) override;
    std::string Text() const;
    void setText(const std::string& text);
    // Qt's input mask syntax.
    void setEditMask(const std::string& mask);

    void setOnButtonClick(TNotifyEvent e) { FOnButtonClick = std::move(e); }
    void setOnExit(TNotifyEvent e) { FOnExit = std::move(e); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void setOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
    // The key-press handler PotlacLF: a line feed is never typed.
    void PotlacLF() { FPotlacLF = true; }
    // Off: nothing can be typed, the button still works (a binding whose value is read-only).
    void setDirectInput(bool on) { FDirectInput = on; }
    bool DirectInput() const { return FDirectInput; }

    // The relays (what the control's events run).
    void ZmenaRelay();
    void ExitRelay();
    void ButtonRelay();

private:
    bool klavesa(QObject* o, class QKeyEvent* e);

    TNotifyEvent FOnButtonClick, FOnExit, FOnChange;
    bool FHintIsInit = false;
    bool FPotlacLF = false;
    bool FDirectInput = true;
    std::unique_ptr<QObject> filtr_;
};

// A standard edit or a host-styled calculator edit: text and read-only.
class TEditContrN : public TWinContrN {
public:
    using TWinContrN::TWinContrN;
    static std::unique_ptr<TEditContrN> Create(TObjNapoj* aObjNapoj, QWidget* control);
    bool ReadOnly() const override;
    void setReadOnly(bool v) override;
    std::string Text() const;
    void setText(const std::string& text);
};

// A host-styled calculator edit (TRxCalcEditHe).
class TCalcContrN : public TWinContrN {
public:
    TCalcContrN(TObjNapoj* aObjNapoj, QWidget* control);
    ~TCalcContrN() override;
    static std::unique_ptr<TCalcContrN> Create(TObjNapoj* aObjNapoj, QWidget* control);
    bool ReadOnly() const override;
    void setReadOnly(bool v) override;
    double Value() const;
    void setValue(double v);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void setOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
    void setOnExit(TNotifyEvent e) { FOnExit = std::move(e); }
    // The colouring rule of the host-styled controls with the given read-only state.
    void setBarva(bool readOnly);

private:
    TNotifyEvent FOnExit, FOnChange;
    std::unique_ptr<QObject> filtr_;
};

// Set a combo's text or a calculator's value with its OnChange detached (restored on every way
// out); nothing for a null wrapper.
void SetTextBezZmeny(TComboContrN* w, const std::string& text);
void SetTextBezZmeny(const std::unique_ptr<TComboContrN>& w, const std::string& text);
void SetValueBezZmeny(TCalcContrN* w, double value);

class TObjNapoj {
public:
    TObjNapoj(host::Helios Helios_, bool napojovatko_, QWidget* form_, std::string HlavniTabulka_, int browse_,
              TGetWhereSys DoplnujiciUQWhereSys_, const std::string& whereSys_, std::string titulekPrenos_,
              TGetWhereSys GetWhereSys_, TGetTitulekPrenos GetTitulekPrenos_, TLocalField* fieldID_);
    virtual ~TObjNapoj();
    TObjNapoj(const TObjNapoj&) = delete;
    TObjNapoj& operator=(const TObjNapoj&) = delete;

    virtual void napln(bool sFiltrem) = 0;
    virtual void update(bool WithProcZmena) { fieldID->updateData(WithProcZmena); }
    virtual bool dataOK() { return true; }
    virtual void nextControl() = 0;
    virtual bool IsRO() = 0;
    virtual void VratFokus(TWinContrN* w);
    int RezimVyberu() const { return fieldID->isNull() ? 1 : 2; }
    virtual platform::Variant getData(int) { return platform::Variant(std::int32_t{0}); }

    std::string AktualniWhereSys() const;
    std::string AktualniTitulek() const;
    std::string FiltrNapln(bool sFiltrem) const;
    // The lookup batch of a typed code: an exact match of the normalised text, else the typed
    // text as a prefix; TOP 2 tells one from several.
    static std::string SqlHledani(const std::string& keyColumns, const std::string& table, TZarovnani zarovnani,
                                  std::string typedText, const std::string& filter, const std::string& text,
                                  const std::string& column);
    static std::string PodminkaLike(const std::string& column, const std::string& text, TZarovnani zarovnani);
    bool NastavRO(TWinContrN* w);
    void PrelozPopisek(TWinContrN* w, const std::string& table = {});
    // True when leaving a control opens no pick: the form holds the modal result Cancel or
    // Abort, the value is read-only, or the focus went to the dialog's cancel button.
    bool JeZruseni() const;
    QWidget* DalsiControl(QWidget* control) const;
    void FocusZa(TWinContrN* w);
    void PoNalezeni(TWinContrN* w);
    // The original re-posted the focus message to fix the caret; Qt needs nothing.
    void ZnovuFokus() {}

    TLocalField& value() const { return *fieldID; }

    host::Helios Helios;
    QPointer<QWidget> form;
    bool napojovatko;
    std::string FwhereSys;
    std::string FtitulekPrenos;
    TLocalField* fieldID;  // freed with the binding when its autoDestroy is set
    int browse;
    TGetWhereSys GetWhereSys;
    TGetWhereSys DoplnujiciUQWhereSys;
    TGetTitulekPrenos GetTitulekPrenos;
    bool FFiltrovatNaLike = false;
    std::string HlavniTabulka;
};

// An integer key typed or shown as text: it enters SQL only as a parsed integer; false for a
// text that is no integer (such a key finds nothing).
bool KlicJakoCislo(const std::string& text, std::string& sql);

}  // namespace plg

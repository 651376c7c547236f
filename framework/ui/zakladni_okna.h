#pragma once
// The bases of the plug-in's windows. TfrmPlgPredek: no leftover design limits (a maximum
// height of exactly 600 or width of exactly 800), centred on its screen when shown, and
// minimising it minimises the host instead. TfrmPlgPredek_Morvelan, the base of editing
// dialogs: the host context, the binding manager of its catalogue controls (framework/binding/), the window's size and position remembered per window class for the
// process's lifetime, accelerator letters for captions that have none, an action menu behind a
// small button, and the validation step of the OK button. TfrPocet asks for a repeat count.
//
// Qt builds a window in its constructors, the descendant's after the base's; the steps the
// original ran at creation (remembered size, action menu, re-measuring) therefore run once,
// when the window is first shown, before the show steps. The windows take the application's
// font: the host's font set on the application reaches them.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "host/helios.h"

class QAbstractButton;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace plg {

class TNapoj;
class TRxCalcEditHe;

class TfrmPlgPredek : public QDialog {
public:
    explicit TfrmPlgPredek(QWidget* owner = nullptr);

    void setVisible(bool visible) override;
    // Closing keeps the modal result on the window (ModalResult of ui_helpers.h) before the
    // window hides: Ok when accepted, Cancel when rejected. Showing it again clears it.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool limityUpraveny_ = false;
};

// The saved state of one window class.
struct TPrvekHistorie {
    bool IsMax = false;
    int hLeft = 0;
    int hTop = 0;
    int hHeight = 0;
    int hWidth = 0;

    static TPrvekHistorie Create(const QWidget& form);
    void NactiSe(QWidget& form) const;
};

// The process-wide store, keyed by the window's class name.
std::map<std::string, TPrvekHistorie>& HistorieOken();

class TfrmPlgPredek_Morvelan : public TfrmPlgPredek {
public:
    TfrmPlgPredek_Morvelan(QWidget* owner, host::Helios helios);
    ~TfrmPlgPredek_Morvelan() override;

    void setVisible(bool visible) override;

    // The dialog's actions in list order; a category makes a submenu captioned with the first
    // action of that category; "NO_PopupMenu" keeps an action out of the menu.
    void PridejAkci(QAction* akce, const QString& kategorie = {});

    // Focuses the OK button (so that a control being edited finishes its input) and checks the
    // bound controls; false keeps the dialog open.
    virtual bool Validace(QAbstractButton* buttonOK);
    // The dialog's translatable texts; the base empties the action button's caption.
    virtual void NastaveniCtiOznamu();

    // The OK button runs Validace and accepts only when it passes; the cancel button rejects,
    // the same as Escape and the window's close button.
    void PripojOK(QAbstractButton* ok);
    void PripojStorno(QAbstractButton* storno);

    // Assigns accelerator letters to the captions that have none.
    void doplnLabely();
    void upravKomponenty();

    host::Helios Helios;
    bool SaveHistory = true;
    std::set<QChar> zakazaneZnaky;  // never to be used as accelerator letters
    // The dialog's binding manager: filled when the dialog is shown, checked by Validace.
    std::unique_ptr<TNapoj> napojovatko;
    // The check of the bound controls: the binding manager's AllDataOK.
    std::function<bool()> kontrolaNapojeni;

    QToolButton* SpeedButtonAkce() const { return speedButtonAkce_; }
    QMenu* PopupMenuEdit() const { return popupMenuEdit_; }
    const std::set<QChar>& Pole() const { return Pole_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void poVytvoreni();
    void vytvorMenuAkci();
    void umistiTlacitkoAkci();

    QToolButton* speedButtonAkce_ = nullptr;
    QMenu* popupMenuEdit_ = nullptr;
    std::vector<std::pair<QAction*, QString>> ActionListEdit_;
    std::set<QChar> Pole_;
    std::string klic_;  // the class name the window's state is kept under
    bool vytvoreno_ = false;
};

class TfrPocet : public TfrmPlgPredek_Morvelan {
public:
    TfrPocet(QWidget* owner, host::Helios helios);

    // Asks for the count; on OK stores it into pocet and returns true, else leaves it.
    static bool go(host::Helios helios, int& pocet);

    TRxCalcEditHe* cPocet() const { return cPocet_; }
    QPushButton* Generuj() const { return generuj_; }
    QPushButton* Storno() const { return storno_; }

private:
    TRxCalcEditHe* cPocet_ = nullptr;
    QPushButton* generuj_ = nullptr;
    QPushButton* storno_ = nullptr;
};

}  // namespace plg

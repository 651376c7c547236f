#pragma once
// Window helpers of the plug-in framework: the message box with Czech captions, read-only
// switching of dialog controls, progress-bar setting, centring, repainting, font helpers and
// the minimising of the host together with a plug-in window.

#include <functional>
#include <string>
#include <vector>

#include "framework/core/plugin_entry.h"
#include "host/helios.h"
#include "framework/ui/general/zprava_dialog.h"
#include "platform/dialogs.h"

class QEvent;
class QFont;
class QPixmap;
class QProgressBar;
class QWidget;

namespace plg {

// The installer window's logo, which the About window shows as well: the plug-in's own logo
// (PluginLogo) when it has one, else the installer's design picture, the host's large database
// icon (the platform's drive icon while the host's icons are not loaded).
QPixmap ObrazekLogaInstalace();

// Read-only switching by the control's class: push buttons and check boxes are disabled; line
// edits and the host-styled combo edit get the read-only state and the button-face colour
// (window colour when editable); plain memos and the host-styled calculator edit only the
// read-only state; anything else is left as it is.
void NastavReadOnly(QWidget* control, bool readOnly);


// Repaints every window of the application now.
void PrekresliFormulare();

// Centres the window in its screen's available area (halves rounded toward zero).
void VystredFormular(QWidget* form);

// Rescales the child controls of a form that takes its parent's font: a sample text is measured
// in the form's current font and in the given one, and positions and sizes are multiplied by
// current width / given width and current height / given height (cut toward zero), so that a
// layout made for the given font fits the font the form shows now; the form's size follows
// unless it is maximised.
void PrepocitejFontFormulare(QWidget* form, const QFont& font);

// The font family is installed.
bool DostupnyFont(const std::string& family);
// "MS Sans Serif" (any case) becomes "Microsoft Sans Serif" or else "Tahoma" when installed.
std::string NahradniFont(const std::string& name);

// For a plug-in window's state change to minimised: minimises the host's main window through
// the hook set by NastavMinimalizaciHelios and returns true; other events: false.
bool MinimalizujHelios(QWidget* form, QEvent* event);
// How the host's main window is minimised (set by the plug-in object from the host's window).
void NastavMinimalizaciHelios(std::function<void()> minimise);

// Caption translation of one dialog control through the host's attribute names: the caption of
// a check box (when not blank) or of the form's label whose buddy is the control, without ":"
// and "&", trimmed, after "<table>." goes to VratNazevAtributu; a non-blank answer replaces it.
void PrelozPopisky(const host::Helios& helios, QWidget* form, QWidget* control, const std::string& table);

// The dialog's cancel button (what Escape presses): a catalogue lookup on leaving a control for
// it opens no browse.
void OznacTlacitkoStorno(QWidget* button);
bool JeTlacitkoStorno(const QWidget* widget);

// The modal result a window holds (platform::mr values), kept on the window as the original's
// form kept it: None while it is open, the result it closes with from the moment it starts to
// close. The plug-in's dialogs set it (zakladni_okna.h); a window that never set one holds None.
void NastavModalResult(QWidget* form, int modalResult);
int ModalResult(const QWidget* form);

// KontrolaBlokovani's focus step for a Qt control: focuses it when it can take the focus.
std::function<void()> ZaostreniNa(QWidget* control);

// The host's look taken over by the run method: the application's default font takes the host
// font's name (NahradniFont) and height (its absolute value as the pixel size), and the menus
// take the same font. Qt has no font charsets:
// texts are Unicode, so the charset is kept (VzhledHostitele) but changes nothing. The window
// and icon handles are opaque values here. Nothing happens without a QApplication.
void PrevezmiVzhledHostitele(const TVzhledHostitele& vzhled);
// Makes PrevezmiVzhledHostitele the run method's look step.
void ZapojVzhledHostitele();

}  // namespace plg

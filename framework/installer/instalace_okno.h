#pragma once
// TfrmInstalace, the installer window (the plug-in browse's commands -1 and -3): the plug-in's
// logo, the title line "Kontrola pluginu <name> (<version>)", the gauge of the run, the current
// step, and the buttons "Spustit" (starts the run, instalace_beh.h) and "Storno". Unattended
// (BezObsluhy) the run starts by itself on the first activation and the window closes at its
// end without any question. While a run is in progress the window cannot be closed.
//
// After a complete run the window closes; interactively the user is told that the host will be
// ended and the application is asked to quit, unattended the host session gets the temporary
// table #RestartPlease when the plug-in asks for a restart of the host. A failed run closes the
// window too (its journal entry says ERROR); an error raised inside the run closes the window
// and reaches the caller of ShowModalEx.

#include <exception>
#include <functional>
#include <string>

#include "framework/installer/instalace_beh.h"
#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace plg {

// The Qt dialogs of a run with the given owner.
TDialogyInstalace VychoziDialogyInstalace(QWidget* owner);

// The gauge's bar colour as a Qt colour name ("#rrggbb") from a BGR colour value.
std::string BarvaZBGR(std::uint32_t bgr);

class TfrmInstalace : public TfrmPlgPredek {
public:
    explicit TfrmInstalace(QWidget* owner = nullptr);

    // Keeps the host context, reads the legislation from TabHGlob, shows the window modally and
    // returns its modal result; an error that ended the run is raised again here.
    int ShowModalEx(const host::Helios& helios);
    // The opening without showing the window (ShowModalEx's first step).
    void Priprav(const host::Helios& helios);

    // The run itself (bOK). Closes the window at its end.
    void bOKClick();

    // Tests: other dialogs, and what ends the host application after an interactive run (default:
    // a quit request to the application's event loop).
    void NastavDialogy(TDialogyInstalace dialogy) { FDialogy = std::move(dialogy); FMaDialogy = true; }
    void NastavUkonceniAplikace(std::function<void()> ukonci) { FUkonceniAplikace = std::move(ukonci); }

    bool Pracuji() const { return FPracuji; }
    QLabel* ImageLogo() const { return imageLogo_; }
    QLabel* LabelPrihlaseni() const { return labelPrihlaseni_; }
    QLabel* LabelCoTestuji() const { return labelCoTestuji_; }
    QFrame* PanelProcPruh() const { return panelProcPruh_; }
    QProgressBar* ProcPruh() const { return procPruh_; }
    QPushButton* bOK() const { return bOK_; }
    QPushButton* bStorno() const { return bStorno_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    host::Helios FHelios;
    TDialogyInstalace FDialogy;
    bool FMaDialogy = false;
    std::function<void()> FUkonceniAplikace;
    std::exception_ptr FChyba;
    bool FPracuji = false;
    bool FByloOnActivate = false;

    QFrame* panelPodklad_ = nullptr;
    QLabel* imageLogo_ = nullptr;
    QLabel* labelPrihlaseni_ = nullptr;
    QFrame* panelProcPruh_ = nullptr;
    QProgressBar* procPruh_ = nullptr;
    QLabel* labelCoTestuji_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QPushButton* bStorno_ = nullptr;
};

// Makes the installer step of the run method (commands -1 and -3 on the plug-in browse) open
// TfrmInstalace.
void ZapojInstalaci();

}  // namespace plg

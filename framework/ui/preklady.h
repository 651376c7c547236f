#pragma once
// TfrmPreklady, the translations window of the plug-in browse's commands -5 (the plug-in's own
// messages up to the translation portal) and -6 (the plug-in's language files down from the
// portal into a folder). The user types the portal password; nothing of the login is stored.

#include <string>
#include <vector>

#include "framework/definitions/hlasky.h"
#include "framework/ui/zakladni_okna.h"
#include "host/helios.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plg {

class TComboEditHE;
class TMemoHe;
class wsSoap;

enum class TplgSmerPrenosuHlasek { sphNaWeb, sphDoDLL };

// Downloads every portal language's file into the folder as <system name>Lng<ID>.zip, each
// written complete or not at all (a failed download leaves the previous file), and returns the
// memo's lines: per language its public name and ID, the file and its size, an empty line.
// Lines already produced stay in `radky` when a call fails.
void StahniJazykoveSoubory(const std::string& heslo, const std::string& slozka, std::vector<std::string>& radky);
// Uploads the given message rows (the plug-in's own, after the framework's): PutTexts,
// CheckTexts, Commit resolving the old texts by deleting; the memo's lines of the result. No
// rows: the line of message 167 and no connection.
void OdesliTextyNaPortal(const std::string& heslo, const std::vector<TplgHlaska>& hlasky,
                         std::vector<std::string>& radky);

class TfrmPreklady : public TfrmPlgPredek {
public:
    explicit TfrmPreklady(QWidget* owner = nullptr);

    int ShowModalEx(const host::Helios& helios, TplgSmerPrenosuHlasek smer);
    // Keeps context and direction and shows the folder row for downloads (without showing).
    void Priprav(const host::Helios& helios, TplgSmerPrenosuHlasek smer);
    // bOK: the transfer.
    void Prenos();

    QLineEdit* EditHeslo() const { return editHeslo_; }
    QCheckBox* chbZobrazitHeslo() const { return chbZobrazitHeslo_; }
    QWidget* PanelCesta() const { return panelCesta_; }
    TComboEditHE* ceCesta() const { return ceCesta_; }
    TMemoHe* MemoVysledek() const { return memoVysledek_; }
    QPushButton* bOK() const { return bOK_; }
    QPushButton* bStorno() const { return bStorno_; }

    // The plug-in's own message rows (after the framework's); none in this system's plug-ins.
    std::vector<TplgHlaska> VlastniHlasky;

private:
    void vyberSlozku();
    void vypis(const std::vector<std::string>& radky);

    host::Helios FHelios;
    TplgSmerPrenosuHlasek FSmerPrenosu = TplgSmerPrenosuHlasek::sphNaWeb;
    QLineEdit* editHeslo_ = nullptr;
    QCheckBox* chbZobrazitHeslo_ = nullptr;
    QWidget* panelCesta_ = nullptr;
    TComboEditHE* ceCesta_ = nullptr;
    TMemoHe* memoVysledek_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QPushButton* bStorno_ = nullptr;
};

// Makes the run method's translations step (commands -5 and -6) open TfrmPreklady.
void ZapojOknoPrekladu();

}  // namespace plg

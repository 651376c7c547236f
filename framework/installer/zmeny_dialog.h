#pragma once
// The database-change dialog TsqAlterForm: before the installer changes the host database it
// shows the proposed changes as a tree (tables with their columns and triggers, procedures and
// the registered host objects, each change below its object), lets the user see the SQL of a
// change, offers the host's database-backup browse, and on "Provést" runs the statements one by
// one through the host context with a progress bar. Alt+C shows tick boxes by which changes are
// left out; run unattended, the dialog presses "Provést" itself on its first activation.

#include <functional>
#include <string>
#include <vector>

#include "framework/installer/kroky_porovnani.h"
#include "framework/ui/ikony_helios.h"
#include "framework/installer/tx.h"
#include "host/helios.h"

class QWidget;

namespace plg {

// The four entry functions: show the dialog modally with the given owner (may be nullptr); true
// when it ended with OK (the statements ran); ignorovat is set to whether it ended with the
// ignore result. xsl: the statements in execution order; unticked changes' statements are
// removed from it.
bool ZobrazZmenoveSkripty(QWidget* owner, const host::Helios& helios, const std::string& radek, bool& ignorovat,
                          std::vector<std::string>& xsl);
bool ZobrazChybejiciTabulky(QWidget* owner, const host::Helios& helios, const std::vector<std::string>& tabulky,
                            bool& ignorovat, std::vector<std::string>& xsl);
bool ZobrazZmenyStruktury(QWidget* owner, const host::Helios& helios, const std::vector<TZmenyTabulky>& slTab,
                          bool& ignorovat, std::vector<std::string>& xsl, const std::vector<TZmenyModulu>& slUProc);
// The registration items (names with their "$VIEW$"/"$AKCE$"/... markers and "$INFO$" headings).
bool ZobrazZmenyPrehledu(QWidget* owner, const host::Helios& helios, const std::vector<std::string>& objekty,
                         bool& ignorovat, std::vector<std::string>& xsl);

// Adapters for the installer's injected dialogs (owner may be nullptr):
TZobrazeniZmen DialogZmenStruktury(QWidget* owner);                      // for Tx::Konec
TZobrazeniChybejicichTabulek DialogChybejicichTabulek(QWidget* owner);  // for KrokTabulky

// ---- the dialog's parts that need no window ----------------------------------------------------

// One node of the change tree: its text, its picture (a field of TImageIndexes, nullptr: none),
// and for a change (tickable) the statement it stands for.
struct TUzelZmen {
    std::string Text;
    int TImageIndexes::*Obrazek = nullptr;
    bool Zmena = false;
    std::string Sql;  // empty: the node holds no SQL
    bool Rozbalit = false;  // the root and the group headings start expanded
    std::vector<TUzelZmen> Deti;
};

// The tree below the root named koren: the tables with their columns and triggers ("$TRIGGER$"
// prefix), then the objects (a name ending in "$INFO$" is a group heading for the following
// ones; "$VIEW$", "$AKCE$", "$VZTAH$", "$EXATR$", "$SOUDEK$", "$HLASKY$", "$VLASTNI$" choose the
// picture, in any letter case; a change whose text begins with "$PRAVA$" is a grant of rights).
TUzelZmen StromZmen(const std::string& koren, const std::vector<TZmenyTabulky>& slTab,
                    const std::vector<TZmenyModulu>& slUProc);

// Removes from xsl the first occurrence of each statement of vynechat (an empty one is skipped).
void OdeberVynechane(std::vector<std::string>& xsl, const std::vector<std::string>& vynechat);

// Runs the statements in order through ProvedSQL; predKazdym(i, statement) before each.
// The first failing statement raises the host's error; the ones before it stay executed.
void ProvedZmeny(const host::Helios& helios, const std::vector<std::string>& xsl,
                 const std::function<void(std::size_t, const std::string&)>& predKazdym);

// The filter of the host's backup browse (138) for the backups of the named database.
std::string FiltrZaloh(const std::string& nazevDB);
constexpr int PrehledZaloh = 138;

}  // namespace plg

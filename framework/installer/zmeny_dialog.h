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

}  // namespace plg

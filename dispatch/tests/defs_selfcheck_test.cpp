// The plug-in's own definitions pass the framework's self-check: the whole tables, the column
// checks of the completion, the name checks of a translation and the installation checks of
// the constraints and the procedure.

#include <gtest/gtest.h>

#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/definitions/plg_konfig.h"
#include "framework/definitions/definice.h"
#include "framework/definitions/plg_ladit.h"

namespace lessar {
namespace {

using namespace plg;

TEST(DefsSelfCheck, LessarDefinitionsPassEveryCheck) {
    NastavProfil(ProfilLessar());
    NahradPluginKonfig(VytvorKonfiguraci<TPluginKonfig>());
    auto previous = NastavFatalniHandler([](const std::string&, const std::string& text) { ADD_FAILURE() << text; });
    TplgDefinicePluginu d = DefiniceLessar();
    try {
        KontrolujDefinice(d, GplgHlasky);
        DoplnDefiniceTabulek(d, true);
        for (int b = d.PrvniBrowse; b < static_cast<int>(d.Browse.size()); ++b) KontrolaJmenaPrehledu(d.Browse[b]);
        for (std::size_t i = 1; i < d.Vazby.size(); ++i) KontrolaVazby(d.Vazby[i]);
        for (std::size_t t = 1; t < d.Tabulky.size(); ++t) {
            KontrolaOmezeniDefault(*d.Tabulky[t]);
            bool clustered = false;
            for (const TplgConstraintTabulky& c : d.Tabulky[t]->Constraints) {
                KontrolaOmezeni(*d.Tabulky[t], c, clustered);
                KontrolaNazvuOmezeni(*d.Tabulky[t], c);
            }
        }
        // the procedure's name as the installer reads it from its statement
        ASSERT_EQ(d.UProc.size(), 2u);
        KontrolaProcedury("DBO.ZEP_KOPIEOBALUDOPOLOZKYPOHYBUZBOZI");
    } catch (const TChybaDefinice& e) {
        ADD_FAILURE() << e.what();
    }
    NastavFatalniHandler(previous);
    // what the checks looked at
    EXPECT_EQ(d.Tabulky.size(), 3u);
    EXPECT_EQ(d.Browse.size(), 3u);
    EXPECT_EQ(d.ExtAkce.size(), 6u);
    EXPECT_EQ(d.Zmeny.size(), 3u);
}

}  // namespace
}  // namespace lessar

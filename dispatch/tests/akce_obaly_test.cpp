// The packaging browse's actions over the host double and a scripted database: what each action
// sends (batches as exact text), asks and shows; label numbering under the numbering lock, the
// replacement of existing labels as one transaction, label series, and the import from the
// warehouse system.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/definitions/akcni_moduly.h"
#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/packaging/akce_obaly.h"
#include "dispatch/packaging/kontext_obalu.h"
#include "dispatch/tests/struktura_test_support.h"
#include "dispatch/packaging/obal_dialog.h"
#include "framework/core/akce_dispatch.h"
#include "framework/core/hglob.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "framework/ui/zakladni_okna.h"

namespace lessar {
namespace {

using namespace test;

// The module with its dialogs answered by the test.
class ModulObalu : public TdmPlgExtTabObalyPZ {
public:
    using TdmPlgExtTabObalyPZ::TdmPlgExtTabObalyPZ;

    int evidence = 0;
    // The label-series dialog: what it was offered, and its answer (nothing: Storno).
    std::vector<std::pair<int, int>> nabidnutaRada;
    std::optional<std::pair<int, int>> odpovedRada;
    // The count dialog.
    std::vector<int> nabidnutyPocet;
    std::optional<int> odpovedPocet;

protected:
    void EvidenceObalu() override { ++evidence; }
    bool RadaStitku(int& prvni, int& pocet) override {
        nabidnutaRada.emplace_back(prvni, pocet);
        if (!odpovedRada) return false;
        prvni = odpovedRada->first;
        pocet = odpovedRada->second;
        return true;
    }
    bool PocetKopii(int& pocet) override {
        nabidnutyPocet.push_back(pocet);
        if (!odpovedPocet) return false;
        pocet = *odpovedPocet;
        return true;
    }
};

const char* const kTempPlneni = "IF OBJECT_ID('tempdb..%1')IS NULL CREATE TABLE %1(ID INT NOT NULL) ELSE TRUNCATE TABLE %1";

std::string nahrad(std::string s, const std::string& co, const std::string& cim) {
    for (std::size_t p = s.find(co); p != std::string::npos; p = s.find(co, p + cim.size())) s.replace(p, co.size(), cim);
    return s;
}

// The calls that change or show something, as text: ProvedSQL, OtevriSQL, ObnovPrehled,
// ZobrazInformaci, DotazAnoNe, OtevriPrehledSFiltrem.
std::vector<std::string> kroky(const host::HostDouble& h) {
    std::vector<std::string> out;
    for (const auto& c : h.calls())
        if (c.operation.rfind("Vrat", 0) != 0) out.push_back(c.toString());
    return out;
}

std::string naplneni(const std::string& tabulka, const std::string& radky) {
    return "ProvedSQL(" + nahrad(kTempPlneni, "%1", tabulka) + ")|ProvedSQL(" + radky + ")";
}
std::string zruseni(const std::string& tabulka) {
    return "ProvedSQL(IF OBJECT_ID('tempdb.." + tabulka + "') IS NOT NULL DROP TABLE " + tabulka + ")";
}
std::vector<std::string> rozdel(const std::string& s) {
    std::vector<std::string> out;
    std::size_t a = 0;
    for (std::size_t b; (b = s.find('|', a)) != std::string::npos; a = b + 1) out.push_back(s.substr(a, b - a));
    out.push_back(s.substr(a));
    return out;
}
std::vector<std::string> spoj(std::initializer_list<std::string> casti) {
    std::vector<std::string> out;
    for (const auto& c : casti)
        for (auto& k : rozdel(c)) out.push_back(std::move(k));
    return out;
}

class AkceObaluTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrujDefiniceLessar();
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        db_.on("NazevSys=N'hvw_ExtTabObalyPZ'").returns({"Cislo"}, {{std::int32_t(5)}});
        db_.on("NazevSys=N'hvw_ExtStitkyObalu'").returns({"Cislo"}, {{std::int32_t(6)}});
        NastavAktualniIDPohybyZbozi(0);
        NastavAktualniICOVlastni("");
    }
    void TearDown() override {
        NastavAktualniIDPohybyZbozi(0);
        NastavAktualniICOVlastni("");
        EXPECT_EQ(host_->unscripted(), std::vector<std::string>{});
        EXPECT_EQ(host_->pendingAnswers(), 0u);
    }
    ModulObalu modul() { return ModulObalu(helios_, bExtTabObalyPZ, nullptr); }

    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

// ---- registration --------------------------------------------------------------------------------

TEST_F(AkceObaluTest, ElevenActionsInTheSubmenuObaly) {
    struct Akce {
        std::string NazevSys, Nazev, GUID;
        int HotKey;
        bool operator==(const Akce&) const = default;
    };
    std::vector<Akce> akce;
    const ModulObalu m = modul();
    for (const auto& a : m.SeznamAkci()) {
        akce.push_back({a->NazevSys, a->Nazev, a->GUID, a->HotKey});
        EXPECT_EQ(a->NazevPodmenu, "Obaly");
        EXPECT_TRUE(a->Verejna);
        EXPECT_EQ(a->KdyZapsatParametry, plg::kzpNikdy);
        EXPECT_EQ(a->Parametry, "");
    }
    EXPECT_EQ(akce, (std::vector<Akce>{
                        {"ActionNovyZ", "Nový...", "{711EC7B1-8504-4E49-9E72-4FF0BA00F075}", 113},
                        {"ActionOpravaZ", "Oprava...", "{65CB2319-FAA7-4945-81C2-5553E79744AB}", 13},
                        {"ActionZrusitZ", "Zrušit...", "{AFBCF7E8-C16B-4CF5-B373-91CA0BD4E065}", 46},
                        {"ActionPoradiMinus", "-Pořadí -...", "{4FBF77CA-B10E-452F-842F-D4F900140F5F}", 0},
                        {"ActionPoradiPlus", "Pořadí +...", "{E9A8FB70-2BE6-4C6A-BEF1-7416FA69AA71}", 0},
                        {"ActionGenerovatStitky", "Generovat štítky...", "{BE38D90A-F2B4-4802-BCAE-33EE2013C784}", 0},
                        {"ActionGenerovatStitkySVyberem", "Generovat štítky s výběrem...",
                         "{73106272-AFF1-4559-84D5-2C2A651D5DEC}", 0},
                        {"ActionZobrazStitky", "Zobraz štítky...", "{7A0BD288-B4DA-4C95-8C7E-EA460A4F6286}", 0},
                        {"ActionSmazatStitky", "Smazat štítky...", "{3937D2E9-C577-4953-8FA2-58BD6A72D9F0}", 0},
                        {"ActionKopie", "Kopie obalů...", "{78B4C214-990B-4F8B-B52E-CB1C2BB8D7B9}", 0},
                        {"ActionImport", "Import obalů ze Ombrevaru...", "{214276C9-1AC7-49BF-9B94-F2DAB37F08AC}", 0},
                    }));
}

// The browse "Obaly" runs this module: its action GUID reaches the handler through the dispatch.
TEST_F(AkceObaluTest, TheBrowseObalyRunsTheModule) {
    EXPECT_EQ(TridaModulu("TdmPlgExtTabObalyPZ")->Jmeno, "TdmPlgExtTabObalyPZ");
    host_->setAktualniID(std::int32_t(12));
    plg::SpustAkciTabulky(helios_, bExtTabObalyPZ, "{e9a8fb70-2be6-4c6a-bef1-7416fa69aa71}");
    ASSERT_EQ(host_->count("ProvedSQL"), 1u);
    EXPECT_NE(host_->firstArguments("ProvedSQL")[0].find("SET @ID=12 "), std::string::npos);
    EXPECT_EQ(host_->firstArguments("ObnovPrehled"), std::vector<std::string>{"-1"});
}

TEST_F(AkceObaluTest, EditingActionsOpenThePackagingDialog) {
    ModulObalu m = modul();
    m.NovyObal();
    m.OpravObal();
    m.ZrusObal();
    EXPECT_EQ(m.evidence, 3);
    EXPECT_EQ(kroky(*host_), std::vector<std::string>{});
}

// Run through the dispatch, the module opens the real dialogs: the label series with the proposed
// first number and count, the copy count with 1; Storno in either writes nothing.
TEST_F(AkceObaluTest, DispatchedActionsOpenTheirDialogs) {
    plg::testqt::aplikace();
    plg::HGlob().Reset();
    db_.on("FROM TabHGlob").returns({"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"},
                                    {{std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}}});
    db_.on("SELECT IDObalu=o.ID")
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"},
                 {{std::int32_t(12), std::int32_t(3), std::int32_t(2026), std::int32_t(41)}});
    host_->setAktualniID(std::int32_t(12));
    auto vOkne = [](std::function<void(QWidget*)> kroky) {
        QTimer::singleShot(0, [kroky] { kroky(QApplication::activeModalWidget()); });
    };

    std::pair<double, double> nabidka{0, 0};
    vOkne([&](QWidget* w) {
        auto* d = dynamic_cast<TformGenerovaniStitku*>(w);
        ASSERT_NE(d, nullptr);
        nabidka = {d->cPoradoveCislo()->Value(), d->cMnozstvi()->Value()};
        d->Storno()->click();
    });
    plg::SpustAkciTabulky(helios_, bExtTabObalyPZ, "{73106272-AFF1-4559-84D5-2C2A651D5DEC}");
    EXPECT_EQ(nabidka, (std::pair<double, double>{42, 3}));

    double pocet = 0;
    vOkne([&](QWidget* w) {
        auto* d = dynamic_cast<plg::TfrPocet*>(w);
        ASSERT_NE(d, nullptr);
        pocet = d->cPocet()->Value();
        d->Storno()->click();
    });
    plg::SpustAkciTabulky(helios_, bExtTabObalyPZ, "{78B4C214-990B-4F8B-B52E-CB1C2BB8D7B9}");
    EXPECT_EQ(pocet, 1);
    for (const auto& b : host_->firstArguments("ProvedSQL"))
        EXPECT_EQ(b.find("INSERT INTO hvw_ExtStitkyObalu"), std::string::npos) << b;
    EXPECT_EQ(host_->count("ZobrazInformaci"), 0u);
}

// ---- order ---------------------------------------------------------------------------------------

// One UPDATE swaps the two positions; the first row has no lower neighbour and stays (the guard
// uses the same variable the batch declared).
TEST_F(AkceObaluTest, OrderSwapsWithTheNeighbour) {
    const std::string hlava =
        "DECLARE @ID int, @Poradi int, @IDPohybyZbozi int SET @ID=12 "
        "SELECT @Poradi=Poradi, @IDPohybyZbozi=IDPohybyZbozi FROM ExtTabObalyPZ WHERE ID=@ID ";
    host_->setAktualniID(std::int32_t(12));
    modul().PoradiMinus();
    modul().PoradiPlus();
    EXPECT_EQ(kroky(*host_),
              (std::vector<std::string>{
                  "ProvedSQL(" + hlava +
                      "IF @Poradi>1 UPDATE ExtTabObalyPZ SET Poradi=CASE WHEN Poradi=@Poradi THEN @Poradi-1 ELSE "
                      "@Poradi END WHERE IDPohybyZbozi=@IDPohybyZbozi AND Poradi IN (@Poradi, @Poradi-1))",
                  "ObnovPrehled(-1)",
                  "ProvedSQL(" + hlava +
                      "UPDATE ExtTabObalyPZ SET Poradi=CASE WHEN Poradi=@Poradi THEN @Poradi+1 ELSE @Poradi END "
                      "WHERE IDPohybyZbozi=@IDPohybyZbozi AND Poradi IN (@Poradi, @Poradi+1))",
                  "ObnovPrehled(-1)",
              }));
    for (const std::string& b : host_->firstArguments("ProvedSQL")) EXPECT_EQ(b.find("@poradi"), std::string::npos);

    // Without a current row nothing happens; an ID that is no number never reaches the batch.
    host_->clearLog();
    host_->setAktualniID(Variant::null());
    modul().PoradiMinus();
    EXPECT_EQ(kroky(*host_), std::vector<std::string>{});
    host_->setAktualniID("12 UPDATE x");
    EXPECT_THROW(modul().PoradiPlus(), std::runtime_error);
    EXPECT_EQ(host_->count("ProvedSQL"), 0u);
}

// ---- numbering -----------------------------------------------------------------------------------

// The marked rows are numbered by one batch: each row in a transaction of its own that takes the
// numbering lock before it reads the year's highest number; the table goes on every way out.
TEST_F(AkceObaluTest, NumberingTheMarkedRows) {
    host_->setAktualniID(std::int32_t(12)).setOznaceneID("12,13");
    modul().GenerujStitkyOznacenych();
    const std::string cislovani = host_->firstArguments("ProvedSQL").at(2);
    EXPECT_EQ(jakoRadky(cislovani), golden("obaly_cislovani.sql"));
    EXPECT_EQ(kroky(*host_), spoj({naplneni("#BaleniStitkyBrowse",
                                            "INSERT #BaleniStitkyBrowse(ID) VALUES(12)\rINSERT #BaleniStitkyBrowse(ID) VALUES(13)\r"),
                                   "ProvedSQL(" + cislovani + ")", "ObnovPrehled(-1)", zruseni("#BaleniStitkyBrowse")}));
    // The lock is taken inside the row's transaction, before the highest number is read.
    const auto transakce = cislovani.find("BEGIN TRANSACTION");
    const auto zamek = cislovani.find("sp_getapplock");
    const auto maximum = cislovani.find("SELECT Max(Convert(int,s.CisloBaliku))");
    EXPECT_LT(transakce, zamek);
    EXPECT_LT(zamek, maximum);
    EXPECT_NE(cislovani.find("@LockMode=N'Exclusive', @LockOwner=N'Transaction'"), std::string::npos);
}

// A refusal or failure of the batch is shown; the browse is refreshed and the table dropped all
// the same.
TEST_F(AkceObaluTest, NumberingFailureIsShown) {
    const char* texty[] = {"Na některé z balení jsou již štítky vygenerované", "Chyba při generování štítku"};
    for (const char* text : texty) {
        SCOPED_TRACE(text);
        host_->clearLog();
        db_.injectNext(db::ScriptedConnection::Answer::count(0));  // creates the table
        db_.injectNext(db::ScriptedConnection::Answer::count(1));  // fills it
        db_.injectError(50000, text);
        host_->setAktualniID(std::int32_t(12));
        modul().GenerujStitkyOznacenych();
        const auto k = kroky(*host_);
        ASSERT_EQ(k.size(), 6u);
        EXPECT_EQ(k[3], std::string("ZobrazInformaci(") + text + ")");
        EXPECT_EQ(k[4], "ObnovPrehled(-1)");
        EXPECT_EQ(k[5], zruseni("#BaleniStitkyBrowse"));
    }

    // Marked IDs that are no numbers: nothing is numbered, the table is dropped.
    host_->clearLog();
    host_->setOznaceneID("12) OR (1=1");
    EXPECT_THROW(modul().GenerujStitkyOznacenych(), std::runtime_error);
    EXPECT_EQ(kroky(*host_), std::vector<std::string>{zruseni("#BaleniStitkyBrowse")});
}

// Two users numbering the same year at once: the second run's batch waits for the first's lock;
// when it cannot get it, it numbers nothing and says why, and no success is reported.
TEST_F(AkceObaluTest, ConcurrentNumberingRunsDoNotShareNumbers) {
    const std::string zaneprazdneno = "Čísla štítků právě přiděluje jiný uživatel. Zopakujte akci později.";
    db_.on("sp_getapplock").affects(3).fails(50000, zaneprazdneno);
    db_.on("SELECT 1 ELSE SELECT 0").returns({""}, {{std::int32_t(0)}});
    host_->setAktualniID(std::int32_t(12)).setCisloPrehledu(18);

    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);  // the first user gets the lock
    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);  // the second one does not
    EXPECT_EQ(host_->firstArguments("ZobrazInformaci"),
              (std::vector<std::string>{"Akce generování dokončena", zaneprazdneno}));
    // Both runs sent the same numbering batch: the lock before the year's highest number.
    std::vector<std::string> cislovani;
    for (const auto& b : host_->firstArguments("ProvedSQL"))
        if (b.find("sp_getapplock") != std::string::npos) cislovani.push_back(b);
    ASSERT_EQ(cislovani.size(), 2u);
    EXPECT_EQ(cislovani[0], cislovani[1]);
    EXPECT_LT(cislovani[0].find("sp_getapplock"), cislovani[0].find("SELECT Max(Convert(int,s.CisloBaliku))"));
}

// The row set of GenerujStitky by the calling browse.
TEST_F(AkceObaluTest, RowSetByTheCallingBrowse) {
    struct Case {
        int browse;
        const char* mnozina;  // nullptr: the browse gets none
    };
    const std::string doklady =
        "(select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id "
        "inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID)";
    const Case cases[] = {
        {18, doklady.c_str()},
        {69, doklady.c_str()},
        {100005, "(select t.ID FROM #OznRadky t)"},
        {29, nullptr},
        {45, nullptr},
    };
    db_.on("SELECT 1 ELSE SELECT 0").returns({""}, {{std::int32_t(0)}});
    host_->setAktualniID(std::int32_t(700)).setOznaceneID("700,701");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browse);
        host_->clearLog();
        host_->setCisloPrehledu(c.browse);
        TdmPlgExtTabObalyPZ::GenerujStitky(helios_);
        if (!c.mnozina) {
            EXPECT_EQ(kroky(*host_), (std::vector<std::string>{
                                         "OtevriSQL(SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtTabObalyPZ')",
                                         "ObnovPrehled(-1)"}));
            continue;
        }
        const std::string m = c.mnozina;
        const std::string cislovani = TdmPlgExtTabObalyPZ::SqlCislovaniStitku(m, false);
        std::vector<std::string> ocekavano;
        if (c.browse == 100005)
            ocekavano.push_back("OtevriSQL(SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtTabObalyPZ')");
        for (auto& k : spoj({naplneni("#OznRadky", "INSERT #OznRadky(ID) VALUES(700)\rINSERT #OznRadky(ID) VALUES(701)\r"),
                             "OtevriSQL(IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN " + m +
                                 ") SELECT 1 ELSE SELECT 0)",
                             "ProvedSQL(" + cislovani + ")", "ObnovPrehled(-1)", zruseni("#OznRadky"),
                             "ZobrazInformaci(Akce generování dokončena)"}))
            ocekavano.push_back(std::move(k));
        EXPECT_EQ(kroky(*host_), ocekavano);
    }

    // The delivery-note browses' action runs it; no current row: nothing.
    host_->clearLog();
    host_->setCisloPrehledu(18);
    plg::SpustAkciPrehledu(helios_, 18, "{C774BE8E-F37C-49BD-B88D-B0F6F6422962}");
    EXPECT_EQ(host_->firstArguments("ZobrazInformaci"), std::vector<std::string>{"Akce generování dokončena"});
    host_->clearLog();
    host_->setAktualniID(Variant::null());
    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);
    EXPECT_EQ(kroky(*host_), std::vector<std::string>{});
}

// Existing labels are replaced only when the user agrees, and then the deletion and the new
// numbering are one transaction: a failure anywhere leaves the old labels, is shown, and is not
// followed by "Akce generování dokončena".
TEST_F(AkceObaluTest, ReplacingLabelsIsOneTransaction) {
    db_.on("SELECT 1 ELSE SELECT 0").returns({""}, {{std::int32_t(1)}});
    host_->setAktualniID(std::int32_t(700)).setCisloPrehledu(18);
    const std::string otazka =
        "DotazAnoNe(Na některé obaly jsou již vygenerované štítky. Pokud chcete pokračovat budou smazány a "
        "nahrazeny. Pokračovat ?, False)";

    // No: nothing is deleted.
    host_->answerDotazAnoNe(false);
    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);
    auto k = kroky(*host_);
    ASSERT_EQ(k.size(), 6u);
    EXPECT_EQ(k[3], otazka);
    EXPECT_EQ(k[4], "ObnovPrehled(-1)");
    EXPECT_EQ(k[5], zruseni("#OznRadky"));

    // Yes: one batch deletes and numbers.
    host_->clearLog();
    host_->answerDotazAnoNe(true);
    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);
    k = kroky(*host_);
    ASSERT_EQ(k.size(), 8u);
    const std::string davka = host_->firstArguments("ProvedSQL").at(2);
    EXPECT_EQ(jakoRadky(davka), golden("obaly_cislovani_s_mazanim.sql"));
    EXPECT_EQ(k[4], "ProvedSQL(" + davka + ")");
    EXPECT_EQ(k[7], "ZobrazInformaci(Akce generování dokončena)");
    // Nothing deletes a label outside that one unit.
    for (const auto& b : host_->firstArguments("ProvedSQL"))
        if (b.find("DELETE") != std::string::npos) EXPECT_EQ(b, davka);

    // The renumbering fails half way (a later row's insert): the unit is rolled back as a whole.
    host_->clearLog();
    host_->answerDotazAnoNe(true);
    db_.on("DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ in").fails(50000, "Chyba při generování štítku");
    TdmPlgExtTabObalyPZ::GenerujStitky(helios_);
    EXPECT_EQ(kroky(*host_), spoj({naplneni("#OznRadky", "INSERT #OznRadky(ID) VALUES(700)\r"),
                                   "OtevriSQL(IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN "
                                   "(select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id "
                                   "inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID)) SELECT 1 ELSE SELECT 0)",
                                   otazka, "ProvedSQL(" + davka + ")", "ZobrazInformaci(Chyba při generování štítku)",
                                   "ObnovPrehled(-1)", zruseni("#OznRadky")}));
}

// ---- label series ------------------------------------------------------------------------------

TEST_F(AkceObaluTest, LabelSeriesOfTheUsersChoice) {
    const std::string dotaz =
        "SELECT IDObalu=o.ID, MnozstviBaleni=o.Mnozstvi, Rok=Year(dz.DatPorizeni),\r"
        "PosledniCisloBaliku=ISNULL((SELECT Max(Convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s "
        "WHERE s.Rok=Year(dz.DatPorizeni)),0)\r"
        "FROM hvw_ExtTabObalyPZ o\r"
        "INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi\r"
        "INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad\r"
        "WHERE o.ID=12";
    auto radek = [](int mnozstvi) {
        return std::vector<std::vector<Variant>>{
            {std::int32_t(12), std::int32_t(mnozstvi), std::int32_t(2026), std::int32_t(41)}};
    };
    db_.on("SELECT IDObalu=o.ID")
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"}, radek(3))
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"}, radek(0))
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"}, {})
        .thenNoMore();
    host_->setAktualniID(std::int32_t(12));

    // 3 packages after label 41: 42 and 3 proposed; the user asks for 3 from 500.
    ModulObalu m = modul();
    m.odpovedRada = {500, 3};
    m.GenerujStitkySVyberem();
    EXPECT_EQ(m.nabidnutaRada, (std::vector<std::pair<int, int>>{{42, 3}}));
    const std::string rada = host_->firstArguments("ProvedSQL").at(0);
    EXPECT_EQ(jakoRadky(rada), golden("obaly_rada_stitku.sql"));
    EXPECT_EQ(kroky(*host_), (std::vector<std::string>{"OtevriSQL(" + dotaz + ")", "ProvedSQL(" + rada + ")",
                                                       "ObnovPrehled(-1)"}));

    // No packages: a count of 1 proposed; Storno writes nothing. A row not found: only the refresh.
    for (int i = 0; i < 2; ++i) {
        host_->clearLog();
        ModulObalu s = modul();
        s.GenerujStitkySVyberem();
        EXPECT_EQ(s.nabidnutaRada, (i == 0 ? std::vector<std::pair<int, int>>{{42, 1}}
                                           : std::vector<std::pair<int, int>>{}));
        EXPECT_EQ(kroky(*host_), (std::vector<std::string>{"OtevriSQL(" + dotaz + ")", "ObnovPrehled(-1)"}));
    }
}

// A series that reaches numbers already used that year is refused with the server's message; a
// series that leaves the label numbers (1 to 999999999) is refused before anything is sent.
TEST_F(AkceObaluTest, LabelSeriesOverlapAndLength) {
    const std::string rada = TdmPlgExtTabObalyPZ::SqlRadaStitku(12, 2026, 40, 5);
    EXPECT_NE(rada.find("IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu s WHERE s.Rok=2026 AND "
                        "Convert(int,s.CisloBaliku) BETWEEN 40 AND 44)\r"
                        "RAISERROR(N'Čísla štítků 40 až 44 jsou v roce 2026 již zčásti použita. Štítky nebyly "
                        "vygenerovány.',16,1)\r"),
              std::string::npos);
    EXPECT_LT(rada.find("sp_getapplock"), rada.find("IF EXISTS"));

    db_.on("SELECT IDObalu=o.ID")
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"},
                 {{std::int32_t(12), std::int32_t(5), std::int32_t(2026), std::int32_t(41)}});
    db_.on("BETWEEN 40 AND 44").fails(50000, "Čísla štítků 40 až 44 jsou v roce 2026 již zčásti použita. Štítky nebyly vygenerovány.");
    host_->setAktualniID(std::int32_t(12));
    ModulObalu m = modul();
    m.odpovedRada = {40, 5};
    try {
        m.GenerujStitkySVyberem();
        ADD_FAILURE() << "the overlapping series was accepted";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "Čísla štítků 40 až 44 jsou v roce 2026 již zčásti použita. Štítky nebyly vygenerovány.");
    }

    // Numbers outside 1 to 999999999: refused before anything is sent, whatever the dialog gave.
    const char* const mimoRozsah = "První číslo v řadě musí být od 1 do 999999999. Štítky nebyly vygenerovány.";
    const std::pair<std::pair<int, int>, const char*> mimo[] = {
        {{0, 5}, mimoRozsah},
        {{0, 1}, mimoRozsah},
        {{-3, 5}, mimoRozsah},
        {{1000000000, 1}, mimoRozsah},
        {{999999999, 2}, "Číslo štítku 1000000000 má více než 9 číslic."},
    };
    for (const auto& [rada, zprava] : mimo) {
        SCOPED_TRACE(std::to_string(rada.first) + "+" + std::to_string(rada.second));
        host_->clearLog();
        m.odpovedRada = rada;
        try {
            m.GenerujStitkySVyberem();
            ADD_FAILURE() << "the series was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), zprava);
        }
        EXPECT_EQ(host_->count("ProvedSQL"), 0u);
    }
    // The edges of the range are numbers like any other.
    for (const auto& [prvni, pocet] : {std::pair{1, 1}, std::pair{999999999, 1}})
        EXPECT_NE(TdmPlgExtTabObalyPZ::SqlRadaStitku(12, 2026, prvni, pocet).find("WHILE @CisloBaliku>=" + std::to_string(prvni)),
                  std::string::npos);
}

// The real label-series dialog with "První číslo v řadě" cleared: whatever number the dialog
// gives back for the blank field, no label below 1 is sent; a number below 1 is refused before
// anything is sent.
TEST_F(AkceObaluTest, BlankFirstNumberInTheDialogNeverStoresLabelZero) {
    class SDialogem : public TdmPlgExtTabObalyPZ {
    public:
        using TdmPlgExtTabObalyPZ::TdmPlgExtTabObalyPZ;
        std::optional<int> vracenePrvni;

    protected:
        bool RadaStitku(int& prvni, int& pocet) override {
            const bool ok = TdmPlgExtTabObalyPZ::RadaStitku(prvni, pocet);
            if (ok) vracenePrvni = prvni;
            return ok;
        }
    };
    plg::testqt::aplikace();
    plg::HGlob().Reset();
    db_.on("FROM TabHGlob").returns({"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"},
                                    {{std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}}});
    db_.on("SELECT IDObalu=o.ID")
        .returns({"IDObalu", "MnozstviBaleni", "Rok", "PosledniCisloBaliku"},
                 {{std::int32_t(12), std::int32_t(3), std::int32_t(2026), std::int32_t(41)}});
    host_->setAktualniID(std::int32_t(12));
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<TformGenerovaniStitku*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        plg::testqt::zaostri(d->cPoradoveCislo());
        d->cPoradoveCislo()->setText("");
        d->Generuj()->click();
    });
    SDialogem m(helios_, bExtTabObalyPZ, nullptr);
    std::string chyba;
    try {
        m.GenerujStitkySVyberem();
    } catch (const std::runtime_error& e) {
        chyba = e.what();
    }
    ASSERT_TRUE(m.vracenePrvni.has_value());
    if (*m.vracenePrvni < 1) {
        EXPECT_EQ(chyba, "První číslo v řadě musí být od 1 do 999999999. Štítky nebyly vygenerovány.");
        EXPECT_EQ(host_->count("ProvedSQL"), 0u);
    } else {
        EXPECT_EQ(chyba, "");
        EXPECT_EQ(host_->firstArguments("ProvedSQL"),
                  std::vector<std::string>{TdmPlgExtTabObalyPZ::SqlRadaStitku(12, 2026, *m.vracenePrvni, 3)});
    }
}

// ---- show, delete and copy ---------------------------------------------------------------------

TEST_F(AkceObaluTest, ShowDeleteAndCopy) {
    host_->setAktualniID(std::int32_t(12)).setOznaceneID("12,13");
    modul().ZobrazStitky();
    EXPECT_EQ(kroky(*host_),
              (std::vector<std::string>{"OtevriSQL(SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_ExtStitkyObalu')",
                                        "OtevriPrehledSFiltrem(100006, hvw_ExtStitkyObalu.IDExtTabObalyPZ=:ID)"}));

    const std::string otazka = "DotazAnoNe(Přejete si smazat všechny štítky označených balení?, False)";
    host_->clearLog();
    host_->answerDotazAnoNe(false).answerDotazAnoNe(true);
    modul().SmazStitky();
    modul().SmazStitky();
    EXPECT_EQ(kroky(*host_),
              spoj({otazka, otazka,
                    naplneni("#BalStitkyKeSMazani",
                             "INSERT #BalStitkyKeSMazani(ID) VALUES(12)\rINSERT #BalStitkyKeSMazani(ID) VALUES(13)\r"),
                    "ProvedSQL(DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN (SELECT ID FROM #BalStitkyKeSMazani))",
                    zruseni("#BalStitkyKeSMazani")}));

    const std::string plneni =
        naplneni("#OznIDTabObaly", "INSERT #OznIDTabObaly(ID) VALUES(12)\rINSERT #OznIDTabObaly(ID) VALUES(13)\r");
    host_->clearLog();
    ModulObalu m = modul();
    m.KopirujObaly();  // Storno
    m.odpovedPocet = 3;
    m.KopirujObaly();
    EXPECT_EQ(m.nabidnutyPocet, (std::vector<int>{1, 1}));
    EXPECT_EQ(kroky(*host_),
              spoj({plneni, zruseni("#OznIDTabObaly"), plneni,
                    "ProvedSQL(EXEC dbo.zep_KopieObaluDoPolozkyPohybuZbozi @IDPohybyZboziCil=NULL, @PocetOpakovani=3)",
                    zruseni("#OznIDTabObaly"), "ObnovPrehled(-1)", "ZobrazInformaci(Akce dokončena)"}));

    // A failing copy still drops the table; no current row: none of them does anything.
    host_->clearLog();
    db_.on("EXEC dbo.zep_KopieObaluDoPolozkyPohybuZbozi").fails(50000, "chyba kopie");
    EXPECT_THROW(m.KopirujObaly(), host::HostError);
    EXPECT_EQ(kroky(*host_).back(), zruseni("#OznIDTabObaly"));
    host_->clearLog();
    host_->setAktualniID(Variant::null());
    modul().ZobrazStitky();
    modul().SmazStitky();
    modul().KopirujObaly();
    modul().GenerujStitkyOznacenych();
    modul().GenerujStitkySVyberem();
    EXPECT_EQ(kroky(*host_), std::vector<std::string>{});
}

// ---- import from the warehouse system ------------------------------------------------------------

// Note 700 in the warehouse: a loose unit of line 7001, an EUR pallet of line 7001 with a unit and
// a lid on it, a mixed pallet with units of lines 7001 and 7002 and a lid, and a loose auxiliary
// row whose kind text is hostile.
std::vector<VirekRow> sklad(std::int64_t stitekPalety = 2001) {
    return {
        {"S", 1001, 1002, 4, "KLT", 2, 7001, 501, kNull, 1775, 0.5, 100, 0},
        {"S", 1003, 1003, 2, "KLT", 2.5, 7001, 502, std::int32_t(601), 1775, 0.5, 100, 0},
        {"S", 1004, 1004, 2, "KLT", 2, 7002, 503, std::int32_t(603), 1776, 0.5, 100, 0},
        {"S", 1005, 1005, 2, "KLT", 2, 7001, 504, std::int32_t(603), 1775, 0.5, 100, 0},
        {"S", 1006, 1006, 2, "KLT", 2, 7002, 505, std::int32_t(603), 1776, 0.5, 100, 0},
        {"M", stitekPalety, stitekPalety, 1, "EUR", 0, 0, 601, kNull, 900, 25, 150, 0},
        {"G", 2003, 2003, 1, "MIX", 0, 0, 603, kNull, 901, 20, 140, 0},
        {"", 0, 0, 1, "DECKEL", 0, 0, -8001, std::int32_t(601), 950, 3, 20, 601},
        {"", 0, 0, 1, "DECKEL", 0, 0, -8003, std::int32_t(603), 950, 3, 20, 603},
        {"x'); DROP TABLE ExtTabObalyPZ --", 0, 0, 1, "FOLIE", 0, 7002, -8004, kNull, 951, 1, 0, 0},
    };
}

class ImportObaluTest : public AkceObaluTest {
protected:
    void SetUp() override {
        AkceObaluTest::SetUp();
        db_.on("SELECT top 1  pz.IDDoklad FROM TabPohybyZbozi pz WHERE pz.ID=7001").returns({"IDDoklad"}, {{std::int32_t(700)}});
        db_.on("SELECT top 1  pz.IDDoklad FROM TabPohybyZbozi pz WHERE pz.ID=7009").returns({"IDDoklad"}, {});
        db_.on("SELECT Poradi=").returns(polozkaSloupce(), {polozkaRadek({7001, 1, "FGA001", 200, "PCE", 0.1, "L1"}),
                                                             polozkaRadek({7002, 2, "FGB002", 12, "PCE", 1, "L1"})});
        db_.on("SELECT slouceni=").returns({"slouceni"}, {});
    }
    void skladem(const std::vector<VirekRow>& rows) {
        std::vector<std::vector<Variant>> r;
        for (const auto& x : rows) r.push_back(virekRadek(x));
        db_.on("DECLARE @POOmbre").returns(virekSloupce(), r);
    }
    std::vector<std::string> zapisy() {
        std::vector<std::string> out;
        for (const auto& b : host_->firstArguments("ProvedSQL"))
            if (b.find("ExtTabObalyPZ") != std::string::npos) out.push_back(b);
        return out;
    }
};

// Nothing in a packaging row tells an imported row from one typed by hand: the question says that
// all the note's packaging and labels, typed ones too, will be replaced.
const char* const kOtazkaImportu =
    "DotazAnoNe(Dojde k importu obalů ze Ombrevar. Všechny obaly a štítky položek dokladu, i ručně zadané, budou "
    "smazány a nahrazeny. Pokračovat ?, True)";

// The browse opened without the line, or for another firm, imports nothing; a line without its
// note only refreshes; No to the question stops.
TEST_F(ImportObaluTest, OnlyForTheWarehouseFirmsLine) {
    struct Case {
        int linka;
        const char* ico;
        std::vector<std::string> kroky;
    };
    const std::string otazka = kOtazkaImportu;
    const Case cases[] = {
        {0, "81527346", {}},
        {7001, "", {}},
        {7001, "12345678", {}},
        {7009, "81527346",
         {"OtevriSQL(SELECT top 1  pz.IDDoklad FROM TabPohybyZbozi pz WHERE pz.ID=7009)", "ObnovPrehled(-1)"}},
        {7001, "81527346", {"OtevriSQL(SELECT top 1  pz.IDDoklad FROM TabPohybyZbozi pz WHERE pz.ID=7001)", otazka}},
    };
    host_->setAktualniID(std::int32_t(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linka);
        host_->clearLog();
        NastavAktualniIDPohybyZbozi(c.linka);
        NastavAktualniICOVlastni(c.ico);
        if (c.kroky.size() == 2 && c.kroky[1] == otazka) host_->answerDotazAnoNe(false);
        modul().ImportujObaly();
        EXPECT_EQ(kroky(*host_), c.kroky);
    }
}

// After the question that says so, one unit replaces all the note's packaging and labels: the
// loose packages first, then each pallet followed by what lies on it; the mixed pallet once on
// each line of its units; the labels with their warehouse numbers. Run twice, it sends the same
// unit again, which leaves one set of rows.
TEST_F(ImportObaluTest, ImportReplacesTheNotesPackaging) {
    skladem(sklad());
    NastavAktualniIDPohybyZbozi(7001);
    NastavAktualniICOVlastni("81527346");
    host_->answerDotazAnoNe(true).answerDotazAnoNe(true);
    modul().ImportujObaly();
    modul().ImportujObaly();
    const auto z = zapisy();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0], z[1]);
    EXPECT_EQ(jakoRadky(z[0]), golden("obaly_import.sql"));
    const auto k = kroky(*host_);
    const auto otazka = std::find(k.begin(), k.end(), kOtazkaImportu);
    ASSERT_NE(otazka, k.end());
    EXPECT_LT(otazka - k.begin(), std::find(k.begin(), k.end(), "ProvedSQL(" + z[0] + ")") - k.begin());
    EXPECT_EQ(host_->firstArguments("ObnovPrehled"), (std::vector<std::string>{"-1", "-1"}));
}

// A warehouse label number longer than the label table holds stops the import before anything is
// written.
TEST_F(ImportObaluTest, TenDigitLabelStopsTheImport) {
    skladem(sklad(1234567890));
    NastavAktualniIDPohybyZbozi(7001);
    NastavAktualniICOVlastni("81527346");
    host_->answerDotazAnoNe(true);
    try {
        modul().ImportujObaly();
        ADD_FAILURE() << "the import went on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Číslo štítku 1234567890 má více než 9 číslic. Obaly ze Ombrevaru nebyly importovány.");
    }
    EXPECT_EQ(zapisy(), std::vector<std::string>{});
    EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
}

}  // namespace
}  // namespace lessar

/*
 * Provides the shared fixture for the call-off export tests. Each test gets its own folder with an
 * "out" subfolder and Quendor.ini, a fixed day, a scripted connection that answers batches by text
 * fragments, and a host double over it. A test scripts the organisation, number, call-off and term
 * queries, then calls `run`, while a timer reads each progress list the export shows and closes it
 * with OK. After the run, `ulozeni` and `count` inspect the batches sent, and `TearDown` fails the
 * test if any host call or scripted answer went unused.
 */
#pragma once
// Shared set-up of the call-off export tests: a scripted database behind the host double, a
// folder of the test's own for the host program (Quendor.ini) and the output files, a fixed
// day, and the progress lists read and closed as the user would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "calloff_export/export/export_odvolavek.h"
#include "db/scripted_connection.h"
#include "framework/core/slozka_hostitele.h"
#include "framework/ui/akce_list.h"
#include "host/helios.h"
#include "host/host_double.h"
#include "platform/dialogs.h"

namespace quendor::test {

using platform::Variant;

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "calloff_export_tests";
    static char* argv[] = {name, nullptr};
    // An application made earlier in the process is reused. The static argc and argv outlive the
    // one created here, as QApplication requires.
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// A file that cannot be opened reads as an empty string, which the tests check with `empty()`.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A folder of the running test, emptied at the start.
inline std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("quendor_") + info->test_suite_name() + "_" + info->name();
    // Test names with a "/" would otherwise become nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    // The folder is wiped first, so files from an earlier run never count.
    const auto dir = std::filesystem::path(TEST_BINARY_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Every name in the folder, hidden ones included, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorting makes list comparisons independent of directory order, and names starting with a
    // point are listed too.
    std::sort(names.begin(), names.end());
    return names;
}

inline Variant den(int y, int m, int d) { return Variant(platform::DateTime::fromDate(y, m, d)); }

// One row of the organisation query, in its column order.
struct Organizace {
    std::int32_t cisloOrg = 100;
    std::string firma = "Autodíly Brno s.r.o.";
    std::string adresar;
    std::string extCisloOrg = "PARTNER01";
    std::string extCisloVlastOrg = "LIEF4711";
    std::int32_t id = 1;
    std::int32_t pocet = 1;
    std::int32_t neaktivni = 0;
    std::int32_t exportovane = 0;
    std::string prefix;
    std::string pripona;

    // The order must match the organisation query: number, name, folder, two external numbers, ID,
    // the three counts, prefix, extension.
    std::vector<Variant> radek() const {
        return {cisloOrg, firma, adresar, extCisloOrg, extCisloVlastOrg, id, pocet, neaktivni, exportovane, prefix, pripona};
    }
};

// One row of the call-off query.
struct Odvolavka {
    std::int32_t id = 11;
    std::string mistoUrceni = "P01";
    Variant cisloOdv = std::int32_t(4711);
    Variant datumOdv = den(2024, 3, 1);
    std::string extCisloZbozi = "A 123 456 78 90";
    std::string extCisloKontraktu = "K-2024-17";
    std::string mistoVykladky = "T5";
    std::int32_t cisloOdvOld = -1;
    Variant datumOdvOld = den(1900, 1, 1);
    std::string dodaciList = "00000000";
    Variant datumPoslDodavky = Variant::null();
    Variant mnozstviPoslDodavky = 0.0;
    Variant celkemDodano = 0.0;
    std::string nazev2 = "Držák levý";
    Variant idVariant = Variant();  // when set, answered in place of the ID

    // The ID goes in the thirteenth column, as the call-off query orders it, not first.
    std::vector<Variant> radek() const {
        return {mistoUrceni, cisloOdv, datumOdv, extCisloZbozi, extCisloKontraktu, mistoVykladky, cisloOdvOld,
                datumOdvOld, dodaciList, datumPoslDodavky, mnozstviPoslDodavky, celkemDodano,
                idVariant.isEmpty() ? Variant(id) : idVariant, nazev2};
    }
};

struct Termin {
    Variant datum;
    double mnozstvi;
};

using Rows = std::vector<std::string>;  // "state|Organizace|Počet odvolávek|Stav"

class ExportOdvolavekTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        dir_ = testFolder();
        out_ = dir_ / "out";
        std::filesystem::create_directories(out_);
        plg::NastavSlozkuHostitele(dir_.string());
        // Every file name and date in the tests rests on this fixed day of 2024-03-15.
        TdmPlgEAExportOdvolavky::NastavDnes([] { return vda4905::Date{2024, 3, 15}; });
        znovu();
        // Every 5 ms, the timer looks for a visible action list that waits for a modal result.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* l = dynamic_cast<plg::TAkceList*>(w);
                if (!l || !l->isVisible() || !l->hasModalResult()) continue;
                Rows rows;
                QTreeWidget* lv = l->ListView1();
                for (int i = 0; i < lv->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* it = lv->topLevelItem(i);
                    // Each row becomes state (from the item's UserRole+1 data)|column 0|column
                    // 1|column 2, which is the `Rows` form the tests compare.
                    rows.push_back(std::to_string(it->data(0, Qt::UserRole + 1).toInt()) + "|" +
                                   it->text(0).toStdString() + "|" + it->text(1).toStdString() + "|" +
                                   it->text(2).toStdString());
                }
                lists_.push_back(rows);
                captions_.push_back(l->windowTitle().toStdString());
                // Clicking OK closes the list, so `run` can return.
                l->ButtonOK()->click();
            }
        });
        timer_.start();
    }
    // The host folder and the day are reset, so no later test inherits them.
    void TearDown() override {
        plg::NastavSlozkuHostitele("");
        TdmPlgEAExportOdvolavky::NastavDnes(nullptr);
        // Any host call without a script, or any scripted answer never asked for, fails the test.
        EXPECT_TRUE(host_->unscripted().empty());
        EXPECT_TRUE(db_->unmatched().empty());
    }

    // A fresh database script and host (for each case of a table).
    void znovu() {
        // The previous script must have been used up before a table case replaces it.
        if (host_) {
            EXPECT_TRUE(host_->unscripted().empty());
            EXPECT_TRUE(db_->unmatched().empty());
        }
        db_ = std::make_unique<db::ScriptedConnection>();
        host_ = host::HostDouble::create(*db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        // Every new host marks call-offs 11, 12, 21 and 22 and has a browse number set.
        host_->setOznaceneID("11,12,21,22").setCisloPrehledu(11284);
        lists_.clear();
        captions_.clear();
    }
    db::ScriptedConnection& db() { return *db_; }
    const db::ScriptedConnection& db() const { return *db_; }

    void ini(const std::string& text) { writeBytes(dir_ / "Quendor.ini", text); }

    void organizace(const std::vector<Organizace>& o) {
        std::vector<std::vector<Variant>> rows;
        for (const auto& x : o) rows.push_back(x.radek());
        db().on("GROUP BY ISNULL(HK.CisloOrg,-1)")
            .returns({"C0", "C1", "C2", "C3", "C4", "C5", "PocetOdv", "PocetNeAktOdv", "PocetJizGenerOdv", "C9", "C10"},
                     rows);
    }
    void cisloZpravy(std::int32_t idOrg, Variant cislo) {
        std::vector<std::vector<Variant>> rows;
        // An empty Variant answers no row, while a NULL answers one row holding NULL.
        if (!cislo.isEmpty()) rows.push_back({cislo});
        db().on("SELECT _Quendal_NumMsg FROM TabCisOrg_Ext WHERE ID=" + std::to_string(idOrg))
            .returns({"_Quendal_NumMsg"}, rows);
    }
    void odvolavky(std::int32_t cisloOrg, const std::vector<Odvolavka>& o) {
        std::vector<std::vector<Variant>> rows;
        for (const auto& x : o) rows.push_back(x.radek());
        // The fragment selects the call-off query of one organisation number, including -1.
        db().on("AND\rISNULL(HK.CisloOrg,-1)=" + std::to_string(cisloOrg))
            .returns({"MistoUrceni", "CisloOdv", "DatumOdv_X", "ExtCisloZbozi", "ExtCisloKontraktu", "MistoVykladky",
                      "CisloOdvOld", "DatumOdvOld_X", "DodaciList", "DatumPoslDodavky_X", "MnozstviPoslDodavky",
                      "CelkemDodano", "ID", "Nazev2"},
                     rows);
    }
    void terminy(std::int32_t idOdv, const std::vector<Termin>& t) {
        std::vector<std::vector<Variant>> rows;
        for (const auto& x : t) rows.push_back({x.datum, x.mnozstvi});
        // The trailing " AND" keeps ID 1 from matching the query for 11 or 12.
        db().on("WHERE T.IDOdvolavky=" + std::to_string(idOdv) + " AND").returns({"PlanDodaniOd_X", "Mnozstvi"}, rows);
    }
    // The storing batches sent, in order.
    std::vector<std::string> ulozeni() const {
        std::vector<std::string> out;
        // Storing batches are recognised by their number update.
        for (const std::string& b : db().batches())
            if (b.find("UPDATE TabCisOrg_Ext SET _Quendal_NumMsg") != std::string::npos) out.push_back(b);
        return out;
    }
    std::size_t count(const std::string& fragment) const {
        std::size_t n = 0;
        for (const std::string& b : db().batches())
            if (b.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // 6 is the answer for which the export goes ahead, and other values make it stop.
    void run(int odpoved = 6) {
        host_->answerDotazAnoNeStorno(odpoved);
        TdmPlgEAExportOdvolavky modul(helios_, 0, nullptr);
        modul.SpustAkci(TdmPlgEAExportOdvolavky::GUIDExportOdvolavky);
    }

    std::filesystem::path dir_, out_;
    std::unique_ptr<db::ScriptedConnection> db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
    platform::ScriptedDialogs dialogs_;
    // It is declared after `dialogs_`, so it is built from an already constructed object.
    platform::ScopedDialogs scoped_{dialogs_};
    QTimer timer_;
    std::vector<Rows> lists_;
    std::vector<std::string> captions_;
};

}  // namespace quendor::test

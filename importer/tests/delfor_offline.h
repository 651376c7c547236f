#pragma once
// The readers' read-and-build path without a database, for the benchmark and the fuzz targets: a
// connection that answers the reader's two queries (the own registration number, the delivery
// note candidates: none), and a store that builds every batch exactly as the program's store
// does and only counts them. Header-only; links against the importer library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "importer/delfor_save.h"
#include "importer/deljit_save.h"
#include "importer/delins_save.h"
#include "importer/radek_odvolavky.h"
#include "importer/readers.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/sql_unit.h"
#include "platform/variant.h"

namespace tamrok::testing {

// Answers "FROM TabCisOrg" with the registration number, every other query with no rows, every
// execute with 0.
class AnsweringConnection : public db::Connection {
public:
    explicit AnsweringConnection(std::shared_ptr<std::string> ico) : ico_(std::move(ico)) {}
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void reopen() override { open_ = true; }
    std::int64_t execute(const std::string&) override { return 0; }
    db::ResultSet query(const std::string& batch) override
    {
        if (batch.find("FROM TabCisOrg") != std::string::npos)
            return db::ResultSet({"ICO"}, {{platform::Variant(*ico_)}});
        return {};
    }

private:
    std::shared_ptr<std::string> ico_;
    bool open_ = true;
};

// Builds every save and note batch as SqlLineStore does, and counts them.
class BatchCountingStore : public LineStore {
public:
    BatchCountingStore(const RunSettings& settings, RunLog& log) : settings_(settings), log_(log) {}
    void SaveVdaScheduleLine(TRadekOdvolavky& r) override
    {
        const VdaSaveSettings s = VdaSaveSettingsFrom(settings_);
        if (!VdaScheduleLineIsSaved(r, s))
            return;
        CheckReceivedQuantities(r, s);
        count(SaveVdaScheduleLineSql(r, s, AdjustDestination(r, s.UpravaExtMistaUrceni, log_)));
        ++saves;
    }
    void UpdateCallOffNote(const TRadekOdvolavky& r) override
    {
        count(UpdateCallOffNoteSql(r, AdjustDestination(r, settings_.UpravaExtMistaUrceni, log_),
                                   settings_.GenerovatCisloOvolavkyHeliosem));
        ++notes;
    }
    void SaveDeljitLine(const TRadekOdvolavky& r, DeljitDirectory directory) override
    {
        const bool generovat = settings_.GenerovatCisloOvolavkyHeliosem;
        count(directory == DeljitDirectory::D96A ? SaveDeljitD96ALineSql(r, generovat)
                                                 : SaveDeljitD97ALineSql(r, generovat));
        count(UpdateCallOffNoteSql(r, DeljitStoredDestination(r, directory), generovat));
        ++saves;
    }
    void SaveDelinsLine(const TRadekOdvolavky& r, int goodsId, bool firm) override
    {
        if (!DelinsLineIsSaved(r, goodsId, settings_.GenerovatCisloOvolavkyHeliosem))
            return;
        count(SaveDelinsLineSql(r, goodsId, firm, settings_.GenerovatCisloOvolavkyHeliosem));
        ++saves;
    }
    void SaveX12Line(const TRadekOdvolavky& r) override
    {
        count(SaveDelforLineSql(r, settings_.GenerovatCisloOvolavkyHeliosem,
                                AdjustDestination(r, settings_.UpravaExtMistaUrceni, log_), false));
        ++saves;
    }
    void UpdateLastDelivery(const TRadekOdvolavky& r, const std::string& number, double quantity,
                            double date) override
    {
        count(UpdateLastDeliverySql(r, AdjustDestination(r, settings_.UpravaExtMistaUrceni, log_), number,
                                    quantity, date));
        ++notes;
    }
    void SaveDelforLine(const TRadekOdvolavky& r) override
    {
        count(SaveDelforLineSql(r, settings_.GenerovatCisloOvolavkyHeliosem,
                                AdjustDestination(r, settings_.UpravaExtMistaUrceni, log_)));
        ++saves;
    }
    void UpdateLineNote(const TRadekOdvolavky& r) override
    {
        if (r.CisloOdv <= 0 || r.Zbozi_ExtCislo.empty())
            return;
        count(UpdateLineNoteSql(r, AdjustDestination(r, settings_.UpravaExtMistaUrceni, log_)));
        ++notes;
    }
    std::size_t saves = 0;
    std::size_t notes = 0;
    std::size_t batchBytes = 0;

private:
    void count(const std::string& batch) { batchBytes += batch.size(); }
    const RunSettings& settings_;
    RunLog& log_;
};

// A TSQL on an AnsweringConnection, opened.
class OfflineSql {
public:
    explicit OfflineSql(const std::string& ico = "")
        : ico_(std::make_shared<std::string>(ico)),
          sql_([ico = ico_](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
                   return std::make_unique<AnsweringConnection>(ico);
               },
               [](const std::string&) { return true; })
    {
        std::string error;
        sql_.OpenSQLServer("Tamrok", error, "offline", "offline", "user", "", false);
    }
    TSQL& sql() { return sql_; }
    void SetIco(const std::string& ico) { *ico_ = ico; }

private:
    std::shared_ptr<std::string> ico_;
    TSQL sql_;
};

// Reads the lines as one file of the reader into the store (the record starts empty, Jemna as given).
inline void ReadOffline(ReaderFn reader, TSQL& sql, RunLog& log, const RunSettings& settings, LineStore& store,
                        std::vector<std::string>& lines, bool jemna = false)
{
    TRadekOdvolavky radek;
    radek.Jemna = jemna;
    std::vector<std::string> work;
    int variant = 0;
    ReaderContext ctx{sql, log, settings, radek, store, lines, work, variant, "/in/", "file.edi"};
    reader(ctx);
}

// Reads the lines as one DELFOR file of the directory (0 D96A, 1 D97A, 2 D04A) into the store.
inline void ReadDelforOffline(TSQL& sql, RunLog& log, const RunSettings& settings, LineStore& store,
                              std::vector<std::string>& lines, int variant)
{
    TRadekOdvolavky radek;
    std::vector<std::string> work;
    ReaderContext ctx{sql, log, settings, radek, store, lines, work, variant, "/in/", "file.edi"};
    ParseDelfor(ctx);
}

}  // namespace tamrok::testing

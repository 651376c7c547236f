// The SQL trace: every batch the scripted double receives, with the running test's name, in one
// file of the process, when HELIOS_SQL_TRACE names a folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/scripted_connection.h"
#include "db/sql_trace.h"
#include "db/tests/support/sql_trace_folder.h"

namespace {

TEST(SqlTrace, ScriptedDoubleAppendsEveryBatchUnderTheTestName)
{
    db::test_support::SqlTraceFolder trace;
    db::ScriptedConnection db;
    db.on("SELECT 2").returns({"x"}, {{1}});
    db.on("BAD").fails(208, "Invalid object name 'T'.");
    db.execute("UPDATE T SET a=1\rSELECT 1\r");
    db.query("SELECT 2");
    EXPECT_THROW(db.execute("BAD\r\n"), db::DbError);  // a failing batch was received all the same
    db.close();
    EXPECT_THROW(db.execute("never sent"), db::DbError);

    EXPECT_EQ(trace.text(),
              "-- test: SqlTrace.ScriptedDoubleAppendsEveryBatchUnderTheTestName\n"
              "UPDATE T SET a=1\rSELECT 1\r\n"
              "-- 8<-- batch\n"
              "-- test: SqlTrace.ScriptedDoubleAppendsEveryBatchUnderTheTestName\n"
              "SELECT 2\n"
              "-- 8<-- batch\n"
              "-- test: SqlTrace.ScriptedDoubleAppendsEveryBatchUnderTheTestName\n"
              "BAD\r\n");
    // One file for the whole process, named by its process ID.
    EXPECT_EQ(std::filesystem::path(db::sqlTraceFile(trace.folder())).filename().string(),
              "sql-trace-" + std::to_string(::getpid()) + ".sql");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(trace.folder()), {}), 1);
}

TEST(SqlTrace, NothingIsWrittenWithoutTheVariable)
{
    std::string folder;
    {
        db::test_support::SqlTraceFolder trace;
        folder = trace.folder();
        ::unsetenv(db::kSqlTraceVariable);
        db::ScriptedConnection db;
        db.execute("SELECT 1");
        EXPECT_FALSE(std::filesystem::exists(folder));
        ::setenv(db::kSqlTraceVariable, "", 1);
        db.execute("SELECT 1");
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

TEST(SqlTrace, ABatchHandedOnIsTracedOnce)
{
    db::test_support::SqlTraceFolder trace;
    db::ScriptedConnection db;
    {
        const std::string batch = "SELECT 1";
        const db::TracedBatch handedOn(batch);
        db.execute(batch);          // the same batch, already traced
        db.execute("SELECT 2");     // another one
    }
    db.execute("SELECT 1");         // a new batch of the same text
    EXPECT_EQ(trace.text(),
              "-- test: SqlTrace.ABatchHandedOnIsTracedOnce\nSELECT 1\n-- 8<-- batch\n"
              "-- test: SqlTrace.ABatchHandedOnIsTracedOnce\nSELECT 2\n-- 8<-- batch\n"
              "-- test: SqlTrace.ABatchHandedOnIsTracedOnce\nSELECT 1\n");
}

}  // namespace

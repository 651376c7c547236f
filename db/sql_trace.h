#pragma once
// The SQL trace of the test doubles. When the environment variable HELIOS_SQL_TRACE names a
// folder, every batch a double receives (the scripted connection, the host double) is appended
// to one file of the process there, so that every batch the tests produce can be read by an
// outside T-SQL parser. Each batch is preceded by a line "-- test: <running test>", and a line
// "-- 8<-- batch" separates it from the one before; a batch that does not end with a line break
// gets one. The name of the running test comes from a source that the test support sets (db
// itself knows no test framework); without one the name is empty.

#include <string>

namespace db {

// The variable that names the trace folder.
inline constexpr const char* kSqlTraceVariable = "HELIOS_SQL_TRACE";

// Where the name of the running test comes from; nullptr: no name.
using TestNameSource = std::string (*)();
void setSqlTraceTestNameSource(TestNameSource source);

// The trace file of this process in the folder: "sql-trace-<pid>.sql".
std::string sqlTraceFile(const std::string& folder);

// Appends the batch to the trace when HELIOS_SQL_TRACE is set and not empty; otherwise nothing.
// The folder is created when missing; a trace that cannot be written is reported once on
// standard error and the batch goes on as if untraced.
void traceSqlBatch(const std::string& batch);

// Traces the batch for a double that hands it on to another double: while the object lives,
// the same batch arriving at the next double (on this thread) is not traced a second time.
class TracedBatch {
public:
    explicit TracedBatch(const std::string& batch);
    ~TracedBatch();
    TracedBatch(const TracedBatch&) = delete;
    TracedBatch& operator=(const TracedBatch&) = delete;

private:
    const std::string* outer_;
};

}  // namespace db

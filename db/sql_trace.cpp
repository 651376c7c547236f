/*
 * Appends each batch to a per-process file in the folder the environment variable names. The
 * variable is read anew on every call, so setting it mid-run takes effect at once. A mutex
 * serialises the writes of all threads and guards the one-time warning; the test name source is an
 * atomic pointer read before the lock. A thread-local pointer lets TracedBatch mark a batch as
 * traced already.
 */
#include "db/sql_trace.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace db {

namespace {

std::atomic<TestNameSource> gTestName{nullptr};
std::mutex gMutex;
bool gWarned = false;
// The batch a double is handing on, traced already.
thread_local const std::string* tHandedOn = nullptr;

}  // namespace

void setSqlTraceTestNameSource(TestNameSource source) { gTestName = source; }

std::string sqlTraceFile(const std::string& folder)
{
    return (std::filesystem::path(folder) / ("sql-trace-" + std::to_string(::getpid()) + ".sql")).string();
}

void traceSqlBatch(const std::string& batch)
{
    const char* folder = std::getenv(kSqlTraceVariable);
    if (!folder || !*folder)
        return;
    // Only an equal batch is skipped; another batch sent while a TracedBatch lives is traced as
    // usual.
    if (tHandedOn && *tHandedOn == batch)
        return;
    const TestNameSource source = gTestName;
    const std::string test = source ? source() : std::string();

    std::lock_guard lock(gMutex);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = sqlTraceFile(folder);
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file (file_size fails) or an empty one gets no separator before its first batch.
    const bool first = ec || size == 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) {
        if (!first)
            out << "-- 8<-- batch\n";
        out << "-- test: " << test << "\n" << batch;
        if (batch.empty() || batch.back() != '\n')
            out << "\n";
        out.flush();
    }
    if (!out && !gWarned) {
        gWarned = true;
        std::fprintf(stderr, "SQL trace: cannot write %s\n", path.c_str());
    }
}

// outer_ keeps the previous pointer, so nested TracedBatch objects restore it as they are
// destroyed.
TracedBatch::TracedBatch(const std::string& batch) : outer_(tHandedOn)
{
    traceSqlBatch(batch);
    tHandedOn = &batch;
}

TracedBatch::~TracedBatch() { tHandedOn = outer_; }

}  // namespace db

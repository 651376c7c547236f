#pragma once
// For tests of the SQL trace: HELIOS_SQL_TRACE points at a fresh folder while the object lives
// (the variable's former value comes back afterwards), and the trace file of the process is read.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "db/sql_trace.h"

namespace db::test_support {

class SqlTraceFolder {
public:
    SqlTraceFolder()
    {
        if (const char* old = ::getenv(kSqlTraceVariable))
            former_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "sql-trace-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        // A folder that does not exist yet: the trace creates it.
        folder_ = (std::filesystem::path(root_) / "trace").string();
        ::setenv(kSqlTraceVariable, folder_.c_str(), 1);
    }
    ~SqlTraceFolder()
    {
        if (former_)
            ::setenv(kSqlTraceVariable, former_->c_str(), 1);
        else
            ::unsetenv(kSqlTraceVariable);
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    SqlTraceFolder(const SqlTraceFolder&) = delete;
    SqlTraceFolder& operator=(const SqlTraceFolder&) = delete;

    const std::string& folder() const { return folder_; }
    // The trace file of this process; empty when there is none.
    std::string text() const
    {
        std::ifstream in(sqlTraceFile(folder_), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::optional<std::string> former_;
    std::string root_;
    std::string folder_;
};

}  // namespace db::test_support

#pragma once
// The importer run: settings, connection, the folder loop one file and one transaction at a
// time, recognition and reading, the file's fate, the merge of equal terms, AutoImport, the
// summary mail, the final message and the log.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "importer/readers.h"
#include "importer/run_log.h"
#include "importer/sql_unit.h"

namespace tamrok {

inline constexpr const char* kProgramTitle = "Import odvolávek";
inline constexpr const char* kDefaultIniName = "Tamrok.INI";

struct CommandLine {
    bool silent = false;
    std::string iniFile;  // full name: a name without "/" is taken from the program's folder
};

// args: the arguments without the program name. "/T" in any letter case sets silent mode; an
// argument that contains ".INI" in any letter case names the INI file as written (the last one
// wins; the run looks it up without regard to case when no file has that very name);
// programFolder ends with "/".
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

struct RunOptions {
    bool silent = false;
    std::string iniFile;
    ConnectionFactory connectionFactory;                      // empty: ODBC
    std::function<bool(const std::string&)> driverInstalled;  // empty: the ODBC driver list
    const std::vector<ReaderEntry>* readers = nullptr;        // nullptr: Readers()
    int smtpPort = 25;
    std::string logFile = "last_log.txt";
    RunLog::Clock clock;                                      // empty: the system clock
    bool progressWindow = true;  // unless silent, show the progress window (needs a QApplication)
};

struct RunResult {
    int exitCode = 0;       // 0, or 1 after a fatal error
    int filesFound = 0;     // every file found (the summary's count in the original)
    int filesLoaded = 0;    // read and committed
    int filesFailed = 0;
    std::vector<std::string> logLines;  // the run log as kept (empty when the log is off)
};

RunResult RunImport(const RunOptions& options);

// The batch that merges the rows of equal schedule terms inserted by this run in the last two
// minutes (rows with an ID above firstId), NULL keys compared as equal.
std::string MergeBatch(std::int64_t firstId);

// The text of the summary mail: the counts when a file was found, then each notice (about a
// file brought back into view) on a line of its own; empty when there is neither.
std::string SummaryText(int found, int loaded, int failed, const std::vector<std::string>& notices = {});

// A file waits for its deletion after COMMIT under a hidden name that holds the run's process
// id: "." + name + ".tamrok-" + pid. A run brings such a file of a process that no longer runs
// back into view at start-up: to the error folder as "ERROR_PRERUSENO_" + name, or, when no
// error folder is set (or the move fails), to the import folder as "PRERUSENO_" + name.
std::string WaitingFileName(const std::string& name, long pid);
// The name and process id of such a hidden name; false for any other name.
bool ParseWaitingFileName(const std::string& hidden, std::string& name, long& pid);

}  // namespace tamrok

#pragma once
// The importer run: settings, connection, the folder loop one file and one transaction at a
// time, recognition and reading, the file's fate, the merge of equal terms, AutoImport, the
// summary mail, the final message and the log.

#include <cstddef>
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

// The steps of an imported file's way that a test may stop a run at (FileStepReached).
enum class FileStep {
    Read,       // its rows written inside the open transaction, COMMIT not yet sent
    Committed,  // COMMIT succeeded, the file not yet in its final place
    Archived,   // moved to the backup folder or deleted
};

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
    // A seam for tests only: called when a file reaches a step, so that a test can kill a child
    // process there and see what the next run makes of what is left. Empty in the program.
    std::function<void(FileStep)> fileStepReached;
    // A seam for tests only: asked before the run renames, moves or deletes (to empty) a file it
    // works on; true makes that step fail as it does in a folder that refuses it. Empty in the
    // program.
    std::function<bool(const std::string& from, const std::string& to)> refuseMove;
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

// While a run works on a file, the file is out of the import folder's listing under a hidden
// name that holds the run's process id and tells how far its import has come:
// "." + name + ".tamrok-" + pid + "." + the state's mark. When that name would be longer than
// the folder's file system takes, the file keeps its own name inside a hidden folder of that
// form named after a hash of its name instead (WaitingPath). The run holds an exclusive lock on
// the file meanwhile; a file under such a name whose lock can be taken was left by a run that
// was killed, and the next run finishes its way by the state:
//   Reading    ("nacita")    its rows are not committed: read again in that run, straight from
//                            where it was left, whatever the mask;
//   Committing ("potvrzuje") COMMIT may have been sent, whether it succeeded cannot be known:
//                            never read again; to the error folder as "ERROR_PRERUSENO_" + name,
//                            or, when no error folder is set (or the move fails), kept under its
//                            name in the hidden folder kKeptFolder of the import folder, which
//                            no run reads and every run reports until a person deals with it;
//   Committed  ("potvrzeno") its rows are committed: to the backup folder, or deleted.
// The name of an older version of the program, without a mark, counts as Committing.
enum class WaitingState { Reading, Committing, Committed };
std::string WaitingFileName(const std::string& name, long pid, WaitingState state);
// The name, process id and state of such a hidden name; false for any other name.
bool ParseWaitingFileName(const std::string& hidden, std::string& name, long& pid, WaitingState& state);
// Where the file is while the run works on it, relative to the import folder: WaitingFileName
// of the name when that fits maxNameBytes in every state, else WaitingFileName of the name's
// hash (platform::nameHash), as a folder, "/" and the name.
std::string WaitingPath(const std::string& name, long pid, WaitingState state, std::size_t maxNameBytes);

// The folder of the import folder where a file whose rows may or may not be stored waits for a
// person: it keeps its own name there (a second one of that name gets "2_" in front).
inline constexpr const char* kKeptFolder = ".tamrok-nejiste";

// head + name when that fits maxNameBytes; else head, the name's start cut at a character's
// boundary, "~", the first 8 digits of platform::nameHash(name) and the name's extension (its last "." and
// what follows, up to 16 bytes), so that a name too long for a prefix still gets a distinct one.
std::string FittingName(const std::string& head, const std::string& name, std::size_t maxNameBytes);

}  // namespace tamrok

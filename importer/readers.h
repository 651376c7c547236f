#pragma once
// The readers of the call-off formats and the registry through which the run picks one.
//
// The run recognises a file by testing the detectors in the fixed order of Readers(); the first
// that matches writes its log line, prepares the run state (DELFOR variant, Jemna) and calls its
// reader. A format whose reader is not plugged in yet (read == nullptr) is refused like an
// unrecognised file.
//
// A reader is a function void(ReaderContext&), declared below under the name the run knows it
// by. It reads ctx.lines and the settings, fills ctx.radek, saves through ctx.sql, logs through
// ctx.WriteLog and fails by throwing std::exception (a std::runtime_error) with a Czech message.
// To plug a new reader in, define its function and set it in the table in readers.cpp.

#include <string>
#include <vector>

#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/sql_unit.h"

namespace tamrok {

struct TRadekOdvolavky;  // the program-wide record of the current call-off line (radek_odvolavky.h)
class LineStore;         // where completed schedule lines are saved (radek_odvolavky.h)
class LoadedFile;        // the loaded file as the text tests see it (services.h)

// Everything of the run that a reader may use. The references live for the whole run; the
// values that survive from one file to the next (radek, work, delforVariant) are the same
// objects for every file.
struct ReaderContext {
    TSQL& sql;                          // the run's database connection
    RunLog& log;                        // the run log
    const RunSettings& settings;        // every INI key read at start-up
    TRadekOdvolavky& radek;             // the current call-off line
    LineStore& store;                   // saves of schedule lines (the run: SqlLineStore on sql)
    std::vector<std::string>& lines;    // the current file's lines
    std::vector<std::string>& work;     // working list of the EDIFACT readers
    int& delforVariant;                 // 0 D96A, 1 D97A, 2 D04A (the DELFOR reader's directory)
    std::string folder;                 // the import folder, ending with "/"
    std::string fileName;               // the file's name without the folder

    void WriteLog(const std::string& text) { log.WriteLog(text); }
    // KonverzeCislaOdvolavky, read from the INI file at each call (default 0).
    int KonverzeCislaOdvolavky() const { return ReadKonverzeCislaOdvolavky(settings.IniFile); }
    // The file's full path.
    std::string FilePath() const { return folder + fileName; }
};

// A detector tests the loaded file (services.h: its lines and its searchable text, shared by
// every detector).
using Detector = bool (*)(const LoadedFile& file);
using ReaderFn = void (*)(ReaderContext& ctx);

enum class CallOffFormat { DelforD97A, DelforD96A, DeljitD96A, DeljitD97A, DelforD04A,
                           Vda4905, Vda4915, DelinsV3, X12 };

struct ReaderEntry {
    CallOffFormat format;
    const char* logLine;     // written when the detector matches ("Soubor rozpoznán jako ...")
    Detector detect;
    int delforVariant;       // set before the reader; -1 leaves it
    bool jemna;              // the record's Jemna is set to 1 before the reader
    ReaderFn read;           // nullptr: not available, the file counts as unrecognised
};

// The formats in the order their detectors are tested.
const std::vector<ReaderEntry>& Readers();

// The first entry whose detector matches the file's lines, or nullptr.
const ReaderEntry* RecognizeFile(const std::vector<std::string>& lines);

// The readers, by the names the run knows them.
void ParseDelfor(ReaderContext& ctx);       // DELFOR D96A, D97A, D04A (ctx.delforVariant)
void ParseDeljitD96A(ReaderContext& ctx);
void ParseDeljitD97A(ReaderContext& ctx);
void ParseVda4905(ReaderContext& ctx);
void ParseVda4915(ReaderContext& ctx);
void ParseDelins(ReaderContext& ctx);
void ParseX12(ReaderContext& ctx);

}  // namespace tamrok

#include "importer/run.h"

#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "framework/core/general/general.h"
#include "importer/mail.h"
#include "importer/progress_window.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

const char* const kErrorMailHead = "Došlo k chybě při načítání odvolávek.\r\n\r\n";
const char* const kWaitingMark = ".tamrok-";
// What a file of an interrupted import is called when it is brought back into view.
const char* const kInterruptedPrefix = "PRERUSENO_";

struct StateMark {
    WaitingState state;
    const char* mark;
};
const StateMark kStateMarks[] = {
    {WaitingState::Reading, "nacita"},
    {WaitingState::Committing, "potvrzuje"},
    {WaitingState::Committed, "potvrzeno"},
};

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool containsIniName(const std::string& arg) {
    return platform::utf8::toUpper(arg).find(".INI") != std::string::npos;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
    CommandLine cl;
    std::string name = kDefaultIniName;
    for (const auto& a : args) {
        if (platform::utf8::toUpper(a) == "/T") cl.silent = true;
        if (containsIniName(a)) name = a;
    }
    cl.iniFile = name.find('/') == std::string::npos ? platform::joinPath(programFolder, name) : name;
    return cl;
}

std::string WaitingFileName(const std::string& name, long pid, WaitingState state) {
    std::string mark;
    for (const auto& m : kStateMarks)
        if (m.state == state) mark = m.mark;
    return "." + name + kWaitingMark + std::to_string(pid) + "." + mark;
}

bool ParseWaitingFileName(const std::string& hidden, std::string& name, long& pid, WaitingState& state) {
    const std::size_t mark = hidden.rfind(kWaitingMark);
    // The run hides only files that the listing shows, whose names never begin with ".": a name
    // that would ("." or "..", for one) is not one of its own.
    if (hidden.size() < 2 || hidden[0] != '.' || hidden[1] == '.' || mark == std::string::npos || mark < 2)
        return false;
    std::string digits = hidden.substr(mark + std::char_traits<char>::length(kWaitingMark));
    // A name without a state's mark comes from an older version of the program, which hid the
    // file just before COMMIT.
    WaitingState found = WaitingState::Committing;
    if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
        const std::string text = digits.substr(dot + 1);
        const auto m = std::find_if(std::begin(kStateMarks), std::end(kStateMarks),
                                    [&](const StateMark& sm) { return text == sm.mark; });
        if (m == std::end(kStateMarks)) return false;
        found = m->state;
        digits.resize(dot);
    }
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    name = hidden.substr(1, mark - 1);
    pid = std::stol(digits);
    state = found;
    return true;
}

std::string WaitingPath(const std::string& name, long pid, WaitingState state, std::size_t maxNameBytes) {
    // Decided by the longest mark, so that a file keeps one form through all its states.
    if (WaitingFileName(name, pid, WaitingState::Committing).size() <= maxNameBytes &&
        WaitingFileName(name, pid, WaitingState::Committed).size() <= maxNameBytes)
        return WaitingFileName(name, pid, state);
    return WaitingFileName(platform::nameHash(name), pid, state) + "/" + name;
}

std::string FittingName(const std::string& head, const std::string& name, std::size_t maxNameBytes) {
    std::string ext;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0 && name.size() - dot <= 16)
        ext = name.substr(dot);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - ext.size());
    return head + platform::fitName(stem, ext, maxNameBytes > head.size() ? maxNameBytes - head.size() : 0, name);
}

std::string SummaryText(int found, int loaded, int failed, const std::vector<std::string>& notices) {
    std::string t;
    if (found > 0) {
        t = loaded > 0 ? "Byly načteny nové odvolávky (" + std::to_string(loaded) + "x)."
                       : std::string("Nebyly načteny žádné nové odvolávky.");
        if (failed > 0) t += "\r\nNepodařilo se načíst soubory (" + std::to_string(failed) + "x).";
    }
    for (const auto& n : notices) t += (t.empty() ? "" : "\r\n") + n;
    return t;
}

std::string MergeBatch(std::int64_t firstId) {
    // The groups of equal terms among this run's rows of the last two minutes; INTERSECT
    // compares NULL keys as equal, as GROUP BY does.
    const std::string keys = "CisloOdv,DatumOdv,Zbozi_ExtCislo,Kontrakt_ExtCislo,Organizace_ExtCislo,MistoUrceni_ExtCislo,PlanDodaniOd";
    auto keysOf = [](const char* alias) {
        std::string s;
        for (const char* k : {"CisloOdv", "DatumOdv", "Zbozi_ExtCislo", "Kontrakt_ExtCislo",
                              "Organizace_ExtCislo", "MistoUrceni_ExtCislo", "PlanDodaniOd"}) {
            if (!s.empty()) s += ",";
            s += std::string(alias) + "." + k;
        }
        return s;
    };
    const std::string n = "\r\n";
    return "DECLARE @DateFrom datetime" + n +
           "DECLARE @IDOd int" + n +
           "SET @DateFrom=DATEADD(MINUTE,-2,GETDATE())" + n +
           "SET @IDOd=" + std::to_string(firstId) + n +
           "DECLARE @Skupiny TABLE (ID int NOT NULL PRIMARY KEY, Mnozstvi numeric(19,6) NULL)" + n +
           "INSERT INTO @Skupiny (ID, Mnozstvi)" + n +
           "SELECT MAX(ID), SUM(Mnozstvi) FROM TabOdvolavkyImp" + n +
           "WHERE DatPorizeni>@DateFrom AND ID>@IDOd" + n +
           "GROUP BY " + keys + n +
           "HAVING COUNT(*)>1" + n +
           "UPDATE i SET Mnozstvi=s.Mnozstvi," + n +
           "Poznamka=ISNULL(CONVERT(nvarchar(max),i.Poznamka),N'')+N' Sesumovány termíny se stejným datumem Od.'" + n +
           "FROM TabOdvolavkyImp i INNER JOIN @Skupiny s ON s.ID=i.ID" + n +
           "DELETE d FROM TabOdvolavkyImp d" + n +
           "INNER JOIN @Skupiny s ON s.ID<>d.ID" + n +
           "INNER JOIN TabOdvolavkyImp m ON m.ID=s.ID" + n +
           "WHERE d.DatPorizeni>@DateFrom AND d.ID>@IDOd" + n +
           "AND EXISTS(SELECT " + keysOf("d") + " INTERSECT SELECT " + keysOf("m") + ")";
}

namespace {

// Where a file is while a run works on it: under its hidden name (entry and file the same), or,
// when its name is too long for that, under its own name inside a hidden folder (the entry).
struct Place {
    std::string entry;
    std::string file;
    bool inFolder() const { return entry != file; }
};

// How often, and how far apart, a committed file is tried again before the run ends when the
// folder refused to give it its committed name and its final place.
constexpr int kFinishAttempts = 3;
constexpr std::chrono::milliseconds kFinishPause{500};

// What a person does with a file whose rows may or may not be stored.
std::string CheckAdvice(const std::string& name) {
    return " Zkontrolujte v tabulce importu odvolávek (TabOdvolavkyImp), zda tam jeho odvolávky jsou; pokud ne, "
           "vraťte ho k importu přesunem do adresáře importu pod původním názvem" +
           (name.empty() ? std::string() : " \"" + name + "\"") + ", jinak ho smažte.";
}

class Run {
public:
    explicit Run(const RunOptions& o)
        : opt_(o),
          sql_(o.connectionFactory ? o.connectionFactory : OdbcConnectionFactory(), o.driverInstalled),
          log_(false, o.clock),
          readers_(o.readers ? *o.readers : Readers()) {}

    RunResult execute();

private:
    void message(const std::string& text, platform::MessageKind kind);
    void progress(const std::string& text) {
        if (akce_) akce_->ProgresTxt(text);
    }
    void killProgress() {
        if (akce_) TAkce::Kill(akce_);
    }
    void reached(FileStep step) {
        if (opt_.fileStepReached) opt_.fileStepReached(step);
    }
    // Imports the file of the name that is now at from: the import folder, or the place a
    // killed run left it.
    void importFile(const std::string& name, const Place& from);
    enum class Taken { Yes, Vanished, Busy };
    // Locks the file and gives it its waiting name (its place in at).
    Taken takeFile(const Place& from, const std::string& name, platform::LockedFile& file, Place& at);
    Place placeFor(const std::string& name, WaitingState state) const;
    // Gives the file its waiting name of the state; raises RunError when the file cannot get it.
    void nameForState(Place& at, const std::string& name, WaitingState state);
    // Moves the file into the place, making its folder when it needs one.
    void moveInto(const std::string& from, const Place& to);
    // Removes the hidden folder of a long name once its file has left it (an emptied one only).
    static void leave(const Place& at);
    void move(const std::string& from, const std::string& to);
    void remove(const std::string& path);
    // COMMIT. When its answer was lost with the connection, so that whether the rows are
    // committed is unknown, lostText gets the error's text. Raises when nothing was committed.
    void commit(std::string& lostText);
    // The first reader whose detector matches, with its log line; an unrecognised file fails.
    const ReaderEntry& recognize(const LoadedFile& file, const std::string& name);
    void readFile(const ReaderEntry& entry, ReaderContext& ctx);
    void fileFailed(const std::string& text, const std::string& name, const std::string& src, const Place& at);
    void commitUnknown(const std::string& text, const std::string& name, const Place& at);
    void moveToErrorFolder(const std::string& path, const std::string& name);
    // Gives a failed file its own name again; false when it stays where it is.
    bool putBack(const Place& at, const std::string& src);
    std::string moveToFreeName(const std::string& from, const std::string& folder, const std::string& head,
                               const std::string& name);
    // Gives a file whose rows are committed its final place: the backup folder, or none when no
    // backup folder is set. Returns the path in the backup folder ("" when deleted); raises
    // RunError when the file cannot get there (it stays where it is then).
    std::string archive(const Place& at, const std::string& name);
    std::string archiveFile(const std::string& path, const std::string& name);
    void logArchived(const std::string& target, const std::string& name);
    // The text about a committed file that keeps its committed waiting name.
    std::string committedStays(const std::string& error) const;
    void finishCommitted();
    void reportKept();
    void recoverInterrupted();
    void recoverLeftover(const Place& at, const std::string& name, long pid, WaitingState state);
    enum class Fate { NotCommitted, Unknown };
    // Brings a file that must not stay under its waiting name where a person finds it; logs
    // it, tells it in the mail and returns the text.
    std::string bringBack(const Place& at, const std::string& name, bool toErrorFolder, const std::string& what,
                          Fate fate);
    void tell(const std::string& text) {
        log_.WriteLog(text);
        notices_.push_back(text);
    }

    // A file of a killed run whose rows were not committed: read again in this run.
    struct Leftover {
        Place at;
        std::string name;
    };
    // A committed file that got neither its committed name nor its final place; held locked
    // until it is tried again before the run ends.
    struct Unfinished {
        Place at;
        std::string name;
        std::string error;
        std::unique_ptr<platform::LockedFile> lock;
    };

    const RunOptions& opt_;
    RunSettings s_;
    TSQL sql_;
    RunLog log_;
    const std::vector<ReaderEntry>& readers_;
    TAkce* akce_ = nullptr;
    TRadekOdvolavky radek_;
    std::vector<std::string> lines_;
    std::vector<std::string> work_;
    int delforVariant_ = 0;
    std::int64_t firstId_ = 0;
    std::size_t maxName_ = 255;  // of the import folder
    std::vector<Leftover> leftovers_;
    std::vector<Unfinished> unfinished_;
    std::vector<std::string> notices_;  // files brought where a person finds them, for the mail
    RunResult result_;
};

void Run::message(const std::string& text, platform::MessageKind kind) {
    if (opt_.silent) return;
    platform::MessageRequest r;
    r.caption = kProgramTitle;
    r.text = text;
    r.kind = kind;
    r.buttons = {{"OK", platform::mr::Ok}};
    platform::dialogs().message(r);
}

RunResult Run::execute() {
    try {
        s_ = ReadRunSettings(opt_.iniFile);
    } catch (const std::exception& e) {
        // Nothing else is known yet: say why and end.
        result_.exitCode = 1;
        message(e.what(), platform::MessageKind::Error);
        return result_;
    }
    log_.SetEnabled(s_.Logovani == "1");

    if (!opt_.silent && opt_.progressWindow && qobject_cast<QApplication*>(QCoreApplication::instance()))
        akce_ = TAkce::CShow0("Příprava ...");

    try {
        std::string err;
        if (s_.Server.empty() || s_.DBName.empty() ||
            !sql_.OpenSQLServer("Tamrok", err, s_.Server, s_.DBName, s_.Login, s_.Passw, s_.Login.empty()))
            throw RunError("Nelze se připojit k SQL serveru.\r" + err);

        auto checkFolder = [&](const std::string& head, const std::string& folder) {
            if (platform::folderExists(folder)) return;
            const std::string text = head + "\"" + folder +
                                     "\" nenalezen. Zkontrolujte nastavení INI souboru(\"Tamrok.ini\"). ";
            log_.WriteLog(text);
            throw RunError(text);
        };
        checkFolder("Adresář importu odvolávek ", s_.AdrOdvolavek);
        if (!s_.AdrZaloh.empty()) checkFolder("Adresář záloh odvolávek ", s_.AdrZaloh);
        maxName_ = platform::maxNameBytes(s_.AdrOdvolavek);
        reportKept();
        recoverInterrupted();

        if (s_.SloucitStejnyTerminOd)
            sql_.SELECT("SELECT ISNULL(MAX(ID),0) FROM TabOdvolavkyImp", {&firstId_});

        // Listed before the leftovers are read: one that fails and gets its name back in the
        // import folder is not read twice.
        const std::vector<std::string> names = platform::listFiles(s_.AdrOdvolavek, s_.MaskaOdv);
        const std::vector<Leftover> leftovers = std::move(leftovers_);
        for (const auto& l : leftovers) {
            ++result_.filesFound;
            progress("Zpracování souboru: " + std::to_string(result_.filesFound) + "\r>" + l.name);
            importFile(l.name, l.at);
        }
        for (const auto& name : names) {
            ++result_.filesFound;
            progress("Zpracování souboru: " + std::to_string(result_.filesFound) + "\r>" + name);
            const std::string src = s_.AdrOdvolavek + name;
            importFile(name, {src, src});
        }
        finishCommitted();

        if (s_.AutoImport) {
            progress("Import do ostrých dat ...");
            sql_.ExecSQL("hp_OdvolavkyImportAll " + plg::IIfText(s_.PrednabizetPosledniDodaciListPriAutoimportu, "1", "0"));
        }

        if (!s_.AdrPostovnihoServeru.empty() && !s_.EMail.empty() && (result_.filesFound > 0 || !notices_.empty()))
            SendReportMail(sql_, s_, SummaryText(result_.filesFound, result_.filesLoaded, result_.filesFailed, notices_),
                           opt_.smtpPort);

        killProgress();
        message("Import odvolávek z adresáře " + s_.AdrOdvolavek + " dokončen.", platform::MessageKind::Information);
    } catch (const std::exception& e) {
        try { sql_.RollbackTranIfOpen(); } catch (...) {}
        finishCommitted();
        if (!s_.AdrPostovnihoServeru.empty() && !s_.EMail.empty()) {
            std::string body = kErrorMailHead + std::string(e.what());
            for (const auto& n : notices_) body += "\r\n" + n;
            SendReportMail(sql_, s_, body, opt_.smtpPort);
        }
        log_.WriteLog(e.what());
        result_.exitCode = 1;
        killProgress();
        message(e.what(), platform::MessageKind::Error);
    }

    log_.SaveLog(opt_.logFile);
    killProgress();
    sql_.CloseSQLServer();
    result_.logLines = log_.Lines();
    return result_;
}

void Run::importFile(const std::string& name, const Place& from) {
    const std::string src = s_.AdrOdvolavek + name;
    // Held until the file has its final place (or, when it cannot get there, until it was
    // tried again before the run ends).
    auto file = std::make_unique<platform::LockedFile>();
    Place at = from;             // where the file is now (a leftover: where a killed run left it)
    std::string lostText;        // set when the answer to COMMIT was lost
    try {
        log_.WriteLog(std::string(40, '-'));
        log_.WriteLog("Nahrávám soubor: " + src);
        switch (takeFile(from, name, *file, at)) {
        case Taken::Yes:
            break;
        case Taken::Vanished:
            // Removed, or taken by another run, since the folder was listed: nothing to import.
            log_.WriteLog("Soubor již v adresáři importu není, přeskočen.");
            return;
        case Taken::Busy:
            log_.WriteLog("Soubor je zamčen jiným procesem, přeskočen; načte se příštím během.");
            return;
        }
        sql_.BeginTran();
        radek_.Organizace_ExtCislo.clear();
        radek_.MistoUrceni.clear();
        radek_.Zbozi_ExtCislo.clear();
        radek_.Kontrakt_ExtCislo.clear();
        radek_.CisloOdv = 0;

        lines_ = platform::decodeText(file->readAll()).lines;

        const ReaderEntry* entry = nullptr;
        {
            // One searchable text for the forbidden texts, the identifier and the detectors; it
            // is gone before the reader runs.
            const LoadedFile loaded(lines_);
            if (FileContainsForbiddenText(loaded, s_.NeimportovatOdvolavkyObsahujiciText, ","))
                throw RunError("Soubor nelze zpracovat, z důvodu existence jednoho ze zakázaných řetězců (" +
                               s_.NeimportovatOdvolavkyObsahujiciText + ")");

            radek_.Jemna = false;
            const std::string identifier = SearchForm(s_.Identifikator);
            if (!identifier.empty() && !FileContainsText(loaded, identifier)) {
                log_.WriteLog("Soubor \"" + name + "\" neobsahuje \"" + s_.Identifikator + "\"");
            } else {
                entry = &recognize(loaded, name);
            }
        }
        if (entry) {
            SqlLineStore store(sql_, s_, log_);
            ReaderContext ctx{sql_, log_, s_, radek_, store, lines_, work_, delforVariant_, s_.AdrOdvolavek, name};
            readFile(*entry, ctx);
        }

        if (!s_.AdrZaloh.empty()) {
            // The file gets its backup name only after COMMIT, when it can no longer fail: a name
            // taken already fails it now, while its rows can still be rolled back.
            const std::string target = s_.AdrZaloh + name;
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
                throw RunError("Soubor nelze přesunout.\r" + src + " => " + target);
        }

        if (s_.SloucitStejnyTerminOd) sql_.ExecSQL(MergeBatch(firstId_));
        reached(FileStep::Read);

        // Named so before COMMIT is sent: a run killed from here until the file is named
        // committed leaves it under this name, and the next run knows that its fate is unknown.
        nameForState(at, name, WaitingState::Committing);
        commit(lostText);
    } catch (const std::exception& e) {
        fileFailed(e.what(), name, src, at);
        return;
    }
    if (!lostText.empty()) {
        commitUnknown(lostText, name, at);
        return;
    }

    // Committed: the file is never read again, whatever happens from here on.
    ++result_.filesLoaded;
    bool named = true;
    try {
        nameForState(at, name, WaitingState::Committed);
    } catch (const std::exception& e) {
        log_.WriteLog(e.what());
        named = false;
    }
    reached(FileStep::Committed);
    try {
        logArchived(archive(at, name), name);
    } catch (const std::exception& e) {
        if (named)
            tell(committedStays(e.what()));
        else  // under the name that says its fate is unknown: that must not outlive this run
            unfinished_.push_back({at, name, e.what(), std::move(file)});
    }
    reached(FileStep::Archived);
}

Run::Taken Run::takeFile(const Place& from, const std::string& name, platform::LockedFile& file, Place& at) {
    // Locked before it is renamed, so that its waiting name never shows a file without its
    // lock: another run leaves a locked file alone and recovers only what no run holds.
    const Place to = placeFor(name, WaitingState::Reading);
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (file.lock(from.file)) {
        case platform::LockedFile::Status::Missing: return Taken::Vanished;
        case platform::LockedFile::Status::Busy: return Taken::Busy;
        case platform::LockedFile::Status::Locked: break;
        }
        if (from.file == to.file) {  // left by a process of this very id
            at = to;
            return Taken::Yes;
        }
        try {
            moveInto(from.file, to);
        } catch (const std::exception&) {
            if (!platform::fileExists(from.file)) return Taken::Vanished;
            throw RunError("Soubor nelze přesunout.\r" + from.file + " => " + to.file);
        }
        if (file.isAt(to.file)) {
            at = to;
            leave(from);
            return Taken::Yes;
        }
        // Another file had been given the name between the lock and the rename: it goes back
        // untouched (else it waits, unlocked, for the next run's recovery) and is taken anew.
        file.release();
        try {
            move(to.file, from.file);
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());
            return Taken::Busy;
        }
        leave(to);
    }
    return Taken::Busy;
}

Place Run::placeFor(const std::string& name, WaitingState state) const {
    const std::string path = WaitingPath(name, getpid(), state, maxName_);
    const std::size_t slash = path.find('/');
    Place p;
    p.file = s_.AdrOdvolavek + path;
    p.entry = slash == std::string::npos ? p.file : s_.AdrOdvolavek + path.substr(0, slash);
    return p;
}

void Run::nameForState(Place& at, const std::string& name, WaitingState state) {
    const Place to = placeFor(name, state);
    try {
        moveInto(at.file, to);
    } catch (const std::exception&) {
        throw RunError("Soubor nelze přesunout.\r" + at.file + " => " + to.file);
    }
    leave(at);
    at = to;
}

void Run::moveInto(const std::string& from, const Place& to) {
    // The file moves, never its folder: a move of a file without replacing works on every file
    // system that the run works on at all. A killed run leaves at most an empty folder, which
    // the next run removes; another run may do so between the folder's making and the move,
    // and the folder is made again then.
    for (int attempt = 0;; ++attempt) {
        if (to.inFolder()) {
            std::error_code ec;
            std::filesystem::create_directory(to.entry, ec);
            if (ec) throw platform::FileError("Složku nelze vytvořit: " + to.entry + ": " + ec.message());
        }
        try {
            move(from, to.file);
            return;
        } catch (const std::exception&) {
            if (!to.inFolder() || platform::folderExists(to.entry) || attempt == 2) {
                leave(to);
                throw;
            }
        }
    }
}

void Run::leave(const Place& at) {
    if (!at.inFolder()) return;
    std::error_code ec;
    std::filesystem::remove(at.entry, ec);  // a folder that is not empty stays
}

void Run::move(const std::string& from, const std::string& to) {
    if (opt_.refuseMove && opt_.refuseMove(from, to))
        throw platform::FileError("Soubor nelze přesunout z „" + from + "“ do „" + to + "“: Operation not permitted");
    platform::moveFileNoReplace(from, to);
}

void Run::remove(const std::string& path) {
    if (opt_.refuseMove && opt_.refuseMove(path, ""))
        throw platform::FileError("Soubor nelze smazat: " + path + ": Operation not permitted");
    platform::deleteFile(path);
}

void Run::commit(std::string& lostText) {
    const bool connected = sql_.IsSQLOpen();
    try {
        sql_.CommitTran();
    } catch (const db::DbError& e) {
        // An answer of the server means that nothing was committed, and so does a connection
        // that was gone before COMMIT could be sent; a connection lost on the way leaves it open.
        if (!connected || (!e.connectionLost() && sql_.IsSQLOpen())) throw;
        lostText = *e.what() ? e.what() : "Spojení s SQL serverem bylo ztraceno.";
    }
}

const ReaderEntry& Run::recognize(const LoadedFile& file, const std::string& name) {
    const ReaderEntry* entry = nullptr;
    for (const auto& e : readers_)
        if (e.detect && e.detect(file)) {
            entry = &e;
            break;
        }
    if (!entry || !entry->read) {
        log_.WriteLog("Soubor nerozpoznán");
        throw RunError("Nerozpoznán typ souboru: \r" + s_.AdrOdvolavek + name);
    }
    log_.WriteLog(entry->logLine);
    return *entry;
}

void Run::readFile(const ReaderEntry& entry, ReaderContext& ctx) {
    if (entry.delforVariant >= 0) delforVariant_ = entry.delforVariant;
    if (entry.jemna) radek_.Jemna = true;
    entry.read(ctx);
}

void Run::fileFailed(const std::string& text, const std::string& name, const std::string& src, const Place& at) {
    ++result_.filesFailed;
    std::optional<std::string> fatal;
    try {
        sql_.RollbackTranIfOpen();
    } catch (const std::exception& e) {
        fatal = e.what();
    }
    if (!s_.ProfilDBMailu.empty() && !s_.EMail.empty())
        SendReportMail(sql_, s_, kErrorMailHead + text, opt_.smtpPort);

    // Back under its own name first, so that whatever fails next leaves it where it came from.
    const Place where = putBack(at, src) ? Place{src, src} : at;
    std::optional<std::string> moveError;
    if (!s_.AdrChyb.empty()) {
        try {
            moveToErrorFolder(where.file, name);
            leave(where);
        } catch (const std::exception& e) {
            moveError = e.what();
        }
    }
    if (where.file != src && (s_.AdrChyb.empty() || moveError)) {
        // Its name is taken again (or the folder refuses it): it must not stay out of view.
        bringBack(where, name, false, "Soubor, který nelze vrátit pod původním názvem,", Fate::NotCommitted);
    }

    log_.WriteLog(text);
    message(text, platform::MessageKind::Error);
    if (moveError) throw RunError(*moveError);
    if (fatal) throw RunError(*fatal);
}

void Run::commitUnknown(const std::string& text, const std::string& name, const Place& at) {
    // Not a failed file: its rows may be in the import table. It leaves the import folder's
    // listing as a file of an interrupted import does, and the user is told to look.
    ++result_.filesFailed;
    if (!s_.ProfilDBMailu.empty() && !s_.EMail.empty())
        SendReportMail(sql_, s_, kErrorMailHead + text, opt_.smtpPort);
    const std::string told = bringBack(at, name, !s_.AdrChyb.empty(),
                                       "Soubor, při jehož potvrzení se ztratilo spojení s SQL serverem,", Fate::Unknown);
    log_.WriteLog(text);
    message(text + "\r\r" + told, platform::MessageKind::Error);
}

void Run::moveToErrorFolder(const std::string& path, const std::string& name) {
    const std::string target = moveToFreeName(path, s_.AdrChyb, "ERROR_", name);
    if (target != s_.AdrChyb + "ERROR_" + name) log_.WriteLog("Soubor přesunut do adresáře chyb jako " + target);
}

std::string Run::moveToFreeName(const std::string& from, const std::string& folder, const std::string& head,
                                const std::string& name) {
    // head and the name; when that is taken, head, "2_" and the name, and so on; cut to fit
    // the folder's file system.
    const std::size_t max = platform::maxNameBytes(folder);
    std::string target;
    for (int n = 1; n <= 9999; ++n) {
        target = folder + FittingName(head + (n == 1 ? std::string() : std::to_string(n) + "_"), name, max);
        if (platform::fileExists(target)) continue;
        try {
            move(from, target);
            return target;
        } catch (const std::exception&) {
            if (platform::fileExists(target) && platform::fileExists(from)) continue;  // taken meanwhile
            break;
        }
    }
    throw RunError("Soubor nelze přesunout.\r" + from + " => " + target);
}

bool Run::putBack(const Place& at, const std::string& src) {
    // A failed file belongs in the import folder, not hidden.
    if (at.file == src) return true;
    try {
        move(at.file, src);
        leave(at);
        return true;
    } catch (const std::exception&) {
        log_.WriteLog("Soubor nelze přesunout.\r" + at.file + " => " + src);
    }
    return false;
}

std::string Run::archive(const Place& at, const std::string& name) {
    const std::string target = archiveFile(at.file, name);
    leave(at);
    return target;
}

std::string Run::archiveFile(const std::string& path, const std::string& name) {
    if (s_.AdrZaloh.empty()) {
        try {
            remove(path);
        } catch (const std::exception&) {
            throw RunError("Soubor nelze smazat.\r" + path);
        }
        return {};
    }
    const std::string target = s_.AdrZaloh + name;
    try {
        move(path, target);
        return target;
    } catch (const std::exception&) {
        if (!platform::fileExists(target) || !platform::fileExists(path))
            throw RunError("Soubor nelze přesunout.\r" + path + " => " + target);
    }
    // The name was taken after the check before COMMIT, or by this very file: a move across
    // file systems puts the copy in place before it deletes the source, and may have been cut
    // off in between.
    bool same = false;
    try {
        same = platform::readFileBytes(path) == platform::readFileBytes(target);
    } catch (const std::exception&) {
    }
    if (!same) return moveToFreeName(path, s_.AdrZaloh, "", name);
    try {
        remove(path);
    } catch (const std::exception&) {
        throw RunError("Soubor nelze smazat.\r" + path);
    }
    return target;
}

void Run::logArchived(const std::string& target, const std::string& name) {
    if (!target.empty() && target != s_.AdrZaloh + name)
        log_.WriteLog("Soubor přesunut do adresáře záloh jako " + target);
}

std::string Run::committedStays(const std::string& error) const {
    return error + "\rOdvolávky souboru byly načteny; soubor zůstává skrytý v adresáři importu a " +
           (s_.AdrZaloh.empty() ? "příští běh ho smaže." : "příští běh ho přesune do adresáře záloh.");
}

void Run::finishCommitted() {
    // The folder refused the committed name and the final place a while ago; it may take them
    // now. A file that still keeps the name of an unknown fate is told about as committed, or
    // the next run, which can no longer know, would call its rows unknown without a word.
    std::vector<Unfinished> unfinished = std::move(unfinished_);
    unfinished_.clear();
    for (auto& u : unfinished) {
        bool named = false;
        std::string error = u.error;
        try {
            for (int attempt = 0; attempt < kFinishAttempts; ++attempt) {
                if (attempt > 0) std::this_thread::sleep_for(kFinishPause);
                if (!named) {
                    try {
                        nameForState(u.at, u.name, WaitingState::Committed);
                        named = true;
                    } catch (const std::exception& e) {
                        error = e.what();
                    }
                }
                try {
                    logArchived(archive(u.at, u.name), u.name);
                    error.clear();
                    break;
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (error.empty()) continue;
            if (named)
                tell(committedStays(error));
            else
                tell(error + "\rOdvolávky souboru byly načteny, soubor však nelze označit jako načtený ani přesunout "
                             "a zůstává v adresáři importu jako " + u.at.file +
                     ". Příští běh nepozná, že byl načten: znovu ho nenačítejte, " +
                     (s_.AdrZaloh.empty() ? std::string("smažte ho.") : "přesuňte ho do adresáře záloh, nebo ho smažte."));
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());  // never ends the run: the others still get their turn
        }
    }
}

void Run::reportKept() {
    // Files kept by earlier runs because their rows may or may not be stored: told about in
    // every run until a person removes them or brings them back.
    const std::string folder = s_.AdrOdvolavek + kKeptFolder + "/";
    if (!platform::folderExists(folder)) return;
    for (const auto& name : platform::listFiles(folder, "*"))
        tell("Soubor " + folder + name + " čeká na kontrolu: nelze zjistit, zda byly jeho odvolávky načteny, proto ho "
             "žádný běh nenačte." + CheckAdvice(""));
}

void Run::recoverInterrupted() {
    // A file under a waiting name whose lock can be taken was left by a run that ended without
    // finishing it; one whose lock is held belongs to a run that still works, and stays as it is.
    auto recover = [&](const Place& at, const std::string& name, long pid, WaitingState state) {
        platform::LockedFile lock;
        try {
            if (lock.lock(at.file) != platform::LockedFile::Status::Locked) return;
        } catch (const std::exception& e) {
            tell("Soubor přerušeného importu (proces " + std::to_string(pid) + ") nelze převzít.\r" + e.what());
            return;
        }
        recoverLeftover(at, name, pid, state);
    };
    std::string name;
    long pid = 0;
    WaitingState state{};
    for (const auto& hidden : platform::listHiddenFiles(s_.AdrOdvolavek)) {
        if (!ParseWaitingFileName(hidden, name, pid, state)) continue;
        const std::string path = s_.AdrOdvolavek + hidden;
        recover({path, path}, name, pid, state);
    }
    // Files of long names, each under its own name in a folder; a folder left empty by a run
    // killed while it gave a file its place is removed.
    for (const auto& hidden : platform::listHiddenFolders(s_.AdrOdvolavek)) {
        if (!ParseWaitingFileName(hidden, name, pid, state)) continue;
        const std::string entry = s_.AdrOdvolavek + hidden;
        std::vector<std::string> inside;
        try {
            inside = platform::listFiles(entry + "/", "*");
        } catch (const std::exception& e) {
            tell("Soubor přerušeného importu (proces " + std::to_string(pid) + ") nelze převzít.\r" + e.what());
            continue;
        }
        for (const auto& file : inside) recover({entry, entry + "/" + file}, file, pid, state);
        if (inside.empty()) leave({entry, entry + "/"});
    }
}

void Run::recoverLeftover(const Place& at, const std::string& name, long pid, WaitingState state) {
    const std::string process = "(proces " + std::to_string(pid) + ")";
    switch (state) {
    case WaitingState::Reading:
        // Not committed: read again in this run, from where it is, so that neither the mask nor
        // a new file of its name keeps it from that.
        tell("Soubor přerušeného importu " + process + ", jehož odvolávky nebyly načteny, se načte znovu.\r" + at.file);
        leftovers_.push_back({at, name});
        return;
    case WaitingState::Committing:
        bringBack(at, name, !s_.AdrChyb.empty(), "Soubor importu přerušeného při potvrzení transakce " + process,
                  Fate::Unknown);
        return;
    case WaitingState::Committed: {
        const std::string what = "Soubor přerušeného importu " + process + ", jehož odvolávky byly načteny,";
        try {
            const std::string target = archive(at, name);
            tell(target.empty() ? what + " smazán.\r" + at.file
                                : what + " přesunut do adresáře záloh.\r" + at.file + " => " + target);
        } catch (const std::exception& e) {
            tell(what + " zůstává skrytý.\r" + e.what());
        }
        return;
    }
    }
}

std::string Run::bringBack(const Place& at, const std::string& name, bool toErrorFolder, const std::string& what,
                           Fate fate) {
    // A file whose fate is unknown goes into the error folder as "ERROR_PRERUSENO_" and the
    // name, else (or when that fails) into the kept folder under its name, where no run reads
    // it; it is never read again by itself. A file whose rows were not committed comes into the
    // import folder as "PRERUSENO_" and the name.
    std::string target;
    bool inErrorFolder = false;
    if (toErrorFolder) {
        try {
            target = moveToFreeName(at.file, s_.AdrChyb, "ERROR_", kInterruptedPrefix + name);
            inErrorFolder = true;
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());
        }
    }
    if (target.empty()) {
        try {
            if (fate == Fate::Unknown) {
                const std::string kept = s_.AdrOdvolavek + kKeptFolder + "/";
                std::error_code ec;
                std::filesystem::create_directory(kept, ec);
                if (ec) throw platform::FileError("Složku nelze vytvořit: " + kept + ": " + ec.message());
                target = moveToFreeName(at.file, kept, "", name);
            } else {
                target = moveToFreeName(at.file, s_.AdrOdvolavek, kInterruptedPrefix, name);
            }
        } catch (const std::exception& e) {
            if (!platform::fileExists(at.file)) return {};  // another run took it meanwhile
            log_.WriteLog(e.what());
        }
    }
    if (!target.empty()) leave(at);
    std::string fateText;
    if (fate == Fate::NotCommitted) {
        if (target.empty())
            fateText = "\rJeho odvolávky nebyly načteny.";
        else if (platform::matchesMask(platform::fileNameOf(target), s_.MaskaOdv))
            fateText = "\rJeho odvolávky nebyly načteny, načte se znovu.";
        else
            fateText = "\rJeho odvolávky nebyly načteny; maska souborů (" + s_.MaskaOdv +
                       ") ho nevybere, k importu ho vrátíte přejmenováním na původní název \"" + name + "\".";
    } else if (target.empty()) {
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny; soubor zůstává pod skrytým názvem, žádný běh ho "
                   "nenačte a příští běh ho zkusí přesunout znovu.";
    } else if (inErrorFolder) {
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny: než soubor vrátíte k importu, zkontrolujte "
                   "v tabulce importu odvolávek (TabOdvolavkyImp), zda tam nejsou.";
    } else {
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny, proto ho žádný běh nenačte." + CheckAdvice(name);
    }
    const std::string text = target.empty() ? what + " nelze přesunout.\r" + at.file + fateText
                                            : what + " přesunut.\r" + at.file + " => " + target + fateText;
    tell(text);
    return text;
}

}  // namespace

RunResult RunImport(const RunOptions& options) {
    Run run(options);
    return run.execute();
}

}  // namespace tamrok

#include "importer/run.h"

#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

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
    if (hidden.size() < 2 || hidden[0] != '.' || mark == std::string::npos || mark < 2) return false;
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
    void importFile(const std::string& name);
    enum class Taken { Yes, Vanished, Busy };
    // Locks the file and gives it its waiting name (the path in current).
    Taken takeFile(const std::string& name, platform::LockedFile& file, std::string& current);
    // The file's waiting name of the state; raises RunError when the file cannot get it.
    std::string nameForState(const std::string& current, const std::string& name, WaitingState state);
    // COMMIT. When its answer was lost with the connection, so that whether the rows are
    // committed is unknown, lostText gets the error's text. Raises when nothing was committed.
    void commit(std::string& lostText);
    // The first reader whose detector matches, with its log line; an unrecognised file fails.
    const ReaderEntry& recognize(const LoadedFile& file, const std::string& name);
    void readFile(const ReaderEntry& entry, ReaderContext& ctx);
    void fileFailed(const std::string& text, const std::string& name, const std::string& src,
                    const std::string& current);
    void commitUnknown(const std::string& text, const std::string& name, const std::string& current);
    void moveToErrorFolder(const std::string& current, const std::string& name);
    // Gives a failed file its own name again; returns where it is.
    std::string putBack(const std::string& current, const std::string& src);
    std::string moveToFreeName(const std::string& from, const std::string& folder,
                               const std::string& head, const std::string& name);
    // Gives a file whose rows are committed its final place: the backup folder, or none when no
    // backup folder is set. Returns the path in the backup folder ("" when deleted); raises
    // RunError when the file cannot get there (it keeps its name then).
    std::string archive(const std::string& path, const std::string& name);
    void recoverInterrupted();
    void recoverLeftover(const std::string& path, const std::string& name, long pid, WaitingState state);
    enum class Fate { NotCommitted, Unknown };
    // Brings a file that must not stay hidden into view; logs it, tells it in the mail and
    // returns the text.
    std::string bringBack(const std::string& path, const std::string& name, bool toErrorFolder,
                          const std::string& what, Fate fate);
    void tell(const std::string& text) {
        log_.WriteLog(text);
        notices_.push_back(text);
    }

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
    std::vector<std::string> notices_;  // files brought back into view, for the mail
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
        recoverInterrupted();

        if (s_.SloucitStejnyTerminOd)
            sql_.SELECT("SELECT ISNULL(MAX(ID),0) FROM TabOdvolavkyImp", {&firstId_});

        for (const auto& name : platform::listFiles(s_.AdrOdvolavek, s_.MaskaOdv)) {
            ++result_.filesFound;
            progress("Zpracování souboru: " + std::to_string(result_.filesFound) + "\r>" + name);
            importFile(name);
        }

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

void Run::importFile(const std::string& name) {
    const std::string src = s_.AdrOdvolavek + name;
    platform::LockedFile file;   // held until the file has its final place
    std::string current = src;   // where the file is now
    std::string lostText;        // set when the answer to COMMIT was lost
    try {
        log_.WriteLog(std::string(40, '-'));
        log_.WriteLog("Nahrávám soubor: " + src);
        switch (takeFile(name, file, current)) {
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

        lines_ = platform::decodeText(file.readAll()).lines;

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
        current = nameForState(current, name, WaitingState::Committing);
        commit(lostText);
    } catch (const std::exception& e) {
        fileFailed(e.what(), name, src, current);
        return;
    }
    if (!lostText.empty()) {
        commitUnknown(lostText, name, current);
        return;
    }

    // Committed: the file is never read again, whatever happens from here on.
    ++result_.filesLoaded;
    try {
        current = nameForState(current, name, WaitingState::Committed);
    } catch (const std::exception& e) {
        log_.WriteLog(e.what());
    }
    reached(FileStep::Committed);
    try {
        const std::string target = archive(current, name);
        if (!target.empty() && target != s_.AdrZaloh + name)
            log_.WriteLog("Soubor přesunut do adresáře záloh jako " + target);
    } catch (const std::exception& e) {
        tell(std::string(e.what()) + "\rOdvolávky souboru byly načteny; soubor zůstává skrytý v adresáři importu a " +
             (s_.AdrZaloh.empty() ? "příští běh ho smaže." : "příští běh ho přesune do adresáře záloh."));
    }
    reached(FileStep::Archived);
}

Run::Taken Run::takeFile(const std::string& name, platform::LockedFile& file, std::string& current) {
    // Locked before it is renamed, so that its waiting name never shows a file without its
    // lock: another run leaves a locked file alone and recovers only what no run holds.
    const std::string src = s_.AdrOdvolavek + name;
    const std::string waiting = s_.AdrOdvolavek + WaitingFileName(name, getpid(), WaitingState::Reading);
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (file.lock(src)) {
        case platform::LockedFile::Status::Missing: return Taken::Vanished;
        case platform::LockedFile::Status::Busy: return Taken::Busy;
        case platform::LockedFile::Status::Locked: break;
        }
        try {
            platform::moveFileNoReplace(src, waiting);
        } catch (const std::exception&) {
            if (!platform::fileExists(src)) return Taken::Vanished;
            throw RunError("Soubor nelze přesunout.\r" + src + " => " + waiting);
        }
        if (file.isAt(waiting)) {
            current = waiting;
            return Taken::Yes;
        }
        // Another file had been given the name between the lock and the rename: it goes back
        // untouched (else it waits, unlocked, for the next run's recovery) and is taken anew.
        file.release();
        try {
            platform::moveFileNoReplace(waiting, src);
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());
            return Taken::Busy;
        }
    }
    return Taken::Busy;
}

std::string Run::nameForState(const std::string& current, const std::string& name, WaitingState state) {
    const std::string target = s_.AdrOdvolavek + WaitingFileName(name, getpid(), state);
    try {
        platform::moveFileNoReplace(current, target);
    } catch (const std::exception&) {
        throw RunError("Soubor nelze přesunout.\r" + current + " => " + target);
    }
    return target;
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

void Run::fileFailed(const std::string& text, const std::string& name, const std::string& src,
                     const std::string& current) {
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
    const std::string at = putBack(current, src);
    std::optional<std::string> moveError;
    if (!s_.AdrChyb.empty()) {
        try {
            moveToErrorFolder(at, name);
        } catch (const std::exception& e) {
            moveError = e.what();
        }
    }
    if (at != src && (s_.AdrChyb.empty() || moveError)) {
        // Its name is taken again (or the folder refuses it): it must not stay out of view.
        bringBack(at, name, false, "Soubor, který nelze vrátit pod původním názvem,", Fate::NotCommitted);
    }

    log_.WriteLog(text);
    message(text, platform::MessageKind::Error);
    if (moveError) throw RunError(*moveError);
    if (fatal) throw RunError(*fatal);
}

void Run::commitUnknown(const std::string& text, const std::string& name, const std::string& current) {
    // Not a failed file: its rows may be in the import table. It leaves the import folder as a
    // file of an interrupted import does, and the user is told to look.
    ++result_.filesFailed;
    if (!s_.ProfilDBMailu.empty() && !s_.EMail.empty())
        SendReportMail(sql_, s_, kErrorMailHead + text, opt_.smtpPort);
    const std::string told = bringBack(current, name, !s_.AdrChyb.empty(),
                                       "Soubor, při jehož potvrzení se ztratilo spojení s SQL serverem,", Fate::Unknown);
    log_.WriteLog(text);
    message(text + "\r\r" + told, platform::MessageKind::Error);
}

void Run::moveToErrorFolder(const std::string& current, const std::string& name) {
    const std::string target = moveToFreeName(current, s_.AdrChyb, "ERROR_", name);
    if (target != s_.AdrChyb + "ERROR_" + name) log_.WriteLog("Soubor přesunut do adresáře chyb jako " + target);
}

std::string Run::moveToFreeName(const std::string& from, const std::string& folder, const std::string& head,
                                const std::string& name) {
    // head and the name; when that is taken, head, "2_" and the name, and so on.
    std::string target;
    for (int n = 1; n <= 9999; ++n) {
        target = folder + head + (n == 1 ? std::string() : std::to_string(n) + "_") + name;
        if (platform::fileExists(target)) continue;
        try {
            platform::moveFileNoReplace(from, target);
            return target;
        } catch (const std::exception&) {
            if (platform::fileExists(target) && platform::fileExists(from)) continue;  // taken meanwhile
            break;
        }
    }
    throw RunError("Soubor nelze přesunout.\r" + from + " => " + target);
}

std::string Run::putBack(const std::string& current, const std::string& src) {
    // A failed file belongs in the import folder, not hidden.
    if (current == src) return src;
    try {
        platform::moveFileNoReplace(current, src);
        return src;
    } catch (const std::exception&) {
        log_.WriteLog("Soubor nelze přesunout.\r" + current + " => " + src);
    }
    return current;
}

std::string Run::archive(const std::string& path, const std::string& name) {
    if (s_.AdrZaloh.empty()) {
        try {
            platform::deleteFile(path);
        } catch (const std::exception&) {
            throw RunError("Soubor nelze smazat.\r" + path);
        }
        return {};
    }
    const std::string target = s_.AdrZaloh + name;
    try {
        platform::moveFileNoReplace(path, target);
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
        platform::deleteFile(path);
    } catch (const std::exception&) {
        throw RunError("Soubor nelze smazat.\r" + path);
    }
    return target;
}

void Run::recoverInterrupted() {
    // A file under a waiting name whose lock can be taken was left by a run that ended without
    // finishing it; one whose lock is held belongs to a run that still works, and stays as it is.
    for (const auto& hidden : platform::listHiddenFiles(s_.AdrOdvolavek)) {
        std::string name;
        long pid = 0;
        WaitingState state{};
        if (!ParseWaitingFileName(hidden, name, pid, state)) continue;
        const std::string path = s_.AdrOdvolavek + hidden;
        platform::LockedFile lock;
        try {
            if (lock.lock(path) != platform::LockedFile::Status::Locked) continue;
        } catch (const std::exception& e) {
            tell("Soubor přerušeného importu (proces " + std::to_string(pid) + ") nelze převzít.\r" + e.what());
            continue;
        }
        recoverLeftover(path, name, pid, state);
    }
}

void Run::recoverLeftover(const std::string& path, const std::string& name, long pid, WaitingState state) {
    const std::string process = "(proces " + std::to_string(pid) + ")";
    switch (state) {
    case WaitingState::Reading: {
        // Not committed: imported again, under its own name when that is free.
        const std::string what = "Soubor přerušeného importu " + process + ", jehož odvolávky nebyly načteny,";
        const std::string target = s_.AdrOdvolavek + name;
        try {
            platform::moveFileNoReplace(path, target);
            tell(what + " vrácen k importu.\r" + path + " => " + target);
        } catch (const std::exception&) {
            bringBack(path, name, false, what, Fate::NotCommitted);
        }
        return;
    }
    case WaitingState::Committing:
        bringBack(path, name, !s_.AdrChyb.empty(), "Soubor importu přerušeného při potvrzení transakce " + process,
                  Fate::Unknown);
        return;
    case WaitingState::Committed: {
        const std::string what = "Soubor přerušeného importu " + process + ", jehož odvolávky byly načteny,";
        try {
            const std::string target = archive(path, name);
            tell(target.empty() ? what + " smazán.\r" + path
                                : what + " přesunut do adresáře záloh.\r" + path + " => " + target);
        } catch (const std::exception& e) {
            tell(what + " zůstává skrytý.\r" + e.what());
        }
        return;
    }
    }
}

std::string Run::bringBack(const std::string& path, const std::string& name, bool toErrorFolder,
                           const std::string& what, Fate fate) {
    // Into the error folder as "ERROR_PRERUSENO_" and the name, else (or when that fails) into
    // the import folder as "PRERUSENO_" and the name, where it is read again.
    std::string target;
    bool inErrorFolder = false;
    if (toErrorFolder) {
        try {
            target = moveToFreeName(path, s_.AdrChyb, "ERROR_", kInterruptedPrefix + name);
            inErrorFolder = true;
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());
        }
    }
    if (target.empty()) {
        try {
            target = moveToFreeName(path, s_.AdrOdvolavek, kInterruptedPrefix, name);
        } catch (const std::exception& e) {
            if (!platform::fileExists(path)) return {};  // another run took it meanwhile
            log_.WriteLog(e.what());
        }
    }
    std::string fateText;
    if (fate == Fate::NotCommitted)
        fateText = target.empty() ? "\rJeho odvolávky nebyly načteny." : "\rJeho odvolávky nebyly načteny, načte se znovu.";
    else if (target.empty())
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny.";
    else if (inErrorFolder)
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny: než soubor vrátíte k importu, zkontrolujte "
                   "v tabulce importu odvolávek (TabOdvolavkyImp), zda tam nejsou.";
    else
        fateText = "\rNelze zjistit, zda byly jeho odvolávky načteny: soubor se načte znovu, zkontrolujte v tabulce "
                   "importu odvolávek (TabOdvolavkyImp), zda tam nejsou dvakrát.";
    const std::string text = target.empty() ? what + " nelze přesunout.\r" + path + fateText
                                            : what + " přesunut.\r" + path + " => " + target + fateText;
    tell(text);
    return text;
}

}  // namespace

RunResult RunImport(const RunOptions& options) {
    Run run(options);
    return run.execute();
}

}  // namespace tamrok

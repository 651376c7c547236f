#include "importer/run.h"

#include <QApplication>

#include <unistd.h>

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
#include "platform/process.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

const char* const kErrorMailHead = "Došlo k chybě při načítání odvolávek.\r\n\r\n";
const char* const kWaitingMark = ".tamrok-";
// What a file of an interrupted import is called when it is brought back into view.
const char* const kInterruptedPrefix = "PRERUSENO_";
const char* const kUnknownFate = "\rNelze zjistit, zda byly jeho odvolávky načteny.";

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

std::string WaitingFileName(const std::string& name, long pid) {
    return "." + name + kWaitingMark + std::to_string(pid);
}

bool ParseWaitingFileName(const std::string& hidden, std::string& name, long& pid) {
    const std::size_t mark = hidden.rfind(kWaitingMark);
    if (hidden.size() < 2 || hidden[0] != '.' || mark == std::string::npos || mark < 2) return false;
    const std::string digits = hidden.substr(mark + std::char_traits<char>::length(kWaitingMark));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    name = hidden.substr(1, mark - 1);
    pid = std::stol(digits);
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
    void importFile(const std::string& name);
    // The first reader whose detector matches, with its log line; an unrecognised file fails.
    const ReaderEntry& recognize(const LoadedFile& file, const std::string& name);
    void readFile(const ReaderEntry& entry, ReaderContext& ctx);
    void fileFailed(const std::string& text, const std::string& name, const std::string& src,
                    const std::string& current);
    void moveToErrorFolder(const std::string& current, const std::string& name);
    void putBack(const std::string& current, const std::string& src, const std::string& name);
    std::string moveToFreeName(const std::string& from, const std::string& folder,
                               const std::string& head, const std::string& name);
    void recoverInterrupted();
    void bringBack(const std::string& path, const std::string& name, bool toErrorFolder,
                   const std::string& what);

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
    std::string current = src;   // where the file is now
    std::string hidden;          // the file's name while it waits for deletion after COMMIT
    try {
        sql_.BeginTran();
        radek_.Organizace_ExtCislo.clear();
        radek_.MistoUrceni.clear();
        radek_.Zbozi_ExtCislo.clear();
        radek_.Kontrakt_ExtCislo.clear();
        radek_.CisloOdv = 0;
        log_.WriteLog(std::string(40, '-'));
        log_.WriteLog("Nahrávám soubor: " + src);

        lines_ = platform::loadTextFile(src).lines;

        const ReaderEntry* entry = nullptr;
        {
            // One searchable text for the forbidden texts, the identifier and the detectors; it
            // is gone before the reader runs.
            const LoadedFile file(lines_);
            if (FileContainsForbiddenText(file, s_.NeimportovatOdvolavkyObsahujiciText, ","))
                throw RunError("Soubor nelze zpracovat, z důvodu existence jednoho ze zakázaných řetězců (" +
                               s_.NeimportovatOdvolavkyObsahujiciText + ")");

            radek_.Jemna = false;
            const std::string identifier = SearchForm(s_.Identifikator);
            if (!identifier.empty() && !FileContainsText(file, identifier)) {
                log_.WriteLog("Soubor \"" + name + "\" neobsahuje \"" + s_.Identifikator + "\"");
            } else {
                entry = &recognize(file, name);
            }
        }
        if (entry) {
            SqlLineStore store(sql_, s_, log_);
            ReaderContext ctx{sql_, log_, s_, radek_, store, lines_, work_, delforVariant_, s_.AdrOdvolavek, name};
            readFile(*entry, ctx);
        }

        if (!s_.AdrZaloh.empty()) {
            const std::string target = s_.AdrZaloh + name;
            try {
                platform::moveFileNoReplace(src, target);
            } catch (const std::exception&) {
                throw RunError("Soubor nelze přesunout.\r" + src + " => " + target);
            }
            current = target;
        } else {
            // Out of the import folder's listing now, deleted once COMMIT succeeded.
            const std::string waiting = s_.AdrOdvolavek + WaitingFileName(name, getpid());
            try {
                platform::moveFileNoReplace(src, waiting);
            } catch (const std::exception&) {
                throw RunError("Soubor nelze smazat.\r" + src);
            }
            current = hidden = waiting;
        }

        if (s_.SloucitStejnyTerminOd) sql_.ExecSQL(MergeBatch(firstId_));
        sql_.CommitTran();
        ++result_.filesLoaded;
    } catch (const std::exception& e) {
        fileFailed(e.what(), name, src, current);
        return;
    }
    if (!hidden.empty()) {
        try {
            platform::deleteFile(hidden);
        } catch (const std::exception&) {
            log_.WriteLog("Soubor nelze smazat.\r" + hidden);
        }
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

    std::optional<std::string> moveError;
    if (!s_.AdrChyb.empty()) {
        try {
            moveToErrorFolder(current, name);
        } catch (const std::exception& e) {
            moveError = e.what();
            putBack(current, src, name);
        }
    } else {
        putBack(current, src, name);
    }

    log_.WriteLog(text);
    message(text, platform::MessageKind::Error);
    if (moveError) throw RunError(*moveError);
    if (fatal) throw RunError(*fatal);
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

void Run::putBack(const std::string& current, const std::string& src, const std::string& name) {
    // A failed file belongs in the import folder, not in the backup folder nor hidden.
    if (current == src) return;
    try {
        platform::moveFileNoReplace(current, src);
        return;
    } catch (const std::exception&) {
        log_.WriteLog("Soubor nelze přesunout.\r" + current + " => " + src);
    }
    // Its name is taken again (or the folder refuses it): it must not stay out of view.
    bringBack(current, name, false, "Soubor, který nelze vrátit pod původním názvem,");
}

void Run::recoverInterrupted() {
    // A file hidden while its transaction committed stays hidden when its run was killed
    // before it deleted or restored the file. Whether its rows were committed is unknown.
    for (const auto& hidden : platform::listHiddenFiles(s_.AdrOdvolavek)) {
        std::string name;
        long pid = 0;
        if (!ParseWaitingFileName(hidden, name, pid) || platform::processRunning(pid)) continue;
        bringBack(s_.AdrOdvolavek + hidden, name, !s_.AdrChyb.empty(),
                  "Soubor přerušeného importu (proces " + std::to_string(pid) + " již neběží)");
    }
}

void Run::bringBack(const std::string& path, const std::string& name, bool toErrorFolder, const std::string& what) {
    // Into the error folder as "ERROR_PRERUSENO_" and the name, else (or when that fails) into
    // the import folder as "PRERUSENO_" and the name; logged and told in the mail.
    std::string target;
    if (toErrorFolder) {
        try {
            target = moveToFreeName(path, s_.AdrChyb, "ERROR_", kInterruptedPrefix + name);
        } catch (const std::exception& e) {
            log_.WriteLog(e.what());
        }
    }
    if (target.empty()) {
        try {
            target = moveToFreeName(path, s_.AdrOdvolavek, kInterruptedPrefix, name);
        } catch (const std::exception& e) {
            if (!platform::fileExists(path)) return;  // another run took it meanwhile
            log_.WriteLog(e.what());
        }
    }
    const std::string text = target.empty() ? what + " nelze přesunout.\r" + path + kUnknownFate
                                            : what + " přesunut.\r" + path + " => " + target + kUnknownFate;
    log_.WriteLog(text);
    notices_.push_back(text);
}

}  // namespace

RunResult RunImport(const RunOptions& options) {
    Run run(options);
    return run.execute();
}

}  // namespace tamrok

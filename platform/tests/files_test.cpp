#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/utf8.h"
#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(Files, WindowsMaskMatching) {
    const MaskCase cases[] = {
        {"abc.txt", "*.txt", true},
        {"ABC.TXT", "*.txt", true},
        {"abc.txt", "*.TXT", true},
        {"abc.txt.bak", "*.txt", false},
        {"abc.txt", "*.*", true},
        {"README", "*.*", true},       // "*.*" matches names without a dot too
        {".profile", "*.*", true},
        {"README", "*", true},
        {"README", "*.", true},        // "*." matches exactly the names without a dot
        {"abc.txt", "*.", false},
        {"abc", "abc.", true},
        {"abc", "a?c", true},
        {"abbc", "a?c", false},
        {"ac", "a?c", false},
        {"DESADV_001.edi", "desadv_???.EDI", true},
        {"DESADV_0001.edi", "desadv_???.EDI", false},
        {"x.vda", "*.vda", true},
        {"x.vda4905", "*.vda", false},
        {"odběr.txt", "ODBĚR*", true},  // letters with diacritics fold too
        {"ščř.txt", "???.txt", true},   // counted in characters
        {"a*b", "a*b", true},
        {"*x.vda", "*.vda", true},      // "*" and "?" are legal in Linux names: a mask's "*" is always a wildcard
        {"*.vda", "*.vda", true},
        {"a*x*b.vda", "a*b.vda", true},
        {"*x.vda", "?*.vda", true},
        {"ab", "", false},
        {"", "*", true},
        {"abc", "*b*", true},
        {"abc", "*d*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(Files, ListingHoldsPlainVisibleFilesSortedByName) {
    TempDir dir;
    for (const char* name : {"b.txt", "A.TXT", "c.csv", ".hidden.txt", "README", "a.txt"}) dir.write(name, "x");
    std::filesystem::create_directory(dir.file("sub.txt"));
    std::filesystem::create_symlink(dir.file("c.csv"), dir.file("link.csv"));
    std::filesystem::create_symlink(dir.file("sub.txt"), dir.file("dirlink.txt"));

    EXPECT_EQ(listFiles(dir.path()),
              (std::vector<std::string>{"A.TXT", "a.txt", "b.txt", "c.csv", "link.csv", "README"}));
    EXPECT_EQ(listFiles(dir.path(), "*.txt"), (std::vector<std::string>{"A.TXT", "a.txt", "b.txt"}));
    EXPECT_EQ(listFiles(dir.path(), "*."), (std::vector<std::string>{"README"}));
    EXPECT_EQ(listFiles(dir.path(), "*.*").size(), 6u);
    EXPECT_THROW(listFiles(dir.file("missing")), FileError);
    EXPECT_EQ(listHiddenFiles(dir.path()), std::vector<std::string>{".hidden.txt"});
    EXPECT_THROW(listHiddenFiles(dir.file("missing")), FileError);
}

TEST(Files, HiddenFoldersAreListedApartFromFiles) {
    TempDir dir;
    for (const char* name : {".b.txt", "a.txt"}) dir.write(name, "x");
    for (const char* name : {".Skryta", ".a", "viditelna"}) std::filesystem::create_directory(dir.file(name));
    EXPECT_EQ(listHiddenFolders(dir.path()), (std::vector<std::string>{".a", ".Skryta"}));
    EXPECT_EQ(listHiddenFiles(dir.path()), std::vector<std::string>{".b.txt"});
    EXPECT_THROW(listHiddenFolders(dir.file("missing")), FileError);
    EXPECT_EQ(maxNameBytes(dir.path()), 255u);  // every file system these tests run on
}

TEST(Files, FindFileIgnoringCase) {
    TempDir dir;
    for (const char* name : {"TAMROK.INI", "tamrok.ini", "Firma.ini", ".Skryty.INI", "Žluťoučký.INI"})
        dir.write(name, "x");
    std::filesystem::create_directory(dir.file("slozka.ini"));
    struct Case { std::string asked; std::string found; };
    const Case cases[] = {
        {"tamrok.ini", "tamrok.ini"},        // as written when it exists
        {"Tamrok.INI", "TAMROK.INI"},        // else the first match by bytes
        {"FIRMA.INI", "Firma.ini"},
        {".skryty.ini", ".Skryty.INI"},
        {"ŽLUŤOUČKÝ.ini", "Žluťoučký.INI"},  // letters beyond ASCII too
        {"Jina.ini", "Jina.ini"},            // nothing matches: as written
        {"SLOZKA.INI", "SLOZKA.INI"},        // a folder is no match
    };
    for (const auto& c : cases) EXPECT_EQ(findFileIgnoreCase(dir.file(c.asked)), dir.file(c.found)) << c.asked;
    EXPECT_EQ(findFileIgnoreCase(dir.file("missing/Tamrok.INI")), dir.file("missing/Tamrok.INI"));
}

TEST(Files, MoveNeverReplaces) {
    TempDir dir;
    const std::string from = dir.write("in.txt", "new");
    const std::string to = dir.write("out.txt", "old");
    try {
        moveFileNoReplace(from, to);
        FAIL() << "replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cílový soubor již existuje: " + to);
    }
    EXPECT_EQ(TempDir::read(from), "new");
    EXPECT_EQ(TempDir::read(to), "old");

    const std::string free = dir.file("free.txt");
    moveFileNoReplace(from, free);
    EXPECT_FALSE(fileExists(from));
    EXPECT_EQ(TempDir::read(free), "new");

    EXPECT_THROW(moveFileNoReplace(dir.file("missing.txt"), dir.file("x.txt")), FileError);
    EXPECT_FALSE(fileExists(dir.file("x.txt")));
}

TEST(Files, MoveAcrossFileSystemsNeverReplaces) {
    struct stat a, b;
    if (::stat(TEST_BINARY_DIR, &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at /dev/shm";
    TempDir here;
    TempDir there("/dev/shm");
    const std::string from = here.write("in.txt", "obsah");
    ::chmod(from.c_str(), 0640);
    const std::string taken = there.write("taken.txt", "old");

    EXPECT_THROW(moveFileNoReplace(from, taken), FileError);
    EXPECT_EQ(TempDir::read(from), "obsah");
    EXPECT_EQ(TempDir::read(taken), "old");

    const std::string to = there.file("in.txt");
    moveFileNoReplace(from, to);
    EXPECT_FALSE(fileExists(from));
    EXPECT_EQ(TempDir::read(to), "obsah");
    struct stat st;
    ASSERT_EQ(::stat(to.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(there.path()), {}), 2);
}

TEST(Files, DeleteFile) {
    TempDir dir;
    const std::string path = dir.write("a.txt", "x");
    deleteFile(path);
    EXPECT_FALSE(fileExists(path));
    EXPECT_THROW(deleteFile(path), FileError);
}

struct TextCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::string> lines;
};

TEST(Files, TextLoadingByByteOrderMarkElseAnsi) {
    const TextCase cases[] = {
        {"ansi windows-1250", "\x9A\xE8\r\nb\nc\rd", TextEncoding::Ansi, {"šč", "b", "c", "d"}},
        {"ansi end after last line", "a\r\n", TextEncoding::Ansi, {"a"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\r", TextEncoding::Ansi, {"a", "", "", "b", ""}},
        {"empty file", "", TextEncoding::Ansi, {}},
        {"utf-8 without bom is ansi", "\xC5\xA1", TextEncoding::Ansi, {"Ĺˇ"}},
        {"utf-8 bom", "\xEF\xBB\xBF\xC5\xA1\xC4\x8D\r\nx", TextEncoding::Utf8Bom, {"šč", "x"}},
        {"utf-16le bom", std::string("\xFF\xFE\x61\x01\r\0\n\0x\0", 10), TextEncoding::Utf16LE, {"š", "x"}},
        {"utf-16be bom", std::string("\xFE\xFF\x01\x61\0\n\0x", 8), TextEncoding::Utf16BE, {"š", "x"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile f = loadTextFile(dir.write("t.txt", c.bytes));
        EXPECT_EQ(f.encoding, c.encoding);
        EXPECT_EQ(f.lines, c.lines);
    }
    EXPECT_EQ(loadTextFile(dir.write("w.txt", "\x9A\r\nb")).text, "š\r\nb");
    EXPECT_THROW(loadTextFile(dir.file("missing.txt")), FileError);
}

TEST(Files, EncodeTextWritesTheByteOrderMark) {
    EXPECT_EQ(encodeText("š", TextEncoding::Ansi), "\x9A");
    EXPECT_EQ(encodeText("š", TextEncoding::Utf8Bom), "\xEF\xBB\xBF\xC5\xA1");
    EXPECT_EQ(encodeText("š", TextEncoding::Utf16LE), std::string("\xFF\xFE\x61\x01", 4));
    EXPECT_EQ(encodeText("š", TextEncoding::Utf16BE), std::string("\xFE\xFF\x01\x61", 4));
}

TEST(Files, WriteFileAtomicCompleteOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    writeFileAtomic(path, "first");
    EXPECT_EQ(TempDir::read(path), "first");
    ::chmod(path.c_str(), 0600);
    writeFileAtomic(path, "second");
    EXPECT_EQ(TempDir::read(path), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a replaced file keeps its permissions

    EXPECT_THROW(writeFileAtomic(path, "third", IfExists::Refuse), FileError);
    EXPECT_EQ(TempDir::read(path), "second");
    writeFileAtomic(dir.file("new.txt"), "n", IfExists::Refuse);
    EXPECT_EQ(TempDir::read(dir.file("new.txt")), "n");

    EXPECT_THROW(writeFileAtomic(dir.file("missing/x.txt"), "x"), FileError);
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_THROW(writeFileAtomic(dir.file("folder"), "x"), FileError);
    // Only the finished files are there; no temporary file is left.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "new.txt", "out.txt"}));
}

// Written now, named later: until publish() the folder shows what it held (a file of that name
// included); unpublished, nothing is left; published, the file replaces the earlier one, or,
// when refusing, is not published over a file that appeared meanwhile.
TEST(Files, StagedFileTakesItsNameOnlyWhenPublished) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string() + "=" + TempDir::read(e.path().string()));
        std::sort(names.begin(), names.end());
        return names;
    };
    writeFileAtomic(path, "earlier");
    {
        StagedFile f(path, "new");
        EXPECT_EQ(f.path(), path);
        EXPECT_EQ(TempDir::read(path), "earlier");
        EXPECT_EQ(listHiddenFiles(dir.path()).size(), 1u);  // the complete new bytes, hidden
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt=earlier"});

    StagedFile f(path, "new");
    f.publish();
    EXPECT_EQ(entries(), std::vector<std::string>{"out.txt=new"});
    EXPECT_THROW(f.publish(), FileError);  // once only

    const std::string other = dir.file("other.txt");
    StagedFile g(other, "mine", IfExists::Refuse);
    writeFileAtomic(other, "theirs");
    EXPECT_THROW(g.publish(), FileError);
    EXPECT_EQ(entries(), (std::vector<std::string>{"other.txt=theirs", "out.txt=new"}));
}

TEST(Files, PathHelpers) {
    EXPECT_EQ(withTrailingSlash("/srv/edi"), "/srv/edi/");
    EXPECT_EQ(withTrailingSlash("/srv/edi/"), "/srv/edi/");
    EXPECT_EQ(withTrailingSlash(""), "");
    EXPECT_EQ(joinPath("/srv/edi", "a.txt"), "/srv/edi/a.txt");
    EXPECT_EQ(joinPath("/srv/edi/", "a.txt"), "/srv/edi/a.txt");
    EXPECT_EQ(joinPath("", "a.txt"), "a.txt");
    EXPECT_EQ(fileNameOf("/srv/edi/a.txt"), "a.txt");
    EXPECT_EQ(fileNameOf("a.txt"), "a.txt");
    EXPECT_EQ(folderOf("/srv/edi/a.txt"), "/srv/edi/");
    EXPECT_EQ(folderOf("a.txt"), "");
}

TEST(Files, FileNameFromDataMustBePlain) {
    const std::pair<std::string, bool> cases[] = {
        {"DESADV_123.edi", true},
        {"Odběr 2024.txt", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../etc/passwd", false},
        {"a/b.txt", false},
        {"a\\b.txt", false},
        {"/abs.txt", false},
        {"a..b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, ok] : cases) {
        EXPECT_EQ(isSafeFileName(name), ok) << name;
        if (ok) EXPECT_EQ(checkFileName(name), name);
        else EXPECT_THROW(checkFileName(name), FileError) << name;
    }
    // The message names the file; control characters are shown as "?".
    const std::pair<std::string, std::string> messages[] = {
        {"../x.txt", "Neplatný název souboru: ../x.txt"},
        {std::string("a\0b/", 4), "Neplatný název souboru: a?b/"},
        {"x\r\n/b", "Neplatný název souboru: x?\?/b"},
    };
    for (const auto& [name, text] : messages) {
        try {
            checkFileName(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
}

TEST(Process, CommandLineAndFolders) {
    std::vector<std::string> args = commandLineArguments();
    ASSERT_FALSE(args.empty());
    EXPECT_NE(args[0].find("platform_tests"), std::string::npos);
    EXPECT_EQ(fileNameOf(executablePath()), "platform_tests");
    EXPECT_EQ(executableFolder(), folderOf(executablePath()));
    EXPECT_EQ(executableFolder().back(), '/');
    static int marker = 0;
    EXPECT_EQ(modulePath(&marker), executablePath());
    EXPECT_EQ(moduleFolder(reinterpret_cast<const void*>(&commandLineArguments)), executableFolder());
}

TEST(Files, LockedFileTellsAFileInWorkFromALeftover) {
    TempDir dir;
    const std::string a = dir.write("a.txt", "obsah");
    LockedFile mine;
    ASSERT_EQ(mine.lock(a), LockedFile::Status::Locked);
    EXPECT_EQ(mine.readAll(), "obsah");
    EXPECT_TRUE(mine.isAt(a));

    // Another open of the file, in this process or another, finds it busy, also under a new name.
    LockedFile other;
    EXPECT_EQ(other.lock(a), LockedFile::Status::Busy);
    const std::string b = dir.file(".a.txt.jinak");
    std::filesystem::rename(a, b);
    EXPECT_FALSE(mine.isAt(a));
    EXPECT_TRUE(mine.isAt(b));
    EXPECT_EQ(other.lock(b), LockedFile::Status::Busy);
    EXPECT_EQ(other.lock(a), LockedFile::Status::Missing);
    EXPECT_EQ(mine.readAll(), "obsah");

    // A file of the old name is another file.
    dir.write("a.txt", "nový");
    EXPECT_FALSE(mine.isAt(a));
    ASSERT_EQ(other.lock(a), LockedFile::Status::Locked);
    EXPECT_EQ(other.readAll(), "nový");
    other.release();

    mine.release();
    EXPECT_FALSE(mine.locked());
    ASSERT_EQ(other.lock(b), LockedFile::Status::Locked);
    other.release();

    // A lock of a process that was killed is free.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        LockedFile held;
        if (held.lock(b) != LockedFile::Status::Locked) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(other.lock(b), LockedFile::Status::Busy);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(other.lock(b), LockedFile::Status::Locked);

    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_THROW(other.lock(dir.file("sub")), FileError);
}

// A write in another process: it stages the bytes for the target, says so, and then gives the
// file its name when told to (or is killed before).
class StagingChild {
public:
    StagingChild(const std::string& target, const std::string& bytes) {
        if (pipe(ready_) != 0 || pipe(go_) != 0) throw std::runtime_error("pipe");
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            int status = 1;
            try {
                StagedFile staged(target, bytes);
                if (write(ready_[1], "x", 1) != 1) _exit(1);
                char c = 0;
                if (read(go_[0], &c, 1) != 1) _exit(1);
                staged.publish();
                status = 0;
            } catch (...) {
            }
            _exit(status);
        }
        // The parent keeps only its own ends: a child that dies early is then seen as an end.
        close(ready_[1]);
        close(go_[0]);
        char c = 0;
        if (pid_ < 0 || read(ready_[0], &c, 1) != 1) throw std::runtime_error("child not ready");
    }
    ~StagingChild() {
        if (pid_ > 0) kill();
        close(ready_[0]);
        close(go_[1]);
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Lets the child publish; true when it did.
    bool publish() {
        if (write(go_[1], "x", 1) != 1) return false;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

std::vector<std::string> newNames(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> out;
    for (const auto& n : after)
        if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
    return out;
}

TEST(Files, StagedFileNameShape) {
    const struct {
        const char* name;
        bool staged;
    } cases[] = {
        {".a.txt.tmp0123456789ab", true},
        {".DF100_00042_P1..tmpffffffffffff", true},
        {".a~1b2c3d4e.tmp000000000000", true},
        {".x.tmp0123456789AB", false},   // upper-case digits: not ours
        {".x.tmp0123456789a", false},    // eleven digits
        {".x.tmp0123456789abc", false},  // thirteen
        {".x.tmp0123456789ag", false},
        {".tmp0123456789ab", false},     // no name before the mark
        {"a.txt.tmp0123456789ab", false},  // not hidden
        {".profile", false},
        {".a.txt.tmp", false},
        {".a.txt.bak0123456789ab", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isStagedFileName(c.name), c.staged) << c.name;
}

// A killed write leaves its complete bytes under a hidden staged name; the next clean-up of the
// folder removes them, while a write in progress in another process keeps its file and still
// gives it its name, and the partner's own hidden files, folders and links stay.
TEST(Files, LeftoversOfKilledWritesAreRemovedNotThoseInWork) {
    TempDir dir;
    const std::string longName = std::string(251, 'L') + ".txt";  // 255 bytes
    const std::vector<std::string> partners = {".profile", ".a.txt.tmp", ".b.txt.tmp0123456789AB",
                                               ".tmp0123456789ab", "c.txt.tmp0123456789ab"};
    for (const auto& n : partners) dir.write(n, "partner");
    std::filesystem::create_directory(dir.file(".d.tmp0123456789ab"));
    std::filesystem::create_symlink("c.txt.tmp0123456789ab", dir.file(".e.tmp0123456789ab"));

    std::vector<std::string> killed;
    for (const std::string& target : {std::string("a.txt"), longName}) {
        const auto before = listHiddenFiles(dir.path());
        StagingChild child(dir.file(target), "killed " + target.substr(0, 5));
        const auto staged = newNames(before, listHiddenFiles(dir.path()));
        ASSERT_EQ(staged.size(), 1u) << target;
        child.kill();
        killed.push_back(staged[0]);
    }
    std::sort(killed.begin(), killed.end());
    EXPECT_EQ(TempDir::read(dir.file(killed.back())), "killed a.txt");  // complete, and nameless for good

    const auto before = listHiddenFiles(dir.path());
    StagingChild working(dir.file("w.txt"), "in work");
    const auto inWork = newNames(before, listHiddenFiles(dir.path()));
    ASSERT_EQ(inWork.size(), 1u);

    const AbandonedStagedFiles found = removeAbandonedStagedFiles(dir.path());
    std::vector<std::string> removed = found.removed;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, killed);
    EXPECT_TRUE(found.failed.empty());
    for (const auto& n : killed) EXPECT_FALSE(std::filesystem::exists(dir.file(n))) << n;
    EXPECT_TRUE(fileExists(dir.file(inWork[0])));
    for (const auto& n : partners) EXPECT_EQ(TempDir::read(dir.file(n)), "partner") << n;
    EXPECT_TRUE(folderExists(dir.file(".d.tmp0123456789ab")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".e.tmp0123456789ab")));

    EXPECT_TRUE(working.publish());
    EXPECT_EQ(TempDir::read(dir.file("w.txt")), "in work");
    EXPECT_FALSE(std::filesystem::exists(dir.file(inWork[0])));

    const AbandonedStagedFiles again = removeAbandonedStagedFiles(dir.path());
    EXPECT_TRUE(again.removed.empty());
    EXPECT_TRUE(again.failed.empty());
    EXPECT_TRUE(removeAbandonedStagedFiles(dir.file("missing")).removed.empty());
}

// The lock of a staged file is the writing process's own: a program it starts meanwhile (the
// host of a plug-in may start any) must not hold the lock on after the writer is killed, or the
// leftover would look in work for as long as that program runs.
TEST(Files, AProgramStartedDuringAWriteDoesNotKeepItsFileLocked) {
    TempDir dir;
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    std::fflush(nullptr);
    const pid_t writer = fork();
    if (writer == 0) {
        close(started[0]);
        try {
            StagedFile staged(dir.file("a.txt"), "staged");
            // Closed by the start of the program: the sign that it has started.
            int execd[2];
            if (pipe2(execd, O_CLOEXEC) != 0) _exit(1);
            const pid_t program = fork();
            if (program == 0) {
                close(execd[0]);
                execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(execd[1]);
            char c = 0;
            if (read(execd[0], &c, 1) != 0) _exit(1);
            if (write(started[1], &program, sizeof program) != sizeof program) _exit(1);
            pause();
        } catch (...) {
        }
        _exit(1);
    }
    close(started[1]);
    pid_t program = -1;
    const bool ready = read(started[0], &program, sizeof program) == sizeof program;
    close(started[0]);
    ::kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    ASSERT_TRUE(ready);

    const AbandonedStagedFiles found = removeAbandonedStagedFiles(dir.path());
    ::kill(program, SIGKILL);
    EXPECT_EQ(found.removed.size(), 1u);
    EXPECT_TRUE(found.failed.empty());
    EXPECT_TRUE(listHiddenFiles(dir.path()).empty());
}

// A write that cannot create its file locked locks it a moment after creating it: an empty
// staged file of the last minute may be in that moment and stays; an older empty one goes.
TEST(Files, AnEmptyStagedFileIsTakenOnlyWhenOld) {
    TempDir dir;
    dir.write(".new.txt.tmp0123456789ab", "");
    dir.write(".old.txt.tmp0123456789ab", "");
    dir.write(".full.txt.tmp0123456789ab", "x");
    for (const char* name : {".old.txt.tmp0123456789ab", ".full.txt.tmp0123456789ab"}) {
        const struct timespec past[2] = {{std::time(nullptr) - 61, 0}, {std::time(nullptr) - 61, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), past, 0), 0);
    }
    dir.write(".fresh.txt.tmp0123456789ab", "x");
    std::vector<std::string> removed = removeAbandonedStagedFiles(dir.path()).removed;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{".fresh.txt.tmp0123456789ab", ".full.txt.tmp0123456789ab",
                                                 ".old.txt.tmp0123456789ab"}));
    EXPECT_EQ(listHiddenFiles(dir.path()), std::vector<std::string>{".new.txt.tmp0123456789ab"});
}

// A leftover that cannot be removed is told, not skipped in silence (root may remove anything).
TEST(Files, LeftoverThatCannotBeRemovedIsTold) {
    if (geteuid() == 0) GTEST_SKIP() << "root may remove files from a read-only folder";
    TempDir dir;
    std::filesystem::create_directory(dir.file("ro"));
    dir.write("ro/.a.txt.tmp0123456789ab", "left");
    ::chmod(dir.file("ro").c_str(), 0555);
    const AbandonedStagedFiles found = removeAbandonedStagedFiles(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0755);
    EXPECT_TRUE(found.removed.empty());
    ASSERT_EQ(found.failed.size(), 1u);
    EXPECT_EQ(found.failed[0].rfind(".a.txt.tmp0123456789ab: ", 0), 0u) << found.failed[0];
}

TEST(Files, AbandonedStagedFilesNote) {
    const struct {
        AbandonedStagedFiles found;
        const char* note;
    } cases[] = {
        {{}, ""},
        {{{".a.tmp0123456789ab"}, {}}, "Odstraněn nedokončený soubor přerušeného exportu: .a.tmp0123456789ab."},
        {{{".a.tmp0123456789ab", ".b.tmp0123456789ab"}, {}},
         "Odstraněny nedokončené soubory přerušených exportů: .a.tmp0123456789ab, .b.tmp0123456789ab."},
        {{{}, {".a.tmp0123456789ab: Permission denied"}},
         "Nedokončený soubor přerušeného exportu nelze odstranit: .a.tmp0123456789ab: Permission denied."},
        {{{".a.tmp0123456789ab"}, {".b.tmp0123456789ab: Permission denied", ".c.tmp0123456789ab: Permission denied"}},
         "Odstraněn nedokončený soubor přerušeného exportu: .a.tmp0123456789ab. Nedokončené soubory přerušených "
         "exportů nelze odstranit: .b.tmp0123456789ab: Permission denied; .c.tmp0123456789ab: Permission denied."},
    };
    for (const auto& c : cases) EXPECT_EQ(abandonedStagedFilesNote(c.found), c.note);
}

// Any name the folder can hold can be staged: a name too long for ".", the name and the mark is
// cut (never inside a character) and marked with a hash, and still has the staging shape.
TEST(Files, StagedNameFitsEveryNameTheFolderHolds) {
    TempDir dir;
    const std::string zz = [] {
        std::string s;
        for (int i = 0; i < 127; ++i) s += "ž";
        return s;
    }();
    const std::string names[] = {
        std::string(238, 'a'),         // staged in full: exactly 255 bytes
        std::string(239, 'b'),         // one byte too many: cut
        std::string(255, 'c'),
        zz + "x",                      // 255 bytes of two-byte characters and one
        "x" + zz,
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const std::string& name : names) {
        const std::string path = dir.file(name);
        {
            StagedFile staged(path, "obsah " + name.substr(0, 1));
            const std::vector<std::string> hidden = listHiddenFiles(dir.path());
            ASSERT_EQ(hidden.size(), 1u) << name;
            const std::string& s = hidden[0];
            EXPECT_LE(s.size(), 255u) << name;
            EXPECT_TRUE(isStagedFileName(s)) << s;
            EXPECT_TRUE(utf8::isValid(s)) << s;
            if (name.size() + 17 <= 255) {
                EXPECT_EQ(s.substr(0, name.size() + 5), "." + name + ".tmp") << s;
            } else {
                EXPECT_GE(s.size(), 254u) << s;  // cut no further than a character's start asks
                EXPECT_EQ(name.compare(0, s.find('~') - 1, s, 1, s.find('~') - 1), 0) << s;
                EXPECT_GE(s.find('~'), 200u) << s;  // most of the name is kept
            }
            staged.publish();
        }
        EXPECT_EQ(TempDir::read(path), "obsah " + name.substr(0, 1)) << name;
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << name;  // a new file: 0666 less the umask
        EXPECT_TRUE(listHiddenFiles(dir.path()).empty()) << name;
        writeFileAtomic(path, "again", IfExists::Replace);
        EXPECT_EQ(TempDir::read(path), "again") << name;
        EXPECT_THROW(writeFileAtomic(path, "refused", IfExists::Refuse), FileError);
        std::filesystem::remove(path);
    }
}

// Clean-ups run while another process writes into the folder as fast as it can: no write is
// ever disturbed, and nothing is taken for a leftover.
TEST(Files, CleanUpNeverTakesAFileInWork) {
    TempDir dir;
    const std::string target = dir.file("out.txt");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < 400; ++i) {
            try {
                writeFileAtomic(target, "message " + std::to_string(i));
            } catch (...) {
                ++failures;
            }
        }
        _exit(failures == 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    std::vector<std::string> removed;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const AbandonedStagedFiles found = removeAbandonedStagedFiles(dir.path());
        removed.insert(removed.end(), found.removed.begin(), found.removed.end());
        EXPECT_TRUE(found.failed.empty());
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(removed, std::vector<std::string>{});
    EXPECT_EQ(TempDir::read(target), "message 399");
    EXPECT_TRUE(listHiddenFiles(dir.path()).empty());
}

}  // namespace
}  // namespace platform

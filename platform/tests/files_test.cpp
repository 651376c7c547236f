#include "platform/files.h"

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process.h"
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

}  // namespace
}  // namespace platform

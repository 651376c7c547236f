#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/utf8.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

[[noreturn]] void fail(const std::string& text, int err) {
    throw FileError(text + ": " + reason(err));
}

bool maskMatch(const std::u32string& name, const std::u32string& mask) {
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::u32string::npos, starName = 0;
    while (n < name.size()) {
        // "*" first: a name may hold a "*" itself, which the wildcard must not take as a literal.
        if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (starMask != std::u32string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { int f = fd_; fd_ = -1; return f; }
private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            fail("Soubor nelze zapsat: " + path, errno);
        }
        done += static_cast<std::size_t>(w);
    }
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The same file, not one of the same content.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The hidden name that stages a file: "." + the target name + ".tmp" + twelve hexadecimal digits.
// When that would not fit the folder's limit of a name, the target name is cut (at a character's
// start) and followed by "~" and a hash of the whole name, so that any name the folder can hold
// can be staged and the staged name still tells which file it was to become.
constexpr std::string_view kStagedMark = ".tmp";
constexpr std::size_t kStagedDigits = 12;

std::string stagedName(const std::string& name, std::size_t nameMax, std::uint64_t random) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%.*s%012llx", static_cast<int>(kStagedMark.size()), kStagedMark.data(),
                  static_cast<unsigned long long>(random & 0xFFFFFFFFFFFFull));
    return "." + fitName(name, suffix, nameMax > 0 ? nameMax - 1 : 0, name);
}

// Takes the exclusive lock (flock) of a file just created, waiting for it: only a clean-up that
// took the file for a leftover holds it, and only for a moment. False when the file system knows
// no such locks.
bool lockNewFile(int fd, const std::string& path) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == EINVAL) return false;
        fail("Dočasný soubor nelze zamknout: " + path, errno);
    }
    return true;
}

// A second descriptor of a temporary file, which keeps its lock after the writing one is closed.
// Close-on-exec as the first: a program started meanwhile must not hold the lock beyond the write.
int heldLock(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// Creates a new hidden temporary file beside the target; returns its descriptor and path. The
// descriptor holds an exclusive lock (flock) on the file, which removeAbandonedStagedFiles reads
// as "in work": whoever writes through it keeps the lock (the descriptor or a dup of it) until the
// file has its name or is removed. A file system without such locks gets the file unlocked.
int createTemporary(const std::string& target, std::string& tempPath) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    const std::string folder = folderOf(target);
    const std::string name = fileNameOf(target);
    const char* dir = folder.empty() ? "." : folder.c_str();
    const std::size_t nameMax = maxNameBytes(folder);

    // Where the file system allows, the file is made without a name, locked, and only then given
    // its staged name: it is never seen unlocked.
    Fd nameless(::open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (nameless.get() >= 0 && lockNewFile(nameless.get(), folder)) {
        const std::string self = "/proc/self/fd/" + std::to_string(nameless.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            tempPath = folder + stagedName(name, nameMax, rng());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return nameless.release();
            if (errno != EEXIST) break;  // e.g. no /proc: the other way
        }
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + stagedName(name, nameMax, rng());
        Fd fd(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            fail("Dočasný soubor nelze vytvořit ve složce „" + (folder.empty() ? std::string(".") : folder) + "“", errno);
        }
        if (!lockNewFile(fd.get(), tempPath)) return fd.release();
        // Between the creation and the lock a clean-up may have taken the file for a leftover and
        // removed it; then another name is taken.
        struct stat mine, there;
        if (::fstat(fd.get(), &mine) == 0 && ::stat(tempPath.c_str(), &there) == 0 && sameFile(mine, there))
            return fd.release();
    }
    throw FileError("Dočasný soubor nelze vytvořit pro " + target);
}

// Gives the complete temporary file its final name without replacing an existing file.
// Returns false when the target exists (the temporary file then stays).
bool linkNoReplace(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        fail("Soubor nelze přejmenovat na " + target, errno);
    // The file system knows no no-replace rename: a hard link never replaces either.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    fail("Soubor nelze přejmenovat na " + target, errno);
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
    if (mask.empty()) return false;
    std::u32string n = utf8::toU32(utf8::toUpper(name));
    std::u32string m = utf8::toU32(utf8::toUpper(mask));
    if (maskMatch(n, m)) return true;
    if (n.find(U'.') == std::u32string::npos) return maskMatch(n + U'.', m);
    return false;
}

namespace {

// The plain files (or, with folders, the folders) of a folder (links followed), hidden ones
// (names starting with ".") or the others, whose name passes the test; sorted as listFiles tells.
template <class Accept>
std::vector<std::string> plainFiles(const std::string& folder, bool hidden, Accept accept, bool folders = false) {
    std::error_code ec;
    const fs::path dir(folder.empty() ? "." : folder);
    if (!fs::is_directory(dir, ec)) throw FileError("Složka neexistuje: " + folder);
    std::vector<std::string> names;
    fs::directory_iterator it(dir, ec);
    if (ec) throw FileError("Složku nelze číst: " + folder + ": " + ec.message());
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) throw FileError("Složku nelze číst: " + folder + ": " + ec.message());
        std::string name = it->path().filename().string();
        if (name.empty() || (name[0] == '.') != hidden) continue;
        std::error_code sec;
        if (!(folders ? fs::is_directory(it->path(), sec) : fs::is_regular_file(it->path(), sec))) continue;
        if (!accept(name)) continue;
        names.push_back(std::move(name));
    }
    if (ec) throw FileError("Složku nelze číst: " + folder + ": " + ec.message());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = utf8::compareIgnoreCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

}  // namespace

std::vector<std::string> listFiles(const std::string& folder, std::string_view mask) {
    return plainFiles(folder, false, [&](const std::string& name) { return matchesMask(name, mask); });
}

std::vector<std::string> listHiddenFiles(const std::string& folder) {
    return plainFiles(folder, true, [](const std::string&) { return true; });
}

std::vector<std::string> listHiddenFolders(const std::string& folder) {
    return plainFiles(folder, true, [](const std::string& name) { return name != "." && name != ".."; }, true);
}

std::size_t maxNameBytes(const std::string& folder) {
    const long max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : 255;
}

std::string nameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = digits[h & 15];
    return text;
}

std::string fitName(std::string_view name, std::string_view tail, std::size_t maxBytes, std::string_view hashed) {
    if (name.size() + tail.size() <= maxBytes) return std::string(name) + std::string(tail);
    const std::string mark = "~" + nameHash(hashed).substr(0, 8);
    const std::size_t fixed = mark.size() + tail.size();
    std::size_t keep = std::min(maxBytes > fixed ? maxBytes - fixed : 0, name.size());
    // Never in the middle of a character: its continuation bytes are 10xxxxxx.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return std::string(name.substr(0, keep)) + mark + std::string(tail);
}

std::string findFileIgnoreCase(const std::string& path) {
    if (fileExists(path)) return path;
    const std::string folder = folderOf(path);
    const std::string name = fileNameOf(path);
    if (name.empty()) return path;
    auto same = [&](const std::string& n) { return utf8::equalsIgnoreCase(n, name); };
    try {
        const std::vector<std::string> found = plainFiles(folder, name[0] == '.', same);
        if (!found.empty()) return folder + found.front();
    } catch (const FileError&) {
        // No such folder or an unreadable one: the path as written, which then fails to open.
    }
    return path;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void moveFileNoReplace(const std::string& from, const std::string& to) {
    const std::string what = "Soubor nelze přesunout z „" + from + "“ do „" + to + "“";
    const std::string exists = "Cílový soubor již existuje: " + to;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        syncFolder(folderOf(to));
        return;
    }
    int err = errno;
    if (err == EEXIST) throw FileError(exists);
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        // No no-replace rename on this file system: a hard link never replaces either.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) != 0) fail(what + " (zdroj nelze smazat)", errno);
            syncFolder(folderOf(to));
            return;
        }
        err = errno;
        if (err == EEXIST) throw FileError(exists);
    }
    if (err != EXDEV) fail(what, err);

    // Across file systems: copy to a temporary name beside the target, flush, give it the
    // target name without replacing, and only then delete the source.
    Fd src(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (src.get() < 0) fail(what, errno);
    struct stat st;
    if (::fstat(src.get(), &st) != 0) fail(what, errno);
    if (!S_ISREG(st.st_mode)) throw FileError(what + ": není to soubor");
    struct stat tst;
    if (::lstat(to.c_str(), &tst) == 0) throw FileError(exists);

    std::string temp;
    Fd dst(createTemporary(to, temp));
    Fd held(heldLock(dst.get()));  // the lock, until the copy has its name or is removed
    if (held.get() < 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(what, err);
    }
    try {
        char buf[65536];
        for (;;) {
            ssize_t r = ::read(src.get(), buf, sizeof buf);
            if (r < 0) {
                if (errno == EINTR) continue;
                fail(what, errno);
            }
            if (r == 0) break;
            writeAll(dst.get(), std::string_view(buf, static_cast<std::size_t>(r)), temp);
        }
        ::fchmod(dst.get(), st.st_mode & 07777);
        if (::fsync(dst.get()) != 0) fail(what, errno);
        if (::close(dst.release()) != 0) fail(what, errno);
        if (!linkNoReplace(temp, to)) throw FileError(exists);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(folderOf(to));
    if (::unlink(from.c_str()) != 0)
        fail("Soubor byl zkopírován do „" + to + "“, ale zdroj „" + from + "“ nelze smazat", errno);
}

void deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) fail("Soubor nelze smazat: " + path, errno);
}

namespace {

// The whole content of an open file from its start.
std::string readAllFrom(int fd, const std::string& path) {
    std::string out;
    // Room for the whole file at once: growing step by step would hold it twice for a moment.
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        out.reserve(static_cast<std::size_t>(info.st_size));
    char buf[65536];
    for (;;) {
        ssize_t r = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()));
        if (r < 0) {
            if (errno == EINTR) continue;
            fail("Soubor nelze číst: " + path, errno);
        }
        if (r == 0) break;
        out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
}

}  // namespace

std::string readFileBytes(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail("Soubor nelze otevřít: " + path, errno);
    return readAllFrom(fd.get(), path);
}

LockedFile::Status LockedFile::lock(const std::string& path) {
    release();
    for (int attempt = 0; attempt < 2; ++attempt) {
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) {
            if (errno == ENOENT) return Status::Missing;
            fail("Soubor nelze otevřít: " + path, errno);
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) fail("Soubor nelze otevřít: " + path, errno);
        if (!S_ISREG(st.st_mode)) throw FileError("Soubor nelze otevřít: " + path + ": není to soubor");
        while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno == EWOULDBLOCK) return Status::Busy;
            fail("Soubor nelze zamknout: " + path, errno);
        }
        struct stat now;
        if (::stat(path.c_str(), &now) == 0 && sameFile(st, now)) {
            fd_ = fd.release();
            path_ = path;
            return Status::Locked;
        }
        // Renamed away while we waited for the lock, or replaced by another file.
    }
    return Status::Missing;
}

bool LockedFile::isAt(const std::string& path) const {
    struct stat mine, there;
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &there) == 0 && sameFile(mine, there);
}

std::string LockedFile::readAll() const {
    if (fd_ < 0) throw FileError("Soubor není otevřen: " + path_);
    return readAllFrom(fd_, path_);
}

void LockedFile::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    lines.reserve(std::count(text.begin(), text.end(), '\n') + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {

// The text of the bytes, without its lines.
TextFile decodeWithoutLines(std::string_view bytes) {
    TextFile f;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        f.encoding = TextEncoding::Utf8Bom;
        f.text = std::string(bytes.substr(3));
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        f.encoding = TextEncoding::Utf16LE;
        f.text = fromCodePage(bytes.substr(2), "UTF-16LE", false);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        f.encoding = TextEncoding::Utf16BE;
        f.text = fromCodePage(bytes.substr(2), "UTF-16BE", false);
    } else {
        f.encoding = TextEncoding::Ansi;
        f.text = fromAnsi(bytes);
    }
    return f;
}

}  // namespace

TextFile decodeText(std::string_view bytes) {
    TextFile f = decodeWithoutLines(bytes);
    f.lines = splitLines(f.text);
    return f;
}

TextFile loadTextFile(const std::string& path) {
    // The file's bytes are let go before the lines are cut, so that a large file is held at most
    // twice at any moment.
    TextFile f = decodeWithoutLines(readFileBytes(path));
    f.lines = splitLines(f.text);
    return f;
}

std::string encodeText(std::string_view utf8Text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Ansi: return toAnsiStrict(utf8Text);
    case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF" + std::string(utf8Text);
    case TextEncoding::Utf16LE: return "\xFF\xFE" + toCodePage(utf8Text, "UTF-16LE", true);
    case TextEncoding::Utf16BE: return "\xFE\xFF" + toCodePage(utf8Text, "UTF-16BE", true);
    }
    return std::string(utf8Text);
}

StagedFile::StagedFile(const std::string& path, std::string_view bytes, IfExists ifExists)
    : path_(path), ifExists_(ifExists) {
    struct stat existing;
    bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && ifExists == IfExists::Refuse) throw FileError("Soubor již existuje: " + path);
    if (exists && S_ISDIR(existing.st_mode)) throw FileError("Soubor nelze zapsat, je to složka: " + path);

    std::string temp;
    Fd fd(createTemporary(path, temp));
    Fd held(heldLock(fd.get()));  // the lock, until the file has its name or is removed
    if (held.get() < 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("Soubor nelze zapsat: " + path, err);
    }
    try {
        writeAll(fd.get(), bytes, path);
        if (exists && ifExists == IfExists::Replace) ::fchmod(fd.get(), existing.st_mode & 07777);
        if (::fsync(fd.get()) != 0) fail("Soubor nelze zapsat: " + path, errno);
        if (::close(fd.release()) != 0) fail("Soubor nelze zapsat: " + path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    temp_ = std::move(temp);
    lock_ = held.release();
}

StagedFile::~StagedFile() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    releaseLock();
}

void StagedFile::releaseLock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

void StagedFile::publish() {
    if (temp_.empty()) throw FileError("Soubor nelze zapsat: " + path_);
    const std::string temp = std::move(temp_);
    temp_.clear();
    try {
        if (ifExists_ == IfExists::Replace) {
            if (::rename(temp.c_str(), path_.c_str()) != 0) fail("Soubor nelze zapsat: " + path_, errno);
        } else if (!linkNoReplace(temp, path_)) {
            throw FileError("Soubor již existuje: " + path_);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        releaseLock();
        throw;
    }
    releaseLock();
    syncFolder(folderOf(path_));
}

void writeFileAtomic(const std::string& path, std::string_view bytes, IfExists ifExists) {
    StagedFile(path, bytes, ifExists).publish();
}

std::string withTrailingSlash(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    return withTrailingSlash(folder) + std::string(name);
}

std::string fileNameOf(std::string_view path) {
    std::size_t p = path.rfind('/');
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string folderOf(std::string_view path) {
    std::size_t p = path.rfind('/');
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return true;
}

namespace {
std::string shownName(const std::string& name) {
    std::string shown = name;  // control characters would cut or break the message
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return shown;
}
}  // namespace

const std::string& checkFileName(const std::string& name) {
    if (!isSafeFileName(name)) throw FileError("Neplatný název souboru: " + shownName(name));
    return name;
}

const std::string& checkExportFileName(const std::string& name) {
    if (!isSafeFileName(name))
        throw FileError("Název souboru exportu \"" + shownName(name) +
                        "\" není platný: nesmí být prázdný ani obsahovat \"/\", \"\\\" nebo \"..\".");
    return name;
}

bool isStagedFileName(std::string_view name) {
    const std::size_t tail = kStagedMark.size() + kStagedDigits;
    if (name.size() < 2 + tail || name[0] != '.') return false;
    if (name.substr(name.size() - tail, kStagedMark.size()) != kStagedMark) return false;
    for (char c : name.substr(name.size() - kStagedDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

AbandonedStagedFiles removeAbandonedStagedFiles(const std::string& folder) {
    AbandonedStagedFiles found;
    std::vector<std::string> names;
    try {
        names = plainFiles(folder, true, [](const std::string& name) { return isStagedFileName(name); });
    } catch (const FileError&) {
        return found;  // a folder that cannot be listed cannot be looked after
    }
    const std::string dir = withTrailingSlash(folder);
    for (const std::string& name : names) {
        const std::string path = dir + name;
        // A staged file may have lost its right to be read (it took the permissions of the file
        // it was to replace); the lock needs only an open descriptor.
        int opened = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (opened < 0 && errno == EACCES) opened = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        Fd fd(opened);
        if (fd.get() < 0) {
            if (errno != ENOENT && errno != ELOOP) found.failed.push_back(shownName(name) + ": " + reason(errno));
            continue;
        }
        struct stat held;
        if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        // Where a file cannot be made locked from the start, it is created first and locked a
        // moment later: an empty file of the last minute (or of a clock ahead) may be in that
        // moment. An empty one left by a killed write goes with a later clean-up.
        if (held.st_size == 0 && held.st_mtime > std::time(nullptr) - 60) continue;
        int locked;
        while ((locked = ::flock(fd.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        // Held: a write in progress. Any other refusal: the file system cannot tell, so the file
        // stays.
        if (locked != 0) continue;
        // The name must still be the locked file's: a write that gave its file the target name
        // meanwhile has taken the name away with it.
        struct stat now;
        if (::lstat(path.c_str(), &now) != 0 || !sameFile(held, now)) continue;
        if (::unlink(path.c_str()) != 0) {
            if (errno != ENOENT) found.failed.push_back(shownName(name) + ": " + reason(errno));
            continue;
        }
        found.removed.push_back(shownName(name));
    }
    return found;
}

std::string abandonedStagedFilesNote(const AbandonedStagedFiles& found) {
    auto joined = [](const std::vector<std::string>& items, const char* sep) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
        return out;
    };
    std::string note;
    if (found.removed.size() == 1)
        note = "Odstraněn nedokončený soubor přerušeného exportu: " + found.removed[0] + ".";
    else if (found.removed.size() > 1)
        note = "Odstraněny nedokončené soubory přerušených exportů: " + joined(found.removed, ", ") + ".";
    if (!found.failed.empty()) {
        if (!note.empty()) note += " ";
        note += found.failed.size() == 1 ? "Nedokončený soubor přerušeného exportu nelze odstranit: "
                                         : "Nedokončené soubory přerušených exportů nelze odstranit: ";
        note += joined(found.failed, "; ") + ".";
    }
    return note;
}

}  // namespace platform

#pragma once
// Files and folders: Windows file masks, sorted listings, moving without replacing, text
// loading and writing a file complete or not at all. Paths are native Linux paths.
// Failures raise FileError with a Czech text that names the file and the reason.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Windows mask matching, without regard to case (utf8::toUpper rules), counted in characters:
// '*' matches any run of characters (also none), '?' exactly one character.
// A name without a dot also matches as if it ended with "." so that "*.*" matches every name
// (including "README"), "*." matches exactly the names without a dot and "abc." matches "abc".
// An empty mask matches nothing.
bool matchesMask(std::string_view name, std::string_view mask);

// Names (not paths) of the plain files of a folder that match the mask: no folders, no hidden
// files (names starting with "."), symbolic links followed. Sorted without regard to case
// (utf8::compareIgnoreCase), names equal but for case by their bytes, so runs are repeatable.
// A folder that does not exist or cannot be read raises FileError.
std::vector<std::string> listFiles(const std::string& folder, std::string_view mask = "*");

// Names of the hidden plain files of a folder (names starting with "."), sorted as listFiles.
// A folder that does not exist or cannot be read raises FileError.
std::vector<std::string> listHiddenFiles(const std::string& folder);

// Names of the hidden folders of a folder (names starting with "."), sorted as listFiles.
// A folder that does not exist or cannot be read raises FileError.
std::vector<std::string> listHiddenFolders(const std::string& folder);

// The most bytes a file name may have in the folder's file system (255 when it cannot be asked).
std::size_t maxNameBytes(const std::string& folder);

// Sixteen hexadecimal digits of a 64-bit FNV-1a hash of a name's bytes: short and the same on every
// run and machine, for a name that stands in for a longer one.
std::string nameHash(std::string_view name);

// name + tail when that has at most maxBytes bytes; else the name's start, cut at a character's
// start, "~", the first eight digits of nameHash(hashed) and the tail, so that a name too long for
// what is added to it still gets a distinct one of at most maxBytes bytes (when the tail and the
// mark fit at all).
std::string fitName(std::string_view name, std::string_view tail, std::size_t maxBytes, std::string_view hashed);

// The path of an existing plain file: the path as written when such a file exists, else the
// first file of its folder whose name equals the path's name without regard to case
// (utf8::equalsIgnoreCase; in listFiles order); else the path as written. For names that
// come from a file system that ignores case (settings written on Windows).
std::string findFileIgnoreCase(const std::string& path);

bool fileExists(const std::string& path);    // a plain file (links followed)
bool folderExists(const std::string& path);  // a folder (links followed)

// Moves a file to a new path and never replaces an existing one (FileError
// "Cílový soubor již existuje: <to>"). Within one file system the move is one atomic
// no-replace rename; across file systems the file is copied to a hidden temporary name in the
// target folder, flushed to disk, linked to the target name without replacing, and only then
// is the source deleted. Nothing is lost when any step fails.
void moveFileNoReplace(const std::string& from, const std::string& to);

// Deletes a file; a missing file or a failure raises FileError.
void deleteFile(const std::string& path);

// A file held open under an exclusive advisory lock (flock) for as long as the object holds it.
// Processes that lock the files they work on can so tell a file that another one works on from
// one left behind: the system lets the lock go with the process, however it ends. The lock
// belongs to the file, not to its name: it stays while the file is renamed or moved within its
// file system.
class LockedFile {
public:
    enum class Status {
        Locked,   // open, locked, and the path names the locked file
        Busy,     // another open of the file holds the lock
        Missing,  // no such file any more (or its name went to other files while it was locked)
    };

    LockedFile() = default;
    ~LockedFile() { release(); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Opens the file for reading and takes the lock without waiting. After locking it checks
    // that the path still names the locked file (another process may have renamed the file or
    // put another in its place meanwhile) and tries once more when it names another file.
    // Any other failure (e.g. no right to read the file) raises FileError.
    Status lock(const std::string& path);
    // Whether the path names the locked file (the same file, not one of the same content).
    bool isAt(const std::string& path) const;
    // The whole content of the locked file.
    std::string readAll() const;
    // Closes the file, which lets the lock go.
    void release();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;  // where it was locked, for messages
};

// The whole content of a file as bytes.
std::string readFileBytes(const std::string& path);

enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

struct TextFile {
    std::string text;                // the whole text in UTF-8 without the byte-order mark
    std::vector<std::string> lines;  // the lines without their ends
    TextEncoding encoding = TextEncoding::Ansi;
};

// Text loading: a byte-order mark selects UTF-8, UTF-16LE or UTF-16BE, else the bytes are in
// the ANSI code page (codepage.h; an undefined byte becomes U+FFFD). CR LF, LF or CR end a
// line; an end after the last line does not start another one.
TextFile loadTextFile(const std::string& path);
TextFile decodeText(std::string_view bytes);
std::vector<std::string> splitLines(std::string_view text);

// The bytes that store the UTF-8 text in the given encoding, with its byte-order mark.
// For Ansi the strict conversion is used (a character the code page cannot hold raises).
std::string encodeText(std::string_view utf8, TextEncoding encoding);

enum class IfExists { Replace, Refuse };

// Writes a file complete or not at all: the bytes go to a hidden temporary file in the target
// folder, are flushed to disk, and the file is renamed into place. With IfExists::Refuse an
// existing target raises FileError and stays untouched. A replaced file keeps its permissions;
// a new one gets the usual ones (0666 less the umask). On failure the temporary file is removed.
void writeFileAtomic(const std::string& path, std::string_view bytes,
                     IfExists ifExists = IfExists::Replace);

// writeFileAtomic in two steps, for a file that may take its name only once something else has
// succeeded (the export's number stored): the constructor writes the bytes complete to the
// hidden temporary file beside the target and flushes them (the checks and failures of
// writeFileAtomic), publish() gives it the target name in one rename. Until then the folder
// holds what it held before, an existing file of that name included; a kill leaves at most the
// hidden temporary file (for removeAbandonedStagedFiles below). Destroyed unpublished, or when publish() fails, the temporary file is
// removed.
class StagedFile {
public:
    StagedFile(const std::string& path, std::string_view bytes, IfExists ifExists = IfExists::Replace);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void publish();
    const std::string& path() const { return path_; }

private:
    void releaseLock();

    std::string path_;
    std::string temp_;  // empty once published or removed
    IfExists ifExists_;
    int lock_ = -1;     // holds the temporary file's lock while it waits for its name
};

// The hidden temporary files of writeFileAtomic, StagedFile and moveFileNoReplace ("." + the
// target name, cut with a hash when it would be too long, + ".tmp" + twelve lower-case
// hexadecimal digits) are locked (flock) from their creation until they have their name or are
// removed. One whose lock is free was left by a write that was killed: complete as it may be,
// nothing will ever give it its name, and transfer software that sends every file of a folder (a
// hidden name hides nothing on a Windows share) would send it.
bool isStagedFileName(std::string_view name);

struct AbandonedStagedFiles {
    std::vector<std::string> removed;  // names (control characters shown as "?")
    std::vector<std::string> failed;   // "<name>: <reason>" of those that could not be removed
};

// Removes from the folder the temporary files that killed writes left: only names of the shape
// above, only plain files (no links), and only those whose lock can be taken at once. A file that
// another write holds, an empty one of the last minute (where a file system cannot create a file
// locked, a write locks it a moment after creating it) and every other hidden file stay. A name
// is removed only while it still names the locked file, so a file that took its target name
// meanwhile is never touched. A folder that does not exist or cannot be listed gives nothing.
AbandonedStagedFiles removeAbandonedStagedFiles(const std::string& folder);
// What an export tells the user of it ("Odstraněn nedokončený soubor přerušeného exportu: …"),
// empty when there is nothing to tell.
std::string abandonedStagedFilesNote(const AbandonedStagedFiles& found);

// The folder with "/" appended when it does not end with one (an empty folder stays empty).
std::string withTrailingSlash(std::string_view folder);
// Folder and name joined with exactly one "/" (an empty folder gives the name).
std::string joinPath(std::string_view folder, std::string_view name);
// The name part of a path (after the last "/") and the folder part including its "/".
std::string fileNameOf(std::string_view path);
std::string folderOf(std::string_view path);

// A file name built from data must be a plain name: not empty, no "/" or "\", no NUL byte,
// not "." or "..", no "..". Raises FileError "Neplatný název souboru: <name>" otherwise (control
// characters of the name shown as "?"); returns the name for use in an expression.
const std::string& checkFileName(const std::string& name);
bool isSafeFileName(std::string_view name);
// The same check for the name of an output file that an export builds from its settings and
// data (prefix, numbers, extension): FileError "Název souboru exportu "<name>" není platný: nesmí
// být prázdný ani obsahovat "/", "\" nebo ".."."
const std::string& checkExportFileName(const std::string& name);

}  // namespace platform

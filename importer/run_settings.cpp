/*
 * Reads the importer's settings from its INI file, and reads KonverzeCislaOdvolavky again each
 * time it is asked for. ReadRunSettings finds the file without regard to letter case and takes
 * folders, texts, flags and numbers from the sections Odvolavky, SQL and Mail. It trims most texts
 * and ends each folder with "/". ReadKonverzeCislaOdvolavky keeps its last result in one static
 * entry. It parses the file again only when the file's identity, size or change times differ, or
 * when the file changed too recently for those times to be relied on.
 */
#include "importer/run_settings.h"

#include <sys/stat.h>

#include <ctime>
#include <optional>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {
constexpr const char* kOdv = "Odvolavky";
}

RunSettings ReadRunSettings(const std::string& iniFile) {
    // Settings written on Windows may name the file in another letter case than it has here.
    RunSettings s;
    // The resolved name is kept in IniFile and is the one opened here.
    s.IniFile = platform::findFileIgnoreCase(iniFile);
    const platform::IniFile ini(s.IniFile);
    // Every text read this way is trimmed of blanks; a missing key gives def, also trimmed.
    auto text = [&](const char* section, const char* key, const std::string& def = {}) {
        return platform::utf8::trim(ini.readString(section, key, def));
    };
    // Folders are trimmed and get a trailing "/" from platform::withTrailingSlash.
    auto folder = [&](const char* key) { return platform::withTrailingSlash(text(kOdv, key)); };
    auto flag = [&](const char* key, bool def) { return ini.readBool(kOdv, key, def); };

    s.AdrOdvolavek = folder("AdrOdvolavek");
    s.AdrZaloh = folder("AdrZaloh");
    s.AdrChyb = folder("AdrChyb");
    s.MaskaOdv = text(kOdv, "MaskaOdv", "*.*");
    s.PrefixDodListu = text(kOdv, "PrefixDodListu");
    s.NactiDodList = flag("NactiDodList", true);
    s.DohledejDodListZFaktury = flag("DohledejDodListZFaktury", false);
    s.AutoImport = flag("AutoImport", false);
    // Logovani, Identifikator and NeimportovatOdvolavkyObsahujiciText are taken without trimming,
    // so Logovani turns the log on only when it is exactly "1".
    s.Logovani = ini.readString(kOdv, "Logovani");
    s.Identifikator = ini.readString(kOdv, "Identifikator");
    s.KontolovatExtCisloVlastniOrg = flag("KontolovatExtCisloVlastniOrg", false);
    s.PrefixDLDynamickyNa9Zn = flag("PrefixDLDynamickyNa9Zn", false);
    s.NacitatBackOrder = flag("NacitatBackOrder", true);
    s.UpravaExtMistaUrceni = ini.readInt(kOdv, "UpravaExtMistaUrceni", 0);
    s.NeimportovatOdvolavkyObsahujiciText = ini.readString(kOdv, "NeimportovatOdvolavkyObsahujiciText");
    s.SloucitStejnyTerminOd = flag("SloucitStejnyTerminOd", false);
    s.ExterniCisloZbozi_OrezavatNuly = flag("ExterniCisloZbozi_OrezavatNuly", true);
    s.NulovatZaporneMnozstvi = flag("NulovatZaporneMnozstvi", false);
    s.GenerovatCisloOvolavkyHeliosem = flag("GenerovatCisloOvolavkyHeliosem", false);
    s.GenerovatCisloOvolavkyHeliosemVDA4915 = flag("GenerovatCisloOvolavkyHeliosemVDA4915", false);
    s.PrednabizetPosledniDodaciListPriAutoimportu = flag("PrednabizetPosledniDodaciListPriAutoimportu", true);
    s.PridatRozdilMeziOcekavanoDodano = flag("PridatRozdilMeziOcekavanoDodano", false);

    s.Server = text("SQL", "Server");
    s.DBName = text("SQL", "DBName");
    s.Login = text("SQL", "Login");
    // The password is not trimmed, so blanks at its ends stay part of it.
    s.Passw = ini.readString("SQL", "Passw");

    s.AdrPostovnihoServeru = text("Mail", "AdrPostovnihoServeru");
    s.EMail = text("Mail", "EMail");
    s.ProfilDBMailu = text("Mail", "ProfilDBMailu");
    return s;
}

int ReadKonverzeCislaOdvolavky(const std::string& iniFile) {
    // Asked at every call-off of a file; the file is parsed again unless it is the same file,
    // unchanged (size, times of change) and it was last changed a while before it was read: a
    // change made in the same tick of the file system's clock as the read would keep the times.
    struct Read {
        std::string path;
        struct stat file;
        int value;
    };
    // The process remembers only one read; a call for another path replaces it.
    static std::optional<Read> last;
    struct stat file;
    const bool known = ::stat(iniFile.c_str(), &file) == 0;
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    // The remembered value is used only when stat succeeds and the path, device, inode, size and
    // both change times, to the nanosecond, equal the remembered ones.
    if (known && last && last->path == iniFile && last->file.st_dev == file.st_dev &&
        last->file.st_ino == file.st_ino && last->file.st_size == file.st_size &&
        same(last->file.st_mtim, file.st_mtim) && same(last->file.st_ctim, file.st_ctim))
        return last->value;
    int value = 0;
    // A file that cannot be parsed gives 0.
    try {
        value = platform::IniFile(iniFile).readInt(kOdv, "KonverzeCislaOdvolavky", 0);
    } catch (const std::exception&) {
        value = 0;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Both times must be more than 2 seconds older than now. A file changed at second 100 and read
    // at second 101 is not remembered, so the next call parses it again. When stat fails nothing
    // is remembered.
    const bool settled = known && file.st_mtim.tv_sec + 2 < now.tv_sec && file.st_ctim.tv_sec + 2 < now.tv_sec;
    if (settled)
        last = Read{iniFile, file, value};
    else
        last.reset();
    return value;
}

}  // namespace tamrok

/*
 * Runs the checks a host call passes before its action: SQL Server version, then host version,
 * then the plug-in's installed version from TabPluginInfo against this library's own. It also
 * fills KrokyVolani with the checks, the editor-controller command and the per-call preparation. A
 * failed check throws through selhani, whose value list must match the format that zahlavi begins,
 * so the two change together. Version texts come from FormatujVerzi; its kind 6 is the form
 * compared with the stored one. The unattended flag is process state that opening the installer
 * sets and BezObsluhy reads.
 */
#include "framework/core/kontroly_verzi.h"

#include <cstdio>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/priprava_volani.h"
#include "framework/definitions/definice.h"
#include "platform/process.h"
#include "platform/utf8.h"

namespace plg {

// These are thrown as plain text, without the plug-in name header that selhani adds.
const char* const HlaseniInstalaceNeni = "Instalace pluginu není v této verzi k dispozici.";
const char* const HlaseniOPluginuNeni = "Okno O pluginu není v této verzi k dispozici.";
const char* const HlaseniPrekladyNejsou = "Překlady textů pluginu nejsou v této verzi k dispozici.";

namespace {

// Twelve zeros stand for a plug-in that was never installed; as a hex number this is below every
// real version in PorovnejVerziPluginu.
constexpr const char* NeinstalovanaVerze = "000000000000";
// In the header's layout this is 2.0.2015.0300, the lowest minimum for hosts below major version
// 3. PodlahaHeliosu3 (3.0.2017.0300) is the lowest minimum for version 3 and up.
constexpr std::int64_t PodlahaHeliosu = 0x0000020020150300LL;
constexpr std::int64_t PodlahaHeliosu3 = 0x0000030020170300LL;

// Once set, it stays set for the rest of the process unless NastavBezObsluhy resets it.
bool gBezObsluhy = false;

// The precision gives at least cifer digits, zero-padded; a wider value keeps all its digits (at
// most 16, well inside the buffer).
std::string hexa(unsigned long long hodnota, int cifer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*llX", cifer, hodnota);
    return buffer;
}

// The leading line of a check's message: "%s (%s)\r\r" of the public and the system name, or
// nothing where the profile says so.
std::string zahlavi() { return Profil().hlaseniSeJmenemPluginu ? "%s (%s)\r\r" : ""; }

// The two names go before the caller's values only when zahlavi has put "%s (%s)" at the start of
// the format, so the placeholders line up with the values.
[[noreturn]] void selhani(const std::string& format, std::initializer_list<std::string_view> hodnoty) {
    std::vector<std::string> vsechny;
    if (Profil().hlaseniSeJmenemPluginu) {
        vsechny.push_back(PluginKonfig().PluginVerejneJmeno());
        vsechny.push_back(PluginKonfig().PluginSystemoveJmeno());
    }
    vsechny.insert(vsechny.end(), hodnoty.begin(), hodnoty.end());
    throw std::runtime_error(FormatujText(format, vsechny));
}

// Up to 16 hexadecimal digits, nothing else.
bool hexaCislo(const std::string& text, unsigned long long& hodnota) {
    // Sixteen digits are the most a 64-bit value holds, so the loop cannot overflow. An empty text
    // is not a number.
    if (text.empty() || text.size() > 16) return false;
    hodnota = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        hodnota = hodnota * 16 + static_cast<unsigned>(d);
    }
    return true;
}

void zobrazInstalaci(const host::Helios& helios, bool bezObsluhy) {
    // The flag is set before the step is looked up, so it holds even when the installer is missing
    // and the call fails.
    NastavBezObsluhy(bezObsluhy);
    if (!KrokyVolani().instalace) throw std::runtime_error(HlaseniInstalaceNeni);
    KrokyVolani().instalace(helios);
}

}  // namespace

// The value is formatted as two digits and a leading zero is dropped: 3 gives "03" then "3", 0
// gives "00" then "0", 0x1A stays "1A".
std::string FormatujCastVerze(std::uint8_t hodnota) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%.2X", hodnota);
    return buffer[0] == '0' ? std::string(buffer + 1) : std::string(buffer);
}

// Example with 0x0000030020170300: the high half is 0x300, so major is "3" and minor is "0". The
// low half gives build "20170300", kind 4 gives "3.0.2017.0300" and kind 6 gives "030020170300".
std::string FormatujVerzi(int druh, std::int64_t verze) {
    const auto v = static_cast<unsigned long long>(verze);
    const auto vysoka = static_cast<std::uint32_t>(v >> 32);
    const std::string major = FormatujCastVerze(static_cast<std::uint8_t>(vysoka >> 8));
    const std::string minor = FormatujCastVerze(static_cast<std::uint8_t>(vysoka));
    const std::string build = hexa(v & 0xFFFFFFFFULL, 8);
    const std::string dlouha = major + "." + minor + "." + build.substr(0, 4) + "." + build.substr(4);
    switch (druh) {
    case 0: return major + "." + minor;
    case 1: return major;
    case 2: return minor;
    case 3: return build;
    case 4: return dlouha;
    case 5: return dlouha + " - UNICODE" + " 12.0";
    case 6: return hexa(v, 12);
    default: return {};
    }
}

std::string FormatujVerziPluginu(int druh) { return FormatujVerzi(druh, Profil().verzePluginu); }

// Rows run from the newest release down, so the first threshold the version reaches names it.
// Below every row the text is "MS SQL Server 7.00".
std::string NazevVerzeSQLServeru(std::int32_t verze) {
    static constexpr struct {
        std::int32_t prah;
        const char* nazev;
    } radky[] = {
        {0x0C000000, "2014"},        {0x0B0013C2, "2012 SP2"},    {0x0B000BB8, "2012 SP1"},
        {0x0B000000, "2012"},        {0x0A321770, "2008 R2 SP3"}, {0x0A320FA0, "2008 R2 SP2"},
        {0x0A3209C4, "2008 R2 SP1"}, {0x0A320000, "2008 R2"},     {0x0A001770, "2008 SP4"},
        {0x0A00157C, "2008 SP3"},    {0x0A000FA0, "2008 SP2"},    {0x0A0009E3, "2008 SP1"},
        {0x0A000000, "2008"},        {0x09000FC3, "2005 SP3"},    {0x09000BE2, "2005 SP2"},
        {0x090007FF, "2005 SP1"},    {0x09000000, "2005"},        {0x080007F7, "2000 SP4"},
        {0x080002F8, "2000 SP3"},    {0x08000216, "2000 SP2"},    {0x08000180, "2000 SP1"},
        {0x07320000, "2000"},        {0x07000427, "7.00 SP4"},    {0x070003C1, "7.00 SP3"},
        {0x0700034A, "7.00 SP2"},    {0x070002BB, "7.00 SP1"},
    };
    for (const auto& r : radky)
        if (verze >= r.prah) return FormatujText("MS SQL Server %s", {r.nazev});
    return "MS SQL Server 7.00";
}

void CtiInstalovanyPlugin(const host::Helios& helios, bool& zmenyOK, std::string& verze) {
    const std::string jmeno = SqlNText(PluginKonfig().PluginSystemoveJmeno());
    // The IF/ELSE batch returns one row either way: the stored values, or the not-installed
    // version and 0 when the plug-in has no row.
    const host::HeQuery q = helios.OtevriSQL(
        "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + jmeno + ")\r"
        "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=" + jmeno + "\r"
        "ELSE\r"
        "SELECT " + SqlNText(NeinstalovanaVerze) + ", CAST(0 AS INT)");
    if (q.JeKonec()) {
        verze = NeinstalovanaVerze;
        zmenyOK = false;
        return;
    }
    const platform::Variant v = q.HodnotaPodleIndexu(0);
    verze = v.isNullOrEmpty() ? std::string(NeinstalovanaVerze) : v.toString();
    const platform::Variant z = q.HodnotaPodleIndexu(1);
    zmenyOK = !z.isNullOrEmpty() && z.toInt() == 1;
}

// An exact match in any letter case is checked first. Otherwise both texts are read as hex
// numbers: installed "000000000000" against "030020170300" gives 2. If either text is not a
// number, std::string ordering of the raw texts decides.
int PorovnejVerziPluginu(const std::string& verze) {
    const std::string moje = FormatujVerziPluginu(6);
    if (platform::utf8::equalsIgnoreCase(verze, moje)) return 0;
    unsigned long long instalovana = 0, tato = 0;
    if (hexaCislo(verze, instalovana) && hexaCislo(moje, tato)) {
        if (instalovana == tato) return 0;
        return instalovana > tato ? 1 : 2;
    }
    return verze > moje ? 1 : 2;
}

bool JeKodInstalace(const host::Helios& helios) {
    const int kod = helios.VratIDExterniAkce();
    return kod == -1 || kod == -3;
}

bool PrepinacXX() { return PrepinacXX(platform::commandLineArguments()); }

bool PrepinacXX(const std::vector<std::string>& parametry) {
    // Index 0 is the program name and is skipped. "/xx", "-XX" and "-xXfoo" all match.
    for (std::size_t i = 1; i < parametry.size(); ++i) {
        const std::string& p = parametry[i];
        if (p.size() >= 3 && (p[0] == '-' || p[0] == '/') && (p[1] == 'x' || p[1] == 'X') &&
            (p[2] == 'x' || p[2] == 'X'))
            return true;
    }
    return false;
}

bool BezObsluhy() { return gBezObsluhy || PrepinacXX(); }

void NastavBezObsluhy(bool bezObsluhy) { gBezObsluhy = bezObsluhy; }

// The order is fixed. A newer installed version fails before the installer branch, so the
// installer never opens over it. An older or unfinished installation still lets -1 and -3 on
// browse 871 open it. The function returns false once every check passes.
bool KontrolaVerziAInstalace(const host::Helios& helios, int prehled, int prikaz) {
    const TPluginKonfigBase& k = PluginKonfig();
    const PluginProfil& profil = Profil();

    // 1. SQL Server
    const std::int32_t minimumSQL = k.PluginMinimalniPozadovanaVerzeSQLServeru();
    if (helios.VratVerziSQLServeru() < minimumSQL)
        selhani(zahlavi() + TextHlaseni(105), {NazevVerzeSQLServeru(minimumSQL)});

    // 2. host
    const auto verzeHeliosu = static_cast<std::uint64_t>(helios.VratVerziHeliosu());
    std::uint64_t minimum;
    // Bits 40-47 hold the host's major version. Each branch takes the higher of the configured
    // minimum and the floor, so configuration can only raise the floor. With
    // jedinaMinimalniVerzeHeliosu, one minimum applies to every host.
    if (profil.jedinaMinimalniVerzeHeliosu) {
        minimum = std::max(static_cast<std::uint64_t>(k.PluginMinimalniPozadovanaVerzeHeliosu()),
                           static_cast<std::uint64_t>(profil.jedinaMinimalniVerzeHeliosuPodlaha));
    } else if (((verzeHeliosu >> 40) & 0xFF) < 3) {
        minimum = std::max(static_cast<std::uint64_t>(k.PluginMinimalniPozadovanaVerzeHeliosu()),
                           static_cast<std::uint64_t>(PodlahaHeliosu));
    } else {
        minimum = std::max(static_cast<std::uint64_t>(k.PluginMinimalniPozadovanaVerzeHeliosu_ver3()),
                           static_cast<std::uint64_t>(PodlahaHeliosu3));
    }
    if (verzeHeliosu < minimum)
        selhani(zahlavi() + TextHlaseni(8), {FormatujVerzi(4, static_cast<std::int64_t>(minimum))});

    // 3. installation state
    bool zmenyOK = false;
    std::string instalovana;
    CtiInstalovanyPlugin(helios, zmenyOK, instalovana);
    const int stav = PorovnejVerziPluginu(instalovana);
    if (stav == 1)
        selhani(zahlavi() + "%s\r\r%s: %s\r%s: %s",
                {TextHlaseni(59), TextHlaseni(57), instalovana, TextHlaseni(58), FormatujVerziPluginu(6)});
    if (prehled == CisloPrehleduPluginu && (prikaz == -1 || prikaz == -3)) {
        zobrazInstalaci(helios, prikaz == -3);
        return true;
    }
    if (stav == 2)
        selhani(zahlavi() + "%s\r\x01%s\x01\r\r%s: %s\r%s: %s",
                {TextHlaseni(62), TextHlaseni(61), TextHlaseni(57), instalovana, TextHlaseni(58),
                 FormatujVerziPluginu(6)});
    if (!zmenyOK) selhani(zahlavi() + "%s\r\x01%s\x01", {TextHlaseni(63), TextHlaseni(61)});
    return false;
}

// Only the first definition whose FormIdent matches is used. If that definition lacks a class or a
// constructor, the loop stops and the same error as for no match is shown.
void SpustLadiciController(const host::Helios& helios) {
    const std::string formular = helios.VratIdentFormulare();
    for (const TplgEditorControllerDef& c : Definice().EditorControllers) {
        if (c.FormIdent != formular) continue;
        if (!c.ControllerClass || !c.ControllerClass->Vytvor) break;
        const platform::ComPtr<platform::IUnknown> controller = c.ControllerClass->Vytvor(helios);
        helios.PredejController(controller.get());
        return;
    }
    helios.ZobrazChybu("{Ladit} - Controller nenalezen!");
}

// This must run before a host call for the checks to happen, because an empty kontroly step lets
// every call pass.
void ZapojKontrolyAPripravu() {
    KrokyVolani().pripravaVolani = InicializacePluginuProHelios;
    KrokyVolani().kontroly = KontrolaVerziAInstalace;
    KrokyVolani().ladiciController = SpustLadiciController;
}

}  // namespace plg

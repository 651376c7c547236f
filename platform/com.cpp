/*
 * Implements the non-template parts of the COM layer: text forms of HRESULTs and GUIDs, the
 * per-thread error text, the module's live-object counter and the registration files. GUID::parse
 * checks the fixed braced layout and then reads each hex group; fromString and readComRegistration
 * both build on it. The error text sits in a thread_local string. setErrorText fills it and
 * takeErrorText empties it, while the IUnknown overload reaches another module's copy through
 * IErrorText. Registration files are named from the ProgID only after registrationFile rejects
 * names that could leave the registry folder. They are written whole through a temporary file and
 * read back key by key.
 */
#include "platform/com.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace platform {

std::string formatHResult(HRESULT hr) {
    char buf[16];
    // The unsigned cast prints a negative failure code as its 32-bit pattern, e.g. E_FAIL gives
    // "0x80004005". The 16 bytes hold "0x", eight digits and the terminator.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

// ---------------------------------------------------------------------------------------------
// GUID

namespace {
// Returns -1 for any character that is not a hex digit, and parse treats that as rejecting the
// whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::optional<GUID> GUID::parse(std::string_view s) {
    // Length 38 and the braces and dashes at their fixed offsets are checked first, so every hex
    // read below stays inside the string.
    if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' ||
        s[19] != '-' || s[24] != '-')
        return std::nullopt;
    // Reads `digits` characters from pos into out and stops with false at the first non-hex
    // character, so a sign or space inside a group rejects the text.
    auto hex = [&](int pos, int digits, std::uint64_t& out) {
        out = 0;
        for (int i = 0; i < digits; ++i) {
            int d = hexDigit(s[pos + i]);
            if (d < 0) return false;
            out = out * 16 + static_cast<std::uint64_t>(d);
        }
        return true;
    };
    GUID g;
    std::uint64_t v = 0;
    if (!hex(1, 8, v)) return std::nullopt;
    g.data1 = static_cast<std::uint32_t>(v);
    if (!hex(10, 4, v)) return std::nullopt;
    g.data2 = static_cast<std::uint16_t>(v);
    if (!hex(15, 4, v)) return std::nullopt;
    g.data3 = static_cast<std::uint16_t>(v);
    // The fourth group (offsets 20..23) fills data4[0..1] and the last twelve digits from offset
    // 25 fill data4[2..7], two digits per byte. Example: "...-8E8E-9B1905FACB0D}" gives data4 = 8E
    // 8E 9B 19 05 FA CB 0D.
    for (int i = 0; i < 2; ++i) {
        if (!hex(20 + 2 * i, 2, v)) return std::nullopt;
        g.data4[i] = static_cast<std::uint8_t>(v);
    }
    for (int i = 0; i < 6; ++i) {
        if (!hex(25 + 2 * i, 2, v)) return std::nullopt;
        g.data4[2 + i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

GUID GUID::fromString(std::string_view text) {
    auto g = parse(text);
    if (!g) throw std::invalid_argument("Neplatný GUID: " + std::string(text));
    return *g;
}

std::string GUID::toString() const {
    // The 38 characters and the terminator fit in 40. The zero-padded widths make the output parse
    // back to the same GUID.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1,
                  data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
                  data4[6], data4[7]);
    return buf;
}

// ---------------------------------------------------------------------------------------------
// Error text

namespace {
// Each module that links this layer has its own slot per thread, which is why a caller takes a
// callee's text through the callee object.
thread_local std::string tErrorText;
std::atomic<std::int64_t> gLiveObjects{0};
}  // namespace

void setErrorText(std::string text) { tErrorText = std::move(text); }
// std::exchange leaves the slot empty, so a second take on the same thread returns empty text.
std::string takeErrorText() { return std::exchange(tErrorText, std::string()); }
void clearErrorText() { tErrorText.clear(); }

// Empty when callee is null, does not answer IErrorText, or its TakeErrorText fails. The reference
// QueryInterface added is released before returning.
std::string takeErrorText(IUnknown* callee) {
    if (!callee) return {};
    void* out = nullptr;
    if (failed(callee->QueryInterface(IErrorText::iid, &out)) || !out) return {};
    auto* source = static_cast<IErrorText*>(out);
    std::string text;
    if (failed(source->TakeErrorText(&text))) text.clear();
    source->Release();
    return text;
}

std::int64_t liveObjectCount() { return gLiveObjects.load(); }
void objectCreated() { ++gLiveObjects; }
void objectDestroyed() { --gLiveObjects; }
// A server lock counts as one live object, so liveObjectCount stays above zero while locked; each
// lock needs a matching unlock.
void lockServer(bool lock) { lock ? ++gLiveObjects : --gLiveObjects; }

// ---------------------------------------------------------------------------------------------
// Registration file

const char* threadingModelName(ThreadingModel model) {
    switch (model) {
        case ThreadingModel::Single: return "Single";
        case ThreadingModel::Apartment: return "Apartment";
        case ThreadingModel::Free: return "Free";
        case ThreadingModel::Both: return "Both";
    }
    // Reached only for a value outside the four enumerators.
    return "Apartment";
}

namespace {
// Exact, case-sensitive match against the names threadingModelName writes, so "apartment" is
// rejected.
std::optional<ThreadingModel> threadingModelFromName(const std::string& name) {
    for (auto m : {ThreadingModel::Single, ThreadingModel::Apartment, ThreadingModel::Free,
                   ThreadingModel::Both})
        if (name == threadingModelName(m)) return m;
    return std::nullopt;
}

std::filesystem::path registrationFile(const std::string& progId) {
    // Empty, ".", any "..", control characters, DEL and both slashes are refused so the name
    // cannot leave the registry folder; "Sys.Class" maps to <folder>/Sys.Class.reg.
    bool bad = progId.empty() || progId == "." || progId.find("..") != std::string::npos;
    for (unsigned char c : progId)
        if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) bad = true;
    if (bad) throw std::runtime_error("Neplatný ProgID pro registraci: \"" + progId + "\"");
    return std::filesystem::path(comRegistryFolder()) / (progId + ".reg");
}

// A line break inside a value would start a new key line when the file is read back.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
}  // namespace

std::string comRegistryFolder() {
    const char* folder = std::getenv("HELIOS_COM_REGISTRY");
    if (!folder || !*folder)
        throw std::runtime_error("Není nastavena složka registrace COM (proměnná prostředí HELIOS_COM_REGISTRY).");
    return folder;
}

void writeComRegistration(const ComRegistration& r) {
    const auto file = registrationFile(r.progId);
    if (hasLineBreak(r.className) || hasLineBreak(r.description) || hasLineBreak(r.libraryPath))
        throw std::runtime_error("Registrace COM nesmí obsahovat konec řádku.");
    std::ostringstream text;
    text << '[' << r.progId << "]\n"
         << "ProgID=" << r.progId << '\n'
         << "CLSID=" << r.classId.toString() << '\n'
         << "ClassName=" << r.className << '\n'
         << "Description=" << r.description << '\n'
         << "Library=" << r.libraryPath << '\n'
         << "ThreadingModel=" << threadingModelName(r.threadingModel) << '\n';
    // The process id keeps two processes writing the same ProgID from sharing a temporary. The
    // rename replaces the target in one step, so readers see the old file or the new one, never a
    // partial one.
    auto temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        // On a write failure the temporary is removed and any existing registration is left
        // untouched.
        if (!out) {
            std::error_code ignore;
            std::filesystem::remove(temp, ignore);
            throw std::runtime_error("Nelze zapsat registraci COM do souboru " + file.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The removal error is ignored because the rename failure is thrown anyway.
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("Nelze zapsat registraci COM do souboru " + file.string());
    }
}

void removeComRegistration(const std::string& progId) {
    const auto file = registrationFile(progId);
    std::error_code ec;
    // A missing file is not an error for remove with an error_code, so only a real failure throws.
    std::filesystem::remove(file, ec);
    if (ec) throw std::runtime_error("Nelze odstranit registraci COM " + file.string());
}

std::optional<ComRegistration> readComRegistration(const std::string& progId) {
    const auto file = registrationFile(progId);
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened counts as not registered rather than as malformed.
    if (!in) return std::nullopt;
    ComRegistration r;
    bool hasClsid = false, hasLibrary = false;
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '[') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splitting at the first '=' lets a value contain '='. Unknown keys are ignored, and a
        // repeated key overwrites the earlier value.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "ProgID") r.progId = value;
        else if (key == "CLSID") {
            auto g = GUID::parse(value);
            if (!g) throw std::runtime_error("Chybná registrace COM " + file.string() + ": CLSID");
            r.classId = *g;
            hasClsid = true;
        } else if (key == "ClassName") r.className = value;
        else if (key == "Description") r.description = value;
        else if (key == "Library") { r.libraryPath = value; hasLibrary = true; }
        else if (key == "ThreadingModel") {
            auto m = threadingModelFromName(value);
            if (!m) throw std::runtime_error("Chybná registrace COM " + file.string() + ": ThreadingModel");
            r.threadingModel = *m;
        }
    }
    // CLSID and Library are required, and the ProgID inside must match the one asked for.
    // ClassName, Description and ThreadingModel keep their defaults when absent.
    if (!hasClsid || !hasLibrary || r.progId != progId)
        throw std::runtime_error("Chybná registrace COM " + file.string());
    return r;
}

}  // namespace platform

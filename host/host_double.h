#pragma once
// The host double: stands in for the Helios host in tests.
//
// HostDouble implements IHelios over a db::Connection (usually db::ScriptedConnection):
// ProvedSQL and OtevriSQL go to the connection (a db::DbError becomes a failing result with the
// server's text); OznaceneIDDoTempTabulky sends one batch that creates or empties the table and
// inserts the marked IDs (parsed as integers). Everything else the host would know is settable;
// every question and picker answers from a script (a question without a scripted answer fails
// the call and is listed in unscripted()). Every IHelios operation is recorded in order in one
// call log that a context shares with its children. Any operation can be made to fail, and a
// hook can run when an operation is called (to start a nested plug-in call, or to look at the
// plug-in's state in the middle of a call). Every batch it receives goes to the SQL trace
// (db/sql_trace.h) once, also when the connection under it is a traced double.
//
// PluginLibrary loads a plug-in's shared library with dlopen and reaches it as the host does:
// PluginGetSysAndClassName with its two calls, DllGetClassObject and the class factory,
// DllRegisterServer/DllUnregisterServer, DllCanUnloadNow. Libraries stay loaded for the
// process's lifetime, as in the host.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "host/helios.h"
#include "host/interfaces.h"

namespace host {

// One recorded operation: its name, its arguments as texts, and the identity of the context.
struct HostCall {
    std::string operation;
    std::vector<std::string> arguments;
    int identity = 0;
    // "ProvedSQL(SELECT 1)", arguments joined by ", "
    std::string toString() const;
};

class HostDouble final : public platform::ComObject<IHelios> {
public:
    // A new top-level context with a fresh identity.
    static platform::ComPtr<HostDouble> create(db::Connection& connection);

    // A child context (as for a child browse): a new object with its own identity whose owner
    // (VratHeliosVlastnik) is this context; same connection, log, script and failures.
    platform::ComPtr<HostDouble> createChild();
    // Another object for this same context: same identity, no owner, everything shared; as the
    // host hands a child its owner as an object of its own.
    platform::ComPtr<HostDouble> createSameIdentity();

    // What the host knows (per context object).
    HostDouble& setAktualniID(Variant id);             // default Null
    HostDouble& setOznaceneID(std::string ids);        // default ""
    HostDouble& setCisloPrehledu(int browse);          // default 0
    HostDouble& setJmenoPrehledu(std::string name);
    HostDouble& setIDExterniAkce(int id);              // default 0
    HostDouble& setIDObdobi(int id);
    HostDouble& setFont(std::string name, int height, int charset);  // default "Tahoma", -11, 1
    HostDouble& setHandles(Handle mainWindow, Handle icon);
    HostDouble& setCisloUzivatele(std::int16_t user);
    HostDouble& setVerzeHeliosu(std::int64_t version);
    HostDouble& setVerzeSQLServeru(std::int32_t version);
    HostDouble& setIdentita(int identity);
    HostDouble& setVlastnik(platform::ComPtr<IHelios> owner);  // nullptr: none
    HostDouble& setNazevKonfiguracniDatabaze(std::string name);
    HostDouble& setIdentFormulare(std::string ident);
    // Public name and conversion list of a host attribute ("Table.Column"); an attribute not
    // set answers empty texts.
    HostDouble& setAtribut(const std::string& attribute, std::string publicName,
                           std::string conversion = {});

    int identita() const { return identity_; }
    int cisloPrehledu() const { return browse_; }

    // Scripted answers, taken in order (shared with children and same-identity objects).
    HostDouble& answerDotazAnoNe(bool yes);
    HostDouble& answerDotazAnoNeStorno(int answer);           // 6 yes, 7 no, 2 cancel
    HostDouble& answerVyberZPrehledu(std::optional<Variant> chosenKey);  // nothing: cancelled
    HostDouble& answerVyberZCiselniku(std::optional<std::pair<Variant, Variant>> shownAndKey);
    HostDouble& answerImportujDefinici(bool ok);
    std::size_t pendingAnswers() const;
    // Questions asked without a scripted answer (their calls failed).
    const std::vector<std::string>& unscripted() const;

    // Makes an operation fail with the text: the next `times` calls, or every call (-1).
    // Raises std::invalid_argument for a name that is no IHelios operation.
    HostDouble& failOn(const std::string& operation, std::string text, int times = -1);
    HostDouble& clearFailures();
    // Runs the hook whenever the operation is called, after it is logged and before it acts.
    HostDouble& onCall(const std::string& operation, std::function<void(HostDouble&)> hook);

    // The log shared by this context, its children and its same-identity objects.
    const std::vector<HostCall>& calls() const;
    std::vector<std::string> operations() const;  // names only, in order
    std::size_t count(const std::string& operation) const;
    // The arguments of every call of the operation, in order (first argument of each call).
    std::vector<std::string> firstArguments(const std::string& operation) const;
    void clearLog();

    db::Connection& connection() const;

    // The batch OznaceneIDDoTempTabulky sends; raises std::invalid_argument for a table name
    // that is not a plain identifier (optionally starting with "#") or an ID that is no integer.
    static std::string markedIdsBatch(const std::string& table, const std::string& markedIds);

    // IHelios
    HRESULT VratAktualniID(Variant* id) override;
    HRESULT VratOznaceneID(std::string* ids) override;
    HRESULT VratCisloPrehledu(std::int32_t* browse) override;
    HRESULT VratIDObdobi(std::int32_t* id) override;
    HRESULT VratNazevFontu(std::string* name) override;
    HRESULT VratVyskuFontu(std::int32_t* height) override;
    HRESULT VratCharsetFontu(std::int32_t* charset) override;
    HRESULT ProvedSQL(const std::string& batch) override;
    HRESULT OtevriSQL(const std::string& batch, IHeQuery** result) override;
    HRESULT ObnovPrehled(std::int32_t mode) override;
    HRESULT NajdiZaznam(const std::string& column, const Variant& value) override;
    HRESULT VyberZPrehledu(std::int32_t browse, const std::string& keyColumn, Variant* value,
                           const std::string& condition, const std::string& caption,
                           std::int32_t flag, bool* chosen) override;
    HRESULT VratHandleHlavnihoOkna(Handle* window) override;
    HRESULT VratHandleIkony(Handle* icon) override;
    HRESULT ZobrazInformaci(const std::string& text) override;
    HRESULT ZobrazChybu(const std::string& text) override;
    HRESULT DotazAnoNe(const std::string& text, bool defaultYes, bool* yes) override;
    HRESULT OtevriPrehledSFiltrem(std::int32_t browse, const std::string& condition) override;
    HRESULT VratCisloUzivatele(std::int16_t* user) override;
    HRESULT VratNazevAtributu(const std::string& attribute, std::string* publicName) override;
    HRESULT VratKonverziAtributu(const std::string& attribute, std::string* conversion) override;
    HRESULT VratVerziHeliosu(std::int64_t* version) override;
    HRESULT VratVerziSQLServeru(std::int32_t* version) override;
    HRESULT VratIDExterniAkce(std::int32_t* id) override;
    HRESULT DotazAnoNeStorno(const std::string& text, std::int32_t flag, std::int32_t* answer) override;
    HRESULT VratJmenoPrehledu(std::string* name) override;
    HRESULT VratHeliosVlastnik(IHelios** owner) override;
    HRESULT VratIdentituHeliosu(std::int32_t* identity) override;
    HRESULT VyberZCiselniku(std::int32_t browse, const std::string& shownColumn,
                            const std::string& keyColumn, Variant* shown, Variant* key,
                            const std::string& condition, const std::string& title,
                            std::int32_t reserved1, std::int32_t reserved2, bool readOnly,
                            std::int32_t mode, bool* chosen) override;
    HRESULT ImportujDefinici(std::int32_t kind, const std::string& file, bool* ok) override;
    HRESULT VratNazevKonfiguracniDatabaze(std::string* name) override;
    HRESULT PrevedTabulkyDoUnicode(const std::string& tables) override;
    HRESULT PredejController(IUnknown* controller) override;
    HRESULT VratIdentFormulare(std::string* ident) override;
    HRESULT OznaceneIDDoTempTabulky(const std::string& table, std::int32_t flag) override;

    struct Shared;  // state shared by related contexts

private:
    explicit HostDouble(std::shared_ptr<Shared> shared);
    void copyHostSettingsFrom(const HostDouble& other);
    // Logs the call, applies failure injection and hooks, then runs body (which may throw).
    template <class F>
    HRESULT operation(const char* name, std::vector<std::string> args, F&& body);

    std::shared_ptr<Shared> shared_;
    int identity_ = 0;
    Variant currentId_ = Variant::null();
    std::string markedIds_;
    int browse_ = 0;
    std::string browseName_;
    int commandId_ = 0;
    int periodId_ = 0;
    std::string fontName_ = "Tahoma";
    int fontHeight_ = -11;
    int fontCharset_ = 1;
    Handle mainWindow_ = 0;
    Handle icon_ = 0;
    std::int16_t user_ = 1;
    std::int64_t heliosVersion_ = 0;
    std::int32_t sqlVersion_ = 0;
    platform::ComPtr<IHelios> owner_;
    std::string configDatabase_;
    std::string formIdent_;
    std::map<std::string, std::pair<std::string, std::string>> attributes_;
};

// A loaded plug-in library, reached through its exports as the host reaches it.
class PluginLibrary {
public:
    // dlopen; raises HostError with the loader's text when the library cannot be loaded.
    explicit PluginLibrary(const std::string& path);

    const std::string& path() const { return path_; }
    bool hasExport(const std::string& name) const;
    // The address of an exported symbol, nullptr when absent.
    void* address(const std::string& name) const;

    // PluginGetSysAndClassName as the host calls it: first with no buffer for the length, then
    // with a buffer of that length plus one. Raises HostError when the second call's length
    // differs, the text is not terminated where announced, or anything is written past it.
    // The text is converted from the ANSI code page.
    std::string sysAndClassName() const;

    // DllGetClassObject for the class ID, asking for IClassFactory.
    platform::ComPtr<platform::IClassFactory> classFactory(const platform::CLSID& classId) const;
    // The class factory's CreateInstance asking for IHePlugin3 (a plug-in that does not answer
    // it raises HostError).
    platform::ComPtr<IHePlugin3> createPlugin(const platform::CLSID& classId) const;
    // The class ID from the registration file of the ProgID (see platform::readComRegistration).
    static platform::CLSID registeredClassId(const std::string& progId);

    HRESULT registerServer() const;    // DllRegisterServer
    HRESULT unregisterServer() const;  // DllUnregisterServer
    bool canUnloadNow() const;         // DllCanUnloadNow == S_OK

private:
    void* symbol(const char* name) const;  // raises HostError when absent
    std::string path_;
    void* handle_ = nullptr;
};

// Runs one host command on the plug-in as the host does; raises HostError with the plug-in's
// text when the run fails.
void spustPlugin(IHePlugin2& plugin, IHelios* helios);

}  // namespace host

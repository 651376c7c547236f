/*
 * HostDouble acts as the host context for tests. Each IHelios operation is logged in a shared
 * list, can be made to fail by failOn, runs any hooks registered with onCall, and then answers
 * from this context's settings or from answer queues filled in advance; SQL goes to a
 * db::Connection, and OtevriSQL returns the rows as a HeQueryDouble cursor. Contexts made from one
 * create call, including those from createChild and createSameIdentity, share one Shared block, so
 * the log, queues, failures and hooks are common to them all. Answers must be queued before the
 * plug-in asks; otherwise the call fails and is recorded in unscripted(). PluginLibrary loads a
 * plug-in library with dlopen and calls its exported entry points, and spustPlugin runs a plug-in
 * against a context.
 */
#include "host/host_double.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <set>
#include <stdexcept>

#include "db/sql_trace.h"
#include "platform/codepage.h"

namespace host {

namespace {

// The names failOn and onCall accept, so a misspelt operation throws at once rather than
// registering a failure or hook that would never fire. The set is built once, on first use.
const std::set<std::string>& knownOperations() {
    static const std::set<std::string> names = {
        "VratAktualniID", "VratOznaceneID", "VratCisloPrehledu", "VratIDObdobi",
        "VratNazevFontu", "VratVyskuFontu", "VratCharsetFontu", "ProvedSQL", "OtevriSQL",
        "ObnovPrehled", "NajdiZaznam", "VyberZPrehledu", "VratHandleHlavnihoOkna",
        "VratHandleIkony", "ZobrazInformaci", "ZobrazChybu", "DotazAnoNe",
        "OtevriPrehledSFiltrem", "VratCisloUzivatele", "VratNazevAtributu",
        "VratKonverziAtributu", "VratVerziHeliosu", "VratVerziSQLServeru", "VratIDExterniAkce",
        "DotazAnoNeStorno", "VratJmenoPrehledu", "VratHeliosVlastnik", "VratIdentituHeliosu",
        "VyberZCiselniku", "ImportujDefinici", "VratNazevKonfiguracniDatabaze",
        "PrevedTabulkyDoUnicode", "PredejController", "VratIdentFormulare",
        "OznaceneIDDoTempTabulky"};
    return names;
}

// Renders a Variant for the call log: "Empty", "Null", or its text. When toString throws, the type
// name is logged instead, so logging never makes a call fail.
std::string show(const Variant& v) {
    if (v.isEmpty()) return "Empty";
    if (v.isNull()) return "Null";
    try {
        return v.toString();
    } catch (const std::exception&) {
        return Variant::typeName(v.type());
    }
}

// Source of the identities given by create and createChild. The post-increment returns the old
// value, so the first context gets 1; being atomic, contexts made on different threads still get
// distinct numbers.
std::atomic<int> gNextIdentity{1};

// The result of one batch: rows of a db::ResultSet, starting on the first.
class HeQueryDouble final : public platform::ComObject<IHeQuery> {
public:
    // pos_ starts at 0, so the first row is current at once; a result with no rows is already at
    // its end.
    explicit HeQueryDouble(db::ResultSet rows) : rows_(std::move(rows)) {}

    // The index is checked against the column count before the row: with 3 columns, index 3 or -1
    // throws out_of_range. Reading past the last row also throws. platform::safeCall turns these
    // exceptions into the returned result.
    HRESULT HodnotaPodleIndexu(std::int32_t index, Variant* value) override {
        return platform::safeCall([&] {
            if (!value) throw std::invalid_argument("Chybí výstupní parametr.");
            if (index < 0 || static_cast<std::size_t>(index) >= rows_.columnCount())
                throw std::out_of_range("Index sloupce " + std::to_string(index) + " je mimo rozsah.");
            if (pos_ >= rows_.rowCount()) throw std::runtime_error("Dotaz nemá aktuální řádek.");
            *value = rows_.value(pos_, static_cast<std::size_t>(index));
        });
    }
    // An unknown column is reported before the row check, and the message names the column.
    HRESULT HodnotaPodleJmena(const std::string& column, Variant* value) override {
        return platform::safeCall([&] {
            if (!value) throw std::invalid_argument("Chybí výstupní parametr.");
            if (!rows_.findColumn(column)) throw std::runtime_error("Sloupec '" + column + "' nenalezen.");
            if (pos_ >= rows_.rowCount()) throw std::runtime_error("Dotaz nemá aktuální řádek.");
            *value = rows_.value(pos_, column);
        });
    }
    // True once pos_ reaches the row count, so a result with zero rows is at its end before any
    // Dalsi.
    HRESULT JeKonec(bool* atEnd) override {
        if (!atEnd) return platform::E_POINTER;
        *atEnd = pos_ >= rows_.rowCount();
        return platform::S_OK;
    }
    // pos_ stops at the row count, so extra calls past the end keep JeKonec true and pos_ never
    // grows beyond it.
    HRESULT Dalsi() override {
        if (pos_ < rows_.rowCount()) ++pos_;
        return platform::S_OK;
    }
    HRESULT Prvni() override {
        pos_ = 0;
        return platform::S_OK;
    }
    // Gives the total number of rows, whatever the current position.
    HRESULT PocetRadku(std::int32_t* count) override {
        if (!count) return platform::E_POINTER;
        *count = static_cast<std::int32_t>(rows_.rowCount());
        return platform::S_OK;
    }
    // *field is cleared first, so a missing column returns S_OK with an empty field rather than a
    // failure; the caller tests the field for presence.
    HRESULT NajdiSloupec(const std::string& column, IUnknown** field) override {
        if (!field) return platform::E_POINTER;
        *field = nullptr;
        if (rows_.findColumn(column)) {
            auto f = platform::makeComObject<Field>();
            *field = static_cast<IUnknown*>(static_cast<platform::IErrorText*>(f.detach()));
        }
        return platform::S_OK;
    }

private:
    // A column's field object: only its presence matters to the plug-ins.
    class Field final : public platform::ComObject<> {};
    // The rows are held by value, so the cursor does not depend on the connection once the query
    // has run.
    db::ResultSet rows_;
    // Index of the current row; equal to rowCount() when at the end.
    std::size_t pos_ = 0;
};

}  // namespace

// For example, operation "NajdiZaznam" with arguments {"ID", "5"} gives "NajdiZaznam(ID, 5)"; with
// no arguments it gives "VratAktualniID()".
std::string HostCall::toString() const {
    std::string s = operation + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) s += (i ? ", " : "") + arguments[i];
    return s + ")";
}

// State shared by every context derived from one create call. The connection is held only by
// address and must outlive them all. The answer queues are consumed first-in, first-out; failures
// are keyed by operation name; hooks run in the order they were added.
struct HostDouble::Shared {
    db::Connection* connection = nullptr;
    std::vector<HostCall> log;
    std::deque<bool> anoNe;
    std::deque<int> anoNeStorno;
    std::deque<std::optional<Variant>> vyberZPrehledu;
    std::deque<std::optional<std::pair<Variant, Variant>>> vyberZCiselniku;
    std::deque<bool> importujDefinici;
    std::vector<std::string> unscripted;
    // times is the number of failing calls left; a value of 0 or less is never counted down, so
    // the failure stays until clearFailures.
    struct Failure { std::string text; int times; };
    std::map<std::string, Failure> failures;
    std::map<std::string, std::vector<std::function<void(HostDouble&)>>> hooks;
};

HostDouble::HostDouble(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

// A new Shared block gives a fresh log, queues, failures and hooks, separate from any other create
// call.
platform::ComPtr<HostDouble> HostDouble::create(db::Connection& connection) {
    auto shared = std::make_shared<Shared>();
    shared->connection = &connection;
    platform::ComPtr<HostDouble> h(new HostDouble(shared));
    h->identity_ = gNextIdentity++;
    return h;
}

// The child shares the parent's log and queues but gets a new identity, and the parent as owner,
// so VratHeliosVlastnik returns it. Only host-wide settings are copied; the current ID, marked
// IDs, browse number and name, command, period and form ident start at their defaults.
platform::ComPtr<HostDouble> HostDouble::createChild() {
    platform::ComPtr<HostDouble> h(new HostDouble(shared_));
    h->identity_ = gNextIdentity++;
    h->owner_ = platform::ComPtr<IHelios>(this);
    h->copyHostSettingsFrom(*this);
    return h;
}

// The copy reports the same identity and per-browse state, but no owner is copied, so its
// VratHeliosVlastnik returns empty. It is still a distinct object, so Helios::operator== tells it
// apart from this one.
platform::ComPtr<HostDouble> HostDouble::createSameIdentity() {
    platform::ComPtr<HostDouble> h(new HostDouble(shared_));
    h->identity_ = identity_;
    h->currentId_ = currentId_;
    h->markedIds_ = markedIds_;
    h->browse_ = browse_;
    h->browseName_ = browseName_;
    h->commandId_ = commandId_;
    h->periodId_ = periodId_;
    h->formIdent_ = formIdent_;
    h->copyHostSettingsFrom(*this);
    return h;
}

// What every context of one host shares: look, user, versions, database, attribute texts.
void HostDouble::copyHostSettingsFrom(const HostDouble& o) {
    fontName_ = o.fontName_;
    fontHeight_ = o.fontHeight_;
    fontCharset_ = o.fontCharset_;
    mainWindow_ = o.mainWindow_;
    icon_ = o.icon_;
    user_ = o.user_;
    heliosVersion_ = o.heliosVersion_;
    sqlVersion_ = o.sqlVersion_;
    configDatabase_ = o.configDatabase_;
    attributes_ = o.attributes_;
}

// The setters change only this context and return *this for chaining; answers, failures and hooks
// go to the shared block instead.
HostDouble& HostDouble::setAktualniID(Variant id) { currentId_ = std::move(id); return *this; }
HostDouble& HostDouble::setOznaceneID(std::string ids) { markedIds_ = std::move(ids); return *this; }
HostDouble& HostDouble::setCisloPrehledu(int browse) { browse_ = browse; return *this; }
HostDouble& HostDouble::setJmenoPrehledu(std::string name) { browseName_ = std::move(name); return *this; }
HostDouble& HostDouble::setIDExterniAkce(int id) { commandId_ = id; return *this; }
HostDouble& HostDouble::setIDObdobi(int id) { periodId_ = id; return *this; }
HostDouble& HostDouble::setFont(std::string name, int height, int charset) {
    fontName_ = std::move(name);
    fontHeight_ = height;
    fontCharset_ = charset;
    return *this;
}
HostDouble& HostDouble::setHandles(Handle mainWindow, Handle icon) { mainWindow_ = mainWindow; icon_ = icon; return *this; }
HostDouble& HostDouble::setCisloUzivatele(std::int16_t user) { user_ = user; return *this; }
HostDouble& HostDouble::setVerzeHeliosu(std::int64_t version) { heliosVersion_ = version; return *this; }
HostDouble& HostDouble::setVerzeSQLServeru(std::int32_t version) { sqlVersion_ = version; return *this; }
// This can give two contexts the same identity number.
HostDouble& HostDouble::setIdentita(int identity) { identity_ = identity; return *this; }
// Replaces the owner set by createChild; an empty pointer makes VratHeliosVlastnik return empty.
HostDouble& HostDouble::setVlastnik(platform::ComPtr<IHelios> owner) { owner_ = std::move(owner); return *this; }
HostDouble& HostDouble::setNazevKonfiguracniDatabaze(std::string name) { configDatabase_ = std::move(name); return *this; }
HostDouble& HostDouble::setIdentFormulare(std::string ident) { formIdent_ = std::move(ident); return *this; }
// A second call for the same attribute overwrites both texts. Attributes never set give empty
// strings in VratNazevAtributu and VratKonverziAtributu.
HostDouble& HostDouble::setAtribut(const std::string& attribute, std::string publicName,
                                   std::string conversion) {
    attributes_[attribute] = {std::move(publicName), std::move(conversion)};
    return *this;
}

// Answers are appended to shared queues and taken by the next matching call from any context
// sharing this block.
HostDouble& HostDouble::answerDotazAnoNe(bool yes) { shared_->anoNe.push_back(yes); return *this; }
HostDouble& HostDouble::answerDotazAnoNeStorno(int answer) { shared_->anoNeStorno.push_back(answer); return *this; }
// std::nullopt scripts a cancelled choice: chosen becomes false and the caller's value is left as
// it was.
HostDouble& HostDouble::answerVyberZPrehledu(std::optional<Variant> chosenKey) {
    shared_->vyberZPrehledu.push_back(std::move(chosenKey));
    return *this;
}
HostDouble& HostDouble::answerVyberZCiselniku(std::optional<std::pair<Variant, Variant>> shownAndKey) {
    shared_->vyberZCiselniku.push_back(std::move(shownAndKey));
    return *this;
}
HostDouble& HostDouble::answerImportujDefinici(bool ok) { shared_->importujDefinici.push_back(ok); return *this; }

// A non-zero sum after a run means some scripted answers were never asked for.
std::size_t HostDouble::pendingAnswers() const {
    return shared_->anoNe.size() + shared_->anoNeStorno.size() + shared_->vyberZPrehledu.size() +
           shared_->vyberZCiselniku.size() + shared_->importujDefinici.size();
}

// Labels of asking calls that found their queue empty, in call order, for example "DotazAnoNe("
// followed by the question text and ")".
const std::vector<std::string>& HostDouble::unscripted() const { return shared_->unscripted; }

// Replaces any earlier failure for op. With times 2, the next two calls fail with the text and the
// third succeeds; with times 0 or less, the operation fails until clearFailures. Failing calls are
// still logged, but their hooks and body do not run.
HostDouble& HostDouble::failOn(const std::string& op, std::string text, int times) {
    if (!knownOperations().count(op)) throw std::invalid_argument("Neznámá operace hostitele: " + op);
    shared_->failures[op] = {std::move(text), times};
    return *this;
}

HostDouble& HostDouble::clearFailures() { shared_->failures.clear(); return *this; }

// Hooks accumulate; each call of op, from any sharing context, runs all of them in the order
// added, before the body.
HostDouble& HostDouble::onCall(const std::string& op, std::function<void(HostDouble&)> hook) {
    if (!knownOperations().count(op)) throw std::invalid_argument("Neznámá operace hostitele: " + op);
    shared_->hooks[op].push_back(std::move(hook));
    return *this;
}

const std::vector<HostCall>& HostDouble::calls() const { return shared_->log; }

// Operation names in call order, one per logged call, failing calls included.
std::vector<std::string> HostDouble::operations() const {
    std::vector<std::string> names;
    for (const auto& c : shared_->log) names.push_back(c.operation);
    return names;
}

std::size_t HostDouble::count(const std::string& op) const {
    return static_cast<std::size_t>(std::count_if(shared_->log.begin(), shared_->log.end(),
                                                  [&](const HostCall& c) { return c.operation == op; }));
}

// One entry per call of op, with an empty string for calls without arguments; for "ProvedSQL" this
// gives each batch in order.
std::vector<std::string> HostDouble::firstArguments(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& c : shared_->log)
        if (c.operation == op) out.push_back(c.arguments.empty() ? std::string() : c.arguments.front());
    return out;
}

// Only the log is cleared; queued answers, failures and hooks stay.
void HostDouble::clearLog() { shared_->log.clear(); }

db::Connection& HostDouble::connection() const { return *shared_->connection; }

// Steps run in a fixed order: log, injected failure, hooks, body. Logging first means failing
// calls, and calls whose body throws, still appear in the log. Exceptions from need or takeAnswer
// in the body become the failing result through safeCall.
template <class F>
HRESULT HostDouble::operation(const char* name, std::vector<std::string> args, F&& body) {
    // Keep this object alive while a hook or the body runs (a hook may drop the last reference).
    platform::ComPtr<HostDouble> self(this);
    return platform::safeCall([&]() -> HRESULT {
        // The caller's identity is logged with each call, so calls from different contexts in the
        // shared log can be told apart.
        shared_->log.push_back(HostCall{name, std::move(args), identity_});
        auto f = shared_->failures.find(name);
        if (f != shared_->failures.end()) {
            // The text is copied before the entry may be erased on the next line, which would
            // destroy it.
            std::string text = f->second.text;
            // With times 2, the first call counts down to 1 and keeps the entry; the second
            // reaches 0 and erases it.
            if (f->second.times > 0 && --f->second.times == 0) shared_->failures.erase(f);
            platform::setErrorText(text);
            return platform::E_FAIL;
        }
        auto h = shared_->hooks.find(name);
        if (h != shared_->hooks.end()) {
            auto hooks = h->second;  // a hook may add hooks
            for (auto& hook : hooks) hook(*this);
        }
        body();
        return platform::S_OK;
    });
}

namespace {
// A null out-pointer is raised inside the body, so the call is already logged when it fails.
template <class T>
void need(T* p) {
    if (!p) throw std::invalid_argument("Chybí výstupní parametr.");
}

// An empty queue records what in unscripted and throws, making the whole operation fail; otherwise
// the front answer is removed and returned.
template <class T>
T takeAnswer(std::deque<T>& queue, std::vector<std::string>& unscripted, const std::string& what) {
    if (queue.empty()) {
        unscripted.push_back(what);
        throw std::runtime_error("Host double: bez připravené odpovědi na " + what);
    }
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}
}  // namespace

// The getters below return this context's field; apart from injected failures and hooks, the only
// failure is a null out-pointer.
HRESULT HostDouble::VratAktualniID(Variant* id) {
    return operation("VratAktualniID", {}, [&] { need(id); *id = currentId_; });
}
HRESULT HostDouble::VratOznaceneID(std::string* ids) {
    return operation("VratOznaceneID", {}, [&] { need(ids); *ids = markedIds_; });
}
HRESULT HostDouble::VratCisloPrehledu(std::int32_t* browse) {
    return operation("VratCisloPrehledu", {}, [&] { need(browse); *browse = browse_; });
}
HRESULT HostDouble::VratIDObdobi(std::int32_t* id) {
    return operation("VratIDObdobi", {}, [&] { need(id); *id = periodId_; });
}
HRESULT HostDouble::VratNazevFontu(std::string* name) {
    return operation("VratNazevFontu", {}, [&] { need(name); *name = fontName_; });
}
HRESULT HostDouble::VratVyskuFontu(std::int32_t* height) {
    return operation("VratVyskuFontu", {}, [&] { need(height); *height = fontHeight_; });
}
HRESULT HostDouble::VratCharsetFontu(std::int32_t* charset) {
    return operation("VratCharsetFontu", {}, [&] { need(charset); *charset = fontCharset_; });
}
// The TracedBatch lives for the whole call, including an injected failure, and the batch text is
// also logged as the argument.
HRESULT HostDouble::ProvedSQL(const std::string& batch) {
    const db::TracedBatch traced(batch);
    return operation("ProvedSQL", {batch}, [&] { shared_->connection->execute(batch); });
}
// *result is cleared before the query, so a query that throws leaves the caller with null; on
// success the new cursor's reference passes to the caller through detach.
HRESULT HostDouble::OtevriSQL(const std::string& batch, IHeQuery** result) {
    const db::TracedBatch traced(batch);
    return operation("OtevriSQL", {batch}, [&] {
        need(result);
        *result = nullptr;
        auto rows = shared_->connection->query(batch);
        *result = platform::makeComObject<HeQueryDouble>(std::move(rows)).detach();
    });
}
// Only logged; the operation has no effect here.
HRESULT HostDouble::ObnovPrehled(std::int32_t mode) {
    return operation("ObnovPrehled", {std::to_string(mode)}, [] {});
}
HRESULT HostDouble::NajdiZaznam(const std::string& column, const Variant& value) {
    return operation("NajdiZaznam", {column, show(value)}, [] {});
}
// The incoming value is logged before the answer is taken, as "nil" when the pointer is null,
// which then fails in the body. The answer comes from the vyberZPrehledu queue and is labelled by
// the caption.
HRESULT HostDouble::VyberZPrehledu(std::int32_t browse, const std::string& keyColumn,
                                   Variant* value, const std::string& condition,
                                   const std::string& caption, std::int32_t flag, bool* chosen) {
    return operation("VyberZPrehledu",
                     {std::to_string(browse), keyColumn, value ? show(*value) : "nil", condition,
                      caption, std::to_string(flag)},
                     [&] {
                         need(value);
                         need(chosen);
                         auto answer = takeAnswer(shared_->vyberZPrehledu, shared_->unscripted,
                                                  "VyberZPrehledu(" + caption + ")");
                         *chosen = answer.has_value();
                         if (answer) *value = *answer;
                     });
}
HRESULT HostDouble::VratHandleHlavnihoOkna(Handle* window) {
    return operation("VratHandleHlavnihoOkna", {}, [&] { need(window); *window = mainWindow_; });
}
HRESULT HostDouble::VratHandleIkony(Handle* icon) {
    return operation("VratHandleIkony", {}, [&] { need(icon); *icon = icon_; });
}
HRESULT HostDouble::ZobrazInformaci(const std::string& text) {
    return operation("ZobrazInformaci", {text}, [] {});
}
HRESULT HostDouble::ZobrazChybu(const std::string& text) {
    return operation("ZobrazChybu", {text}, [] {});
}
// defaultYes is only logged; the answer always comes from the anoNe queue.
HRESULT HostDouble::DotazAnoNe(const std::string& text, bool defaultYes, bool* yes) {
    return operation("DotazAnoNe", {text, defaultYes ? "True" : "False"}, [&] {
        need(yes);
        *yes = takeAnswer(shared_->anoNe, shared_->unscripted, "DotazAnoNe(" + text + ")");
    });
}
HRESULT HostDouble::OtevriPrehledSFiltrem(std::int32_t browse, const std::string& condition) {
    return operation("OtevriPrehledSFiltrem", {std::to_string(browse), condition}, [] {});
}
HRESULT HostDouble::VratCisloUzivatele(std::int16_t* user) {
    return operation("VratCisloUzivatele", {}, [&] { need(user); *user = user_; });
}
// An attribute never set gives an empty name with success rather than a failure.
HRESULT HostDouble::VratNazevAtributu(const std::string& attribute, std::string* publicName) {
    return operation("VratNazevAtributu", {attribute}, [&] {
        need(publicName);
        auto a = attributes_.find(attribute);
        *publicName = a == attributes_.end() ? std::string() : a->second.first;
    });
}
HRESULT HostDouble::VratKonverziAtributu(const std::string& attribute, std::string* conversion) {
    return operation("VratKonverziAtributu", {attribute}, [&] {
        need(conversion);
        auto a = attributes_.find(attribute);
        *conversion = a == attributes_.end() ? std::string() : a->second.second;
    });
}
HRESULT HostDouble::VratVerziHeliosu(std::int64_t* version) {
    return operation("VratVerziHeliosu", {}, [&] { need(version); *version = heliosVersion_; });
}
HRESULT HostDouble::VratVerziSQLServeru(std::int32_t* version) {
    return operation("VratVerziSQLServeru", {}, [&] { need(version); *version = sqlVersion_; });
}
HRESULT HostDouble::VratIDExterniAkce(std::int32_t* id) {
    return operation("VratIDExterniAkce", {}, [&] { need(id); *id = commandId_; });
}
// The queued number is returned as given, with no check; the header treats 6 as yes.
HRESULT HostDouble::DotazAnoNeStorno(const std::string& text, std::int32_t flag, std::int32_t* answer) {
    return operation("DotazAnoNeStorno", {text, std::to_string(flag)}, [&] {
        need(answer);
        *answer = takeAnswer(shared_->anoNeStorno, shared_->unscripted, "DotazAnoNeStorno(" + text + ")");
    });
}
HRESULT HostDouble::VratJmenoPrehledu(std::string* name) {
    return operation("VratJmenoPrehledu", {}, [&] { need(name); *name = browseName_; });
}
// AddRef is needed because an out interface pointer hands the caller a reference of its own; with
// no owner, *owner is null and the call still succeeds.
HRESULT HostDouble::VratHeliosVlastnik(IHelios** owner) {
    return operation("VratHeliosVlastnik", {}, [&] {
        need(owner);
        *owner = owner_.get();
        if (*owner) (*owner)->AddRef();
    });
}
HRESULT HostDouble::VratIdentituHeliosu(std::int32_t* identity) {
    return operation("VratIdentituHeliosu", {}, [&] { need(identity); *identity = identity_; });
}
// Both out values change only when the queued answer is a pair, taken as (shown, key); a nullopt
// answer leaves them untouched. The unscripted label uses the browse number.
HRESULT HostDouble::VyberZCiselniku(std::int32_t browse, const std::string& shownColumn,
                                    const std::string& keyColumn, Variant* shown, Variant* key,
                                    const std::string& condition, const std::string& title,
                                    std::int32_t reserved1, std::int32_t reserved2, bool readOnly,
                                    std::int32_t mode, bool* chosen) {
    return operation("VyberZCiselniku",
                     {std::to_string(browse), shownColumn, keyColumn, shown ? show(*shown) : "nil",
                      key ? show(*key) : "nil", condition, title, std::to_string(reserved1),
                      std::to_string(reserved2), readOnly ? "True" : "False", std::to_string(mode)},
                     [&] {
                         need(shown);
                         need(key);
                         need(chosen);
                         auto answer = takeAnswer(shared_->vyberZCiselniku, shared_->unscripted,
                                                  "VyberZCiselniku(" + std::to_string(browse) + ")");
                         *chosen = answer.has_value();
                         if (answer) {
                             *shown = answer->first;
                             *key = answer->second;
                         }
                     });
}
// Nothing is imported; ok is taken from the importujDefinici queue.
HRESULT HostDouble::ImportujDefinici(std::int32_t kind, const std::string& file, bool* ok) {
    return operation("ImportujDefinici", {std::to_string(kind), file}, [&] {
        need(ok);
        *ok = takeAnswer(shared_->importujDefinici, shared_->unscripted, "ImportujDefinici(" + file + ")");
    });
}
HRESULT HostDouble::VratNazevKonfiguracniDatabaze(std::string* name) {
    return operation("VratNazevKonfiguracniDatabaze", {}, [&] { need(name); *name = configDatabase_; });
}
HRESULT HostDouble::PrevedTabulkyDoUnicode(const std::string& tables) {
    return operation("PrevedTabulkyDoUnicode", {tables}, [] {});
}
// Only whether a controller was passed is logged.
HRESULT HostDouble::PredejController(IUnknown* controller) {
    return operation("PredejController", {controller ? "controller" : "nil"}, [] {});
}
HRESULT HostDouble::VratIdentFormulare(std::string* ident) {
    return operation("VratIdentFormulare", {}, [&] { need(ident); *ident = formIdent_; });
}
// flag is only logged. The table is filled from this context's marked IDs; an invalid table name
// or ID list throws inside the body, so the call fails after being logged.
HRESULT HostDouble::OznaceneIDDoTempTabulky(const std::string& table, std::int32_t flag) {
    return operation("OznaceneIDDoTempTabulky", {table, std::to_string(flag)}, [&] {
        const std::string batch = markedIdsBatch(table, markedIds_);
        const db::TracedBatch traced(batch);
        shared_->connection->execute(batch);
    });
}

// A valid name is letters, underscores and digits, with '#' allowed only first, and no digit first
// or right after the '#'. "#t1" passes, while "#1" and "1a" fail. The loop accepts a lone "#", so
// that name is rejected separately below.
std::string HostDouble::markedIdsBatch(const std::string& table, const std::string& markedIds) {
    bool ok = !table.empty();
    for (std::size_t i = 0; i < table.size() && ok; ++i) {
        unsigned char c = static_cast<unsigned char>(table[i]);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        ok = (i == 0 && c == '#') || letter || (digit && i > 0 && table[i - 1] != '#');
    }
    if (!ok || table == "#") throw std::invalid_argument("Neplatný název tabulky: " + table);

    // Temporary tables are looked up under tempdb, since that is where SQL Server keeps #tables.
    // The table is created when missing, and otherwise emptied before the inserts.
    const std::string objectName = table[0] == '#' ? "tempdb.." + table : table;
    std::string batch = "IF OBJECT_ID('" + objectName + "') IS NULL CREATE TABLE " + table +
                        " (ID INT NOT NULL) ELSE DELETE FROM " + table;
    std::size_t start = 0;
    // Using <= processes the item after the last comma too. An empty list gives one empty item
    // with start 0 and end equal to the size, so it is accepted with no inserts. " 5, 7" inserts 5
    // and 7, while "5,,7", "5," and ",5" throw.
    while (start <= markedIds.size()) {
        std::size_t end = markedIds.find(',', start);
        if (end == std::string::npos) end = markedIds.size();
        std::string item = markedIds.substr(start, end - start);
        // Trims spaces and tabs; an item made only of blanks becomes empty.
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) {
            long long id = 0;
            // The whole item must parse as an integer in 32-bit range: "5x" and "+5" fail, and
            // "007" is written as 7.
            auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
            if (ec != std::errc() || p != item.data() + item.size() || id < INT32_MIN || id > INT32_MAX)
                throw std::invalid_argument("Neplatné ID označeného řádku: " + item);
            // Statements are separated by CRLF.
            batch += "\r\nINSERT INTO " + table + " (ID) VALUES (" + std::to_string(id) + ")";
        } else if (end != markedIds.size() || start != 0) {
            throw std::invalid_argument("Neplatný seznam označených ID: " + markedIds);
        }
        start = end + 1;
    }
    return batch;
}

// ---------------------------------------------------------------------------------------------
// PluginLibrary

namespace {
using GetSysAndClassNameFn = std::int32_t (*)(char*);
using GetClassObjectFn = HRESULT (*)(const platform::CLSID&, const platform::IID&, void**);
using PlainFn = HRESULT (*)();
}  // namespace

// RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
// later call. RTLD_LOCAL keeps the plug-in's symbols out of the way of libraries loaded later. The
// dlerror text is included in the HostError.
PluginLibrary::PluginLibrary(const std::string& path) : path_(path) {
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* err = ::dlerror();
        throw HostError("Nelze načíst knihovnu " + path + ": " + (err ? err : "?"), platform::E_FAIL);
    }
}

// Neither method throws; a missing export gives false or null.
bool PluginLibrary::hasExport(const std::string& name) const {
    return ::dlsym(handle_, name.c_str()) != nullptr;
}

void* PluginLibrary::address(const std::string& name) const {
    return ::dlsym(handle_, name.c_str());
}

// Unlike address, a missing export raises HostError naming it.
void* PluginLibrary::symbol(const char* name) const {
    void* p = ::dlsym(handle_, name);
    if (!p) throw HostError(std::string("Knihovna neexportuje ") + name, platform::E_FAIL);
    return p;
}

// Two-call protocol: a call with nullptr gives the length, then the buffer is filled. With length
// 10, the buffer has 27 bytes filled with 0x7F; the second call must report 10 again, write '\0'
// at index 10 and none before, and leave indices 11 to 26 untouched. The text is then converted
// from ANSI.
std::string PluginLibrary::sysAndClassName() const {
    auto fn = reinterpret_cast<GetSysAndClassNameFn>(symbol("PluginGetSysAndClassName"));
    const std::int32_t length = fn(nullptr);
    if (length < 0) throw HostError("PluginGetSysAndClassName vrátil zápornou délku.", platform::E_FAIL);
    constexpr std::size_t guard = 16;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1 + guard, '\x7F');
    const std::int32_t second = fn(buffer.data());
    if (second != length)
        throw HostError("PluginGetSysAndClassName vrátil podruhé jinou délku.", platform::E_FAIL);
    if (buffer[static_cast<std::size_t>(length)] != '\0' ||
        std::memchr(buffer.data(), '\0', static_cast<std::size_t>(length)) != nullptr)
        throw HostError("PluginGetSysAndClassName neukončil text na ohlášené délce.", platform::E_FAIL);
    for (std::size_t i = static_cast<std::size_t>(length) + 1; i < buffer.size(); ++i)
        if (buffer[i] != '\x7F')
            throw HostError("PluginGetSysAndClassName zapsal za konec vyrovnávací paměti.", platform::E_FAIL);
    return platform::fromAnsi(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
}

// A failing result or a null object both throw, naming the class and the result. adopt is used
// because DllGetClassObject returns a reference already counted for the caller.
platform::ComPtr<platform::IClassFactory> PluginLibrary::classFactory(const platform::CLSID& classId) const {
    auto fn = reinterpret_cast<GetClassObjectFn>(symbol("DllGetClassObject"));
    void* out = nullptr;
    HRESULT hr = fn(classId, platform::IClassFactory::iid, &out);
    if (platform::failed(hr) || !out)
        throw HostError("DllGetClassObject selhal pro " + classId.toString() + " (" +
                            platform::formatHResult(hr) + ")", hr);
    return platform::ComPtr<platform::IClassFactory>::adopt(static_cast<platform::IClassFactory*>(out));
}

// check raises the factory's own error text. A success that returns no object is still an error,
// reported as E_POINTER.
platform::ComPtr<IHePlugin3> PluginLibrary::createPlugin(const platform::CLSID& classId) const {
    auto factory = classFactory(classId);
    void* out = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, IHePlugin3::iid, &out);
    check(hr, factory.get());
    if (!out) throw HostError("Továrna třídy nevrátila objekt.", platform::E_POINTER);
    return platform::ComPtr<IHePlugin3>::adopt(static_cast<IHePlugin3*>(out));
}

// A progId with no registration raises CLASS_E_CLASSNOTAVAILABLE instead of returning a class ID.
platform::CLSID PluginLibrary::registeredClassId(const std::string& progId) {
    auto reg = platform::readComRegistration(progId);
    if (!reg) throw HostError("Třída " + progId + " není registrována.", platform::CLASS_E_CLASSNOTAVAILABLE);
    return reg->classId;
}

// The export's result is returned as it is, unchecked, and left to the caller; a missing export
// raises HostError.
HRESULT PluginLibrary::registerServer() const {
    return reinterpret_cast<PlainFn>(symbol("DllRegisterServer"))();
}
HRESULT PluginLibrary::unregisterServer() const {
    return reinterpret_cast<PlainFn>(symbol("DllUnregisterServer"))();
}
// True only for exactly S_OK; any other result, S_FALSE included, means the library must stay
// loaded.
bool PluginLibrary::canUnloadNow() const {
    return reinterpret_cast<PlainFn>(symbol("DllCanUnloadNow"))() == platform::S_OK;
}

// A failing result becomes HostError carrying the plug-in's own error text.
void spustPlugin(IHePlugin2& plugin, IHelios* helios) {
    check(plugin.SpustPlugin(helios), &plugin);
}

}  // namespace host

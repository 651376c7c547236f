/*
 * Wraps the host's query and application interfaces so that each call either returns its result or
 * throws HostError. Every wrapper first fetches the interface through q() or h(), which throw when
 * the pointer is null, then makes the call and passes its HRESULT, together with the callee, to
 * check. Out-parameters start at a fixed default and are returned only once check has let the call
 * through. Interface pointers the host hands back are wrapped with adopt into ComPtr before they
 * are returned.
 */
#include "host/helios.h"

namespace host {

// On success this returns at once. On failure the message is the callee's own error text, or
// "Chyba " and the formatted code when the callee gives none, and the HRESULT travels with the
// exception.
void check(HRESULT hr, IUnknown* callee) {
    if (platform::succeeded(hr)) return;
    std::string text = platform::takeErrorText(callee);
    if (text.empty()) text = "Chyba " + platform::formatHResult(hr);
    throw HostError(text, hr);
}

// ---------------------------------------------------------------------------------------------

IHeQuery& HeQuery::q() const {
    // Every query method goes through here, so a HeQuery without a query throws E_POINTER before
    // it reaches the host.
    if (!q_) throw HostError("Výsledek dotazu není otevřen.", platform::E_POINTER);
    return *q_;
}

Variant HeQuery::HodnotaPodleIndexu(int index) const {
    Variant v;
    // The raw pointer is passed as the callee so that check can read the query's error text.
    check(q().HodnotaPodleIndexu(index, &v), q_.get());
    return v;
}

Variant HeQuery::HodnotaPodleJmena(const std::string& column) const {
    Variant v;
    check(q().HodnotaPodleJmena(column, &v), q_.get());
    return v;
}

bool HeQuery::JeKonec() const {
    bool atEnd = true;
    check(q().JeKonec(&atEnd), q_.get());
    return atEnd;
}

void HeQuery::Dalsi() const { check(q().Dalsi(), q_.get()); }
void HeQuery::Prvni() const { check(q().Prvni(), q_.get()); }

int HeQuery::PocetRadku() const {
    std::int32_t n = 0;
    check(q().PocetRadku(&n), q_.get());
    return n;
}

platform::ComPtr<IUnknown> HeQuery::NajdiSloupec(const std::string& column) const {
    IUnknown* field = nullptr;
    check(q().NajdiSloupec(column, &field), q_.get());
    // This is reached only after a successful call; the field pointer is wrapped as the host
    // returned it.
    return platform::ComPtr<IUnknown>::adopt(field);
}

// ---------------------------------------------------------------------------------------------

IHelios& Helios::h() const {
    if (!h_) throw HostError("Kontext Heliosu není k dispozici.", platform::E_POINTER);
    return *h_;
}

// h() runs before the call, so a null context throws E_POINTER without contacting the host; the
// macro is undefined at the end of the file.
#define HOST_CALL(expr) check(h().expr, h_.get())

Variant Helios::VratAktualniID() const { Variant v; HOST_CALL(VratAktualniID(&v)); return v; }
std::string Helios::VratOznaceneID() const { std::string s; HOST_CALL(VratOznaceneID(&s)); return s; }
int Helios::VratCisloPrehledu() const { std::int32_t n = 0; HOST_CALL(VratCisloPrehledu(&n)); return n; }
int Helios::VratIDObdobi() const { std::int32_t n = 0; HOST_CALL(VratIDObdobi(&n)); return n; }
std::string Helios::VratNazevFontu() const { std::string s; HOST_CALL(VratNazevFontu(&s)); return s; }
int Helios::VratVyskuFontu() const { std::int32_t n = 0; HOST_CALL(VratVyskuFontu(&n)); return n; }
int Helios::VratCharsetFontu() const { std::int32_t n = 0; HOST_CALL(VratCharsetFontu(&n)); return n; }
void Helios::ProvedSQL(const std::string& batch) const { HOST_CALL(ProvedSQL(batch)); }

HeQuery Helios::OtevriSQL(const std::string& batch) const {
    IHeQuery* q = nullptr;
    HOST_CALL(OtevriSQL(batch, &q));
    // A successful call that still yields no query is refused here, so every HeQuery this returns
    // holds a pointer.
    if (!q) throw HostError("Hostitel nevrátil výsledek dotazu.", platform::E_POINTER);
    return HeQuery(platform::ComPtr<IHeQuery>::adopt(q));
}

void Helios::ObnovPrehled(int mode) const { HOST_CALL(ObnovPrehled(mode)); }
void Helios::NajdiZaznam(const std::string& column, const Variant& value) const {
    HOST_CALL(NajdiZaznam(column, value));
}

bool Helios::VyberZPrehledu(int browse, const std::string& keyColumn, Variant& value,
                            const std::string& condition, const std::string& caption,
                            int flag) const {
    bool chosen = false;
    // The value is passed by address, so its content goes in as the starting value and the host's
    // choice comes back in it; the result only tells whether a row was chosen.
    HOST_CALL(VyberZPrehledu(browse, keyColumn, &value, condition, caption, flag, &chosen));
    return chosen;
}

Handle Helios::VratHandleHlavnihoOkna() const { Handle x = 0; HOST_CALL(VratHandleHlavnihoOkna(&x)); return x; }
Handle Helios::VratHandleIkony() const { Handle x = 0; HOST_CALL(VratHandleIkony(&x)); return x; }
void Helios::ZobrazInformaci(const std::string& text) const { HOST_CALL(ZobrazInformaci(text)); }
void Helios::ZobrazChybu(const std::string& text) const { HOST_CALL(ZobrazChybu(text)); }

bool Helios::DotazAnoNe(const std::string& text, bool defaultYes) const {
    bool yes = false;
    HOST_CALL(DotazAnoNe(text, defaultYes, &yes));
    return yes;
}

void Helios::OtevriPrehledSFiltrem(int browse, const std::string& condition) const {
    HOST_CALL(OtevriPrehledSFiltrem(browse, condition));
}

std::int16_t Helios::VratCisloUzivatele() const { std::int16_t n = 0; HOST_CALL(VratCisloUzivatele(&n)); return n; }
std::string Helios::VratNazevAtributu(const std::string& a) const { std::string s; HOST_CALL(VratNazevAtributu(a, &s)); return s; }
std::string Helios::VratKonverziAtributu(const std::string& a) const { std::string s; HOST_CALL(VratKonverziAtributu(a, &s)); return s; }
std::int64_t Helios::VratVerziHeliosu() const { std::int64_t n = 0; HOST_CALL(VratVerziHeliosu(&n)); return n; }
std::int32_t Helios::VratVerziSQLServeru() const { std::int32_t n = 0; HOST_CALL(VratVerziSQLServeru(&n)); return n; }
int Helios::VratIDExterniAkce() const { std::int32_t n = 0; HOST_CALL(VratIDExterniAkce(&n)); return n; }

int Helios::DotazAnoNeStorno(const std::string& text, int flag) const {
    std::int32_t answer = 0;
    // The answer is the host's code, returned unchanged, for the yes, no or cancel choice.
    HOST_CALL(DotazAnoNeStorno(text, flag, &answer));
    return answer;
}

std::string Helios::VratJmenoPrehledu() const { std::string s; HOST_CALL(VratJmenoPrehledu(&s)); return s; }

Helios Helios::VratHeliosVlastnik() const {
    IHelios* owner = nullptr;
    HOST_CALL(VratHeliosVlastnik(&owner));
    // The owner is not checked for null here, unlike OtevriSQL; a null owner gives a Helios whose
    // first call throws from h().
    return Helios(platform::ComPtr<IHelios>::adopt(owner));
}

int Helios::VratIdentituHeliosu() const { std::int32_t n = 0; HOST_CALL(VratIdentituHeliosu(&n)); return n; }

bool Helios::VyberZCiselniku(int browse, const std::string& shownColumn,
                             const std::string& keyColumn, Variant& shown, Variant& key,
                             const std::string& condition, const std::string& title,
                             int reserved1, int reserved2, bool readOnly, int mode) const {
    bool chosen = false;
    // Both shown and key are in/out values; the two reserved numbers are forwarded as they are.
    HOST_CALL(VyberZCiselniku(browse, shownColumn, keyColumn, &shown, &key, condition, title,
                              reserved1, reserved2, readOnly, mode, &chosen));
    return chosen;
}

bool Helios::ImportujDefinici(int kind, const std::string& file) const {
    bool ok = false;
    HOST_CALL(ImportujDefinici(kind, file, &ok));
    return ok;
}

std::string Helios::VratNazevKonfiguracniDatabaze() const { std::string s; HOST_CALL(VratNazevKonfiguracniDatabaze(&s)); return s; }
void Helios::PrevedTabulkyDoUnicode(const std::string& tables) const { HOST_CALL(PrevedTabulkyDoUnicode(tables)); }
void Helios::PredejController(IUnknown* controller) const { HOST_CALL(PredejController(controller)); }
std::string Helios::VratIdentFormulare() const { std::string s; HOST_CALL(VratIdentFormulare(&s)); return s; }
void Helios::OznaceneIDDoTempTabulky(const std::string& table, int flag) const {
    HOST_CALL(OznaceneIDDoTempTabulky(table, flag));
}

#undef HOST_CALL

}  // namespace host

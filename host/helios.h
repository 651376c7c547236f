#pragma once
// Throwing wrappers of the host interfaces: every operation is named as the host names it and
// raises HostError, with the text the host gave, when the host reports a failure.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/interfaces.h"

namespace host {

// A failing result of a call to the host or to a plug-in: what() is the callee's text.
class HostError : public std::runtime_error {
public:
    HostError(const std::string& text, HRESULT code) : std::runtime_error(text), code_(code) {}
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

// Raises HostError when hr fails; the text is taken through the callee. A failure without text
// gets "Chyba 0x80004005" (the result code).
void check(HRESULT hr, IUnknown* callee);

// An open result of OtevriSQL; holds its own reference.
class HeQuery {
public:
    HeQuery() = default;
    explicit HeQuery(platform::ComPtr<IHeQuery> query) : q_(std::move(query)) {}

    Variant HodnotaPodleIndexu(int index) const;
    Variant HodnotaPodleJmena(const std::string& column) const;
    bool JeKonec() const;
    void Dalsi() const;
    void Prvni() const;
    int PocetRadku() const;
    // The column's field object, empty when the result has no such column.
    platform::ComPtr<IUnknown> NajdiSloupec(const std::string& column) const;

    IHeQuery* get() const { return q_.get(); }
    explicit operator bool() const { return static_cast<bool>(q_); }

private:
    IHeQuery& q() const;
    platform::ComPtr<IHeQuery> q_;
};

// A host context; holds its own reference. Empty when made from nullptr.
class Helios {
public:
    Helios() = default;
    Helios(IHelios* helios) : h_(helios) {}
    explicit Helios(platform::ComPtr<IHelios> helios) : h_(std::move(helios)) {}

    Variant VratAktualniID() const;
    std::string VratOznaceneID() const;
    int VratCisloPrehledu() const;
    int VratIDObdobi() const;
    std::string VratNazevFontu() const;
    int VratVyskuFontu() const;
    int VratCharsetFontu() const;
    void ProvedSQL(const std::string& batch) const;
    HeQuery OtevriSQL(const std::string& batch) const;
    void ObnovPrehled(int mode) const;
    void NajdiZaznam(const std::string& column, const Variant& value) const;
    // value in/out; true when the user chose a row.
    bool VyberZPrehledu(int browse, const std::string& keyColumn, Variant& value,
                        const std::string& condition, const std::string& caption, int flag) const;
    Handle VratHandleHlavnihoOkna() const;
    Handle VratHandleIkony() const;
    void ZobrazInformaci(const std::string& text) const;
    void ZobrazChybu(const std::string& text) const;
    bool DotazAnoNe(const std::string& text, bool defaultYes = true) const;
    void OtevriPrehledSFiltrem(int browse, const std::string& condition) const;
    std::int16_t VratCisloUzivatele() const;
    std::string VratNazevAtributu(const std::string& attribute) const;
    std::string VratKonverziAtributu(const std::string& attribute) const;
    std::int64_t VratVerziHeliosu() const;
    std::int32_t VratVerziSQLServeru() const;
    int VratIDExterniAkce() const;
    int DotazAnoNeStorno(const std::string& text, int flag) const;  // 6 = yes
    std::string VratJmenoPrehledu() const;
    Helios VratHeliosVlastnik() const;  // empty when there is no owner
    int VratIdentituHeliosu() const;
    // shown and key in/out; true when the user chose a row.
    bool VyberZCiselniku(int browse, const std::string& shownColumn, const std::string& keyColumn,
                         Variant& shown, Variant& key, const std::string& condition,
                         const std::string& title, int reserved1, int reserved2, bool readOnly,
                         int mode) const;
    bool ImportujDefinici(int kind, const std::string& file) const;
    std::string VratNazevKonfiguracniDatabaze() const;
    void PrevedTabulkyDoUnicode(const std::string& tables) const;
    void PredejController(IUnknown* controller) const;
    std::string VratIdentFormulare() const;
    void OznaceneIDDoTempTabulky(const std::string& table, int flag) const;

    IHelios* get() const { return h_.get(); }
    const platform::ComPtr<IHelios>& ptr() const { return h_; }
    explicit operator bool() const { return static_cast<bool>(h_); }
    // The same interface reference.
    bool operator==(const Helios& other) const { return h_.get() == other.h_.get(); }

private:
    IHelios& h() const;
    platform::ComPtr<IHelios> h_;
};

}  // namespace host

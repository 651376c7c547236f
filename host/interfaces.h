#pragma once
// The interfaces through which the Helios host and a plug-in meet, in the host's slot order
// (IUnknown takes slots 0 to 2). Slots whose operation the plug-ins never call are reserved
// placeholders: they keep the order and answer E_NOTIMPL.
//
// Every operation returns an HRESULT; results come back through out-parameters. A failing
// result carries its text through platform::takeErrorText(callee). Texts are UTF-8; Variants
// are platform::Variant. Code of the plug-ins calls these through the throwing wrappers of
// host/helios.h.

#include <cstdint>
#include <string>

#include "platform/com.h"
#include "platform/variant.h"

namespace host {

using platform::HRESULT;
using platform::IID;
using platform::IUnknown;
using platform::Variant;

// Opaque handles of the host's windows and icons.
using Handle = std::uintptr_t;

#define HOST_RESERVED_SLOT(n) \
    virtual HRESULT Vyhrazeno##n() { return platform::E_NOTIMPL; }

// The result of one batch opened by IHelios::OtevriSQL; it starts on its first row.
class IHeQuery : public IUnknown {
public:
    static constexpr IID iid = platform::guid("{5B0E6C1D-3F7A-4C2E-9D41-0A8E2F6B7C13}");
    static bool supports(const IID& id) { return id == iid || IUnknown::supports(id); }

    virtual HRESULT HodnotaPodleIndexu(std::int32_t index, Variant* value) = 0;      // 3, index from 0
    virtual HRESULT HodnotaPodleJmena(const std::string& column, Variant* value) = 0; // 4
    virtual HRESULT JeKonec(bool* atEnd) = 0;                                       // 5
    virtual HRESULT Dalsi() = 0;                                                    // 6
    virtual HRESULT Prvni() = 0;                                                    // 7
    virtual HRESULT PocetRadku(std::int32_t* count) = 0;                            // 8
    HOST_RESERVED_SLOT(09)
    HOST_RESERVED_SLOT(10)
    HOST_RESERVED_SLOT(11)
    HOST_RESERVED_SLOT(12)
    // The column's field object, or nullptr when the result has no such column.
    virtual HRESULT NajdiSloupec(const std::string& column, IUnknown** field) = 0;  // 13

protected:
    ~IHeQuery() = default;
};

// The context of one host command.
class IHelios : public IUnknown {
public:
    static constexpr IID iid = platform::guid("{9E2F4A61-7B3C-4D85-A1E0-6C5D8B2F3A47}");
    static bool supports(const IID& id) { return id == iid || IUnknown::supports(id); }

    virtual HRESULT VratAktualniID(Variant* id) = 0;              // 3: Null or Empty: none
    virtual HRESULT VratOznaceneID(std::string* ids) = 0;         // 4: "1,2,3"; empty: none
    virtual HRESULT VratCisloPrehledu(std::int32_t* browse) = 0;  // 5: 871 is the plug-in browse
    HOST_RESERVED_SLOT(06)
    HOST_RESERVED_SLOT(07)
    HOST_RESERVED_SLOT(08)
    HOST_RESERVED_SLOT(09)
    virtual HRESULT VratIDObdobi(std::int32_t* id) = 0;           // 10
    HOST_RESERVED_SLOT(11)
    HOST_RESERVED_SLOT(12)
    HOST_RESERVED_SLOT(13)
    HOST_RESERVED_SLOT(14)
    virtual HRESULT VratNazevFontu(std::string* name) = 0;        // 15
    virtual HRESULT VratVyskuFontu(std::int32_t* height) = 0;     // 16
    virtual HRESULT VratCharsetFontu(std::int32_t* charset) = 0;  // 17
    virtual HRESULT ProvedSQL(const std::string& batch) = 0;      // 18
    virtual HRESULT OtevriSQL(const std::string& batch, IHeQuery** result) = 0;  // 19
    virtual HRESULT ObnovPrehled(std::int32_t mode) = 0;          // 20: -1 after inserts, else 0
    virtual HRESULT NajdiZaznam(const std::string& column, const Variant& value) = 0;  // 21
    // 22: value in/out (the key of the chosen row); chosen false when the user cancelled.
    virtual HRESULT VyberZPrehledu(std::int32_t browse, const std::string& keyColumn,
                                   Variant* value, const std::string& condition,
                                   const std::string& caption, std::int32_t flag,
                                   bool* chosen) = 0;
    virtual HRESULT VratHandleHlavnihoOkna(Handle* window) = 0;   // 23
    virtual HRESULT VratHandleIkony(Handle* icon) = 0;            // 24
    virtual HRESULT ZobrazInformaci(const std::string& text) = 0; // 25
    virtual HRESULT ZobrazChybu(const std::string& text) = 0;     // 26
    virtual HRESULT DotazAnoNe(const std::string& text, bool defaultYes, bool* yes) = 0;  // 27
    virtual HRESULT OtevriPrehledSFiltrem(std::int32_t browse, const std::string& condition) = 0;  // 28
    HOST_RESERVED_SLOT(29)
    HOST_RESERVED_SLOT(30)
    HOST_RESERVED_SLOT(31)
    HOST_RESERVED_SLOT(32)
    virtual HRESULT VratCisloUzivatele(std::int16_t* user) = 0;   // 33
    // 34, 35: attribute as table "." column
    virtual HRESULT VratNazevAtributu(const std::string& attribute, std::string* publicName) = 0;
    virtual HRESULT VratKonverziAtributu(const std::string& attribute, std::string* conversion) = 0;
    HOST_RESERVED_SLOT(36)
    virtual HRESULT VratVerziHeliosu(std::int64_t* version) = 0;     // 37
    virtual HRESULT VratVerziSQLServeru(std::int32_t* version) = 0;  // 38
    virtual HRESULT VratIDExterniAkce(std::int32_t* id) = 0;         // 39: TabExtKom ID or special code
    // 40: answer 6 = yes (7 no, 2 cancel)
    virtual HRESULT DotazAnoNeStorno(const std::string& text, std::int32_t flag,
                                     std::int32_t* answer) = 0;
    HOST_RESERVED_SLOT(41)
    virtual HRESULT VratJmenoPrehledu(std::string* name) = 0;        // 42
    HOST_RESERVED_SLOT(43)
    HOST_RESERVED_SLOT(44)
    virtual HRESULT VratHeliosVlastnik(IHelios** owner) = 0;         // 45: nullptr when none
    virtual HRESULT VratIdentituHeliosu(std::int32_t* identity) = 0; // 46
    // 47: shown and key in/out; chosen false when the user cancelled.
    virtual HRESULT VyberZCiselniku(std::int32_t browse, const std::string& shownColumn,
                                    const std::string& keyColumn, Variant* shown, Variant* key,
                                    const std::string& condition, const std::string& title,
                                    std::int32_t reserved1, std::int32_t reserved2, bool readOnly,
                                    std::int32_t mode, bool* chosen) = 0;
    virtual HRESULT ImportujDefinici(std::int32_t kind, const std::string& file, bool* ok) = 0;  // 48
    HOST_RESERVED_SLOT(49)
    HOST_RESERVED_SLOT(50)
    HOST_RESERVED_SLOT(51)
    HOST_RESERVED_SLOT(52)
    HOST_RESERVED_SLOT(53)
    HOST_RESERVED_SLOT(54)
    HOST_RESERVED_SLOT(55)
    virtual HRESULT VratNazevKonfiguracniDatabaze(std::string* name) = 0;  // 56
    HOST_RESERVED_SLOT(57)
    HOST_RESERVED_SLOT(58)
    HOST_RESERVED_SLOT(59)
    HOST_RESERVED_SLOT(60)
    HOST_RESERVED_SLOT(61)
    HOST_RESERVED_SLOT(62)
    HOST_RESERVED_SLOT(63)
    HOST_RESERVED_SLOT(64)
    HOST_RESERVED_SLOT(65)
    HOST_RESERVED_SLOT(66)
    HOST_RESERVED_SLOT(67)
    HOST_RESERVED_SLOT(68)
    HOST_RESERVED_SLOT(69)
    HOST_RESERVED_SLOT(70)
    HOST_RESERVED_SLOT(71)
    HOST_RESERVED_SLOT(72)
    HOST_RESERVED_SLOT(73)
    virtual HRESULT PrevedTabulkyDoUnicode(const std::string& tables) = 0;  // 74: "dbo.A,dbo.B"
    HOST_RESERVED_SLOT(75)
    HOST_RESERVED_SLOT(76)
    HOST_RESERVED_SLOT(77)
    HOST_RESERVED_SLOT(78)
    HOST_RESERVED_SLOT(79)
    HOST_RESERVED_SLOT(80)
    HOST_RESERVED_SLOT(81)
    HOST_RESERVED_SLOT(82)
    virtual HRESULT PredejController(IUnknown* controller) = 0;   // 83
    virtual HRESULT VratIdentFormulare(std::string* ident) = 0;   // 84
    // 85: the host creates or empties the temporary table (one column ID) and fills it with the
    // IDs of the marked rows, on this context's session.
    virtual HRESULT OznaceneIDDoTempTabulky(const std::string& table, std::int32_t flag) = 0;

protected:
    ~IHelios() = default;
};

// Implemented by the plug-in.
class IHePlugin2 : public IUnknown {
public:
    static constexpr IID iid = platform::guid("{473C7D89-F220-497E-8E8E-9B1905FACB0D}");
    static bool supports(const IID& id) { return id == iid || IUnknown::supports(id); }

    virtual HRESULT SpustPlugin(IHelios* helios) = 0;               // 3
    virtual HRESULT VratIdentifikaciPartnera(std::string* text) = 0;  // 4

protected:
    ~IHePlugin2() = default;
};

class IHePlugin3 : public IHePlugin2 {
public:
    static constexpr IID iid = platform::guid("{B1368F77-DE3D-4EBD-A29C-27115B4D5437}");
    static bool supports(const IID& id) { return id == iid || IHePlugin2::supports(id); }

    virtual HRESULT VratVerziKompilatoru(float* value) = 0;  // 5

protected:
    ~IHePlugin3() = default;
};

#undef HOST_RESERVED_SLOT

}  // namespace host

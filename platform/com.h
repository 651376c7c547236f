#pragma once
// A small COM layer of our own: GUIDs, result codes, the IUnknown-style base with reference
// counting, the class factory, the error text of a failing call and the registration file of an
// in-process server.
//
// Interfaces are abstract classes whose virtual functions keep the host's slot order: IUnknown
// has no virtual destructor, so QueryInterface, AddRef and Release are slots 0, 1 and 2 and the
// first function an interface declares is slot 3.
//
// Error text of a failing call. The callee of a failing call stores the failure's text in a
// per-thread slot of its own module (setErrorText) and returns a failing HRESULT; the caller's
// wrapper then takes the text through the callee object itself (takeErrorText(callee)), which
// asks the object for IErrorText and so reads the slot of the module that set it. This works
// across shared libraries that each carry their own copy of this layer.
//
// No C++ exception may cross an interface call: implementations run their body in safeCall(),
// which turns an exception into a failing HRESULT with the exception's text.
//
// Registration: DllRegisterServer writes one small registry file per class into the folder
// named by the environment variable HELIOS_COM_REGISTRY (see registerServer below).

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

constexpr bool succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool failed(HRESULT hr) { return hr < 0; }

// "0x80004005"
std::string formatHResult(HRESULT hr);

struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    constexpr bool operator==(const GUID& other) const {
        if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3) return false;
        for (int i = 0; i < 8; ++i)
            if (data4[i] != other.data4[i]) return false;
        return true;
    }
    constexpr bool isNull() const { return *this == GUID{}; }

    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case); nothing
    // when the text has another form.
    static std::optional<GUID> parse(std::string_view text);
    // As parse, but raises std::invalid_argument naming the text.
    static GUID fromString(std::string_view text);
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits.
    std::string toString() const;
};

using IID = GUID;
using CLSID = GUID;

namespace detail {
constexpr int hexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : throw "invalid hex digit in GUID";
}
constexpr std::uint64_t hexAt(const char* s, int pos, int digits) {
    std::uint64_t v = 0;
    for (int i = 0; i < digits; ++i) v = v * 16 + static_cast<std::uint64_t>(hexValue(s[pos + i]));
    return v;
}
}  // namespace detail

// A GUID constant from its braced text, checked at compile time:
// constexpr GUID x = guid("{473C7D89-F220-497E-8E8E-9B1905FACB0D}");
consteval GUID guid(const char (&s)[39]) {
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
        throw "invalid GUID text";
    GUID g;
    g.data1 = static_cast<std::uint32_t>(detail::hexAt(s, 1, 8));
    g.data2 = static_cast<std::uint16_t>(detail::hexAt(s, 10, 4));
    g.data3 = static_cast<std::uint16_t>(detail::hexAt(s, 15, 4));
    g.data4[0] = static_cast<std::uint8_t>(detail::hexAt(s, 20, 2));
    g.data4[1] = static_cast<std::uint8_t>(detail::hexAt(s, 22, 2));
    for (int i = 0; i < 6; ++i) g.data4[2 + i] = static_cast<std::uint8_t>(detail::hexAt(s, 25 + 2 * i, 2));
    return g;
}

// ---------------------------------------------------------------------------------------------
// Interfaces

class IUnknown {
public:
    static constexpr IID iid = guid("{00000000-0000-0000-C000-000000000046}");
    static bool supports(const IID& id) { return id == iid; }

    virtual HRESULT QueryInterface(const IID& id, void** out) = 0;  // slot 0
    virtual std::uint32_t AddRef() = 0;                              // slot 1
    virtual std::uint32_t Release() = 0;                             // slot 2

protected:
    ~IUnknown() = default;  // objects are freed by Release, never through an interface
};

// The stand-in for COM error information: answers the text of the last failing call of this
// object's module on this thread, and clears it.
class IErrorText : public IUnknown {
public:
    static constexpr IID iid = guid("{6D3A1F52-8C0B-4E47-9B0E-3F2A7C51D9E4}");
    static bool supports(const IID& id) { return id == iid || IUnknown::supports(id); }

    virtual HRESULT TakeErrorText(std::string* text) = 0;  // slot 3

protected:
    ~IErrorText() = default;
};

class IClassFactory : public IUnknown {
public:
    static constexpr IID iid = guid("{00000001-0000-0000-C000-000000000046}");
    static bool supports(const IID& id) { return id == iid || IUnknown::supports(id); }

    virtual HRESULT CreateInstance(IUnknown* outer, const IID& id, void** out) = 0;  // slot 3
    virtual HRESULT LockServer(bool lock) = 0;                                      // slot 4

protected:
    ~IClassFactory() = default;
};

// ---------------------------------------------------------------------------------------------
// Error text of a failing call (per thread, per module)

void setErrorText(std::string text);
// Takes and clears this module's text.
std::string takeErrorText();
void clearErrorText();
// Takes the text of the failing call through the callee (its IErrorText); empty when the
// callee gives none.
std::string takeErrorText(IUnknown* callee);

// Runs body() and answers S_OK, or its HRESULT when it returns one. An exception becomes a
// failing result: its what() is stored with setErrorText and E_FAIL returned (an unknown
// exception gets the text "Neznámá chyba."). Nothing escapes.
template <class F>
HRESULT safeCall(F&& body) noexcept {
    try {
        clearErrorText();
        if constexpr (std::is_same_v<decltype(body()), HRESULT>) {
            return body();
        } else {
            body();
            return S_OK;
        }
    } catch (const std::exception& e) {
        setErrorText(e.what());
    } catch (...) {
        setErrorText("Neznámá chyba.");
    }
    return E_FAIL;
}

// ---------------------------------------------------------------------------------------------
// Reference-counted objects

// Counts the live COM objects and server locks of this module (DllCanUnloadNow).
std::int64_t liveObjectCount();
void objectCreated();
void objectDestroyed();
void lockServer(bool lock);

// Base of an object implementing the given interfaces (each derived from IUnknown and giving
// `static bool supports(const IID&)`). Also answers IErrorText. The count starts at 0: hold
// new objects in a ComPtr at once. Release frees the object when the count reaches 0.
template <class... Interfaces>
class ComObject : public Interfaces..., public IErrorText {
public:
    ComObject() { objectCreated(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() { objectDestroyed(); }

    HRESULT QueryInterface(const IID& id, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (id == IUnknown::iid) {
            *out = static_cast<IUnknown*>(static_cast<IErrorText*>(this));
        } else if (id == IErrorText::iid) {
            *out = static_cast<IErrorText*>(this);
        } else {
            *out = findInterface(id);
        }
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT TakeErrorText(std::string* text) override {
        if (!text) return E_POINTER;
        *text = takeErrorText();
        return S_OK;
    }

protected:
    virtual void* findInterface(const IID& id) {
        void* found = nullptr;
        ((found = found ? found : (Interfaces::supports(id) ? static_cast<Interfaces*>(this) : nullptr)), ...);
        return found;
    }

private:
    std::atomic<std::uint32_t> refs_{0};
};

// A counted reference to an interface (like a Delphi interface variable).
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }  // takes a new reference
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get())) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    // Adopts a reference the caller already owns (an out-parameter of an interface call).
    static ComPtr adopt(T* p) { ComPtr r; r.p_ = p; return r; }
    // The address for an out-parameter; releases what was held first.
    T** put() { reset(); return &p_; }
    void reset() { if (p_) std::exchange(p_, nullptr)->Release(); }
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const ComPtr& o) const { return p_ == o.p_; }

    // QueryInterface for U; empty when the object does not answer it.
    template <class U>
    ComPtr<U> query() const {
        void* out = nullptr;
        if (!p_ || failed(p_->QueryInterface(U::iid, &out)) || !out) return {};
        return ComPtr<U>::adopt(static_cast<U*>(out));
    }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
ComPtr<T> makeComObject(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// ---------------------------------------------------------------------------------------------
// Registration file of an in-process server

enum class ThreadingModel { Single, Apartment, Free, Both };
const char* threadingModelName(ThreadingModel model);  // "Single", "Apartment", ...

struct ComRegistration {
    std::string progId;       // system name "." class name
    CLSID classId;
    std::string className;
    std::string description;
    std::string libraryPath;  // full path of the shared library
    ThreadingModel threadingModel = ThreadingModel::Apartment;
};

// The registry folder: $HELIOS_COM_REGISTRY; raises std::runtime_error when it is not set.
std::string comRegistryFolder();

// Writes <folder>/<ProgID>.reg, UTF-8, lines ending in "\n":
//   [<ProgID>]
//   ProgID=<ProgID>
//   CLSID={...}
//   ClassName=<class name>
//   Description=<description>
//   Library=<library path>
//   ThreadingModel=<model>
// complete or not at all (written to a temporary name and renamed). Raises std::runtime_error
// on failure or when the ProgID could not be a file name (empty, "/", "..", control characters).
void writeComRegistration(const ComRegistration& registration);
// Removes the file of the ProgID; nothing when it does not exist.
void removeComRegistration(const std::string& progId);
// Reads the file of the ProgID; nothing when it does not exist. Raises std::runtime_error when it
// exists but is malformed.
std::optional<ComRegistration> readComRegistration(const std::string& progId);

}  // namespace platform

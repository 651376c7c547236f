#pragma once
// The client of the translation portal, a SOAP 1.2 web service (document style, UTF-8): the
// remotable classes, the service interface wsSoap and its connection.
//
// Every property of the remotable classes but the integers is sent only when it has been set
// (std::optional: a value that was never set is left out of the message).
//
// The portal is reached only over HTTPS with the peer's certificate and host name verified. Its
// address is a setting: the environment variable HELIOS_PORTAL_PREKLADU names the server
// (scheme and host, optionally a port, e.g. "https://preklady.example.cz:8443"); the service
// lies at the path "/preklady/wsTranslationPortal.asmx" of it. HELIOS_PORTAL_PREKLADU_CA may
// name a file of certificate authorities to trust instead of the system's. The password
// travels only inside the request body over the encrypted connection: it is never logged,
// shown or stored, and no failure text contains it.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plg {

// The target namespace of every type and element; the SOAP action of an operation is this
// namespace followed by the operation's name.
extern const char* const JmennyProstorPortalu;
// The service's path on the portal's server.
extern const char* const CestaSluzbyPortalu;

// A failure of a portal call: connection, certificate, HTTP status or a SOAP fault.
class PortalChyba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Text {
    std::optional<std::string> ID;
    std::optional<std::string> CZ, I, EN, DE, SK, PL, RO;  // UTF-8 bytes
    std::optional<std::string> A, C;
};

struct Language {
    int ID = 0;
    std::optional<std::string> SysName, PubName;
};

struct TrText {
    std::optional<std::string> I;
    std::optional<std::string> T;  // bytes
};

struct CommitResult {
    int New = 0, Changed = 0, Activated = 0, Deactivated = 0, InfosChanged = 0, AuthorsChanged = 0,
        CategoriesChanged = 0;
};

struct OldText {
    std::optional<std::string> ID;
    std::optional<std::string> CZ, SK, EN, DE, PL, RO, RU;  // bytes
};

// The portal's kinds of language file; the system sends only a plug-in language library.
enum class TypeOfFile { HeliosOrangePluginLangDll };
const char* NazevTypeOfFile(TypeOfFile typ);

// The service address: the server of the setting (or the given one) + the service path, with
// "?WSDL" for the service description.
std::string AdresaPortalu(bool popis = false);

// The HTTP connection (THTTPRIO's transport): one session, its cookies kept between calls, the
// user agent the plug-in's system name.
class TSpojeniPortalu {
public:
    explicit TSpojeniPortalu(std::string userAgent);
    ~TSpojeniPortalu();
    TSpojeniPortalu(const TSpojeniPortalu&) = delete;
    TSpojeniPortalu& operator=(const TSpojeniPortalu&) = delete;

    // Posts the SOAP envelope; the answer's body. Non-HTTPS addresses are refused; any HTTP
    // status but 200 and 500 (a SOAP fault) raises PortalChyba.
    std::string Posli(const std::string& adresa, const std::string& akce, const std::string& obalka);

    const std::string& UserAgent() const { return userAgent_; }
    // A file of trusted certificate authorities (empty: the setting, else the system's).
    std::string SouborCA;

private:
    std::string userAgent_;
    void* curl_ = nullptr;
};

// The service interface.
class wsSoap {
public:
    wsSoap(TSpojeniPortalu& spojeni, std::string adresa);

    void Login(const std::string& LoginName, const std::string& Password, int ApiVer);
    void Logoff();
    std::vector<Language> GetLanguages();
    std::string GetLanguageFile(int Language, TypeOfFile Typ);
    void PutTexts(const std::vector<Text>& Texts);
    std::vector<OldText> CheckTexts();
    CommitResult Commit(const std::vector<std::string>& ResolveByDeleting,
                        const std::vector<std::string>& ResolveByPreserving);
    std::vector<TrText> GetTexts(int Language);

    const std::string& Adresa() const { return adresa_; }

private:
    TSpojeniPortalu& spojeni_;
    std::string adresa_;
};

}  // namespace plg

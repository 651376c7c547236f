/*
 * Calls the translation portal's SOAP 1.2 web service over HTTPS. Each wsSoap method builds a
 * request envelope with obalka and sends it through the shared TSpojeniPortalu. That connection
 * reuses one libcurl handle for every call and keeps cookies in memory between calls. The answer
 * is unpacked with odpoved and the cti helpers. The failures checked along the way (no address,
 * transport errors, HTTP status, malformed XML, SOAP faults, bad Base64 or numbers) surface as
 * PortalChyba. The connection is held by reference, so it must outlive every wsSoap built on it.
 */
#include "framework/core/portal_prekladu.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include "framework/core/general/general.h"

namespace plg {

// Serves both as the default xmlns of each operation element and as the prefix of the SOAP action,
// which is this string followed by the operation name.
const char* const JmennyProstorPortalu = "http://preklady.helios-edi.cz/";
const char* const CestaSluzbyPortalu = "/preklady/wsTranslationPortal.asmx";

namespace {

constexpr const char* Soap12 = "http://www.w3.org/2003/05/soap-envelope";

// Returns "" both for an unset variable and for one set to an empty value; callers cannot tell the
// two apart.
std::string nastaveni(const char* jmeno)
{
    const char* v = std::getenv(jmeno);
    return v ? std::string(v) : std::string();
}

// libcurl write callback that appends each received chunk to the std::string given as WRITEDATA.
// Returning the full byte count tells libcurl that everything was consumed; any other value would
// abort the transfer.
size_t zapisOdpovedi(char* data, size_t velikost, size_t pocet, void* cil)
{
    static_cast<std::string*>(cil)->append(data, velikost * pocet);
    return velikost * pocet;
}

// The request envelope; fill adds the operation's parameters to its element.
std::string obalka(const std::string& operace, const std::function<void(pugi::xml_node)>& fill)
{
    // For "Logoff" without fill this produces the declaration, then soap12:Envelope, soap12:Body
    // and an empty Logoff element carrying the portal namespace. It is saved without indentation.
    // Child elements added by fill carry no prefix and so inherit that namespace.
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto env = doc.append_child("soap12:Envelope");
    env.append_attribute("xmlns:soap12") = Soap12;
    auto op = env.append_child("soap12:Body").append_child(operace.c_str());
    op.append_attribute("xmlns") = JmennyProstorPortalu;
    if (fill) fill(op);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

void text(pugi::xml_node rodic, const char* jmeno, const std::string& hodnota)
{
    rodic.append_child(jmeno).text().set(hodnota.c_str());
}
// An absent value omits the element entirely, while an empty string still writes an empty element.
void volitelny(pugi::xml_node rodic, const char* jmeno, const std::optional<std::string>& hodnota)
{
    if (hodnota) text(rodic, jmeno, *hodnota);
}
void bajty(pugi::xml_node rodic, const char* jmeno, const std::optional<std::string>& hodnota)
{
    if (hodnota) text(rodic, jmeno, Base64(*hodnota));
}

// "soap:Body" becomes "Body", and a name without a colon is returned unchanged. Answers are
// therefore matched by local name only, whatever prefix the server uses.
std::string mistniJmeno(const char* jmeno)
{
    const char* dvojtecka = std::strchr(jmeno, ':');
    return dvojtecka ? dvojtecka + 1 : jmeno;
}

// Returns a null node when no element child matches. pugixml treats operations on a null node as
// empty, so chained lookups over a missing result give empty lists instead of crashing.
pugi::xml_node dite(pugi::xml_node uzel, const char* jmeno)
{
    for (pugi::xml_node d = uzel.first_child(); d; d = d.next_sibling())
        if (d.type() == pugi::node_element && mistniJmeno(d.name()) == jmeno) return d;
    return {};
}

std::vector<pugi::xml_node> deti(pugi::xml_node uzel, const char* jmeno)
{
    std::vector<pugi::xml_node> v;
    for (pugi::xml_node d = uzel.first_child(); d; d = d.next_sibling())
        if (d.type() == pugi::node_element && mistniJmeno(d.name()) == jmeno) v.push_back(d);
    return v;
}

// nullopt means the element is missing; an element that is present but empty yields "".
std::optional<std::string> cti(pugi::xml_node uzel, const char* jmeno)
{
    pugi::xml_node d = dite(uzel, jmeno);
    if (!d) return std::nullopt;
    return std::string(d.text().get());
}

// A missing element gives nullopt, while one whose text Base64Dekoduj rejects raises PortalChyba
// rather than being skipped.
std::optional<std::string> ctiBajty(pugi::xml_node uzel, const char* jmeno)
{
    std::optional<std::string> t = cti(uzel, jmeno);
    if (!t) return std::nullopt;
    std::optional<std::string> b = Base64Dekoduj(*t);
    if (!b) throw PortalChyba("Odpověď portálu překladů není platná: prvek " + std::string(jmeno) +
                              " nenese data v kódování Base64.");
    return b;
}

// A missing element counts as 0. The text must be consumed whole: "12" gives 12, while "12a" stops
// at position 2 and is rejected. Text that std::stoi cannot parse or that is out of range ends in
// the same PortalChyba.
int ctiCislo(pugi::xml_node uzel, const char* jmeno)
{
    std::optional<std::string> t = cti(uzel, jmeno);
    if (!t) return 0;
    try {
        std::size_t pozice = 0;
        const int v = std::stoi(*t, &pozice);
        if (pozice == t->size()) return v;
    } catch (...) {
    }
    throw PortalChyba("Odpověď portálu překladů není platná: prvek " + std::string(jmeno) +
                      " nenese celé číslo.");
}

// The answer's document; a SOAP fault raises its reason.
pugi::xml_node odpoved(pugi::xml_document& doc, const std::string& telo, const std::string& operace)
{
    if (!doc.load_buffer(telo.data(), telo.size()))
        throw PortalChyba("Odpověď portálu překladů na " + operace + " není platné XML.");
    pugi::xml_node env = doc.document_element();
    pugi::xml_node body = env && mistniJmeno(env.name()) == "Envelope" ? dite(env, "Body") : pugi::xml_node();
    if (!body) throw PortalChyba("Odpověď portálu překladů na " + operace + " není obálka SOAP.");
    if (pugi::xml_node fault = dite(body, "Fault")) {
        std::string duvod;
        // A fault's reason comes from Reason/Text; if it is missing or empty, a fixed "no reason
        // given" text is used.
        if (pugi::xml_node reason = dite(fault, "Reason"))
            if (pugi::xml_node t = dite(reason, "Text")) duvod = t.text().get();
        if (duvod.empty()) duvod = "bez udání důvodu";
        throw PortalChyba("Portál překladů odmítl " + operace + ": " + duvod);
    }
    pugi::xml_node r = dite(body, (operace + "Response").c_str());
    if (!r) throw PortalChyba("Odpověď portálu překladů na " + operace + " neobsahuje výsledek.");
    return r;
}

}  // namespace

// Every TypeOfFile value maps to the same file type name.
const char* NazevTypeOfFile(TypeOfFile) { return "HeliosOrangePluginLangDll"; }

std::string AdresaPortalu(bool popis)
{
    std::string server = nastaveni("HELIOS_PORTAL_PREKLADU");
    const std::size_t od = server.find_first_not_of(" \t\r\n");
    // A value made only of whitespace becomes "". Otherwise surrounding spaces, tabs and line
    // breaks are cut off.
    server = od == std::string::npos ? std::string() : server.substr(od, server.find_last_not_of(" \t\r\n") + 1 - od);
    // No built-in server: the password must go only to the portal the administrator named.
    if (server.empty())
        throw PortalChyba("Adresa portálu překladů není nastavena (proměnná prostředí HELIOS_PORTAL_PREKLADU).");
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server + CestaSluzbyPortalu + (popis ? "?WSDL" : "");
}

TSpojeniPortalu::TSpojeniPortalu(std::string userAgent) : userAgent_(std::move(userAgent))
{
    curl_ = curl_easy_init();
    if (!curl_) throw PortalChyba("Spojení s portálem překladů nelze vytvořit.");
    CURL* c = static_cast<CURL*>(curl_);
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // the session's cookies, in memory only
}

TSpojeniPortalu::~TSpojeniPortalu() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

std::string TSpojeniPortalu::Posli(const std::string& adresa, const std::string& akce, const std::string& obalka)
{
    // A plain http address is rejected before any request is made, and the protocol options below
    // limit the transfer and any redirect to https as well.
    if (adresa.rfind("https://", 0) != 0)
        throw PortalChyba("Adresa portálu překladů musí začínat https:// (" + adresa + ").");
    CURL* c = static_cast<CURL*>(curl_);
    const std::string typ = "Content-Type: application/soap+xml; charset=utf-8; action=\"" + akce + "\"";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> hlavicky(
        curl_slist_append(nullptr, typ.c_str()), curl_slist_free_all);
    std::string telo;
    char chyba[CURL_ERROR_SIZE] = {};
    // The SouborCA member takes precedence over the environment variable. If both are empty,
    // libcurl uses its own default CA store.
    const std::string ca = !SouborCA.empty() ? SouborCA : nastaveni("HELIOS_PORTAL_PREKLADU_CA");
    curl_easy_setopt(c, CURLOPT_URL, adresa.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hlavicky.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, obalka.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(obalka.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, zapisOdpovedi);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &telo);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, chyba);
    // NOSIGNAL keeps libcurl from using signals for its timeouts. The connection may take 20
    // seconds and the whole exchange 300 seconds.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    const CURLcode rc = curl_easy_perform(c);
    // These options point at locals that die when Posli returns, and the handle is reused by the
    // next call. They are cleared right after perform, before any error is thrown.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (rc != CURLE_OK)
        throw PortalChyba("Spojení s portálem překladů (" + adresa + ") selhalo: " +
                          (chyba[0] ? std::string(chyba) : std::string(curl_easy_strerror(rc))));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Status 500 is let through because SOAP 1.2 faults arrive with it; odpoved then turns the
    // fault's reason into the exception.
    if (status != 200 && status != 500)
        throw PortalChyba("Portál překladů odpověděl stavem HTTP " + std::to_string(status) + ".");
    return telo;
}

// An empty address is resolved once, here, from HELIOS_PORTAL_PREKLADU, so construction throws if
// that variable is unset.
wsSoap::wsSoap(TSpojeniPortalu& spojeni, std::string adresa)
    : spojeni_(spojeni), adresa_(adresa.empty() ? AdresaPortalu() : std::move(adresa))
{
}

namespace {

// One call: the answer's operation element (kept alive by doc).
pugi::xml_node volej(TSpojeniPortalu& s, const std::string& adresa, pugi::xml_document& doc,
                     const std::string& operace, const std::function<void(pugi::xml_node)>& fill)
{
    // For "GetTexts" the action is JmennyProstorPortalu followed by "GetTexts", and odpoved looks
    // for "GetTextsResponse".
    const std::string telo = s.Posli(adresa, JmennyProstorPortalu + operace, obalka(operace, fill));
    return odpoved(doc, telo, operace);
}

}  // namespace

// Nothing is read from the answer. The call succeeds when no exception is thrown, and any session
// the server sets stays in the connection's cookies.
void wsSoap::Login(const std::string& LoginName, const std::string& Password, int ApiVer)
{
    pugi::xml_document doc;
    volej(spojeni_, adresa_, doc, "Login", [&](pugi::xml_node op) {
        text(op, "LoginName", LoginName);
        text(op, "Password", Password);
        text(op, "ApiVer", std::to_string(ApiVer));
    });
}

void wsSoap::Logoff()
{
    pugi::xml_document doc;
    volej(spojeni_, adresa_, doc, "Logoff", nullptr);
}

std::vector<Language> wsSoap::GetLanguages()
{
    pugi::xml_document doc;
    pugi::xml_node r = dite(volej(spojeni_, adresa_, doc, "GetLanguages", nullptr), "GetLanguagesResult");
    std::vector<Language> v;
    for (pugi::xml_node n : deti(r, "Language")) {
        Language l;
        // A language without an ID element gets 0; missing names stay nullopt.
        l.ID = ctiCislo(n, "ID");
        l.SysName = cti(n, "SysName");
        l.PubName = cti(n, "PubName");
        v.push_back(std::move(l));
    }
    return v;
}

std::string wsSoap::GetLanguageFile(int Language, TypeOfFile Typ)
{
    pugi::xml_document doc;
    pugi::xml_node op = volej(spojeni_, adresa_, doc, "GetLanguageFile", [&](pugi::xml_node o) {
        text(o, "Language", std::to_string(Language));
        text(o, "Typ", NazevTypeOfFile(Typ));
    });
    // The file arrives Base64-encoded and is returned as decoded bytes; a missing result gives an
    // empty string.
    return ctiBajty(op, "GetLanguageFileResult").value_or(std::string());
}

void wsSoap::PutTexts(const std::vector<Text>& Texts)
{
    pugi::xml_document doc;
    volej(spojeni_, adresa_, doc, "PutTexts", [&](pugi::xml_node op) {
        pugi::xml_node pole = op.append_child("Texts");
        // The language texts are sent Base64-encoded, while ID, A and C go as plain text. Any
        // field left unset is omitted from its Text element.
        for (const Text& t : Texts) {
            pugi::xml_node n = pole.append_child("Text");
            volitelny(n, "ID", t.ID);
            bajty(n, "CZ", t.CZ);
            bajty(n, "I", t.I);
            bajty(n, "EN", t.EN);
            bajty(n, "DE", t.DE);
            bajty(n, "SK", t.SK);
            bajty(n, "PL", t.PL);
            bajty(n, "RO", t.RO);
            volitelny(n, "A", t.A);
            volitelny(n, "C", t.C);
        }
    });
}

std::vector<OldText> wsSoap::CheckTexts()
{
    pugi::xml_document doc;
    pugi::xml_node r = dite(volej(spojeni_, adresa_, doc, "CheckTexts", nullptr), "CheckTextsResult");
    std::vector<OldText> v;
    for (pugi::xml_node n : deti(r, "OldText")) {
        OldText t;
        t.ID = cti(n, "ID");
        t.CZ = ctiBajty(n, "CZ");
        t.SK = ctiBajty(n, "SK");
        t.EN = ctiBajty(n, "EN");
        t.DE = ctiBajty(n, "DE");
        t.PL = ctiBajty(n, "PL");
        t.RO = ctiBajty(n, "RO");
        t.RU = ctiBajty(n, "RU");
        v.push_back(std::move(t));
    }
    return v;
}

CommitResult wsSoap::Commit(const std::vector<std::string>& ResolveByDeleting,
                            const std::vector<std::string>& ResolveByPreserving)
{
    pugi::xml_document doc;
    pugi::xml_node op = volej(spojeni_, adresa_, doc, "Commit", [&](pugi::xml_node o) {
        // Each list becomes a wrapper element with one "string" child per entry, and an empty list
        // still sends its empty wrapper. Counters missing from the answer are read as 0.
        pugi::xml_node d = o.append_child("ResolveByDeleting");
        for (const std::string& s : ResolveByDeleting) text(d, "string", s);
        pugi::xml_node p = o.append_child("ResolveByPreserving");
        for (const std::string& s : ResolveByPreserving) text(p, "string", s);
    });
    pugi::xml_node r = dite(op, "CommitResult");
    CommitResult c;
    c.New = ctiCislo(r, "New");
    c.Changed = ctiCislo(r, "Changed");
    c.Activated = ctiCislo(r, "Activated");
    c.Deactivated = ctiCislo(r, "Deactivated");
    c.InfosChanged = ctiCislo(r, "InfosChanged");
    c.AuthorsChanged = ctiCislo(r, "AuthorsChanged");
    c.CategoriesChanged = ctiCislo(r, "CategoriesChanged");
    return c;
}

std::vector<TrText> wsSoap::GetTexts(int Language)
{
    pugi::xml_document doc;
    pugi::xml_node r = dite(volej(spojeni_, adresa_, doc, "GetTexts", [&](pugi::xml_node o) {
        text(o, "Language", std::to_string(Language));
    }), "GetTextsResult");
    std::vector<TrText> v;
    for (pugi::xml_node n : deti(r, "TrText")) v.push_back({cti(n, "I"), ctiBajty(n, "T")});
    return v;
}

}  // namespace plg

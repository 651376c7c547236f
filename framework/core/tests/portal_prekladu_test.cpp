// The translation portal client against a local HTTPS server (framework/core/tests/data/
// portal_server.py) with a certificate made by the test.

#include "framework/core/portal_prekladu.h"

#include <gtest/gtest.h>

#include "framework/core/tests/portal_server.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace plg::testportal;

// Opening and closing of a SOAP 1.2 request envelope. pozadavek puts an operation element between
// them to give the exact bytes the client is expected to send.
const std::string Hlava =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Body>";
const std::string Pata = "</soap12:Body></soap12:Envelope>";
// An operation with no content is written as a self-closing element; otherwise the content sits
// between start and end tags. Both forms carry the portal namespace as the default namespace.
std::string pozadavek(const std::string& op, const std::string& vnitrek) {
    const std::string ns = plg::JmennyProstorPortalu;
    if (vnitrek.empty()) return Hlava + "<" + op + " xmlns=\"" + ns + "\"/>" + Pata;
    return Hlava + "<" + op + " xmlns=\"" + ns + "\">" + vnitrek + "</" + op + ">" + Pata;
}
class Portal : public ::testing::Test {
protected:
    // Each test gets its own temporary folder with two self-signed certificates: one issued for
    // the loopback IP and one for another host name. Name checking and trust can then be tested
    // separately.
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the template must be a writable array, not a
        // literal.
        char vzor[] = "/tmp/portal-test-XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        slozka = vzor;
        certifikat(slozka, "127.0.0.1", "IP:127.0.0.1");
        certifikat(slozka, "jiny.example", "DNS:jiny.example");
    }
    // Removes the certificates and every request and answer file written during the test.
    void TearDown() override { fs::remove_all(slozka); }

    std::string adresa(const PortalServer& s) const {
        // Addresses the loopback IP, which matches the IP subjectAltName of the first certificate,
        // on the port the server reported.
        return "https://127.0.0.1:" + std::to_string(s.port()) + plg::CestaSluzbyPortalu;
    }
    std::string pem(const std::string& jmeno) const { return (slozka / (jmeno + ".pem")).string(); }

    fs::path slozka;
};

// Scripts an answer file for each operation and runs all operations in order through one client,
// checking what the client parsed. It then checks the numbered request files, body and headers, in
// call order.
TEST_F(Portal, EveryOperationSendsItsEnvelopeAndReadsItsAnswer) {
    zapis(slozka / "Login.xml", odpoved("Login", ""));
    zapis(slozka / "GetLanguages.xml",
          odpoved("GetLanguages", "<GetLanguagesResult><Language><ID>3</ID><SysName>EN</SysName><PubName>English</PubName>"
                                  "</Language><Language><ID>7</ID><PubName>Polski</PubName></Language></GetLanguagesResult>"));
    zapis(slozka / "GetLanguageFile.xml", odpoved("GetLanguageFile", "<GetLanguageFileResult>UEsDBAo=</GetLanguageFileResult>"));
    zapis(slozka / "PutTexts.xml", odpoved("PutTexts", ""));
    zapis(slozka / "CheckTexts.xml",
          odpoved("CheckTexts", "<CheckTextsResult><OldText><ID>5000001</ID><CZ>xIxlc2t5</CZ></OldText>"
                                "<OldText><ID>5000009</ID></OldText></CheckTextsResult>"));
    zapis(slozka / "Commit.xml",
          odpoved("Commit", "<CommitResult><New>1</New><Changed>2</Changed><Activated>3</Activated><Deactivated>4</Deactivated>"
                            "<InfosChanged>5</InfosChanged><AuthorsChanged>6</AuthorsChanged>"
                            "<CategoriesChanged>7</CategoriesChanged></CommitResult>"));
    zapis(slozka / "Logoff.xml", odpoved("Logoff", ""));
    // The server answers from the same folder in which the test later looks for the saved
    // requests.
    PortalServer server(pem("127.0.0.1"), slozka / "127.0.0.1.key", slozka);
    // A port of zero means the server never reported one.
    ASSERT_GT(server.port(), 0);

    plg::TSpojeniPortalu spojeni("Lessar");
    // Trusting exactly the server's own self-signed certificate lets the TLS check pass.
    spojeni.SouborCA = pem("127.0.0.1");
    plg::wsSoap ws(spojeni, adresa(server));
    // The password contains &, < and > so the expected request shows them escaped as XML entities.
    ws.Login("Lessar", "t&jné<heslo>", 2);
    const std::vector<plg::Language> jazyky = ws.GetLanguages();
    ASSERT_EQ(jazyky.size(), 2u);
    EXPECT_EQ(jazyky[0].ID, 3);
    EXPECT_EQ(jazyky[0].SysName, "EN");
    EXPECT_EQ(jazyky[0].PubName, "English");
    EXPECT_EQ(jazyky[1].ID, 7);
    // The second language has no SysName element, which becomes an empty optional rather than an
    // empty string.
    EXPECT_FALSE(jazyky[1].SysName.has_value());
    // The client returns the file's bytes, not the encoded text of the result element.
    EXPECT_EQ(ws.GetLanguageFile(3, plg::TypeOfFile::HeliosOrangePluginLangDll), std::string("PK\x03\x04\x0a", 5));
    plg::Text t;
    t.ID = "5000001";
    t.CZ = "Česky";
    t.EN = "English";
    // With an empty CZ and no EN set, the request carries an empty CZ element and no EN element at
    // all.
    plg::Text prazdny;
    prazdny.ID = "5000002";
    prazdny.CZ = "";
    ws.PutTexts({t, prazdny});
    const std::vector<plg::OldText> stare = ws.CheckTexts();
    ASSERT_EQ(stare.size(), 2u);
    EXPECT_EQ(stare[0].ID, "5000001");
    EXPECT_EQ(stare[0].CZ, "Česky");
    // An element missing from the answer stays an empty optional.
    EXPECT_FALSE(stare[0].EN.has_value());
    // The first list goes to ResolveByDeleting. The empty second list is still sent, as an empty
    // ResolveByPreserving element.
    const plg::CommitResult c = ws.Commit({"5000001", "5000009"}, {});
    EXPECT_EQ(std::vector<int>({c.New, c.Changed, c.Activated, c.Deactivated, c.InfosChanged, c.AuthorsChanged,
                                c.CategoriesChanged}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    ws.Logoff();

    const std::vector<std::pair<std::string, std::string>> ocekavane = {
        {"Login", pozadavek("Login", "<LoginName>Lessar</LoginName><Password>t&amp;jné&lt;heslo&gt;</Password>"
                                     "<ApiVer>2</ApiVer>")},
        {"GetLanguages", pozadavek("GetLanguages", "")},
        {"GetLanguageFile", pozadavek("GetLanguageFile", "<Language>3</Language><Typ>HeliosOrangePluginLangDll</Typ>")},
        {"PutTexts", pozadavek("PutTexts", "<Texts><Text><ID>5000001</ID><CZ>xIxlc2t5</CZ><EN>RW5nbGlzaA==</EN></Text>"
                                           "<Text><ID>5000002</ID><CZ></CZ></Text></Texts>")},
        {"CheckTexts", pozadavek("CheckTexts", "")},
        {"Commit", pozadavek("Commit", "<ResolveByDeleting><string>5000001</string><string>5000009</string>"
                                       "</ResolveByDeleting><ResolveByPreserving/>")},
        {"Logoff", pozadavek("Logoff", "")},
    };
    // Requests are saved as request-1, request-2 and so on in arrival order, so index i maps to
    // request-(i+1).
    for (std::size_t i = 0; i < ocekavane.size(); ++i) {
        SCOPED_TRACE(ocekavane[i].first);
        const fs::path n = slozka / ("request-" + std::to_string(i + 1));
        EXPECT_EQ(cti(n.string() + ".xml"), ocekavane[i].second);
        // Every request must carry the service path and the SOAP 1.2 content type. Its action is
        // the namespace followed by the operation name, and its User-Agent is the name given to
        // TSpojeniPortalu.
        EXPECT_EQ(cti(n.string() + ".hdr"),
                  "Path: /preklady/wsTranslationPortal.asmx\nContent-Type: application/soap+xml; charset=utf-8; action=\"" +
                      std::string(plg::JmennyProstorPortalu) + ocekavane[i].first + "\"\nUser-Agent: Lessar\n");
    }
}

TEST_F(Portal, SoapFaultRaisesItsReasonWithoutThePassword) {
    // Scripting Login.fault.xml makes the answer to Login a SOAP fault.
    zapis(slozka / "Login.fault.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
          "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
          "<soap:Text xml:lang=\"cs\">Neplatné přihlášení</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>");
    PortalServer server(pem("127.0.0.1"), slozka / "127.0.0.1.key", slozka);
    plg::TSpojeniPortalu spojeni("Lessar");
    spojeni.SouborCA = pem("127.0.0.1");
    plg::wsSoap ws(spojeni, adresa(server));
    try {
        ws.Login("Lessar", "tajne-heslo", 2);
        FAIL() << "the fault did not raise";
    } catch (const plg::PortalChyba& e) {
        // The message is compared in full, which proves it holds the operation name and the
        // fault's reason text but not the password.
        EXPECT_STREQ(e.what(), "Portál překladů odmítl Login: Neplatné přihlášení");
    }
}

// Covers two ways the TLS check must fail: a trusted certificate whose name does not match the
// address, and a matching name from an issuer the client does not trust.
TEST_F(Portal, CertificateOfAnotherNameOrOfNoTrustedAuthorityIsRefused) {
    zapis(slozka / "Login.xml", odpoved("Login", ""));
    struct Case {
        const char* name;
        std::string cert, ca;
    };
    const Case cases[] = {
        {"trusted, issued for another host name", "jiny.example", "jiny.example"},
        {"valid name, issuer not trusted", "127.0.0.1", "jiny.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, using that case's certificate and key; its destructor stops
        // it at the end of the loop body.
        PortalServer server(pem(c.cert), slozka / (c.cert + ".key"), slozka);
        plg::TSpojeniPortalu spojeni("Lessar");
        spojeni.SouborCA = pem(c.ca);
        plg::wsSoap ws(spojeni, adresa(server));
        try {
            ws.Login("Lessar", "tajne-heslo", 2);
            FAIL() << "the certificate was accepted";
        } catch (const plg::PortalChyba& e) {
            // Both failures are reported as a connection error, and the message must not echo the
            // password.
            EXPECT_NE(std::string(e.what()).find("Spojení s portálem překladů"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("tajne-heslo"), std::string::npos);
        }
        // No saved request means nothing was sent once the handshake failed. The folder is shared,
        // so this holds for both cases.
        EXPECT_FALSE(fs::exists(slozka / "request-1.xml"));
    }
}

// The address comes from an environment variable: surrounding spaces and a trailing slash are
// dropped and the service path appended. AdresaPortalu(true) adds the WSDL query, and a non-HTTPS
// address is refused only when a call is made.
TEST_F(Portal, AddressIsTheSettingsServerWithTheServicePathAndMustBeHttps) {
    ::unsetenv("HELIOS_PORTAL_PREKLADU");
    try {
        plg::AdresaPortalu();
        ADD_FAILURE() << "an address without a server";
    } catch (const plg::PortalChyba& e) {
        EXPECT_STREQ(e.what(), "Adresa portálu překladů není nastavena (proměnná prostředí HELIOS_PORTAL_PREKLADU).");
    }
    ::setenv("HELIOS_PORTAL_PREKLADU", " https://preklady.example.cz:8443/ ", 1);
    EXPECT_EQ(plg::AdresaPortalu(), "https://preklady.example.cz:8443/preklady/wsTranslationPortal.asmx");
    EXPECT_EQ(plg::AdresaPortalu(true), "https://preklady.example.cz:8443/preklady/wsTranslationPortal.asmx?WSDL");
    ::setenv("HELIOS_PORTAL_PREKLADU", "http://127.0.0.1:9", 1);
    plg::TSpojeniPortalu spojeni("Lessar");
    // An empty address makes the client take its address from the environment, as Adresa() shows.
    plg::wsSoap ws(spojeni, "");
    EXPECT_EQ(ws.Adresa(), "http://127.0.0.1:9/preklady/wsTranslationPortal.asmx");
    try {
        // Constructing the client with a plain HTTP address succeeds; the refusal comes at the
        // first call and quotes the address.
        ws.Login("Lessar", "tajne-heslo", 2);
        FAIL() << "a plain HTTP address was used";
    } catch (const plg::PortalChyba& e) {
        EXPECT_STREQ(e.what(), "Adresa portálu překladů musí začínat https:// "
                               "(http://127.0.0.1:9/preklady/wsTranslationPortal.asmx).");
    }
    ::unsetenv("HELIOS_PORTAL_PREKLADU");
}

}  // namespace

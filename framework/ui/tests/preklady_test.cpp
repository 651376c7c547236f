/*
 * Tests the translation transfer with the language portal. It covers downloading the plug-in's
 * language files into a folder, uploading its texts, and the TfrmPreklady window that checks the
 * password and folder, runs the transfer and shows the result. SetUp creates a temporary folder
 * holding a "portal" directory of canned responses, a "jazyky" target and a certificate for
 * 127.0.0.1. server() starts a PortalServer over that directory and points HELIOS_PORTAL_PREKLADU
 * and its CA variable at it. The server leaves each request as numbered files, which pozadavky
 * reads back as the ordered list of portal operations.
 */
#include "framework/ui/preklady.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "db/scripted_connection.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/tests/portal_server.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "host/host_double.h"
#include "platform/dialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace plg::testportal;

// Gives "Zkousky" as the system name, which names the downloaded files ZkouskyLngN.zip and is sent
// as the User-Agent.
class KonfigPrekladu : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Překlady"; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0F1B2C3D-4E5F-6071-8293-A4B5C6D7E8F5}");
        FPluginSystemoveJmeno = "Zkousky";
        FPluginClassName = "Preklady";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

class Preklady : public ::testing::Test {
protected:
    void SetUp() override {
        plg::testqt::aplikace();
        plg::PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigPrekladu>(); };
        plg::InicializaceKnihovny(p);
        plg::NastavProfil(p);
        // Replaced only when the library-wide configuration holds another type, as an earlier test
        // may leave it.
        if (!dynamic_cast<KonfigPrekladu*>(&plg::PluginKonfig()))
            plg::NahradPluginKonfig(plg::VytvorKonfiguraci<KonfigPrekladu>());
        // mkdtemp replaces the X's with a unique suffix in place; if it fails, SetUp stops before
        // slozka is set.
        char vzor[] = "/tmp/preklady-test-XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        slozka = vzor;
        fs::create_directory(slozka / "portal");
        fs::create_directory(slozka / "jazyky");
        // Writes 127.0.0.1.pem and 127.0.0.1.key into slozka; server() and portal() use them.
        certifikat(slozka, "127.0.0.1", "IP:127.0.0.1");
    }
    void TearDown() override {
        ::unsetenv("HELIOS_PORTAL_PREKLADU");
        ::unsetenv("HELIOS_PORTAL_PREKLADU_CA");
        fs::remove_all(slozka);
    }
    void portal(const PortalServer& s) {
        ::setenv("HELIOS_PORTAL_PREKLADU", ("https://127.0.0.1:" + std::to_string(s.port())).c_str(), 1);
        ::setenv("HELIOS_PORTAL_PREKLADU_CA", (slozka / "127.0.0.1.pem").c_str(), 1);
    }
    std::unique_ptr<PortalServer> server() {
        // Serves from slozka/portal, where each response file is named after its operation.
        auto s = std::make_unique<PortalServer>(slozka / "127.0.0.1.pem", slozka / "127.0.0.1.key", slozka / "portal");
        portal(*s);
        return s;
    }
    void jazyky() {
        const fs::path p = slozka / "portal";
        zapis(p / "Login.xml", odpoved("Login", ""));
        zapis(p / "Logoff.xml", odpoved("Logoff", ""));
        // Three languages, 3, 4 and 7, so one download makes three GetLanguageFile calls.
        zapis(p / "GetLanguages.xml",
              odpoved("GetLanguages", "<GetLanguagesResult>"
                                      "<Language><ID>3</ID><PubName>English</PubName></Language>"
                                      "<Language><ID>4</ID><PubName>Deutsch</PubName></Language>"
                                      "<Language><ID>7</ID><PubName>Polski</PubName></Language>"
                                      "</GetLanguagesResult>"));
        // The same encoded payload for every language; the download test expects each file to hold
        // the same 5 bytes.
        zapis(p / "GetLanguageFile.xml", odpoved("GetLanguageFile", "<GetLanguageFileResult>UEsDBAo=</GetLanguageFileResult>"));
    }
    std::vector<std::string> pozadavky() const {
        std::vector<std::string> v;
        // Requests are numbered from 1 in the order they arrived, and the loop stops at the first
        // missing number.
        for (int i = 1; fs::exists(slozka / "portal" / ("request-" + std::to_string(i) + ".hdr")); ++i) {
            const std::string h = cti(slozka / "portal" / ("request-" + std::to_string(i) + ".hdr"));
            const auto a = h.find("action=\"");
            // Takes the quoted action value from the header and strips the portal namespace from
            // its front, leaving names such as "Login".
            v.push_back(h.substr(a + 8, h.find('"', a + 8) - a - 8).substr(std::string(plg::JmennyProstorPortalu).size()));
        }
        return v;
    }

    fs::path slozka;
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
};

TEST_F(Preklady, DownloadWritesEachLanguageFileAndThreeMemoLinesPerLanguage) {
    jazyky();
    auto s = server();
    const fs::path cil = slozka / "jazyky";
    // An existing file that the download must overwrite.
    zapis(cil / "ZkouskyLng3.zip", "stary");
    plg::TfrmPreklady okno;
    okno.Priprav(host::Helios(hd.get()), plg::TplgSmerPrenosuHlasek::sphDoDLL);
    EXPECT_FALSE(okno.PanelCesta()->isHidden());
    // Spaces around the password and the folder are trimmed: the login carries "tajne" and the
    // edit ends up holding the bare path.
    okno.EditHeslo()->setText("  tajne  ");
    okno.ceCesta()->setText(QString::fromStdString(" " + cil.string() + " "));
    okno.Prenos();
    const std::string f = cil.string() + "/Zkousky";
    EXPECT_EQ(okno.MemoVysledek()->toPlainText().toStdString(),
              "English (3)\n" + f + "Lng3.zip (5 bytes)\n\nDeutsch (4)\n" + f + "Lng4.zip (5 bytes)\n\n"
              "Polski (7)\n" + f + "Lng7.zip (5 bytes)\n");
    for (int id : {3, 4, 7}) EXPECT_EQ(cti(cil / ("ZkouskyLng" + std::to_string(id) + ".zip")), std::string("PK\x03\x04\x0a", 5));
    EXPECT_EQ(okno.ceCesta()->text().toStdString(), cil.string());
    // After a transfer the OK button is hidden and Storno becomes "Zavřít".
    EXPECT_TRUE(okno.bOK()->isHidden());
    EXPECT_EQ(okno.bStorno()->text().toStdString(), "Zavřít");
    EXPECT_EQ(pozadavky(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile", "GetLanguageFile",
                                                     "GetLanguageFile", "Logoff"}));
    EXPECT_NE(cti(slozka / "portal" / "request-1.xml").find("<Password>tajne</Password>"), std::string::npos);
    EXPECT_EQ(cti(slozka / "portal" / "request-1.hdr").find("User-Agent: Zkousky\n") != std::string::npos, true);
}

TEST_F(Preklady, FailedDownloadKeepsThePreviousFileAndLogsOff) {
    jazyky();
    // The first GetLanguageFile call answers with a SOAP fault.
    zapis(slozka / "portal" / "GetLanguageFile.fault.xml",
          "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
          "<soap:Fault><soap:Reason><soap:Text>Soubor není</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>");
    auto s = server();
    const fs::path cil = slozka / "jazyky";
    zapis(cil / "ZkouskyLng3.zip", "stary");
    std::vector<std::string> radky;
    // The fault surfaces as PortalChyba after the first language's line is added and before its
    // file is replaced.
    EXPECT_THROW(plg::StahniJazykoveSoubory("tajne", cil.string(), radky), plg::PortalChyba);
    EXPECT_EQ(radky, std::vector<std::string>{"English (3)"});
    EXPECT_EQ(cti(cil / "ZkouskyLng3.zip"), "stary");
    // Only the old file is in the folder, so no partial file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(cil), fs::directory_iterator()), 1);
    // Logoff is still sent after the failed call.
    EXPECT_EQ(pozadavky(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile", "Logoff"}));
}

TEST_F(Preklady, UploadSendsOnlySetTextsAndShowsTheCommitCounts) {
    const fs::path p = slozka / "portal";
    zapis(p / "Login.xml", odpoved("Login", ""));
    zapis(p / "Logoff.xml", odpoved("Logoff", ""));
    zapis(p / "PutTexts.xml", odpoved("PutTexts", ""));
    // The portal reports text 5000180 as old, and the Commit request then resolves it by deleting.
    zapis(p / "CheckTexts.xml", odpoved("CheckTexts", "<CheckTextsResult><OldText><ID>5000180</ID></OldText></CheckTextsResult>"));
    zapis(p / "Commit.xml", odpoved("Commit", "<CommitResult><New>1</New><Changed>0</Changed><Activated>0</Activated>"
                                              "<Deactivated>1</Deactivated><InfosChanged>0</InfosChanged>"
                                              "<AuthorsChanged>0</AuthorsChanged><CategoriesChanged>2</CategoriesChanged>"
                                              "</CommitResult>"));
    auto s = server();
    std::vector<std::string> radky;
    plg::OdesliTextyNaPortal("tajne", {{173, "Ahoj", "", 5000173, "", "pozn.", "Hello", ""}}, radky);
    // One line for each commit count, in the order the result gives them.
    EXPECT_EQ(radky, (std::vector<std::string>{"New texts: 1", "Changed texts: 0", "Activated texts: 0",
                                               "Deactivated texts: 1", "InfosChanged texts: 0",
                                               "AuthorsChanged texts: 0", "CategoriesChanged texts:2"}));
    EXPECT_EQ(pozadavky(), (std::vector<std::string>{"Login", "PutTexts", "CheckTexts", "Commit", "Logoff"}));
    // Request 2 is PutTexts and request 4 is Commit, by the order asserted above.
    const std::string put = cti(p / "request-2.xml");
    EXPECT_NE(put.find("<Texts><Text><ID>5000173</ID><CZ>QWhvag==</CZ><I>cG96bi4=</I><EN>SGVsbG8=</EN></Text></Texts>"),
              std::string::npos) << put;
    EXPECT_NE(cti(p / "request-4.xml").find("<ResolveByDeleting><string>5000180</string></ResolveByDeleting>"
                                            "<ResolveByPreserving/>"),
              std::string::npos);
}

TEST_F(Preklady, UploadWithoutOwnMessagesNeedsOnlyAPasswordAndConnectsNowhere) {
    ::setenv("HELIOS_PORTAL_PREKLADU", "https://127.0.0.1:9", 1);
    plg::TfrmPreklady okno;
    okno.Priprav(host::Helios(hd.get()), plg::TplgSmerPrenosuHlasek::sphNaWeb);
    // An upload needs no folder, so the path panel is hidden.
    EXPECT_TRUE(okno.PanelCesta()->isHidden());
    okno.EditHeslo()->setText("x");
    okno.Prenos();
    EXPECT_EQ(okno.MemoVysledek()->toPlainText().toStdString(), "Plugin neobsahuje žádné hlášky!");
    EXPECT_TRUE(okno.bOK()->isHidden());
}

TEST_F(Preklady, MissingPasswordOrFolderShowsTheHostsErrorAndChangesNothing) {
    struct Case {
        const char* name;
        std::string heslo, cesta, chyba;
    };
    const Case cases[] = {
        {"no password", "   ", "/tmp", "Není zadáno heslo!"},
        {"no folder", "x", "  ", "Není zadán adresář pro uložení jazykových DLL!"},
        {"no such folder", "x", "/neni/takova/slozka", "Adresář pro uložení jazykových DLL neexistuje!"},
    };
    // A fresh host for each case, so calls() ends with this case's error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection d;
        auto h = host::HostDouble::create(d);
        plg::TfrmPreklady okno;
        okno.Priprav(host::Helios(h.get()), plg::TplgSmerPrenosuHlasek::sphDoDLL);
        okno.EditHeslo()->setText(QString::fromStdString(c.heslo));
        okno.ceCesta()->setText(QString::fromStdString(c.cesta));
        okno.Prenos();
        ASSERT_FALSE(h->calls().empty());
        // The error is reported through the host; the result memo stays empty and the OK button
        // stays for another try.
        EXPECT_EQ(h->calls().back().toString(), "ZobrazChybu(" + c.chyba + ")");
        EXPECT_FALSE(okno.bOK()->isHidden());
        EXPECT_TRUE(okno.MemoVysledek()->toPlainText().isEmpty());
    }
}

TEST_F(Preklady, PasswordIsMaskedUnlessShownAndTheEllipsisPicksTheFolder) {
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    dialogs.answerChooseFolder("/tmp/vybrana");
    plg::TfrmPreklady okno;
    // The password is masked by default, and the check box switches between normal and password
    // echo.
    EXPECT_EQ(okno.EditHeslo()->echoMode(), QLineEdit::Password);
    okno.chbZobrazitHeslo()->setChecked(true);
    EXPECT_EQ(okno.EditHeslo()->echoMode(), QLineEdit::Normal);
    okno.chbZobrazitHeslo()->setChecked(false);
    EXPECT_EQ(okno.EditHeslo()->echoMode(), QLineEdit::Password);
    okno.ceCesta()->setText("/tmp/start");
    // The ellipsis button opens the folder chooser at the current text and takes its answer.
    okno.ceCesta()->OnButtonClick();
    EXPECT_EQ(okno.ceCesta()->text().toStdString(), "/tmp/vybrana");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Adresář pro uložení jazykových DLL");
    EXPECT_EQ(dialogs.shown()[0].folder, "/tmp/start");
}

}  // namespace

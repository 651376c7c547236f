/*
 * Tests the mail helpers: encoded words for header text, parsing of comma-separated address lists,
 * the T-SQL batch that calls sp_send_dbmail, and SendReportMail's two routes of delivery. The
 * ReportMailTest fixture gives each test a TSQL over a scripted connection that records every
 * batch sent. SMTP tests start a local test server that writes what it receives to a file in a
 * temporary directory, and then check the envelope and headers. With a profile set, the report
 * goes as one database mail batch even when a server address is also set. Without an open
 * connection nothing is sent, and SendReportMail swallows failures on both routes.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include "importer/mail.h"
#include "importer/tests/importer_test_support.h"

namespace tamrok {
namespace {


TEST(Mail, EncodedWords) {
    // Empty text gives an empty string, not an empty encoded word.
    EXPECT_EQ(EncodedWord(""), "");
    EXPECT_EQ(EncodedWord("Import odvolavek"), "=?UTF-8?B?SW1wb3J0IG9kdm9sYXZlaw==?=");
    EXPECT_EQ(EncodedWord("Odvolávková doručenka"), "=?UTF-8?B?T2R2b2zDoXZrb3bDoSBkb3J1xI1lbmth?=");
    // A long name is cut into words of at most 75 characters, never inside a letter.
    const std::string longName(30, 'a');
    const std::string w = EncodedWord(longName + "ččččččččč");
    // Worked numbers: 30 ASCII letters plus 7 two-byte letters make 44 bytes, whose Base64 is 60
    // characters, or 72 with the 12-character wrapper. An eighth letter would make 46 bytes, 64
    // characters and 76 in all, so the last two letters move to a second word after a space.
    EXPECT_EQ(w, "=?UTF-8?B?" + Base64(longName + "ččččččč") + "?= =?UTF-8?B?" + Base64("čč") + "?=");
}

TEST(Mail, AddressLists) {
    // Surrounding spaces are trimmed, a quoted display name may hold a comma, the empty item
    // between two commas is dropped, and a bare angle-bracket address gets an empty name.
    EXPECT_EQ(ParseAddressList(" a@b.cz, \"Novák, Jan\" <jan@firma.cz>,, <x@y.cz> "),
              (std::vector<MailAddress>{{"", "a@b.cz"}, {"Novák, Jan", "jan@firma.cz"}, {"", "x@y.cz"}}));
    // Each of these throws MailError: a line break that would start a new header line, a missing
    // or doubled at sign, text after the closing bracket, and a space inside a bare address.
    for (const char* bad : {"a@b.cz\r\nBcc: x@y.cz", "no-at-sign", "a@b@c", "Name <a@b.cz> x", "a b@c.cz"})
        EXPECT_THROW(ParseAddressList(bad), MailError) << bad;
}

TEST(Mail, DatabaseMailBatchKeepsApostrophesInsideTheLiterals) {
    // Apostrophes in the profile and body are doubled inside their literals, so the body's CR LF
    // and its line GO stay inside the @body literal. The subject is fixed, the copy lists are
    // empty, and the semicolon-separated recipients go through as given.
    EXPECT_EQ(DatabaseMailBatch("Profil 'A'", "a@b.cz;c@d.cz", "Chyba: soubor 'x.txt'\r\nGO\r\n"),
              "EXEC msdb..sp_send_dbmail\r\n"
              "@profile_name = 'Profil ''A''',\r\n"
              "@recipients = 'a@b.cz;c@d.cz',\r\n"
              "@copy_recipients = '',\r\n"
              "@blind_copy_recipients = '',\r\n"
              "@subject = 'Odvolávková doručenka', \r\n"
              "@body = 'Chyba: soubor ''x.txt''\r\nGO\r\n',\r\n"
              "@body_format = 'TEXT'");
}

class ReportMailTest : public ::testing::Test {
protected:
    db::ScriptedConnection db;
    // The factory hands the TSQL a connection backed by db, so db.batches() shows what the mail
    // code sent.
    TSQL sql{test::ScriptedFactory(db), test::AllDriversInstalled};
    RunSettings settings;
    void open() {
        std::string err;
        ASSERT_TRUE(sql.OpenSQLServer("Tamrok", err, "s", "d", "", "", true));
        // Dropping the connect-time batches leaves batches() holding only what the mail step
        // sends.
        db.clearLog();
    }
};

TEST_F(ReportMailTest, DatabaseMailIsOneBatchEvenWithALineGo) {
    open();
    settings.ProfilDBMailu = "Helios";
    settings.EMail = "a@b.cz";
    settings.AdrPostovnihoServeru = "127.0.0.1";
    SendReportMail(sql, settings, "x\r\nGO\r\ny");
    // One batch proves that the line GO in the body did not split the call.
    ASSERT_EQ(db.batches().size(), 1u);
    // Sent as ExecSQL sends it: CR LF after the last line too.
    EXPECT_EQ(db.batches()[0], DatabaseMailBatch("Helios", "a@b.cz", "x\r\nGO\r\ny") + "\r\n");
}

TEST_F(ReportMailTest, NothingGoesWithoutAConnection) {
    settings.ProfilDBMailu = "Helios";
    settings.EMail = "a@b.cz";
    // The TSQL was never opened, so there is no connection and nothing to log.
    SendReportMail(sql, settings, "text");  // never opened
    EXPECT_TRUE(db.batches().empty());
}

TEST_F(ReportMailTest, FailuresAreSwallowed) {
    open();
    settings.EMail = "a@b.cz";
    settings.ProfilDBMailu = "Helios";
    // The scripted connection answers the sp_send_dbmail batch with an error number and message.
    db.on("sp_send_dbmail").fails(14607, "profile name is not valid");
    EXPECT_NO_THROW(SendReportMail(sql, settings, "text"));

    settings.ProfilDBMailu.clear();
    settings.AdrPostovnihoServeru = "127.0.0.1";
    // With the profile cleared the SMTP route is taken, and a refused connection is swallowed too.
    EXPECT_NO_THROW(SendReportMail(sql, settings, "text", test::ClosedPort()));  // connection refused
    settings.AdrPostovnihoServeru = "evil/path@host";
    EXPECT_NO_THROW(SendReportMail(sql, settings, "text", test::ClosedPort()));
    // The constructor itself rejects a host name holding a slash and an at sign, so the quiet
    // result above comes from SendReportMail catching the error.
    EXPECT_THROW(TMailSender("evil/path@host", 25), MailError);
}

TEST_F(ReportMailTest, SmtpMessageAsReceived) {
    test::TempDir dir;
    test::SmtpServer server(dir.path() + "mail.txt");
    ASSERT_GT(server.port(), 0);
    open();
    settings.AdrPostovnihoServeru = "127.0.0.1";
    settings.EMail = "Jan Novák <jan@firma.cz>, petr@firma.cz";
    // The body mixes CR LF and bare LF lines and has a line holding a single dot.
    SendReportMail(sql, settings, "Došlo k chybě při načítání odvolávek.\r\n\r\nSoubor 'a.txt'\n.\nkonec", server.port());

    const std::string got = server.Received(1);
    const MailAddress sender = ReportSender();
    EXPECT_EQ(sender.name, "Import odvolavek");
    // The server log separates envelope commands with LF. A prefix check (rfind at 0) confirms
    // that MAIL FROM comes first and that each parsed address gets its own RCPT TO.
    EXPECT_EQ(got.rfind("MAIL FROM:" + sender.address + "\nRCPT TO:jan@firma.cz\nRCPT TO:petr@firma.cz\nDATA\n", 0), 0u) << got;
    // The sender's name is sent as an encoded word even though it is plain ASCII.
    EXPECT_NE(got.find("\r\nFrom: =?UTF-8?B?SW1wb3J0IG9kdm9sYXZlaw==?= <" + sender.address + ">\r\n"), std::string::npos) << got;
    // Only the display name is encoded; the bare address is written as given.
    EXPECT_NE(got.find("\r\nTo: " + EncodedWord("Jan Novák") + " <jan@firma.cz>, petr@firma.cz\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\nSubject: =?UTF-8?B?T2R2b2zDoXZrb3bDoSBkb3J1xI1lbmth?=\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("Content-Type: multipart/related; type=\"text/plain\""), std::string::npos) << got;
    // The received body shows each bare LF turned into CR LF and the lone-dot line arriving as a
    // dot line.
    EXPECT_NE(got.find("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                       "Došlo k chybě při načítání odvolávek.\r\n\r\nSoubor 'a.txt'\r\n.\r\nkonec\r\n"),
              std::string::npos) << got;
    EXPECT_EQ(got.find("Bcc"), std::string::npos);
}

TEST_F(ReportMailTest, BlindCopiesGetTheMailWithoutAHeader) {
    test::TempDir dir;
    test::SmtpServer server(dir.path() + "mail.txt");
    ASSERT_GT(server.port(), 0);
    // The arguments are host, sender, To, Cc and Bcc lists, subject, body, and port.
    TMailSender::QuickSendEmail("127.0.0.1", ReportSender(), "a@firma.cz", "Účetní <c@firma.cz>", "skryty@firma.cz",
                                kReportSubject, "text", server.port());
    const std::string got = server.Received(1);
    // The blind copy is in the envelope like the other recipients.
    EXPECT_NE(got.find("RCPT TO:a@firma.cz\nRCPT TO:c@firma.cz\nRCPT TO:skryty@firma.cz\n"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\nCc: " + EncodedWord("Účetní") + " <c@firma.cz>\r\n"), std::string::npos) << got;
    // No header line ends with the blind address, so it appears in no To, Cc or Bcc header.
    EXPECT_EQ(got.find("skryty@firma.cz\r\n"), std::string::npos) << got;
}

}  // namespace
}  // namespace tamrok

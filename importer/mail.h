#pragma once
// The report mail: SQL Server Database Mail on the run's connection, or SMTP of its own
// (port 25, no authentication, no TLS; one text/plain part in UTF-8 with 8bit transfer
// encoding; display names and the subject as "=?UTF-8?B?...?=" encoded words).

#include <stdexcept>
#include <string>
#include <vector>

#include "importer/run_settings.h"

#include "framework/core/general/general.h"

namespace tamrok {

class TSQL;

class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The subject of every report mail.
inline constexpr const char* kReportSubject = "Odvolávková doručenka";
// The sender's display name.
inline constexpr const char* kReportSenderName = "Import odvolavek";

struct MailAddress {
    std::string name;     // display name, may be empty
    std::string address;  // local@domain
    bool operator==(const MailAddress&) const = default;
};

// A comma-separated list of "addr", "<addr>" or "Name <addr>" (the name may be in double
// quotes). Blank items are left out. An address with a control character, a blank, or without
// exactly one "@" raises MailError.
std::vector<MailAddress> ParseAddressList(const std::string& list);

// "=?UTF-8?B?" + Base64 of the text + "?="; a long text becomes several encoded words joined
// by a blank, each cut at a character boundary. The empty text stays empty.
std::string EncodedWord(const std::string& utf8);
using plg::Base64;

// The sender of the report mails: display name kReportSenderName and the address "tamrok@"
// followed by the machine's host name.
MailAddress ReportSender();

// The Database Mail batch that sends the text to the recipients through the profile.
std::string DatabaseMailBatch(const std::string& profile, const std::string& recipients,
                              const std::string& text);

class TMailSender {
public:
    // An SMTP sender for the server (a host name or an IPv4 address, or an IPv6 address in
    // brackets) and port; raises MailError for a server name that is not such a name.
    explicit TMailSender(std::string host, int port = 25);

    // Sends one message: recipients, copies and blind copies as address lists (see
    // ParseAddressList), the body's line ends sent as CR LF. Raises MailError.
    void SendMessage(const MailAddress& from, const std::string& to, const std::string& cc,
                     const std::string& bcc, const std::string& subject, const std::string& body);
    void SendEmail(const std::string& to, const std::string& body, const std::string& subject,
                   const MailAddress& from) {
        SendMessage(from, to, {}, {}, subject, body);
    }

    // Creates a sender on the port, sends one message and frees the sender.
    static void QuickSendEmail(const std::string& server, const MailAddress& from,
                               const std::string& to, const std::string& cc,
                               const std::string& bcc, const std::string& subject,
                               const std::string& body, int port = 25);

private:
    std::string host_;
    int port_;
};

// Sends the text as a report mail and never raises: nothing when the connection is not open;
// Database Mail when ProfilDBMailu is set, else SMTP to AdrPostovnihoServeru (on smtpPort).
void SendReportMail(TSQL& sql, const RunSettings& settings, const std::string& text,
                    int smtpPort = 25);

}  // namespace tamrok

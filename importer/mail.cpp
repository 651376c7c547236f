/*
 * Sends the report mail either as an SMTP message through libcurl or as a SQL Server Database Mail
 * batch run on the open connection. ParseAddressList splits address text and parseOne checks each
 * item. Display names and the subject become UTF-8 encoded words. SendMessage checks every input
 * before it creates a libcurl handle, so bad input raises MailError without any network traffic.
 * SendReportMail picks the path from the run settings and swallows every exception.
 */
#include "importer/mail.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "framework/core/general/general.h"
#include "importer/sql_unit.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

// True for any byte below 0x20 or equal to 0x7f. Bytes from 0x80 up pass, so UTF-8 letters are
// allowed, while CR and LF cannot reach a header line.
bool hasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Splits one item at its last '<'. The address lies between it and the next '>', only blanks may
// follow the '>', and the trimmed text before the '<' is the display name. "\"Sklad\" <a@b>" gives
// name Sklad and address a@b. An item without '<' is taken whole as the address.
MailAddress parseOne(const std::string& item) {
    MailAddress a;
    std::string s = platform::utf8::trim(item);
    const auto lt = s.rfind('<');
    if (lt != std::string::npos) {
        const auto gt = s.find('>', lt);
        if (gt == std::string::npos || platform::utf8::trim(s.substr(gt + 1)) != "")
            throw MailError("Neplatná e-mailová adresa: " + s);
        a.address = platform::utf8::trim(s.substr(lt + 1, gt - lt - 1));
        std::string name = platform::utf8::trim(s.substr(0, lt));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        a.name = name;
    } else {
        a.address = s;
    }
    // The address must be non-empty and free of control characters, blanks, '<', '>', ',' and '"'.
    // It must hold exactly one '@', neither first nor last, so "@b", "a@" and "a@b@c" all raise.
    const auto at = a.address.find('@');
    if (a.address.empty() || hasControl(a.address) || hasControl(a.name) ||
        a.address.find_first_of(" <>,\"") != std::string::npos || at == std::string::npos ||
        at == 0 || at + 1 == a.address.size() || a.address.find('@', at + 1) != std::string::npos)
        throw MailError("Neplatná e-mailová adresa: " + s);
    return a;
}

// With a name, the name goes out as an encoded word, so a non-ASCII name still gives an ASCII
// header.
std::string headerAddress(const MailAddress& a) {
    if (a.name.empty()) return a.address;
    return EncodedWord(a.name) + " <" + a.address + ">";
}

std::string joinHeader(const std::vector<MailAddress>& list) {
    std::string out;
    for (const auto& a : list) {
        if (!out.empty()) out += ", ";
        out += headerAddress(a);
    }
    return out;
}

// Uses fixed English day and month names, independent of the locale. tm_gmtoff is in seconds east
// of UTC: -16200 gives off -270, sign '-', 270/60 = 4 and 270%60 = 30, so "-0430".
std::string dateHeader() {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const long off = t.tm_gmtoff / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday],
                  t.tm_mday, months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  off < 0 ? '-' : '+', std::labs(off) / 60, std::labs(off) % 60);
    return buf;
}

bool validHost(const std::string& h) {
    if (h.empty() || h.size() > 253) return false;
    if (h.front() == '[') {
        if (h.back() != ']' || h.size() < 3) return false;
        for (std::size_t i = 1; i + 1 < h.size(); ++i) {
            const char c = h[i];
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
        }
        return true;
    }
    for (char c : h)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    return h.front() != '-' && h.front() != '.';
}

// Held as a function-local static in SendMessage, so libcurl's global init runs on the first send
// and its cleanup at program exit.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

// Each '"' toggles the quoted state and stays in the item for parseOne to strip, so the comma in
// "\"Sklad, hala\" <a@b>" belongs to the name. Blank items are dropped: "a@b,,c@d" yields two
// addresses and an empty list yields none.
std::vector<MailAddress> ParseAddressList(const std::string& list) {
    std::vector<MailAddress> out;
    std::string item;
    bool quoted = false;
    auto flush = [&] {
        if (!platform::utf8::trim(item).empty()) out.push_back(parseOne(item));
        item.clear();
    };
    for (char c : list) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) flush();
        else item += c;
    }
    flush();
    return out;
}

// Cuts the text at whole UTF-8 characters into chunks of at most kChunk bytes. The inner loop
// stops before a character that would pass the limit but always takes at least one, so it always
// advances. For example, 25 two-byte characters give a chunk of 44 bytes and then one of 6.
std::string EncodedWord(const std::string& utf8) {
    // An encoded word holds at most 75 characters: 45 bytes of text give 60 of Base64.
    constexpr std::size_t kChunk = 45;
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t end = pos;
        while (end < utf8.size()) {
            std::size_t next = end;
            platform::utf8::decodeNext(utf8, next);
            if (next - pos > kChunk && end > pos) break;
            end = next;
        }
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + Base64(utf8.substr(pos, end - pos)) + "?=";
        pos = end;
    }
    return out;
}

// The buffer is zeroed and gethostname may fill at most 255 bytes, so the name stays terminated. A
// failing call or a name refused by validHost gives "localhost".
MailAddress ReportSender() {
    char host[256] = {};
    std::string name;
    if (gethostname(host, sizeof host - 1) == 0) name = host;
    if (name.empty() || !validHost(name)) name = "localhost";
    return MailAddress{kReportSenderName, "tamrok@" + name};
}

// Parameters are separated by CR LF, and each value passes through plg::UvozovkyText inside single
// quotes. The recipients text is passed on without being parsed.
std::string DatabaseMailBatch(const std::string& profile, const std::string& recipients,
                              const std::string& text) {
    auto q = [](const std::string& s) { return "'" + plg::UvozovkyText(s) + "'"; };
    return "EXEC msdb..sp_send_dbmail\r\n"
           "@profile_name = " + q(profile) + ",\r\n"
           "@recipients = " + q(recipients) + ",\r\n"
           "@copy_recipients = '',\r\n"
           "@blind_copy_recipients = '',\r\n"
           "@subject = " + q(kReportSubject) + ", \r\n"
           "@body = " + q(text) + ",\r\n"
           "@body_format = 'TEXT'";
}

TMailSender::TMailSender(std::string host, int port) : host_(std::move(host)), port_(port) {
    if (!validHost(host_)) throw MailError("Neplatná adresa poštovního serveru: " + host_);
}

// All checks come first: the three lists are parsed, a message with no recipient raises, and the
// sender address goes through parseOne only so that a bad one raises.
void TMailSender::SendMessage(const MailAddress& from, const std::string& to, const std::string& cc,
                              const std::string& bcc, const std::string& subject,
                              const std::string& body) {
    static CurlGlobal global;
    const auto toList = ParseAddressList(to);
    const auto ccList = ParseAddressList(cc);
    const auto bccList = ParseAddressList(bcc);
    if (toList.empty() && ccList.empty() && bccList.empty()) throw MailError("Chybí adresát zprávy.");
    (void)parseOne(from.address);
    if (hasControl(subject) || hasControl(from.name)) throw MailError("Neplatná hlavička zprávy.");

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw MailError("Nelze připravit odeslání zprávy.");
    CURL* c = curl.get();

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(nullptr, curl_slist_free_all);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    // curl_slist_append returns the head, which equals the current pointer once the list is
    // non-empty, and it returns null on failure with the old list intact. Releasing first keeps
    // reset from freeing the list that n still heads.
    auto add = [](auto& list, const std::string& s) {
        curl_slist* n = curl_slist_append(list.get(), s.c_str());
        if (!n) throw MailError("Nedostatek paměti.");
        list.release();
        list.reset(n);
    };
    // Bcc addresses go only into the envelope recipients; no header line names them.
    for (const auto* l : {&toList, &ccList, &bccList})
        for (const auto& a : *l) add(rcpt, "<" + a.address + ">");

    add(headers, "Date: " + dateHeader());
    add(headers, "From: " + headerAddress(from));
    if (!toList.empty()) add(headers, "To: " + joinHeader(toList));
    if (!ccList.empty()) add(headers, "Cc: " + joinHeader(ccList));
    add(headers, "Subject: " + EncodedWord(subject));
    add(headers, "Content-Type: multipart/related; type=\"text/plain\"");

    std::string text;
    for (const auto& line : platform::splitLines(body)) {
        text += line;
        text += "\r\n";
    }

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_data(part, text.data(), text.size());
    curl_mime_type(part, "text/plain; charset=UTF-8");
    curl_mime_encoder(part, "8bit");

    const std::string url = "smtp://" + host_ + ":" + std::to_string(port_);
    const std::string mailFrom = "<" + from.address + ">";
    // When libcurl leaves err empty, the generic text for the result code is used instead.
    char err[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Only the smtp scheme is allowed and TLS is off. NOSIGNAL keeps the 15 s connect and 60 s
    // total timeouts from using signals.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        throw MailError("Zprávu nelze odeslat: " + std::string(err[0] ? err : curl_easy_strerror(rc)));
}

void TMailSender::QuickSendEmail(const std::string& server, const MailAddress& from,
                                 const std::string& to, const std::string& cc,
                                 const std::string& bcc, const std::string& subject,
                                 const std::string& body, int port) {
    TMailSender sender(server, port);
    sender.SendMessage(from, to, cc, bcc, subject, body);
}

// Nothing is sent while the connection is closed, even on the SMTP path. Any failure is swallowed,
// so a failed report never stops the caller.
void SendReportMail(TSQL& sql, const RunSettings& settings, const std::string& text, int smtpPort) {
    try {
        if (!sql.IsSQLOpen()) return;
        if (!settings.ProfilDBMailu.empty()) {
            // One batch: a line "GO" of the text stands inside the @body literal and ends nothing.
            sql.ExecSQL(DatabaseMailBatch(settings.ProfilDBMailu, settings.EMail, text));
        } else {
            TMailSender::QuickSendEmail(settings.AdrPostovnihoServeru, ReportSender(), settings.EMail,
                                        {}, {}, kReportSubject, text, smtpPort);
        }
    } catch (...) {
    }
}

}  // namespace tamrok

/*
 * Helpers for the portal client tests: whole-file reading and writing, self-signed certificates
 * made with the openssl command line, and the SOAP answer envelope. PortalServer runs
 * data/portal_server.py under python3 as a child process, passing it a certificate, a key and a
 * folder. The child's first line on stdout is taken as its listening port, and the constructor
 * waits for that line. The destructor closes the child's stdin, then waits for it to exit before
 * killing it.
 */
#pragma once
// The stand-in of the translation portal for the tests: data/portal_server.py, an HTTPS server
// on 127.0.0.1 with a certificate the test makes (openssl), answering from files of a folder.

#include <gtest/gtest.h>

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
#include <string>
#include <thread>

#include "framework/core/portal_prekladu.h"

namespace plg::testportal {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, because
// nothing is extracted from its buffer.
inline std::string cti(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
// Binary mode keeps "\r" and UTF-8 bytes exactly as given.
inline void zapis(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A self-signed certificate for the name (as CN and subjectAltName, e.g. "IP:127.0.0.1").
inline void certifikat(const fs::path& slozka, const std::string& jmeno, const std::string& san) {
    // -nodes leaves the key unencrypted so it loads without a passphrase. The paths are wrapped in
    // single quotes, and all output is discarded.
    const std::string prikaz = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + jmeno +
                               " -addext subjectAltName=" + san + " -keyout '" + (slozka / (jmeno + ".key")).string() +
                               "' -out '" + (slozka / (jmeno + ".pem")).string() + "' >/dev/null 2>&1";
    // An ASSERT in a void function only returns from it; the calling test is marked failed but
    // carries on.
    ASSERT_EQ(std::system(prikaz.c_str()), 0);
}

// The server, stopped in the destructor.
class PortalServer {
public:
    PortalServer(const fs::path& cert, const fs::path& key, const fs::path& slozka) {
        int in[2], out[2];
        // If a pipe cannot be made, the object keeps pid -1 and port 0, and the destructor does
        // nothing to a child.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        // In the child, the pipe ends become stdin and stdout, and the ends the child does not use
        // are closed before exec.
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            // The script path is built from this header's own path through __FILE__.
            const std::string skript = (std::filesystem::path(__FILE__).parent_path() / "data" / "portal_server.py").string();
            execl("/usr/bin/python3", "python3", skript.c_str(), cert.c_str(), key.c_str(), slozka.c_str(),
                  static_cast<char*>(nullptr));
            // _exit skips the parent's atexit handlers and buffer flushing, which the child copied
            // and must not run if exec fails.
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        // Only the write end of the child's stdin is kept; closing it in the destructor gives the
        // child end of input.
        stdin_ = in[1];
        std::string radek;
        pollfd p{out[0], POLLIN, 0};
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Reads until a newline arrives, the pipe ends or 30 seconds pass. Each poll waits at most
        // 200 ms, so the deadline is checked again often.
        while (radek.find('\n') == std::string::npos && std::chrono::steady_clock::now() < konec) {
            if (poll(&p, 1, 200) > 0) {
                char buf[64];
                const ssize_t n = read(out[0], buf, sizeof buf);
                if (n <= 0) break;
                radek.append(buf, static_cast<std::size_t>(n));
            }
        }
        close(out[0]);
        // atoi takes the leading digits, so "43517\n" gives 43517; no line at all gives 0.
        port_ = std::atoi(radek.c_str());
    }
    ~PortalServer() {
        // Closing stdin first is the child's signal to finish.
        if (stdin_ >= 0) close(stdin_);
        if (pid_ <= 0) return;
        // Up to 50 checks, 100 ms apart (about five seconds), before the child is killed and
        // reaped.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

// The answer envelope of an operation with the given result XML.
inline std::string odpoved(const std::string& op, const std::string& vnitrek) {
    // Mirrors the request envelope, with an answer element named after the operation plus
    // "Response", in the portal namespace.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><" + op + "Response xmlns=\"" + plg::JmennyProstorPortalu + "\">" + vnitrek + "</" + op +
           "Response></soap:Body></soap:Envelope>";
}

}  // namespace plg::testportal

#pragma once
// Shared pieces of the importer's tests: a TSQL on a scripted connection, temporary folders,
// and a real SMTP server (python3-aiosmtpd) on 127.0.0.1.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "db/scripted_connection.h"
#include "importer/run.h"
#include "importer/sql_unit.h"

namespace tamrok::test {

// A port on 127.0.0.1 where nothing listens: bound and closed again.
inline int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Hands the test's scripted connection to TSQL (which wants to own its connection).
class ForwardingConnection : public db::Connection {
public:
    explicit ForwardingConnection(db::ScriptedConnection& c) : c_(c) {}
    bool isOpen() const override { return c_.isOpen(); }
    void close() override { c_.close(); }
    void reopen() override { c_.reopen(); }
    std::int64_t execute(const std::string& b) override { return c_.execute(b); }
    db::ResultSet query(const std::string& b) override { return c_.query(b); }
private:
    db::ScriptedConnection& c_;
};

inline ConnectionFactory ScriptedFactory(db::ScriptedConnection& c, int* connects = nullptr) {
    return [&c, connects](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        if (connects) ++*connects;
        if (!c.isOpen()) c.reopen();
        return std::make_unique<ForwardingConnection>(c);
    };
}

inline bool AllDriversInstalled(const std::string&) { return true; }

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tamrok_test_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string() + "/"; }
    std::string sub(const std::string& name) const {
        std::filesystem::create_directories(path_ / name);
        return (path_ / name).string() + "/";
    }
private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// The options of a silent run without the progress window on the scripted database, its
// Tamrok.INI written into the folder: the import, backup and error folders given, logging on, the
// extra [Odvolavky] keys (each ending with CR LF) and the [SQL] section.
inline RunOptions SilentRunOptions(const TempDir& dir, db::ScriptedConnection& db, const std::string& in,
                                   const std::string& zal, const std::string& err, RunLog::Clock clock,
                                   const std::string& extraKeys = "") {
    RunOptions options;
    options.silent = true;
    options.iniFile = dir.path() + "Tamrok.INI";
    options.connectionFactory = ScriptedFactory(db);
    options.driverInstalled = AllDriversInstalled;
    options.logFile = dir.path() + "last_log.txt";
    options.clock = std::move(clock);
    options.progressWindow = false;
    WriteFile(options.iniFile, "[Odvolavky]\r\nAdrOdvolavek=" + in + "\r\nAdrZaloh=" + zal +
                                   "\r\nAdrChyb=" + err + "\r\nLogovani=1\r\n" + extraKeys +
                                   "[SQL]\r\nServer=srv\r\nDBName=Helios\r\n");
    return options;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Starts importer/tests/data/smtp_server.py with Debian's python3; every message received is
// appended to a file. Stopped (and waited for) in the destructor.
class SmtpServer {
public:
    explicit SmtpServer(const std::string& outFile) : out_(outFile) {
        int in[2], outp[2];
        if (pipe(in) != 0 || pipe(outp) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(outp[1], 1);
            close(in[1]);
            close(outp[0]);
            const std::string script = std::string(TEST_DATA_DIR) + "/smtp_server.py";
            execl("/usr/bin/python3", "python3", script.c_str(), out_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(outp[1]);
        stdin_ = in[1];
        // The server prints its port when it listens; wait at most 30 s.
        std::string line;
        pollfd p{outp[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 200) > 0) {
                char buf[64];
                const ssize_t n = read(outp[0], buf, sizeof buf);
                if (n <= 0) break;
                line.append(buf, static_cast<std::size_t>(n));
            }
        }
        close(outp[0]);
        port_ = std::atoi(line.c_str());
    }
    ~SmtpServer() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ <= 0) return;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

    // The received messages so far (each as written by the server script), waiting up to
    // 20 s until there are at least `count`.
    std::string Received(int count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string text;
        while (true) {
            text = ReadFile(out_);
            int n = 0;
            for (std::size_t pos = 0; (pos = text.find("\n.\n", pos)) != std::string::npos; pos += 3) ++n;
            if (n >= count || std::chrono::steady_clock::now() >= deadline) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    std::string out_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace tamrok::test

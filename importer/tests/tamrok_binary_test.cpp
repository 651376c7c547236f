// The real tamrok program against an SQL Server that cannot be reached.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "importer/tests/importer_test_support.h"
#include "platform/codepage.h"

namespace tamrok {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Runs tamrok in the folder with the arguments and only the given environment; at most 60 s.
Outcome RunTamrok(const std::string& cwd, const std::vector<std::string>& args,
                  const std::vector<std::string>& env) {
    // The pipe carries the child's stderr to the parent. If it cannot be created, the default
    // Outcome comes back with exitCode -1 and no output.
    int errPipe[2];
    if (pipe(errPipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stderr becomes the pipe's write end, so everything tamrok prints there lands
        // in Outcome::err.
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        // Exit codes 126 (the folder cannot be entered) and 127 (execve failed) never equal the 1
        // the tests expect, so a broken launch fails the test instead of passing it.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(TAMROK_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Only the variables in env reach tamrok. Leaving DISPLAY out is what makes the second
        // test a run without a graphical environment.
        std::vector<char*> envp;
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(TAMROK_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    // The parent closes its copy of the write end, so read() returns 0 once the child's side is
    // closed. Without this the loop would always wait the full 60 s.
    close(errPipe[1]);
    Outcome o;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pollfd p{errPipe[0], POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll(&p, 1, 200) > 0) {
            char buf[256];
            const ssize_t n = read(errPipe[0], buf, sizeof buf);
            // A read of 0 is end of file: the child closed stderr, normally by exiting.
            if (n <= 0) break;
            o.err.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(errPipe[0]);
    int status = 0;
    // After end of file or the deadline, the child gets up to 5 s (50 × 100 ms) to be reaped.
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100000);
    // A child still running is killed and reaped. The early return leaves exitCode at -1, so the
    // exit-code check fails.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return o;
    }
    // A child ended by a signal also reports -1.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}


class TamrokBinary : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string work = dir.sub("work");
    std::string in = dir.sub("in");
    std::string ini = dir.path() + "smoke.ini";

    void SetUp() override {
        // The ini uses CRLF line ends and points the SQL server at test::ClosedPort(), so the
        // connection attempt fails. The password is written here so the test can check that it
        // never reaches the log.
        test::WriteFile(ini, "[Odvolavky]\r\nLogovani=1\r\nAdrOdvolavek=" + in + "\r\n"
                             "[SQL]\r\nServer=127.0.0.1," + std::to_string(test::ClosedPort()) +
                             "\r\nDBName=Helios\r\nLogin=sa\r\nPassw=Qw7#Heslo9\r\n");
        // This input file must still be in place after the failed run.
        test::WriteFile(in + "a.txt", "511\r\n");
    }
    // tamrok writes last_log.txt in its working folder, the cwd given to RunTamrok. fromAnsi
    // converts it from the ANSI code page before the text is compared.
    std::string log() const { return platform::fromAnsi(test::ReadFile(work + "last_log.txt")); }
};

TEST_F(TamrokBinary, SilentRunWithoutServer) {
    // With "/t" the failed connection must show only in the log and the exit code; stderr stays
    // empty.
    const Outcome o = RunTamrok(work, {"/t", ini}, {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "");
    const std::string l = log();
    EXPECT_NE(l.find(" : Nelze se připojit k SQL serveru.\r"), std::string::npos) << l;
    EXPECT_EQ(l.find("Qw7#Heslo9"), std::string::npos) << l;
    EXPECT_TRUE(test::ReadFile(in + "a.txt") == "511\r\n");  // the file waits for the next run
}

TEST_F(TamrokBinary, VisibleRunWithoutDisplayRunsSilently) {
    // Without "/t" and without DISPLAY, tamrok prints one notice to stderr and still runs the
    // import, failing the same way.
    const Outcome o = RunTamrok(work, {ini}, {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "tamrok: není k dispozici grafické prostředí, import běží bez oken.\n");
    EXPECT_NE(log().find(" : Nelze se připojit k SQL serveru.\r"), std::string::npos);
}

}  // namespace
}  // namespace tamrok

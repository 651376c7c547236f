#pragma once
// Test support for the DELFOR reader: well-formed interchanges built from message bodies, a
// reader harness on a scripted database, and a generator of large D96A files (also used by the
// benchmark and the fuzz target's seed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "importer/readers.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/tests/delfor_generator.h"
#include "importer/tests/radek_test_support.h"
#include "platform/files.h"

namespace tamrok::testing {

// The interchange as lines, one segment a line: UNA, UNB, for each message UNH (reference and
// the message identifier), the body, UNT with the message's segment count, then UNZ with the
// count of messages. Every control count is right by construction.
inline std::vector<std::string> Interchange(const std::string& directory,
                                            const std::vector<std::vector<std::string>>& messages,
                                            const std::string& unb = "UNB+UNOC:3+BUYER:ZZ+SUPPLIER:ZZ+240301:0800+IC1")
{
    std::vector<std::string> lines = {"UNA:+.? '", unb + "'"};
    int ref = 0;
    for (const auto& body : messages) {
        ++ref;
        lines.push_back("UNH+" + std::to_string(ref) + "+DELFOR:D:" + directory + ":UN'");
        for (const std::string& s : body)
            lines.push_back(s + "'");
        lines.push_back("UNT+" + std::to_string(body.size() + 2) + "+" + std::to_string(ref) + "'");
    }
    lines.push_back("UNZ+" + std::to_string(messages.size()) + "+" +
                    unb.substr(unb.rfind('+') + 1) + "'");
    return lines;
}

inline std::tm FixedClock()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 8;
    return t;
}

// The reader on a scripted database with a store that keeps copies of what it is given.
class DelforHarness {
public:
    explicit DelforHarness(const std::string& ico = "12345678")
    {
        s.db().on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant(ico)}});
    }

    // Reads the lines as the given directory (0 D96A, 1 D97A, 2 D04A) into the capturing store,
    // or into `other` when given.
    void Read(std::vector<std::string> lines, int variant, LineStore* other = nullptr)
    {
        ReadWith(ParseDelfor, std::move(lines), other, variant);
    }
    // Reads the lines with the reader into the capturing store, or into `other` when given; the
    // run's DELFOR directory starts as `variant`. Gives the directory back as the reader left it.
    int ReadWith(ReaderFn reader, std::vector<std::string> lines, LineStore* other = nullptr, int variant = 0,
                 const std::string& fileName = "f.edi")
    {
        ReaderContext ctx{s.sql(), log, settings, radek, other ? *other : store, lines, work,
                          variant, "/in/", fileName};
        reader(ctx);
        return variant;
    }

    // The log's texts without their date and time.
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log.Lines()) {
            const std::size_t p = line.find(" : ", line.find(" : ") + 3);
            out.push_back(line.substr(p + 3));
        }
        return out;
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& t : LogTexts())
            if (t == text)
                return true;
        return false;
    }

    ScriptedSql s;
    RunLog log{true, FixedClock};
    RunSettings settings;
    TRadekOdvolavky radek;
    CapturingStore store;
    std::vector<std::string> work;
};

// The lines of a file of the tests' data folder.
inline std::vector<std::string> FixtureLines(const std::string& name)
{
    return platform::loadTextFile(std::string(TEST_DATA_DIR) + "/" + name).lines;
}

}  // namespace tamrok::testing

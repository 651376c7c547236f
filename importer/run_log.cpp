/*
 * Keeps the run log in memory and writes it out. Each WriteLog stamps its text with the local date
 * and time from the clock. SaveLog joins the kept lines with CR LF and writes them in the ANSI
 * code page as one file. When the log is off, WriteLog keeps nothing and SaveLog returns true
 * without writing.
 */
#include "importer/run_log.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/files.h"

namespace tamrok {

namespace {
std::tm systemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}
}  // namespace

RunLog::RunLog(bool enabled, Clock clock)
    : enabled_(enabled), clock_(clock ? std::move(clock) : Clock(systemLocalTime)) {}

std::string RunLog::DateText(const std::tm& t) {
    char buf[32];
    // tm_mon counts from 0 and tm_year from 1900; day and month are not padded, so tm_mday 5 and
    // tm_mon 2 give "5.3." followed by the four-digit year.
    std::snprintf(buf, sizeof buf, "%d.%d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return buf;
}

std::string RunLog::TimeText(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

void RunLog::WriteLog(const std::string& text) {
    if (!enabled_) return;
    const std::tm t = clock_();
    lines_.push_back(DateText(t) + " : " + TimeText(t) + " : " + text);
}

bool RunLog::SaveLog(const std::string& fileName) const {
    if (!enabled_) return true;
    std::string text;
    for (const auto& l : lines_) {
        text += l;
        text += "\r\n";
    }
    try {
        // A failed write comes back as false instead of an exception.
        platform::writeFileAtomic(fileName, platform::toAnsi(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tamrok

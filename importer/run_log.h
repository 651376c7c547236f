#pragma once
// The run log: lines of date, time and text kept in memory and saved as last_log.txt.

#include <functional>
#include <string>
#include <vector>

#include <ctime>

namespace tamrok {

class RunLog {
public:
    using Clock = std::function<std::tm()>;  // local time

    // enabled: the setting Logovani is exactly "1". clock: the current local time (default: the
    // system clock).
    explicit RunLog(bool enabled = false, Clock clock = {});

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Appends "d.M.yyyy : H:mm:ss : text" when the log is on; nothing otherwise.
    void WriteLog(const std::string& text);

    // Writes every line (CR LF after each) to the file in the ANSI code page, replacing it,
    // when the log is on. Returns false when the file could not be written.
    bool SaveLog(const std::string& fileName) const;

    const std::vector<std::string>& Lines() const { return lines_; }

    // The fixed date and time forms of a log line.
    static std::string DateText(const std::tm& t);   // d.M.yyyy
    static std::string TimeText(const std::tm& t);   // H:mm:ss

private:
    bool enabled_;
    Clock clock_;
    std::vector<std::string> lines_;
};

}  // namespace tamrok

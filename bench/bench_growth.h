#pragma once
// The growth of a writer's time with the size of the delivery note (bench_desadv,
// bench_vda4913). Every row climbs a ladder of note sizes, each four times the one before:
// 62 and 250 lines, then the sizes that matter, 1,000, 4,000 and 16,000 lines (a writer that
// cannot take such notes stops at the largest it can, which is measured in place of 1,000),
// each time beside its floor. At the end Growth::Print lists every row's times and its growth
// exponent log(t16000/t4000)/log(4): 1 for a writer whose work grows with the note, 2 for a
// quadratic one, 3 for a cubic one.
//
// Cost: notes of up to 1,000 lines are measured in four runs, larger notes once. The table and
// the guard take first runs (the better of two for a small note), which are measured alike at
// every size. A row slower than 5 s at 1,000 lines or 30 s at 4,000, or whose next size would
// take more than 15 s by its growth so far, is not measured at its larger sizes ("skipped: too
// slow"), so that a quadratic or cubic writer does not hold the bench for hours: the small notes
// find a cubic one before it costs minutes at 1,000 lines. Its exponent then comes from the last
// two sizes it was measured at, and says so. The machine's speed drifts over minutes, so a bench
// measures one row at all its sizes one after another, its notes made beforehand.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

namespace bench {

inline void PrintTimedHeader()
{
    std::printf("%-52s %9s %10s %7s %7s | %9s %10s %7s | %8s\n", "path", "seconds", "items/s", "MB/s", "peak",
                "floor s", "items/s", "peak", "x floor");
}

// One row: the path's time, items a second, megabytes of its output a second and peak, then the
// floor's time, items a second and peak, and the path's time as a multiple of the floor's.
inline void PrintTimedRow(const Result& path, const Result& floor)
{
    std::printf("%-52s %9.4f %10.0f %7.1f %6.2fx | %9.4f %10.0f %6.2fx | %7.2fx\n", path.name.c_str(), path.seconds,
                path.itemsPerSecond(), path.megabytesPerSecond(), path.peakMultiple(), floor.seconds,
                floor.itemsPerSecond(), floor.peakMultiple(), floor.seconds > 0 ? path.seconds / floor.seconds : 0.0);
    std::fflush(stdout);
}

class Growth {
public:
    static constexpr int kBestOfFourUpTo = 1000;  // lines
    static constexpr double kSlowAt1000 = 5;      // seconds
    static constexpr double kSlowAt4000 = 30;
    static constexpr double kSlowestNext = 15;    // seconds a next size may be expected to take

    // The ladder of sizes, each four times the one before; its last is the size of the
    // comparison with the reference row.
    explicit Growth(std::vector<int> sizes) : sizes_(std::move(sizes)) {}

    const std::vector<int>& Sizes() const { return sizes_; }

    // Measures the row at a note of `lines` lines, its next size (work and tidy as for Measure);
    // nothing, and a line saying so, when the row is skipped from this size on. The result is
    // named "<row>, <lines> lines".
    template <typename Work, typename Tidy>
    std::optional<Result> Measure(const std::string& row, int lines, Work&& work, Tidy&& tidy)
    {
        const std::string name = row + ", " + std::to_string(lines) + " lines";
        Row& r = rows_[row];
        if (r.order == 0) r.order = ++count_;
        if (!r.skipped.empty()) {
            std::printf("%-52s skipped: too slow (%s)\n", name.c_str(), r.skipped.c_str());
            std::fflush(stdout);
            return std::nullopt;
        }
        // The table and the guard take first runs at every size, so that a small note's time
        // compares with a large one's: a first run starts from memory handed back to the system
        // and pays for its pages, later runs do not. A small note has the better of two.
        Result result = bench::Measure(name, 0, work, tidy, 1);
        double first = result.seconds;
        if (lines <= kBestOfFourUpTo && first <= kSlowAt1000) {
            first = std::min(first, bench::Measure(name, 0, work, tidy, 1).seconds);
            result.seconds = std::min(first, bench::Measure(name, 0, work, tidy, 2).seconds);
        }
        Add(row, lines, first);
        return result;
    }

    // Records the time of the row at a size and decides about its larger sizes.
    void Add(const std::string& row, int lines, double seconds)
    {
        Row& r = rows_[row];
        if (r.order == 0) r.order = ++count_;
        r.times.emplace_back(lines, seconds);
        char why[96] = "";
        if ((lines >= 4000 && seconds > kSlowAt4000) || (lines >= 999 && lines < 4000 && seconds > kSlowAt1000)) {
            std::snprintf(why, sizeof why, "%d lines took %.1f s", lines, seconds);
        } else {
            // The next size is four times this one: the growth seen so far, never less than
            // linear, and faster again by as much as it is faster than linear, since a row whose
            // work outgrows the note outgrows the caches too.
            const std::size_t n = r.times.size();
            double growth = n < 2 ? 4.0 : std::max(4.0, seconds / r.times[n - 2].second);
            growth *= growth / 4.0;
            if (seconds * growth > kSlowestNext) {
                if (n < 2)
                    std::snprintf(why, sizeof why, "%d lines took %.2f s", lines, seconds);
                else
                    std::snprintf(why, sizeof why, "%d lines took %.2f s, %.1fx the time of %d", lines, seconds,
                                  seconds / r.times[n - 2].second, r.times[n - 2].first);
            }
        }
        r.skipped = why;
    }

    // The growth table; then every row whose exponent is above 1.2, and every row whose time at
    // the last size is above three times the reference row's there.
    void Print(const std::string& reference) const
    {
        std::vector<std::pair<int, std::string>> order;
        for (const auto& [name, r] : rows_) order.emplace_back(r.order, name);
        std::sort(order.begin(), order.end());

        const int last = sizes_.back();
        std::printf("\n== growth: seconds of each row's first run by lines of the note; exponent log(t%d/t%d)/log(4),"
                    " else from the last two sizes measured\n",
                    last, sizes_[sizes_.size() - 2]);
        std::printf("%-52s", "row");
        for (const int size : sizes_) std::printf(" %10d", size);
        std::printf("  exponent\n");
        std::vector<std::string> steep, unknown, costly;
        bool marked = false;
        const double ref = TimeAt(reference, last);
        for (const auto& [ignored, name] : order) {
            const Row& r = rows_.at(name);
            std::printf("%-52s", name.c_str());
            bool rowMarked = false;
            for (const int size : sizes_) {
                const auto t = std::find_if(r.times.begin(), r.times.end(),
                                            [&](const auto& x) { return std::abs(x.first - size) <= 1; });
                if (t == r.times.end())
                    std::printf(" %10s", !r.skipped.empty() && !r.times.empty() && r.times.back().first < size ? "skipped" : "-");
                else
                    std::printf(" %9.4f%c", t->second, t->first == size ? ' ' : '*');
                rowMarked = rowMarked || (t != r.times.end() && t->first != size);
            }
            marked = marked || rowMarked;
            const std::optional<double> e = Exponent(r);
            std::string from;
            const std::size_t n = r.times.size();
            if (n >= 2 && !(r.times[n - 1].first == last && r.times[n - 2].first == sizes_[sizes_.size() - 2]))
                from = " (from " + std::to_string(r.times[n - 2].first) + " to " + std::to_string(r.times[n - 1].first) +
                       " lines)";
            if (e)
                std::printf("  %.2f%s\n", *e, from.c_str());
            else
                std::printf("  -\n");
            char text[200];
            if (e && *e > 1.2) {
                std::snprintf(text, sizeof text, "%s (%.2f%s)", name.c_str(), *e, from.c_str());
                steep.push_back(text);
            } else if (!e) {
                unknown.push_back(name);
            }

            // Against the reference at the last size: a row skipped before it would have taken
            // at least its largest measured time there.
            if (name == reference || ref <= 0 || r.times.empty() || rowMarked) continue;
            if (r.times.back().first == last) {
                if (r.times.back().second > 3 * ref) {
                    std::snprintf(text, sizeof text, "%s (%.3f s, %.1fx)", name.c_str(), r.times.back().second,
                                  r.times.back().second / ref);
                    costly.push_back(text);
                }
            } else if (r.times.back().second > 3 * ref) {
                std::snprintf(text, sizeof text, "%s (skipped; %.1f s already at %d lines)", name.c_str(),
                              r.times.back().second, r.times.back().first);
                costly.push_back(text);
            } else if (!r.skipped.empty()) {
                // Growing at least linearly, it would have taken at least its last time times the
                // growth of the note.
                const double least = e && *e >= 1 ? r.times.back().second * last / r.times.back().first : 0;
                if (least > 3 * ref)
                    std::snprintf(text, sizeof text, "%s (skipped; at least %.1f s, %.1fx, by its growth)",
                                  name.c_str(), least, least / ref);
                else
                    std::snprintf(text, sizeof text, "%s (skipped at %d lines, not known)", name.c_str(),
                                  r.times.back().first * 4);
                costly.push_back(text);
            }
        }
        if (marked) std::printf("* the most lines the row's note can take, in place of the column's\n");
        std::printf("exponent above 1.2: %s", steep.empty() ? "none" : Join(steep).c_str());
        if (!unknown.empty()) std::printf("; measured at one size only: %s", Join(unknown).c_str());
        std::printf("\n");
        if (ref > 0)
            std::printf("%d-line time above 3x %s's (%.3f s): %s\n", last, reference.c_str(), ref,
                        costly.empty() ? "none" : Join(costly).c_str());
        else
            std::printf("%d-line time above 3x %s's: not known (%s was not measured at %d lines)\n", last,
                        reference.c_str(), reference.c_str(), last);
        std::fflush(stdout);
    }

private:
    struct Row {
        int order = 0;
        std::vector<std::pair<int, double>> times;  // lines, seconds
        std::string skipped;                        // why the larger sizes are not measured
    };

    static std::optional<double> Exponent(const Row& r)
    {
        if (r.times.size() < 2) return std::nullopt;
        const auto& [s1, t1] = r.times[r.times.size() - 2];
        const auto& [s2, t2] = r.times.back();
        if (t1 <= 0 || t2 <= 0) return std::nullopt;
        return std::log(t2 / t1) / std::log(double(s2) / s1);
    }

    double TimeAt(const std::string& row, int lines) const
    {
        const auto it = rows_.find(row);
        if (it == rows_.end()) return 0;
        for (const auto& [size, seconds] : it->second.times)
            if (size == lines) return seconds;
        return 0;
    }

    static std::string Join(const std::vector<std::string>& names)
    {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
        return s;
    }

    std::vector<int> sizes_;
    std::map<std::string, Row> rows_;
    int count_ = 0;
};

}  // namespace bench

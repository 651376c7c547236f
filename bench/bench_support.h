#pragma once
// Speed and memory of the readers and writers, measured beside a floor.
//
// One program per reader or writer: bench/bench_<name>.cpp, built only with -DHELIOS_BENCH=ON
// (scripts/bench.sh configures a Release build in build-release/ and runs every bench). Each
// program
//   1. builds a realistic input of its own (a file in a temporary folder, written by the
//      program; no sample files),
//   2. measures the floor: the least any program must do with that input (for a reader: read the
//      file and cut it into its records or segments),
//   3. measures the path itself (for a reader: recognition, the reader and the building of every
//      save batch, into a store that only counts the batches instead of sending them),
//   4. prints PrintHeader() once and one PrintRow(path, floor) per path (PrintRow(path) where the
//      floor could not be measured, e.g. an outside program that is not installed).
// The message writers' benches measure each path at notes of growing size instead, with their
// own rows and a growth table (bench_growth.h).
// bench/CMakeLists.txt makes one executable of each bench_*.cpp (re-run cmake after adding one);
// it links importer_lib unless the bench names its libraries in BENCH_LIBS_<name> there.
//
// The row: the path's name, items a second, input megabytes (10^6 bytes) a second and its peak
// memory as a multiple of the input's size; then the same three figures of the floor; last the
// path's time as a multiple of the floor's. Time is the best of a few runs (Measure). Peak memory
// is the growth of the resident set during the first run: the high-water mark (reset before the
// run through /proc/self/clear_refs) less what was resident before it. Where the kernel does not
// allow the reset, the process's ru_maxrss is used, which can only overstate the figure.

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace bench {

struct Result {
    std::string name;
    double seconds = 0;         // best of the runs
    std::size_t items = 0;      // records, segments, lines ... of one run
    std::size_t inputBytes = 0;
    double peakBytes = 0;       // growth of the resident set during the worst run

    double itemsPerSecond() const { return seconds > 0 ? items / seconds : 0; }
    double megabytesPerSecond() const { return seconds > 0 ? inputBytes / seconds / 1e6 : 0; }
    double peakMultiple() const { return inputBytes > 0 ? peakBytes / inputBytes : 0; }
};

namespace detail {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when unknown.
inline double StatusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtod(line.c_str() + key.size(), nullptr) * 1024.0;
    return -1;
}

// Resets the high-water mark of the resident set; false when the kernel refuses.
inline bool ResetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

inline double MaxRssBytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss * 1024.0;
}

}  // namespace detail

// Runs work() `runs` times; it returns the number of items it handled (the same each run). The
// first run gives the peak: it starts from what is really resident (memory freed before is handed
// back to the system) and large blocks come and go as in the program. The time is the best of all
// runs: the later runs keep freed memory for the next, as a long run of the program reuses its
// memory, so the time is the work and not the system's first touch of fresh pages. tidy() runs
// after each run, outside the time and the peak: it removes what the run left (written files,
// the doubles' logs) so that no run pays for the one before.
template <typename Work, typename Tidy>
Result Measure(const std::string& name, std::size_t inputBytes, Work&& work, Tidy&& tidy, int runs)
{
    Result r;
    r.name = name;
    r.inputBytes = inputBytes;
    r.seconds = 1e300;
    for (int i = 0; i < runs; ++i) {
        double before = 0;
        bool reset = false;
        if (i == 0) {
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);   // the allocator's defaults
            mallopt(M_TRIM_THRESHOLD, 128 * 1024);
            malloc_trim(0);
            before = detail::StatusBytes("VmRSS");
            reset = detail::ResetPeak();
        }
        const auto start = std::chrono::steady_clock::now();
        r.items = work();
        const auto end = std::chrono::steady_clock::now();
        r.seconds = std::min(r.seconds, std::chrono::duration<double>(end - start).count());
        if (i == 0) {
            r.peakBytes = reset ? detail::StatusBytes("VmHWM") - before : detail::MaxRssBytes();
            mallopt(M_MMAP_THRESHOLD, 1 << 30);   // freed memory stays for the next runs
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
        }
        tidy();
    }
    return r;
}

template <typename Work>
Result Measure(const std::string& name, std::size_t inputBytes, Work&& work, int runs = 4)
{
    return Measure(name, inputBytes, std::forward<Work>(work), [] {}, runs);
}

inline void PrintHeader()
{
    std::printf("%-34s %12s %9s %7s | %12s %9s %7s | %8s\n", "path", "items/s", "MB/s", "peak",
                "floor it/s", "MB/s", "peak", "x floor");
}

// One row: the path and its floor beside it; peak as a multiple of the input's size.
inline void PrintRow(const Result& path, const Result& floor)
{
    std::printf("%-34s %12.0f %9.1f %6.2fx | %12.0f %9.1f %6.2fx | %7.2fx\n", path.name.c_str(),
                path.itemsPerSecond(), path.megabytesPerSecond(), path.peakMultiple(),
                floor.itemsPerSecond(), floor.megabytesPerSecond(), floor.peakMultiple(),
                floor.seconds > 0 ? path.seconds / floor.seconds : 0.0);
    std::fflush(stdout);
}

// One row without a floor (the floor could not be measured).
inline void PrintRow(const Result& path)
{
    std::printf("%-34s %12.0f %9.1f %6.2fx | %12s %9s %7s | %8s\n", path.name.c_str(),
                path.itemsPerSecond(), path.megabytesPerSecond(), path.peakMultiple(), "-", "-", "-",
                "-");
    std::fflush(stdout);
}

}  // namespace bench

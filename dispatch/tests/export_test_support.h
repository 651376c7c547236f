#pragma once
// Shared set-up of the export tests: a scripted database behind the host double, a folder of
// the test's own for the host program (Lessar.ini) and the output files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "db/scripted_connection.h"
#include "dispatch/export/edi_export.h"
#include "host/helios.h"
#include "host/host_double.h"

namespace lessar::test {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string golden(const std::string& name) {
    return readBytes(std::filesystem::path(TEST_DATA_DIR) / name);
}

// A folder of the running test, emptied at the start.
inline std::filesystem::path testFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const auto dir = std::filesystem::path(TEST_BINARY_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Where the host program lives for this test (Lessar.ini is read beside it).
inline void setHostProgramFolder(const std::string& folder) { TEdiExport::NastavSlozkuHostitele(folder); }

}  // namespace lessar::test

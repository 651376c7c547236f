#pragma once
// A fresh COM registration folder for one test, named by HELIOS_COM_REGISTRY while it lives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace host::test {

class ComRegistryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(TEST_BINARY_DIR) / ("com_registry_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ::setenv("HELIOS_COM_REGISTRY", folder_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("HELIOS_COM_REGISTRY");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

}  // namespace host::test

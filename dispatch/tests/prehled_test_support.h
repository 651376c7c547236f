#pragma once
// Shared set-up of the tests of the plug-in's browse actions: a scripted database behind the host
// double, every rule answered, and the host settings the first dialog of a process reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "db/tests/scripted_expect.h"
#include "dispatch/definitions/definice_lessar.h"
#include "host/helios.h"
#include "host/host_double.h"

namespace lessar::test {

class PrehledTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrujDefiniceLessar();
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        db_.on("SELECT * FROM TabHGlob")
            .returns({"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"},
                     {{std::int32_t(0), std::int32_t(0), std::int32_t(0), std::int32_t(0)}});
    }
    // The batches sent, without the host settings the first dialog of the process reads.
    std::vector<std::string> davky() const {
        std::vector<std::string> out;
        for (const auto& b : db_.batches())
            if (b != "SELECT * FROM TabHGlob") out.push_back(b);
        return out;
    }

    db::ScriptedConnection db_;
    db::test::ExpectAllMatched vseZodpovezeno_{db_};
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

}  // namespace lessar::test

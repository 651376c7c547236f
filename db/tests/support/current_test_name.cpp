// Test support linked into every test program: the SQL trace of the doubles names the running
// GoogleTest test ("Suite.Test"), so that the library itself needs no test framework.
#include <gtest/gtest.h>

#include "db/sql_trace.h"

namespace {

std::string currentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

[[maybe_unused]] const bool registered = (db::setSqlTraceTestNameSource(&currentTestName), true);

}  // namespace

#pragma once
// GoogleTest helpers for ScriptedConnection.
//
//     db::ScriptedConnection db;
//     db::test::ExpectAllMatched guard(db);   // fails the test if any batch went unmatched
//     ...
//     EXPECT_EQ(db.logText(), "query: SELECT ...\nexecute: UPDATE ...\n");

#include <gtest/gtest.h>

#include "db/scripted_connection.h"

namespace db::test {

inline ::testing::AssertionResult AllMatched(const ScriptedConnection& connection)
{
    if (connection.unmatched().empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "batches no rule answered:";
    for (const auto& batch : connection.unmatched())
        failure << "\n---\n" << batch;
    return failure;
}

// Checks at the end of its scope that no batch went unmatched, even when the code under test
// caught the UnmatchedBatch exception.
class ExpectAllMatched {
public:
    explicit ExpectAllMatched(const ScriptedConnection& connection) : connection_(connection) {}
    ~ExpectAllMatched() { EXPECT_TRUE(AllMatched(connection_)); }
    ExpectAllMatched(const ExpectAllMatched&) = delete;
    ExpectAllMatched& operator=(const ExpectAllMatched&) = delete;

private:
    const ScriptedConnection& connection_;
};

}  // namespace db::test

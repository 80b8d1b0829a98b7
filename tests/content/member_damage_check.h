#pragma once

// Checks one case of a stored record with a damaged member: the record reads with that member at
// its default and the rest kept (the same record as `expected`, a whole document), and one error
// line names the member.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace content_test {

template <class Record>
void ExpectMemberDamage(const nlohmann::ordered_json& damaged, const nlohmann::ordered_json& expected,
                        const std::string& named) {
    SCOPED_TRACE(damaged.dump());
    engine::LogCapture log;
    Record read;
    ASSERT_NO_THROW(read = damaged.get<Record>());
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line for the damaged member";
    EXPECT_NE(errors.front().find(named), std::string::npos) << errors.front();
    log.Clear();
    const Record whole = expected.get<Record>();
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << "the expected form is itself whole";
    EXPECT_EQ(read, whole);
}

}  // namespace content_test

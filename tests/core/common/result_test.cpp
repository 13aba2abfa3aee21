/*
 * Checks that a Result or a Done tells success from failure through ok(), and that value() and
 * error() can be read in either state, the one that does not apply being empty.
 */
#include "core/common/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarnwick {
namespace {

Result<int> Half(int n) {
    // Compared with 0, not 1, because the remainder of a negative odd number is -1.
    if (n % 2 != 0) return Failure{"odd: " + std::to_string(n)};
    return n / 2;
}

TEST(Result, holdsTheValueOrTheErrorText) {
    const Result<int> half = Half(8);
    ASSERT_TRUE(half.ok());
    EXPECT_EQ(half.value(), 4);
    EXPECT_EQ(half.error(), "");

    const Result<int> odd = Half(7);
    EXPECT_FALSE(odd.ok());
    EXPECT_EQ(odd.error(), "odd: 7");
}

TEST(Result, aFailureHoldsAnEmptyValue) {
    const Result<std::string> failed = Failure{"gone"};
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.value(), "");
    EXPECT_EQ(failed.error(), "gone");
}

TEST(Result, aValueThatOnlyMovesIsTakenOut) {
    Result<std::unique_ptr<int>> held = std::make_unique<int>(3);
    ASSERT_TRUE(held.ok());
    // The cast to an rvalue lets value() give the pointer up; a unique_ptr cannot be copied out.
    const std::unique_ptr<int> taken = std::move(held).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);
}

TEST(Result, anEmptyValueIsStillASuccess) {
    // Holds the same "" as the failure above, so only ok() tells them apart.
    const Result<std::string> empty = std::string();
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.value(), "");
}

TEST(Done, isOkOrCarriesTheErrorText) {
    const Done done;
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.error(), "");
    const Done failed = Failure{"Cannot read file \"x\": gone"};
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Cannot read file \"x\": gone");
}

}  // namespace
}  // namespace tarnwick

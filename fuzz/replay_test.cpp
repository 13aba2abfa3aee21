// Replays a fuzz target's seed inputs (its corpus directory in the tree) in the normal build,
// one test per seed: a seed whose run breaks an invariant aborts its test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(TARNWICK_FUZZ_SEEDS))
        if (entry.is_regular_file()) seeds.push_back(entry.path().filename().string());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

class Seed : public testing::TestWithParam<std::string> {};

TEST_P(Seed, runsWithEveryInvariantHolding) {
    std::ifstream in(std::string(TARNWICK_FUZZ_SEEDS "/") + GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(TARNWICK_FUZZ_TARGET, Seed, testing::ValuesIn(Seeds()), TestName);

TEST(TARNWICK_FUZZ_TARGET, hasSeeds) {
    EXPECT_FALSE(Seeds().empty());
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include "core/catalogue/catalogue.h"
#include "tests/core/support/line_vector.h"

namespace tarnwick_test {

// Every list and both tables equal, each reported on its own when it differs.
inline void ExpectSameCatalogue(const tarnwick::Catalogue& a, const tarnwick::Catalogue& b) {
    EXPECT_EQ(LineVector(a.Notes), LineVector(b.Notes));
    EXPECT_EQ(LineVector(a.Sections), LineVector(b.Sections));
    EXPECT_EQ(LineVector(a.Groups), LineVector(b.Groups));
    EXPECT_EQ(LineVector(a.Files), LineVector(b.Files));
    EXPECT_EQ(a.FirstGroup, b.FirstGroup);
    EXPECT_EQ(a.FirstFile, b.FirstFile);
}

}  // namespace tarnwick_test

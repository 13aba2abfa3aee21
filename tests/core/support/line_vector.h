#pragma once

#include <string>
#include <vector>

#include "core/common/text_lines.h"

namespace tarnwick_test {

// The lines as strings, so a whole list compares (and prints) in one expectation.
inline std::vector<std::string> LineVector(const tarnwick::TextLines& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) out.emplace_back(lines[n]);
    return out;
}

}  // namespace tarnwick_test

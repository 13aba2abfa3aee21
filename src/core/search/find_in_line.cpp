/*
 * Finds a byte pattern by trying each start position in the line, then checks the neighbouring
 * bytes if a whole word is wanted.
 */
#include "core/search/find_in_line.h"

#include <cstddef>
#include <limits>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

// Callers only tell -1 from a position; a position past the int range must not turn negative.
int AsResult(std::size_t i) {
    return i > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(i);
}

}  // namespace

int FindInLine(std::string_view line, std::string_view pattern, bool matchCase, bool wholeWord) {
    line = line.substr(0, line.find('\0'));
    pattern = pattern.substr(0, pattern.find('\0'));
    const std::size_t length = pattern.size();
    auto byteAt = [&](std::size_t k) -> unsigned char {
        // Since the pattern holds no NUL after its cut, this 0 makes an occurrence that would
        // overrun the line fail to compare.
        return k < line.size() ? static_cast<unsigned char>(line[k]) : 0;  // 0: the terminator
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        std::size_t k = 0;
        for (; k < length; ++k) {
            const unsigned char a = byteAt(i + k);
            const auto b = static_cast<unsigned char>(pattern[k]);
            if (matchCase ? a != b : FoldCase(a) != FoldCase(b)) break;
        }
        // An empty pattern passes here at once, leaving just the neighbour tests.
        if (k < length) continue;
        if (!wholeWord) return AsResult(i);
        if (i > 0 && IsAlnumByte(byteAt(i - 1))) continue;
        // At the line's end this reads 0, which is no letter or digit.
        if (IsAlnumByte(byteAt(i + length))) continue;
        return AsResult(i);
    }
    return -1;
}

}  // namespace tarnwick

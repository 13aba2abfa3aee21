#pragma once

// What the fuzz targets share: a check that ends the run where an invariant breaks (so that
// libFuzzer keeps the input), a reader that cuts the input into the parts a target needs, and
// the plain reference forms that the fast code must agree with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/common/text_lines.h"

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace tarnwick_fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Takes the input from the front: single bytes for choices, then pieces of chosen length.
class InputReader {
public:
    explicit InputReader(std::string_view input) : rest_(input) {}

    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    // A piece whose length the next byte gives (at most `limit` and what is left).
    std::string_view Piece(std::size_t limit) {
        const std::size_t length = std::min<std::size_t>({Byte(), limit, rest_.size()});
        const std::string_view piece = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return piece;
    }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// The member-line rule, written plainly: the first NUL ends the text; CR LF ends a line once,
// any other CR or LF ends one by itself; a line end at the very end adds no line.
inline std::vector<std::string_view> PlainMemberLines(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline bool SameLines(const tarnwick::TextLines& lines,
                      const std::vector<std::string_view>& plain) {
    if (lines.size() != plain.size()) return false;
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (lines[i] != plain[i]) return false;
    return true;
}

inline bool SameLines(const tarnwick::TextLines& a, const tarnwick::TextLines& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace tarnwick_fuzz

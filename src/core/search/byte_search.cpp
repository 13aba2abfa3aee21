#include "core/search/byte_search.h"

#include <cstring>

#include "core/common/char_class.h"

namespace tarnwick::search_detail {
namespace {

inline bool SameBytes(const char* at, std::string_view needle, bool matchCase) {
    if (matchCase) return std::memcmp(at, needle.data(), needle.size()) == 0;
    for (std::size_t k = 0; k < needle.size(); ++k)
        if (FoldCase(static_cast<unsigned char>(at[k])) !=
            FoldCase(static_cast<unsigned char>(needle[k])))
            return false;
    return true;
}

}  // namespace

std::size_t FindBytes(std::string_view text, std::size_t from, std::string_view needle,
                      bool matchCase) {
    const std::size_t n = text.size();
    const std::size_t length = needle.size();
    if (length > n) return n;
    for (std::size_t p = from; p + length <= n; ++p)
        if (SameBytes(text.data() + p, needle, matchCase)) return p;
    return n;
}

bool OccursInLine(std::string_view line, std::string_view needle, bool matchCase,
                  bool wholeWord) {
    if (const void* nul = std::memchr(line.data(), '\0', line.size()))
        line = line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    const std::size_t n = line.size();
    for (std::size_t p = FindBytes(line, 0, needle, matchCase); p < n;
         p = FindBytes(line, p + 1, needle, matchCase)) {
        if (!wholeWord) return true;
        if (p > 0 && IsAlnumByte(static_cast<unsigned char>(line[p - 1]))) continue;
        const std::size_t after = p + needle.size();
        if (after < n && IsAlnumByte(static_cast<unsigned char>(line[after]))) continue;
        return true;
    }
    return false;
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') return i;
    return text.size();
}

std::size_t StartOfLineAt(std::string_view text, std::size_t lowest, std::size_t p) {
    for (std::size_t i = p; i > lowest; --i)
        if (text[i - 1] == '\r' || text[i - 1] == '\n') return i;
    return lowest;
}

std::size_t CountLineEnds(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i)
        count += text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
    return count;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;        // no overlong form
            if (c == 0xED) high = 0x9F;       // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;        // no overlong form
            if (c == 0xF4) high = 0x8F;       // nothing above U+10FFFF
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        if (s[i + 1] < low || s[i + 1] > high) return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace tarnwick::search_detail

#pragma once

#include <cstdint>

namespace tarnwick {

// Windows-1252 differs from Latin-1 only in bytes 0x80..0x9F. Its five unassigned bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value, as Windows shows them.
// The viewer shows a line that is not UTF-8 by this table, and Find text encodes typed text by it.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character that byte b stands for.
constexpr char32_t Windows1252ToUnicode(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kWindows1252High[b - 0x80] : char32_t{b};
}

// The byte that stands for character c, or -1 when Windows-1252 has none.
constexpr int UnicodeToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (kWindows1252High[k] == c) return 0x80 + k;
    return -1;
}

}  // namespace tarnwick

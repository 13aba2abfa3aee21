#pragma once

// Byte classes of the C library's default locale, which knows ASCII only: no byte of
// value 0x80 to 0xFF belongs to any class, whatever the user's locale says.

namespace tarnwick {

constexpr bool IsSpaceByte(unsigned char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

constexpr bool IsAlnumByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsPunctByte(unsigned char c) {
    return c >= 0x21 && c <= 0x7E && !IsAlnumByte(c);
}

// Case folding touches the 26 ASCII letters and nothing else.
constexpr unsigned char FoldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace tarnwick

#pragma once

#include <algorithm>
#include <string_view>

namespace tarnwick {

// A pattern's text ends at its first NUL, as the C string it is read as does.
inline std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

inline bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace tarnwick

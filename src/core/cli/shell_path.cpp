#include "core/cli/shell_path.h"

namespace tarnwick {

std::string ShellPath(std::string_view indexAsGiven, std::string_view memberName) {
    const std::size_t slash = indexAsGiven.rfind('/');
    std::string path(slash == std::string_view::npos ? std::string_view{}
                                                     : indexAsGiven.substr(0, slash + 1));
    path.append(memberName);
    return path;
}

std::string EscapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tarnwick

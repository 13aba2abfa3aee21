#include "core/common/control_bytes.h"

#include <cstddef>

namespace tarnwick {

namespace {

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    const auto tail = [&](std::size_t i) { return byte(i) >= 0x80 && byte(i) <= 0xBF; };
    if (lead >= 0xC2 && lead <= 0xDF) return tail(at + 1) ? 2 : 0;
    // The second byte's range keeps out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const unsigned second = byte(at + 1);
    if (second < low || second > high) return 0;
    if (lead >= 0xE0 && lead <= 0xEF) return tail(at + 2) ? 3 : 0;
    if (lead >= 0xF0 && lead <= 0xF4) return tail(at + 2) && tail(at + 3) ? 4 : 0;
    return 0;
}

// C0, DEL and the C1 bytes 0x80-0x9F.
constexpr bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F);
}

// EscapeControlBytes (escape) or MaskControlBytes: one walk, so both see the same controls.
std::string WithoutControlBytes(std::string_view text, bool escape) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t sequence = byte >= 0x80 ? Utf8SequenceAt(text, i) : 0;
        if (sequence == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // A C1 control in UTF-8: both bytes, so that what is shown is still the name's.
            if (escape) {
                AppendHex(out, byte);
                AppendHex(out, static_cast<unsigned char>(text[i + 1]));
            } else {
                out += '?';
            }
            ++i;
        } else if (sequence > 0) {
            out.append(text.substr(i, sequence));  // a character: its tail bytes are no C1
            i += sequence - 1;
        } else if (!IsControlByte(byte) && !(escape && c == '\\')) {
            out += c;
        } else if (!escape) {
            out += '?';
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            AppendHex(out, byte);
        }
    }
    return out;
}

}  // namespace

std::string EscapeControlBytes(std::string_view text) {
    return WithoutControlBytes(text, true);
}

std::string MaskControlBytes(std::string_view text) {
    return WithoutControlBytes(text, false);
}

}  // namespace tarnwick

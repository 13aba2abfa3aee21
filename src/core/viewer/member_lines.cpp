#include "viewer/member_lines.h"

#include <cstring>
#include <vector>

namespace tarnwick {

TextLines SplitMemberLines(std::string bytes) {
    const char* data = bytes.data();
    const void* nul = std::memchr(data, '\0', bytes.size());
    const std::size_t end = nul ? static_cast<const char*>(nul) - data : bytes.size();

    // Count first so the span table is allocated once.
    std::size_t count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && !(i + 1 < end && data[i + 1] == '\n'))) ++count;
    }
    const bool lastLineOpen = end > 0 && data[end - 1] != '\n' && data[end - 1] != '\r';
    std::vector<TextLines::Span> spans;
    spans.reserve(count + (lastLineOpen ? 1 : 0));

    std::size_t start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r') continue;
        spans.push_back({start, i - start});
        if (c == '\r' && i + 1 < end && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (lastLineOpen) spans.push_back({start, end - start});
    return TextLines(std::move(bytes), std::move(spans));
}

}  // namespace tarnwick

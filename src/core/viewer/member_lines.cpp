#include "viewer/member_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "common/whole_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnwick {
namespace {

constexpr std::size_t kChunk = 16;

// Bit i of each mask is set when byte i of a 16-byte chunk is CR (resp. LF).
struct ChunkMasks {
    std::uint32_t cr;
    std::uint32_t lf;
};

inline ChunkMasks MasksOf(const char* chunk) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    return {
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))),
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))))};
#else
    ChunkMasks masks{0, 0};
    for (std::size_t i = 0; i < kChunk; ++i) {
        masks.cr |= static_cast<std::uint32_t>(chunk[i] == '\r') << i;
        masks.lf |= static_cast<std::uint32_t>(chunk[i] == '\n') << i;
    }
    return masks;
#endif
}

// Calls onLineEnd(position) for every byte of text[0, end) that ends a line: every CR, and
// every LF that does not directly follow a CR (that LF belongs to the CR's line end).
// Scans 16 bytes at a time, so text without line ends costs a compare per chunk.
template <class OnLineEnd>
void ForEachLineEnd(const char* text, std::size_t end, OnLineEnd onLineEnd) {
    std::uint32_t previousIsCr = 0;  // carried from the last byte of the chunk before
    std::size_t i = 0;
    for (; i + kChunk <= end; i += kChunk) {
        const ChunkMasks m = MasksOf(text + i);
        const std::uint32_t followsCr = ((m.cr << 1) | previousIsCr) & 0xFFFFu;
        previousIsCr = m.cr >> (kChunk - 1);
        for (std::uint32_t ends = m.cr | (m.lf & ~followsCr); ends != 0; ends &= ends - 1)
            onLineEnd(i + static_cast<std::size_t>(std::countr_zero(ends)));
    }
    for (; i < end; ++i) {
        const bool cr = text[i] == '\r';
        if (cr || (text[i] == '\n' && !previousIsCr)) onLineEnd(i);
        previousIsCr = cr;
    }
}

}  // namespace

TextLines SplitMemberLines(std::string bytes) {
    const char* text = bytes.data();
    const void* nul = std::memchr(text, '\0', bytes.size());
    const std::size_t end =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : bytes.size();

    // Count first so the span table is allocated once and exactly.
    std::size_t count = 0;
    ForEachLineEnd(text, end, [&count](std::size_t) { ++count; });
    const bool lastLineOpen = end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r';
    std::vector<TextLines::Span> spans;
    spans.reserve(count + (lastLineOpen ? 1 : 0));

    std::size_t start = 0;
    ForEachLineEnd(text, end, [&](std::size_t at) {
        spans.push_back({start, at - start});
        // A CR LF pair is one line end: the next line starts after the LF.
        start = at + ((text[at] == '\r' && at + 1 < end && text[at + 1] == '\n') ? 2 : 1);
    });
    if (lastLineOpen) spans.push_back({start, end - start});
    return TextLines(std::move(bytes), std::move(spans));
}

MemberLines ReadMemberLines(const std::string& path) {
    WholeFile file = ReadWholeFile(path);
    if (!file.ok) return MemberLines{false, {}, std::move(file.error)};
    try {
        return MemberLines{true, SplitMemberLines(std::move(file.bytes)), {}};
    } catch (const std::exception&) {  // the span table did not fit: bad_alloc or length_error
        return MemberLines{
            false, {}, "Cannot read file \"" + path + "\": it is too large to hold in memory"};
    }
}

}  // namespace tarnwick

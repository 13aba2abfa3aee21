#include "viewer/member_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include <sys/mman.h>

#include "common/whole_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A line end is every CR, and every LF that does not directly follow a CR (that LF belongs to
// the CR's line end). Both passes below find them many bytes at a time: a member file may be
// a hundred megabytes, and a byte-by-byte loop would cost more than reading it.

namespace tarnwick {
namespace {

inline bool IsLineEndAfterFirstByte(const char* text, std::size_t i) {
    return text[i] == '\r' || (text[i] == '\n' && text[i - 1] != '\r');
}

struct TextExtent {
    std::size_t end;       // the first NUL, or the size
    std::size_t lineEnds;  // line ends before it
};

// Finds where the text ends and counts its line ends, in one pass of 16 bytes a step.
TextExtent MeasureText(const char* text, std::size_t size) {
    if (size == 0 || text[0] == '\0') return {0, 0};
    std::size_t count = (text[0] == '\r' || text[0] == '\n') ? 1 : 0;
    std::size_t i = 1;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    bool nulAhead = false;
    while (!nulAhead && i + 16 <= size) {
        // Byte counters: each lane gains at most 1 per step, so 255 steps cannot overflow.
        __m128i counters = zero;
        for (int step = 0; step < 255 && i + 16 <= size; ++step, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) != 0) {
                nulAhead = true;  // the bytes up to the NUL are counted one by one below
                break;
            }
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i - 1));
            const __m128i ends = _mm_or_si128(
                _mm_cmpeq_epi8(bytes, cr),
                _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(bytes, lf)));
            counters = _mm_sub_epi8(counters, ends);  // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < size && text[i] != '\0'; ++i) count += IsLineEndAfterFirstByte(text, i) ? 1 : 0;
    return {i, count};
}

constexpr std::size_t kBlock = 64;

// Bit k is set when byte k of the 64 bytes from `block` is a line end. Needs the byte before
// `block` (block[-1]) to be readable: it tells whether an LF at bit 0 follows a CR.
inline std::uint64_t LineEndsOf(const char* block) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < kBlock; part += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part - 1));
        const __m128i partEnds =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, cr),
                         _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(bytes, lf)));
        ends |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(partEnds))} << part;
    }
    return ends;
#else
    std::uint64_t ends = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
        ends |= std::uint64_t{IsLineEndAfterFirstByte(block, k)} << k;
    return ends;
#endif
}

// Appends the span of every line of text[0, end) that a line end closes, in order, and returns
// where the line after the last line end starts.
std::size_t AppendClosedLines(const char* text, std::size_t end,
                              std::vector<TextLines::Span>& spans) {
    std::size_t start = 0;
    auto closeLineAt = [&](std::size_t at) {
        spans.push_back({start, at - start});
        // A CR LF pair is one line end: the next line starts after the LF.
        start = at + ((text[at] == '\r' && at + 1 < end && text[at + 1] == '\n') ? 2 : 1);
    };
    if (end == 0) return 0;
    if (text[0] == '\r' || text[0] == '\n') closeLineAt(0);
    // Blocks start at byte 1, so the byte before each block is part of the text.
    std::size_t i = 1;
    for (; i + kBlock <= end; i += kBlock) {
        for (std::uint64_t ends = LineEndsOf(text + i); ends != 0; ends &= ends - 1)
            closeLineAt(i + static_cast<std::size_t>(std::countr_zero(ends)));
    }
    for (; i < end; ++i)
        if (IsLineEndAfterFirstByte(text, i)) closeLineAt(i);
    return start;
}

// Filling a fresh table of millions of spans is dominated by faulting its memory in 4 KiB
// pages; larger pages, where the kernel offers them, make that cost small. Only a hint.
void PreferHugePages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kPage = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

TextLines SplitMemberLines(std::string bytes) {
    const char* text = bytes.data();
    const TextExtent extent = MeasureText(text, bytes.size());
    const std::size_t end = extent.end;

    // The count sizes the span table exactly, so it is allocated once.
    const bool lastLineOpen = end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r';
    std::vector<TextLines::Span> spans;
    spans.reserve(extent.lineEnds + (lastLineOpen ? 1 : 0));
    PreferHugePages(spans.data(), spans.capacity() * sizeof(TextLines::Span));

    const std::size_t start = AppendClosedLines(text, end, spans);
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

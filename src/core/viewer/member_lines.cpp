#include "core/viewer/member_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "core/common/whole_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A line end is every CR, and every LF that does not directly follow a CR (that LF belongs to
// the CR's line end). A member file may be a hundred megabytes, so both passes below find line
// ends many bytes at a time, and a large text is cut into pieces that are scanned side by side.
// A piece may start anywhere, even between the CR and the LF of a pair: every test looks at
// the byte before it in the whole text, not in the piece.

namespace tarnwick {
namespace {

using Span = TextLines::Span;

// Whether text[i] ends a line; i > 0.
inline bool IsLineEndAfterFirstByte(const char* text, std::size_t i) {
    return text[i] == '\r' || (text[i] == '\n' && text[i - 1] != '\r');
}

struct PieceCount {
    std::size_t end;       // the first NUL in the piece, or the piece's end
    std::size_t lineEnds;  // line ends before it
};

// Finds the first NUL in text[from, to) and counts the line ends before it, 16 bytes a step.
PieceCount CountPiece(const char* text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    std::size_t i = from;
    if (i == 0 && i < to) {
        if (text[0] == '\0') return {0, 0};
        count = (text[0] == '\r' || text[0] == '\n') ? 1 : 0;
        i = 1;
    }
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    bool nulAhead = false;
    while (!nulAhead && i + 16 <= to) {
        // Byte counters: each lane gains at most 1 per step, so 255 steps cannot overflow.
        __m128i counters = zero;
        for (int step = 0; step < 255 && i + 16 <= to; ++step, i += 16) {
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
    for (; i < to && text[i] != '\0'; ++i) count += IsLineEndAfterFirstByte(text, i) ? 1 : 0;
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

// Writes to `out` the span of every line that a line end in text[from, to) closes, taking
// `from` as the start of the first one, and returns where the line after the last one starts.
// `end` is the end of the whole text, which a CR LF pair may reach past `to`.
std::size_t FillPiece(const char* text, std::size_t from, std::size_t to, std::size_t end,
                      Span* out) {
    std::size_t start = from;
    auto closeLineAt = [&](std::size_t at) {
        *out++ = {start, at - start};
        // A CR LF pair is one line end: the next line starts after the LF.
        start = at + ((text[at] == '\r' && at + 1 < end && text[at + 1] == '\n') ? 2 : 1);
    };
    std::size_t i = from;
    if (i == 0 && i < to) {
        if (text[0] == '\r' || text[0] == '\n') closeLineAt(0);
        i = 1;  // from here on the byte before every position is part of the text
    }
    for (; i + kBlock <= to; i += kBlock) {
        for (std::uint64_t ends = LineEndsOf(text + i); ends != 0; ends &= ends - 1)
            closeLineAt(i + static_cast<std::size_t>(std::countr_zero(ends)));
    }
    for (; i < to; ++i)
        if (IsLineEndAfterFirstByte(text, i)) closeLineAt(i);
    return start;
}

// Runs work(0) ... work(count - 1), side by side where threads can be had.
template <class Work>
void RunPieces(std::size_t count, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(count);
    std::size_t k = 1;
    try {
        for (; k < count; ++k) helpers.emplace_back(work, k);
    } catch (const std::exception&) {
        // No more threads to be had: the pieces left run here.
    }
    work(0);
    for (std::size_t rest = k; rest < count; ++rest) work(rest);
    for (std::thread& helper : helpers) helper.join();
}

// Below some megabytes a text is split on the calling thread alone; above, the scan is bound
// by memory rather than by one core, and a few cores read it faster.
std::size_t PiecesFor(std::size_t size) {
    constexpr std::size_t kBytesPerPiece = std::size_t{4} << 20;
    constexpr std::size_t kMostPieces = 4;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / kBytesPerPiece, 1, std::min(cores, kMostPieces));
}

// Filling a fresh table of millions of spans is dominated by faulting its memory in 4 KiB
// pages; larger pages, where the kernel offers them, make that cost small. Only a hint.
void PreferHugePages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kWorthIt = std::size_t{8} << 20;
    if (bytes < kWorthIt) return;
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
    const std::size_t pieces = PiecesFor(bytes.size());
    return SplitMemberLines(std::move(bytes), pieces);
}

TextLines SplitMemberLines(std::string bytes, std::size_t pieces) {
    const char* text = bytes.data();
    pieces = std::max<std::size_t>(pieces, 1);

    // Pass 1: where the text ends (its first NUL) and how many lines each piece closes.
    std::vector<std::size_t> bounds(pieces + 1);
    for (std::size_t k = 0; k <= pieces; ++k) bounds[k] = bytes.size() / pieces * k;
    bounds[pieces] = bytes.size();
    std::vector<PieceCount> counts(pieces);
    RunPieces(pieces,
              [&](std::size_t k) { counts[k] = CountPiece(text, bounds[k], bounds[k + 1]); });
    std::size_t lineEnds = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        lineEnds += counts[k].lineEnds;
        if (counts[k].end < bounds[k + 1]) {  // a NUL: the text ends in this piece
            pieces = k + 1;
            bounds[pieces] = counts[k].end;
            break;
        }
    }
    const std::size_t end = bounds[pieces];

    // The counts size the span table exactly, so it is allocated once.
    const bool lastLineOpen = end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r';
    const std::size_t lineCount = lineEnds + (lastLineOpen ? 1 : 0);
    std::vector<Span> spans;
    spans.reserve(lineCount);
    PreferHugePages(spans.data(), lineCount * sizeof(Span));
    spans.resize(lineCount);

    // Pass 2: each piece writes its own part of the table. A piece does not know where the
    // line that runs into it began, so the first span of each is corrected afterwards.
    std::vector<std::size_t> firstSpan(pieces + 1, 0);
    for (std::size_t k = 0; k < pieces; ++k) firstSpan[k + 1] = firstSpan[k] + counts[k].lineEnds;
    std::vector<std::size_t> nextStart(pieces);
    RunPieces(pieces, [&](std::size_t k) {
        nextStart[k] = FillPiece(text, bounds[k], bounds[k + 1], end, spans.data() + firstSpan[k]);
    });
    std::size_t start = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        if (firstSpan[k + 1] == firstSpan[k]) continue;  // no line end in this piece
        Span& first = spans[firstSpan[k]];
        const std::size_t firstEnd = first.start + first.length;
        first = {start, firstEnd - start};
        start = nextStart[k];
    }
    if (lastLineOpen) spans.back() = {start, end - start};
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

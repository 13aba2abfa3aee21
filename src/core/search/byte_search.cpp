#include "core/search/byte_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/common/byte_mask.h"
#include "core/common/char_class.h"

namespace tarnwick::search_detail {
namespace {

inline bool IsLetterByte(unsigned char c) {
    return FoldCase(c) >= 'A' && FoldCase(c) <= 'Z';
}

// One byte of the needle as a test on one byte of the text: (x | caseBit) == target. With case
// folding a letter's case bit is set on both sides, which maps exactly its two cases (and no
// other byte) to the lower-case letter; any other byte compares exactly.
byte_mask::ByteTest NeedleByte(unsigned char c, bool matchCase) {
    const auto caseBit = static_cast<unsigned char>(!matchCase && IsLetterByte(c) ? 0x20 : 0);
    return {caseBit, static_cast<unsigned char>(c | caseBit)};
}

// Bit k set when byte k of the 16 at `at` is a CR or an LF.
inline std::uint32_t LineEndBytes(const char* at) {
    return byte_mask::Mask16(at, byte_mask::Equal('\r'), byte_mask::Equal('\n'));
}

// The Two-Way matcher (Crochemore and Perrin) over bytes compared as `Same` says: at most 2n
// byte comparisons for a text of n bytes, whatever the needle, in constant space. FindBytes
// turns to it when checking the candidates of its fast filter costs more than scanning would:
// a run of one letter searched for a long needle of that letter has a candidate at every
// position, and checking each one byte by byte would read the text once per needle byte.
template <class Same>
class TwoWay {
public:
    TwoWay(std::string_view needle, Same same) : x_(needle), same_(same) {
        std::size_t p = 0, q = 0;
        const std::ptrdiff_t i = MaximalSuffix(false, p);
        const std::ptrdiff_t j = MaximalSuffix(true, q);
        ell_ = i > j ? i : j;
        period_ = i > j ? p : q;
        const std::size_t m = x_.size();
        periodic_ = period_ < m && PrefixRepeats(static_cast<std::size_t>(ell_ + 1));
        if (!periodic_)
            period_ = std::max(static_cast<std::size_t>(ell_ + 1),
                               m - static_cast<std::size_t>(ell_ + 1)) +
                      1;
    }

    // The first position p >= from with the needle at text[p, p + m); text.size() when none.
    std::size_t Find(std::string_view y, std::size_t from) const {
        const auto m = static_cast<std::ptrdiff_t>(x_.size());
        const auto n = static_cast<std::ptrdiff_t>(y.size());
        auto j = static_cast<std::ptrdiff_t>(from);
        std::ptrdiff_t memory = -1;
        while (j <= n - m) {
            std::ptrdiff_t i = std::max(ell_, memory) + 1;
            while (i < m && Equal(i, y[static_cast<std::size_t>(i + j)])) ++i;
            if (i < m) {  // a mismatch right of the critical position: a long shift
                j += i - ell_;
                memory = -1;
                continue;
            }
            const std::ptrdiff_t low = periodic_ ? memory : -1;
            i = ell_;
            while (i > low && Equal(i, y[static_cast<std::size_t>(i + j)])) --i;
            if (i <= low) return static_cast<std::size_t>(j);
            j += static_cast<std::ptrdiff_t>(period_);
            memory = periodic_ ? m - static_cast<std::ptrdiff_t>(period_) - 1 : -1;
        }
        return y.size();
    }

private:
    bool Equal(std::ptrdiff_t k, char c) const { return same_(x_[static_cast<std::size_t>(k)], c); }
    // The needle's bytes in the order the factorisation needs: their folded values.
    int Order(std::size_t k) const { return same_.Key(x_[k]); }

    // The start - 1 of the maximal suffix for the byte order (or its reverse), and its period.
    std::ptrdiff_t MaximalSuffix(bool reverse, std::size_t& period) const {
        const std::size_t m = x_.size();
        std::ptrdiff_t ms = -1;
        std::size_t j = 0, k = 1;
        period = 1;
        while (j + k < m) {
            const int a = Order(j + k);
            const int b = Order(static_cast<std::size_t>(ms + static_cast<std::ptrdiff_t>(k)));
            if (reverse ? a > b : a < b) {
                j += k;
                k = 1;
                period = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) - ms);
            } else if (a == b) {
                if (k != period) {
                    ++k;
                } else {
                    j += period;
                    k = 1;
                }
            } else {
                ms = static_cast<std::ptrdiff_t>(j);
                j = static_cast<std::size_t>(ms + 1);
                k = period = 1;
            }
        }
        return ms;
    }
    // Whether needle[0, length) equals needle[period_, period_ + length).
    bool PrefixRepeats(std::size_t length) const {
        if (period_ + length > x_.size()) return false;
        for (std::size_t k = 0; k < length; ++k)
            if (Order(k) != Order(period_ + k)) return false;
        return true;
    }

    std::string_view x_;
    Same same_;
    std::ptrdiff_t ell_ = -1;
    std::size_t period_ = 1;
    bool periodic_ = false;
};

struct ExactBytes {
    bool operator()(char a, char b) const { return a == b; }
    int Key(char c) const { return static_cast<unsigned char>(c); }
};
struct FoldedBytes {
    bool operator()(char a, char b) const {
        return FoldCase(static_cast<unsigned char>(a)) == FoldCase(static_cast<unsigned char>(b));
    }
    int Key(char c) const { return FoldCase(static_cast<unsigned char>(c)); }
};

std::size_t FindByTwoWay(std::string_view text, std::size_t from, std::string_view needle,
                         bool matchCase) {
    if (matchCase) return TwoWay<ExactBytes>(needle, {}).Find(text, from);
    return TwoWay<FoldedBytes>(needle, {}).Find(text, from);
}

// The bytes of source text from the most common to the least (a fixed ranking, counted over a
// system's C headers): the search looks for a needle's rarest bytes, so its candidates are few.
constexpr unsigned char kCommonFirst[] = {
    32,  101, 116, 110, 105, 95, 114, 97, 111, 115, 10,  13, 100, 42,  99,  108, 102, 117, 69,  84,
    112, 104, 109, 83,  82,  73, 65,  76, 67,  78,  80,  47, 9,   103, 44,  79,  41,  40,  98,  71,
    121, 48,  68,  85,  118, 77, 35,  46, 59,  70,  120, 45, 49,  50,  119, 107, 66,  86,  88,  51,
    72,  75,  89,  52,  56,  54, 58,  61, 87,  122, 34,  60, 53,  62,  64,  92,  57,  113, 123, 125,
    106, 55,  39,  90,  38,  91, 93,  81, 43,  74,  124, 33, 37,  96,  63,  94,  126, 36,
};

// How common a byte is, higher for more common: the ranking above, then the bytes of UTF-8 and
// Windows-1252 text, then the control bytes.
constexpr std::array<unsigned char, 256> kByteRank = [] {
    std::array<unsigned char, 256> rank{};
    for (std::size_t c = 0x80; c < 256; ++c) rank[c] = 20;
    for (std::size_t k = 0; k < std::size(kCommonFirst); ++k)
        rank[kCommonFirst[k]] = static_cast<unsigned char>(255 - k);
    return rank;
}();

// The position in the needle of its rarest byte (the first of equals).
std::size_t RarestByte(std::string_view needle) {
    std::size_t rarest = 0;
    for (std::size_t k = 1; k < needle.size(); ++k)
        if (kByteRank[static_cast<unsigned char>(needle[k])] <
            kByteRank[static_cast<unsigned char>(needle[rarest])])
            rarest = k;
    return rarest;
}

// Whether the whole needle stands at `at`.
inline bool NeedleAt(const char* at, std::string_view needle, bool matchCase) {
    if (matchCase) return std::memcmp(at, needle.data(), needle.size()) == 0;
    for (std::size_t k = 0; k < needle.size(); ++k)
        if (FoldCase(static_cast<unsigned char>(at[k])) !=
            FoldCase(static_cast<unsigned char>(needle[k])))
            return false;
    return true;
}

// Checking candidates may cost this many inner bytes, plus as many as the filter has passed
// over, before the rest of the text goes to the Two-Way matcher: the common case never gets
// there, and the worst case reads each byte a bounded number of times.
constexpr std::size_t kCheckAllowance = 4096;

}  // namespace

namespace {

// The search by masks: 32 starting positions a step, each tried by two of the needle's bytes
// (`one` and `two`, positions in it) before the whole of it is compared.
std::size_t FindBytesByMasks(std::string_view text, std::size_t from, std::string_view needle,
                             bool matchCase, std::size_t one, std::size_t two) {
    const std::size_t n = text.size();
    const std::size_t length = needle.size();
    if (length == 0 || length > n || from > n - length) return n;
    const std::size_t lastStart = n - length;
    const char* s = text.data();
    const byte_mask::ByteTest first =
        NeedleByte(static_cast<unsigned char>(needle[one]), matchCase);
    const byte_mask::ByteTest last = NeedleByte(static_cast<unsigned char>(needle[two]), matchCase);
    std::size_t p = from;
    // Inner bytes compared so far; past the allowance the Two-Way matcher takes the rest.
    std::size_t checked = 0;
    const std::size_t inner = length > 2 ? length - 2 : 0;
    const auto overBudget = [&](std::size_t at) {
        checked += inner;
        return checked > kCheckAllowance + 2 * (at - from);
    };
    // 32 starting positions a step: the needle's byte `one` at p + k + one and its byte `two`
    // at p + k + two must both pass before the rest is compared.
    const char* head = s + one;
    const char* tail = s + two;
    for (; p + 32 <= lastStart + 1; p += 32) {
        const std::uint32_t low =
            byte_mask::Mask16(head + p, first) & byte_mask::Mask16(tail + p, last);
        const std::uint32_t high =
            byte_mask::Mask16(head + p + 16, first) & byte_mask::Mask16(tail + p + 16, last);
        for (std::uint32_t both = low | (high << 16); both != 0; both &= both - 1) {
            const std::size_t at = p + static_cast<std::size_t>(std::countr_zero(both));
            if (overBudget(at)) return FindByTwoWay(text, at, needle, matchCase);
            if (NeedleAt(s + at, needle, matchCase)) return at;
        }
    }
    for (; p <= lastStart; ++p) {
        if (!first(s[p + one]) || !last(s[p + two])) continue;
        if (overBudget(p)) return FindByTwoWay(text, p, needle, matchCase);
        if (NeedleAt(s + p, needle, matchCase)) return p;
    }
    return n;
}

// Candidates by memchr may come this densely (one per so many bytes passed, after the first
// few) before the rest goes to the masks: a text full of the rare byte is searched at the
// masks' speed, not one memchr call per byte.
constexpr std::size_t kBytesPerCandidate = 512;
constexpr std::size_t kFreeCandidates = 4;
// Bytes ranked above this (the 40 most common) are left to the masks.
constexpr unsigned char kRareBelow = 255 - 40;

}  // namespace

std::size_t FindBytes(std::string_view text, std::size_t from, std::string_view needle,
                      bool matchCase) {
    const std::size_t n = text.size();
    const std::size_t length = needle.size();
    if (length == 0 || length > n || from > n - length) return n;
    // With folding, or without a byte rare enough that memchr meets it seldom, the masks of the
    // first and last byte (a common byte would stop memchr every few dozen bytes).
    if (!matchCase) return FindBytesByMasks(text, from, needle, matchCase, 0, length - 1);
    const std::size_t one = RarestByte(needle);
    if (kByteRank[static_cast<unsigned char>(needle[one])] > kRareBelow)
        return FindBytesByMasks(text, from, needle, matchCase, 0, length - 1);
    // Match case: memchr for the rarest byte, then the whole needle compared.
    const char* s = text.data();
    const char rare = needle[one];
    const std::size_t lastStart = n - length;
    std::size_t candidates = 0;
    for (std::size_t p = from; p <= lastStart;) {
        const void* hit = std::memchr(s + p + one, rare, lastStart - p + 1);
        if (hit == nullptr) return n;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - s) - one;
        if (std::memcmp(s + at, needle.data(), length) == 0) return at;
        if (++candidates > kFreeCandidates && (at - from) / candidates < kBytesPerCandidate)
            return FindBytesByMasks(text, at + 1, needle, matchCase, 0, length - 1);
        p = at + 1;
    }
    return n;
}

// A line holds the needle when a start of it lies between the line end before and its own:
// with Y the bytes that end no line and M the needle's starts, Y + M carries from each start up
// to the next line end, setting that end's bit once however many starts lie before it; the
// carry out of one 64-byte step goes on into the next, and the one left at the end is a last
// line without its end.
std::size_t CountLinesHolding(std::string_view text, std::string_view needle, bool matchCase) {
    const char* s = text.data();
    const std::size_t n = text.size();
    const std::size_t length = needle.size();
    const byte_mask::ByteTest first =
        NeedleByte(static_cast<unsigned char>(needle.front()), matchCase);
    const byte_mask::ByteTest last =
        NeedleByte(static_cast<unsigned char>(needle.back()), matchCase);
    std::size_t count = 0;
    std::uint64_t carry = 0;
    const auto step = [&](std::uint64_t ends, std::uint64_t starts) {
        const std::uint64_t y = ~ends;
        std::uint64_t sum = 0;
        const bool over = __builtin_add_overflow(y, starts, &sum);
        const bool overAgain = __builtin_add_overflow(sum, carry, &sum);
        count += static_cast<std::size_t>(std::popcount(sum & ends));
        carry = (over || overAgain) ? 1 : 0;
    };
    std::size_t i = 0;
    // Whole steps whose every start can be compared within the text.
    for (; i + 64 + length - 1 <= n; i += 64) {
        // Every CR and LF counts as an end here: the LF of a CR LF only closes an empty line,
        // which holds no start.
        const std::uint64_t ends =
            byte_mask::Mask64(s + i, byte_mask::Equal('\r'), byte_mask::Equal('\n'));
        std::uint64_t starts = 0;
        for (std::uint64_t both =
                 byte_mask::Mask64(s + i, first) & byte_mask::Mask64(s + i + length - 1, last);
             both != 0; both &= both - 1) {
            const int k = std::countr_zero(both);
            if (NeedleAt(s + i + static_cast<std::size_t>(k), needle, matchCase))
                starts |= std::uint64_t{1} << k;
        }
        step(ends, starts);
    }
    // The rest byte by byte, past the text's end neither ends nor starts.
    for (; i < n; i += 64) {
        std::uint64_t ends = 0, starts = 0;
        for (std::size_t k = 0; k < 64 && i + k < n; ++k) {
            const std::size_t at = i + k;
            if (s[at] == '\r' || s[at] == '\n')
                ends |= std::uint64_t{1} << k;
            else if (at + length <= n && NeedleAt(s + at, needle, matchCase))
                starts |= std::uint64_t{1} << k;
        }
        step(ends, starts);
    }
    return count + static_cast<std::size_t>(carry);
}

bool OccursInLine(std::string_view line, std::string_view needle, bool matchCase, bool wholeWord) {
    if (const void* nul = std::memchr(line.data(), '\0', line.size()))
        line =
            line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    const std::size_t n = line.size();
    const std::size_t m = needle.size();
    const auto alnum = [&](std::size_t i) {
        return IsAlnumByte(static_cast<unsigned char>(line[i]));
    };
    // The first byte at or after i that is no letter or digit, or n.
    const auto wordEnd = [&](std::size_t i) {
        while (i < n && alnum(i)) ++i;
        return i;
    };
    std::size_t p = FindBytes(line, 0, needle, matchCase);
    while (p < n) {
        if (!wholeWord) return true;
        std::size_t next;
        if (p > 0 && alnum(p - 1)) {
            // A later occurrence must follow a byte that is no letter or digit: one at or after p.
            next = wordEnd(p) + 1;
        } else if (p + m < n && alnum(p + m)) {
            // A later one must end where the word running on from p + m ends, or later.
            next = std::max(p + 1, wordEnd(p + m) - m);
        } else {
            return true;
        }
        // Jumping whole words keeps a run of occurrences inside one word from costing the
        // needle's length each.
        if (next > n) return false;
        p = FindBytes(line, next, needle, matchCase);
    }
    return false;
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    const char* s = text.data();
    std::size_t i = from;
    for (; i + 16 <= text.size(); i += 16)
        if (const std::uint32_t ends = LineEndBytes(s + i); ends != 0)
            return i + static_cast<std::size_t>(std::countr_zero(ends));
    for (; i < text.size(); ++i)
        if (s[i] == '\r' || s[i] == '\n') return i;
    return text.size();
}

std::size_t StartOfLineAt(std::string_view text, std::size_t lowest, std::size_t p) {
    const char* s = text.data();
    std::size_t i = p;  // s[i - 1] is the next byte to look at
    for (; i >= lowest + 16; i -= 16)
        if (const std::uint32_t ends = LineEndBytes(s + i - 16); ends != 0)
            return i - 16 + static_cast<std::size_t>(32 - std::countl_zero(ends));
    for (; i > lowest; --i)
        if (s[i - 1] == '\r' || s[i - 1] == '\n') return i;
    return lowest;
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
            if (c == 0xE0) low = 0xA0;   // no overlong form
            if (c == 0xED) high = 0x9F;  // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;   // no overlong form
            if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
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

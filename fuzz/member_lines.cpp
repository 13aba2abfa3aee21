// Member-file splitting: SplitMemberLines, whole and cut into several pieces scanned side by
// side, gives exactly the lines of the plain rule.

#include <string>

#include "core/viewer/member_lines.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = tarnwick_fuzz::Bytes(data, size);
    const std::vector<std::string_view> plain = tarnwick_fuzz::PlainMemberLines(bytes);

    FUZZ_CHECK(tarnwick_fuzz::SameLines(tarnwick::SplitMemberLines(std::string(bytes)), plain));
    // Piece borders fall inside lines, between CR and LF, on a NUL, past the end. Each piece
    // but the first costs a thread, so one count a run, chosen by the input's last byte.
    const std::size_t pieces = size > 0 ? 2 + data[size - 1] % 6 : 2;
    FUZZ_CHECK(
        tarnwick_fuzz::SameLines(tarnwick::SplitMemberLines(std::string(bytes), pieces), plain));
    return 0;
}

// Member-file splitting: SplitMemberLines gives exactly the lines of the plain rule. A fuzz
// input is far below a piece's size, so the split runs on the calling thread alone; cutting it
// into pieces would start a thread per piece for every input, and the pieces have tests of
// their own at every count.

#include <string>

#include "core/viewer/member_lines.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = tarnwick_fuzz::Bytes(data, size);
    const std::vector<std::string_view> plain = tarnwick_fuzz::PlainMemberLines(bytes);

    FUZZ_CHECK(tarnwick_fuzz::SameLines(tarnwick::SplitMemberLines(std::string(bytes)), plain));
    return 0;
}

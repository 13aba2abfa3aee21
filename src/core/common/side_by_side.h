#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "core/common/processors.h"

namespace tarnwick {

// Runs work(0) ... work(count - 1), side by side where threads can be had: work(0) on the
// calling thread, the others each on one of their own; a piece whose thread cannot be had
// runs here after work(0). Returns when all have run.
template <class Work>
void RunSideBySide(std::size_t count, const Work& work) {
    std::vector<std::thread> helpers;
    std::size_t k = 1;
    try {
        helpers.reserve(count);
        for (; k < count; ++k) helpers.emplace_back(work, k);
    } catch (const std::exception&) {
        // No more threads to be had: the pieces left run here.
    }
    if (count > 0) work(0);
    for (std::size_t rest = k; rest < count; ++rest) work(rest);
    for (std::thread& helper : helpers) helper.join();
}

// How many pieces of at least `perPiece` bytes a text of `size` bytes is cut into: one below
// that, at most `most` and never more than the processors this process may use.
inline std::size_t PiecesOf(std::size_t size, std::size_t perPiece, std::size_t most) {
    const std::size_t cores = UsableProcessors();
    const std::size_t pieces = size / perPiece;
    return pieces < 1 ? 1 : std::min({pieces, most, cores});
}

}  // namespace tarnwick

#include "catalogue/index_stream.h"

#include <cstring>

namespace tarnwick {
namespace {

std::string_view CutAtCtrlZ(std::string_view bytes) {
    if (bytes.empty()) return {};
    const void* ctrlZ = std::memchr(bytes.data(), 0x1A, bytes.size());
    if (ctrlZ == nullptr) return bytes;
    return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - bytes.data()));
}

}  // namespace

IndexStream::IndexStream(std::string_view bytes)
    : bytes_(CutAtCtrlZ(bytes)),
      hasCarriageReturn_(!bytes_.empty() &&
                         std::memchr(bytes_.data(), '\r', bytes_.size()) != nullptr) {}

std::size_t IndexStream::ReadUpTo(char* buffer, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t limit = size - 1;
    const char* const data = bytes_.data();
    const std::size_t end = bytes_.size();
    std::size_t copied = 0;
    if (limit == 0 || position_ >= end) {
        buffer[0] = '\0';
        return 0;
    }

    if (!hasCarriageReturn_) {
        // The common case: one memchr finds the line end, one memcpy takes the line.
        const std::size_t window = end - position_ < limit ? end - position_ : limit;
        const void* lineFeed = std::memchr(data + position_, '\n', window);
        copied = lineFeed == nullptr
                     ? window
                     : static_cast<std::size_t>(static_cast<const char*>(lineFeed) -
                                                (data + position_)) + 1;
        std::memcpy(buffer, data + position_, copied);
        position_ += copied;
        buffer[copied] = '\0';
        return copied;
    }

    // Carriage returns are dropped wherever they stand: copy the runs between them.
    while (copied < limit && position_ < end) {
        const std::size_t room = limit - copied;
        const std::size_t window = end - position_ < room ? end - position_ : room;
        const char* from = data + position_;
        const void* lineFeed = std::memchr(from, '\n', window);
        const std::size_t scan =
            lineFeed == nullptr
                ? window
                : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - from) + 1;
        const void* carriageReturn = std::memchr(from, '\r', scan);
        if (carriageReturn != nullptr) {
            const std::size_t run =
                static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - from);
            std::memcpy(buffer + copied, from, run);
            copied += run;
            position_ += run + 1;
            continue;
        }
        std::memcpy(buffer + copied, from, scan);
        copied += scan;
        position_ += scan;
        if (lineFeed != nullptr) break;
    }
    buffer[copied] = '\0';
    return copied;
}

}  // namespace tarnwick

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// An ordered list of byte lines held in one buffer with one span per line, so a list of a
// million lines costs two allocations, not a million. Lines are bytes, kept exactly.
class TextLines {
public:
    struct Span {
        std::size_t start;
        std::size_t length;
    };

    TextLines() = default;

    // Takes `bytes` as the buffer and `spans` as the lines inside it; nothing is copied.
    // Every span must lie inside `bytes`.
    TextLines(std::string bytes, std::vector<Span> spans)
        : bytes_(std::move(bytes)), spans_(std::move(spans)) {}

    void reserve(std::size_t lineCount, std::size_t byteCount) {
        spans_.reserve(lineCount);
        bytes_.reserve(byteCount);
    }
    void append(std::string_view line) {
        spans_.push_back({bytes_.size(), line.size()});
        bytes_.append(line);
    }
    void clear() {
        spans_.clear();
        bytes_.clear();
    }

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return {bytes_.data() + spans_[i].start, spans_[i].length};
    }

    // The whole buffer, including any bytes between lines (line ends of a member file).
    std::size_t bufferSize() const { return bytes_.size(); }

private:
    std::string bytes_;
    std::vector<Span> spans_;
};

}  // namespace tarnwick

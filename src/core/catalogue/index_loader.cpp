#include "core/catalogue/index_loader.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>

#include "core/catalogue/index_machine.h"
#include "core/catalogue/member_path.h"
#include "core/common/large_buffer.h"
#include "core/common/text_lines.h"
#include "core/common/whole_file.h"

namespace tarnwick {
namespace {

struct ListSize {
    std::size_t lines = 0;
    std::size_t bytes = 0;
    void add(std::string_view line) {
        ++lines;
        bytes += line.size();
    }
};

// Pass 1: counts what the reader takes, storing nothing.
class CountingSink final : public IndexSink {
public:
    void NotesLine(std::string_view line) override { notes.add(line); }
    void SectionTitle(std::string_view title) override { sections.add(title); }
    void GroupTitle(std::string_view title) override { groups.add(title); }
    void FilesLine(std::string_view) override { ++files; }

    ListSize notes, sections, groups;
    std::size_t files = 0;
};

// Pass 2: stores into lists and tables sized by pass 1. Files lines are recorded as entries of
// the index buffer itself, where the reader leaves them (it reads text-mode bytes in place).
// It never stores more than was counted, so a pass that met more lines than the first cannot
// write past a table.
class FillingSink final : public IndexSink {
public:
    FillingSink(Catalogue& catalogue, const CountingSink& counts, const char* buffer,
                std::size_t bufferSize)
        : catalogue_(catalogue),
          counts_(counts),
          buffer_(buffer),
          fileLines_(LineTable::Uninitialised(counts.files, bufferSize)) {}

    void NotesLine(std::string_view line) override {
        if (catalogue_.Notes.size() < counts_.notes.lines) catalogue_.Notes.append(line);
    }
    void SectionTitle(std::string_view title) override {
        if (i_ >= counts_.sections.lines) return;
        catalogue_.Sections.append(title);
        catalogue_.FirstGroup[i_++] = static_cast<std::int32_t>(j_);
    }
    void GroupTitle(std::string_view title) override {
        if (j_ >= counts_.groups.lines) return;
        catalogue_.Groups.append(title);
        catalogue_.FirstFile[j_++] = static_cast<std::int32_t>(k_);
    }
    // Forced inline: called once per Files line, directly (the class is final).
    [[gnu::always_inline]] void FilesLine(std::string_view line) override {
        if (k_ >= counts_.files) return;
        fileLines_.set(k_++, static_cast<std::size_t>(line.data() - buffer_), line.size());
    }

    bool matchesCounts() const {
        return i_ == counts_.sections.lines && j_ == counts_.groups.lines && k_ == counts_.files &&
               catalogue_.Notes.size() == counts_.notes.lines;
    }

    LineTable takeFileLines() { return std::move(fileLines_); }

private:
    Catalogue& catalogue_;
    const CountingSink& counts_;
    const char* buffer_;
    LineTable fileLines_;
    std::size_t i_ = 0;  // sections taken
    std::size_t j_ = 0;  // groups taken
    std::size_t k_ = 0;  // Files lines taken
};

LoadResult Refused(std::string text) {
    LoadResult result;
    result.refusalText = std::move(text);
    return result;
}

void CutTo(std::string& bytes, std::size_t size) {
    bytes.resize(size);
}
void CutTo(ByteBlock& bytes, std::size_t size) {
    bytes.setSize(size);
}

// Both passes over a buffer that the loader takes over (a string or a block read from the
// file): text mode is applied to it in place and the Files list keeps its lines in it.
template <class Buffer>
LoadResult LoadOwnedBuffer(Buffer bytes) {
    std::array<char, LineBufferSize> lineBuffer{};
    CountingSink counts;
    IndexRefusal refusal;

    // Most indexes hold no CR, Ctrl-Z or NUL: the first pass then checks the bytes as it
    // reads them, and only an index that holds one is prepared and counted again.
    IndexStream stream = IndexStream::OverUncheckedBytes({bytes.data(), bytes.size()});
    bool complete = index_machine::RunReader(stream, lineBuffer.data(), counts, refusal);
    bool mayHoldNul = false;
    if (stream.MetSpecialByte()) {
        CutTo(bytes, ApplyTextMode(bytes.data(), bytes.size(), mayHoldNul));
        stream = IndexStream::OverTextModeBytes({bytes.data(), bytes.size()}, mayHoldNul);
        counts = CountingSink{};
        complete = index_machine::RunReader(stream, lineBuffer.data(), counts, refusal);
    }
    if (!complete) {
        LoadResult result = Refused(DescribeRefusal(refusal));
        result.refusal = refusal;
        return result;
    }

    Catalogue catalogue;
    catalogue.Notes.reserve(counts.notes.lines, counts.notes.bytes);
    catalogue.Sections.reserve(counts.sections.lines, counts.sections.bytes);
    catalogue.Groups.reserve(counts.groups.lines, counts.groups.bytes);
    catalogue.FirstGroup.resize(counts.sections.lines);
    catalogue.FirstFile.resize(counts.groups.lines);

    // From the start again, over the same bytes, so the second pass follows the first exactly.
    stream = IndexStream::OverTextModeBytes({bytes.data(), bytes.size()}, mayHoldNul);
    FillingSink fill(catalogue, counts, bytes.data(), bytes.size());
    if (!index_machine::RunReader(stream, lineBuffer.data(), fill, refusal) ||
        !fill.matchesCounts()) {
        return Refused("the index changed while it was read");
    }
    catalogue.Files = TextLines(std::move(bytes), fill.takeFileLines());

    LoadResult result;
    result.catalogue = std::move(catalogue);
    return result;
}

}  // namespace

LoadResult LoadIndexBuffer(std::string bytes) {
    try {
        return LoadOwnedBuffer(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return Refused("the index is too large to hold in memory");
    }
}

LoadResult LoadIndexBytes(std::string_view bytes) {
    try {
        ByteBlock buffer(bytes.size());
        if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
        buffer.setSize(bytes.size());
        return LoadOwnedBuffer(std::move(buffer));
    } catch (const std::bad_alloc&) {
        return Refused("the index is too large to hold in memory");
    }
}

LoadResult LoadIndexFile(const std::string& path) {
    if (path.empty()) return Refused("Cannot read file \"\": no file name was given");

    // Read whole before its first line is looked at, so a size no index has is refused first.
    ByteBlock bytes;
    std::string error;
    if (!ReadWholeFileBlock(path, bytes, error, IndexMemoryLimit())) return Refused(error);

    // Formed now, so a relative path is placed by the current directory at load time.
    std::optional<std::string> fullPath = FullPathOfExistingFile(path);
    if (!fullPath) {
        return Refused("Cannot form the full path of \"" + path +
                       "\": the current directory cannot be read");
    }

    LoadResult result;
    try {
        result = LoadOwnedBuffer(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return Refused(TooLargeError(path));
    }
    if (!result.loaded()) return result;
    result.IndexPath = std::move(*fullPath);
    return result;
}

}  // namespace tarnwick

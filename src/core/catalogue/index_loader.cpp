#include "core/catalogue/index_loader.h"

#include <array>
#include <cstddef>
#include <functional>

#include "core/catalogue/index_machine.h"
#include "core/catalogue/member_path.h"
#include "core/common/large_buffer.h"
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

// Pass 2: stores into lists and tables sized by pass 1. Files lines are recorded as spans of
// the index buffer itself. It never stores more than was counted, so a pass that met more
// lines than the first cannot write past a table.
class FillingSink final : public IndexSink {
public:
    FillingSink(Catalogue& catalogue, const CountingSink& counts, std::string_view buffer)
        : catalogue_(catalogue), counts_(counts), buffer_(buffer) {
        fileSpans_.reserve(counts.files);
        AdviseHugePages(fileSpans_.data(), counts.files * sizeof(TextLines::Span));
    }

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
        ++k_;
        const std::less_equal<const char*> notAfter;
        if (notAfter(buffer_.data(), line.data()) &&
            notAfter(line.data() + line.size(), buffer_.data() + buffer_.size())) {
            fileSpans_.push_back(
                {static_cast<std::size_t>(line.data() - buffer_.data()), line.size()});
        } else {
            KeepCopiedLine(line);
        }
    }

    bool matchesCounts() const {
        return i_ == counts_.sections.lines && j_ == counts_.groups.lines && k_ == counts_.files &&
               catalogue_.Notes.size() == counts_.notes.lines;
    }

    std::vector<TextLines::Span> takeFileSpans() { return std::move(fileSpans_); }
    const std::string& copiedLines() const { return copiedLines_; }

private:
    // A line the reader had to copy is kept behind the index bytes. Out of line: it never
    // happens for bytes in text mode, and the hot path stays small enough to inline.
    [[gnu::noinline]] void KeepCopiedLine(std::string_view line) {
        fileSpans_.push_back({buffer_.size() + copiedLines_.size(), line.size()});
        copiedLines_.append(line);
    }

    Catalogue& catalogue_;
    const CountingSink& counts_;
    std::string_view buffer_;
    std::vector<TextLines::Span> fileSpans_;
    std::string copiedLines_;
    std::size_t i_ = 0;  // sections taken
    std::size_t j_ = 0;  // groups taken
    std::size_t k_ = 0;  // Files lines taken
};

LoadResult Refused(std::string text) {
    LoadResult result;
    result.refusalText = std::move(text);
    return result;
}

}  // namespace

LoadResult LoadIndexBuffer(std::string bytes) {
    std::array<char, LineBufferSize> lineBuffer{};
    CountingSink counts;
    IndexRefusal refusal;

    // Most indexes hold no CR, Ctrl-Z or NUL: the first pass then checks the bytes as it
    // reads them, and only an index that holds one is prepared and counted again.
    IndexStream stream = IndexStream::OverUncheckedBytes(bytes);
    bool complete = index_machine::RunReader(stream, lineBuffer.data(), counts, refusal);
    bool mayHoldNul = false;
    if (stream.MetSpecialByte()) {
        mayHoldNul = ApplyTextMode(bytes);
        stream = IndexStream::OverTextModeBytes(bytes, mayHoldNul);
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

    stream = IndexStream::OverTextModeBytes(bytes, mayHoldNul);  // from the start again
    FillingSink fill(catalogue, counts, bytes);
    // The bytes do not change between the passes, so the second follows the first exactly.
    if (!index_machine::RunReader(stream, lineBuffer.data(), fill, refusal) ||
        !fill.matchesCounts()) {
        return Refused("the index changed while it was read");
    }
    if (!fill.copiedLines().empty()) bytes += fill.copiedLines();
    catalogue.Files = TextLines(std::move(bytes), fill.takeFileSpans());

    LoadResult result;
    result.catalogue = std::move(catalogue);
    return result;
}

LoadResult LoadIndexBytes(std::string_view bytes) {
    std::string buffer;
    ReserveLargeBuffer(buffer, bytes.size());
    buffer.append(bytes);
    return LoadIndexBuffer(std::move(buffer));
}

LoadResult LoadIndexFile(const std::string& path) {
    if (path.empty()) return Refused("Cannot read file \"\": no file name was given");

    WholeFile file = ReadWholeFile(path);
    if (!file.ok) return Refused(std::move(file.error));

    // Formed now, so a relative path is placed by the current directory at load time.
    std::optional<std::string> fullPath = FullPathOfExistingFile(path);
    if (!fullPath) {
        return Refused("Cannot form the full path of \"" + path +
                       "\": the current directory cannot be read");
    }

    LoadResult result = LoadIndexBuffer(std::move(file.bytes));
    if (!result.loaded()) return result;
    result.IndexPath = std::move(*fullPath);
    return result;
}

}  // namespace tarnwick

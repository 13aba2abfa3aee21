#include "catalogue/index_loader.h"

#include <array>
#include <cstddef>

#include "catalogue/member_path.h"
#include "common/whole_file.h"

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
    void FilesLine(std::string_view line) override { files.add(line); }

    ListSize notes, sections, groups, files;
};

// Pass 2: stores into lists and tables sized by pass 1. It never stores more than was
// counted, so a pass that met more lines than the first cannot write past a table.
class FillingSink final : public IndexSink {
public:
    FillingSink(Catalogue& catalogue, const CountingSink& counts)
        : catalogue_(catalogue), counts_(counts) {}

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
    void FilesLine(std::string_view line) override {
        if (k_ >= counts_.files.lines) return;
        catalogue_.Files.append(line);
        ++k_;
    }

    bool matchesCounts() const {
        return i_ == counts_.sections.lines && j_ == counts_.groups.lines &&
               k_ == counts_.files.lines && catalogue_.Notes.size() == counts_.notes.lines;
    }

private:
    Catalogue& catalogue_;
    const CountingSink& counts_;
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

LoadResult LoadIndexBytes(std::string_view bytes) {
    std::array<char, LineBufferSize> lineBuffer{};
    IndexStream stream(bytes);

    CountingSink counts;
    IndexRefusal refusal;
    if (!ReadIndex(stream, lineBuffer.data(), counts, refusal)) {
        LoadResult result = Refused(DescribeRefusal(refusal));
        result.refusal = refusal;
        return result;
    }

    Catalogue catalogue;
    catalogue.Notes.reserve(counts.notes.lines, counts.notes.bytes);
    catalogue.Sections.reserve(counts.sections.lines, counts.sections.bytes);
    catalogue.Groups.reserve(counts.groups.lines, counts.groups.bytes);
    catalogue.Files.reserve(counts.files.lines, counts.files.bytes);
    catalogue.FirstGroup.resize(counts.sections.lines);
    catalogue.FirstFile.resize(counts.groups.lines);

    stream.Rewind();
    FillingSink fill(catalogue, counts);
    // The bytes do not change between the passes, so the second follows the first exactly.
    if (!ReadIndex(stream, lineBuffer.data(), fill, refusal) || !fill.matchesCounts()) {
        return Refused("the index changed while it was read");
    }

    LoadResult result;
    result.catalogue = std::move(catalogue);
    return result;
}

LoadResult LoadIndex(const std::string& path) {
    if (path.empty()) return Refused("Cannot read file \"\": no file name was given");

    WholeFile file = ReadWholeFile(path);
    if (!file.ok) return Refused(std::move(file.error));

    // Formed now, so a relative path is placed by the current directory at load time.
    std::optional<std::string> fullPath = FullPath(path);
    if (!fullPath) {
        return Refused("Cannot form the full path of \"" + path +
                       "\": the current directory cannot be read");
    }

    LoadResult result = LoadIndexBytes(file.bytes);
    if (!result.loaded()) return result;
    result.IndexPath = std::move(*fullPath);
    return result;
}

}  // namespace tarnwick

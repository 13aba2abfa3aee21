// The index loader from arbitrary bytes: refused exactly when the plain reader meets the end of
// the file at a required read; when loaded, the catalogue is the one the plain reader takes,
// its tables tie the lists as they must, no line is longer than the line buffer holds, and a
// second load of the same bytes gives the same catalogue. A fuzz input is far below a piece's
// size, so each load runs on the calling thread alone; a load in pieces would start a thread per
// piece for every input, and the pieces have tests of their own at every count.

#include <string>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/catalogue/test_hooks.h"
#include "fuzz/fuzz_support.h"

namespace {

using tarnwick::Catalogue;

// The catalogue as the reader's events build it, one line at a time, with nothing fast.
class PlainCatalogue : public tarnwick::IndexSink {
public:
    Catalogue catalogue;

    void NotesLine(std::string_view line) override { catalogue.Notes.append(line); }
    void SectionTitle(std::string_view title) override {
        catalogue.Sections.append(title);
        catalogue.FirstGroup.push_back(static_cast<std::int32_t>(catalogue.Groups.size()));
    }
    void GroupTitle(std::string_view title) override {
        catalogue.Groups.append(title);
        catalogue.FirstFile.push_back(static_cast<std::int32_t>(catalogue.Files.size()));
    }
    void FilesLine(std::string_view line) override { catalogue.Files.append(line); }
};

bool SameCatalogue(const Catalogue& a, const Catalogue& b) {
    using tarnwick_fuzz::SameLines;
    return SameLines(a.Notes, b.Notes) && SameLines(a.Sections, b.Sections) &&
           SameLines(a.Groups, b.Groups) && SameLines(a.Files, b.Files) &&
           a.FirstGroup == b.FirstGroup && a.FirstFile == b.FirstFile;
}

bool LinesFitTheBuffer(const tarnwick::TextLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > tarnwick::LineBufferSize - 2) return false;
    return true;
}

// Non-decreasing, one entry per line of its own list, every value from 0 to `bound`.
bool TiesTheLists(const std::vector<std::int32_t>& table, std::size_t entries, std::size_t bound) {
    if (table.size() != entries) return false;
    std::int32_t last = 0;
    for (std::int32_t value : table) {
        if (value < last || static_cast<std::size_t>(value) > bound) return false;
        last = value;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = tarnwick_fuzz::Bytes(data, size);

    tarnwick::IndexStream stream(bytes);
    char lineBuffer[tarnwick::LineBufferSize];
    PlainCatalogue plain;
    tarnwick::IndexRefusal refusal;
    const bool complete = tarnwick::ReadIndex(stream, lineBuffer, plain, refusal);

    const tarnwick::LoadResult first = tarnwick::LoadIndexBytes(bytes);
    FUZZ_CHECK(first.loaded() == complete);

    if (!first.loaded()) {
        FUZZ_CHECK(first.refusal.has_value());
        FUZZ_CHECK(first.refusal->line == refusal.line && first.refusal->state == refusal.state);
        FUZZ_CHECK(!first.refusalText.empty());
        return 0;
    }
    const Catalogue& catalogue = *first.catalogue;
    FUZZ_CHECK(SameCatalogue(catalogue, plain.catalogue));
    FUZZ_CHECK(
        TiesTheLists(catalogue.FirstGroup, catalogue.Sections.size(), catalogue.Groups.size()));
    FUZZ_CHECK(TiesTheLists(catalogue.FirstFile, catalogue.Groups.size(), catalogue.Files.size()));
    for (const tarnwick::TextLines* lines :
         {&catalogue.Notes, &catalogue.Sections, &catalogue.Groups, &catalogue.Files})
        FUZZ_CHECK(LinesFitTheBuffer(*lines));

    const tarnwick::LoadResult second = tarnwick::LoadIndexBytes(bytes);
    FUZZ_CHECK(second.loaded() && SameCatalogue(*second.catalogue, catalogue));
    const tarnwick::LoadResult taken = tarnwick::LoadIndexBuffer(std::string(bytes));
    FUZZ_CHECK(taken.loaded() && SameCatalogue(*taken.catalogue, catalogue));
    return 0;
}

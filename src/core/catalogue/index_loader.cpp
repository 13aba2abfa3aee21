#include "core/catalogue/index_loader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/index_machine.h"
#include "core/catalogue/member_path.h"
#include "core/catalogue/test_hooks.h"
#include "core/common/large_buffer.h"
#include "core/common/side_by_side.h"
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

// An index of some megabytes is read in pieces side by side, in both passes. A piece starts
// after a line feed, where a read of the reader always starts, and is read as if it began
// inside a file list, which is where almost every line of a large index stands. That guess is
// proved when the piece before it ends inside a file list too; where it is not (a piece that
// begins inside a header block, or bytes the pieces cannot read in place), the pass is run
// again in one piece, which needs no guess.
constexpr std::size_t kBytesPerPiece = std::size_t{4} << 20;
constexpr std::size_t kMostPieces = 8;

// The viewer's lists number their rows in an int, and FirstGroup and FirstFile hold 32-bit
// positions: an index with a longer list is refused (a test may lower the bound).
constexpr std::size_t kMostListLines = std::numeric_limits<std::int32_t>::max();
std::size_t mostListLines = kMostListLines;

// Where each piece starts, and the end: starts[0] is 0, starts.back() the size.
std::vector<std::size_t> PieceStarts(std::string_view bytes, std::size_t pieces) {
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < pieces; ++k) {
        const std::size_t from = std::max(bytes.size() / pieces * k, starts.back());
        const void* lineFeed = std::memchr(bytes.data() + from, '\n', bytes.size() - from);
        if (lineFeed == nullptr) break;
        const auto start =
            static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
        if (start >= bytes.size()) break;
        starts.push_back(start);
    }
    starts.push_back(bytes.size());
    return starts;
}

// What reading one piece found.
struct PieceRead {
    bool complete = false;     // the reader reached the piece's end in a file list
    bool opensBlock = true;    // the list the piece starts in ends inside it
    bool endsDeleted = false;  // the group of the list the piece ends in is deleted
    IndexRefusal refusal;      // when not complete
};

// What pass 1 found in one piece.
struct PieceCount {
    PieceRead read;
    CountingSink counts;         // piece 0: all of it; the others: from the first header block on
    std::size_t startFiles = 0;  // the others: Files lines of the list they start in
    bool metSpecialByte = false;
};

// One piece's share of the lists and tables, as pass 1 counted them.
struct PieceShare {
    CountingSink counts;
    std::size_t sectionsBefore = 0, groupsBefore = 0, filesBefore = 0;
    bool startsDeleted = false;
};

// Runs the reader over one piece: from the first line for the first piece, else from inside a
// file list of a group marked `startsDeleted`, the lines of that list going to `startSink`.
template <class Sink, class StartSink>
PieceRead ReadPiece(IndexStream& stream, bool firstPiece, Sink& sink, StartSink& startSink,
                    bool startsDeleted) {
    std::array<char, LineBufferSize> lineBuffer{};
    PieceRead read;
    if (firstPiece) {
        read.complete = index_machine::RunReader(stream, lineBuffer.data(), sink, read.refusal,
                                                 &read.endsDeleted);
    } else {
        index_machine::ReaderCursor at{stream, lineBuffer.data(), read.refusal, lineBuffer.data()};
        at.state = ReaderState::FileList;
        const index_machine::ListEnd next = index_machine::ReadFileList(
            stream, lineBuffer.data(), startSink, startsDeleted, at.readCount, at.line, at.length);
        read.opensBlock = next != index_machine::ListEnd::EndOfFile;
        read.complete = index_machine::RunBlocks(at, sink, next, read.endsDeleted);
    }
    return read;
}

// Pass 1 over the pieces that `starts` cuts: the share of each, or none when the pieces do not
// prove each other or one met a CR, Ctrl-Z or NUL (`metSpecialByte`); `first` is piece 0's
// result, whose refusal is the index's when it is read in one piece.
std::optional<std::vector<PieceShare>> CountPieces(std::string_view bytes,
                                                   const std::vector<std::size_t>& starts,
                                                   bool textMode, bool mayHoldNul,
                                                   PieceCount& first, bool& metSpecialByte) {
    const std::size_t pieces = starts.size() - 1;
    std::vector<PieceCount> found(pieces);
    RunSideBySide(pieces, [&](std::size_t k) {
        const std::string_view piece = bytes.substr(starts[k], starts[k + 1] - starts[k]);
        IndexStream stream = textMode ? IndexStream::OverTextModeBytes(piece, mayHoldNul)
                                      : IndexStream::OverUncheckedBytes(piece);
        PieceCount& count = found[k];
        CountingSink start;
        count.read = ReadPiece(stream, k == 0, count.counts, start, false);
        count.startFiles = start.files;
        count.metSpecialByte = stream.MetSpecialByte();
    });
    first = found[0];
    for (const PieceCount& count : found) metSpecialByte = metSpecialByte || count.metSpecialByte;
    std::vector<PieceShare> shares(pieces);
    CountingSink total;
    bool deleted = false;
    for (std::size_t k = 0; k < pieces; ++k) {
        const PieceCount& count = found[k];
        if (count.metSpecialByte || !count.read.complete) return std::nullopt;
        PieceShare& share = shares[k];
        share.counts = count.counts;
        share.counts.files += deleted ? 0 : count.startFiles;
        share.startsDeleted = deleted;
        share.sectionsBefore = total.sections.lines;
        share.groupsBefore = total.groups.lines;
        share.filesBefore = total.files;
        total.sections.lines += share.counts.sections.lines;
        total.groups.lines += share.counts.groups.lines;
        total.files += share.counts.files;
        // A piece whose starting list runs to its end leaves the mark as it found it.
        if (count.read.opensBlock) deleted = count.read.endsDeleted;
    }
    return shares;
}

CountingSink Total(const std::vector<PieceShare>& shares) {
    CountingSink total;
    for (const PieceShare& share : shares) {
        const CountingSink& c = share.counts;
        total.notes.lines += c.notes.lines;
        total.notes.bytes += c.notes.bytes;
        total.sections.lines += c.sections.lines;
        total.sections.bytes += c.sections.bytes;
        total.groups.lines += c.groups.lines;
        total.groups.bytes += c.groups.bytes;
        total.files += c.files;
    }
    return total;
}

// Pass 2: stores one piece's share into lists and tables sized by pass 1. Files lines are
// recorded as entries of the index buffer itself, where the reader leaves them (it reads
// text-mode bytes in place). It never stores more than was counted, so a pass that met more
// lines than the first cannot write past a table.
class FillingSink final : public IndexSink {
public:
    FillingSink(Catalogue& catalogue, const PieceShare& share, TextLines& sections,
                TextLines& groups, LineTable& fileLines, const char* buffer)
        : catalogue_(catalogue),
          share_(share),
          counts_(share.counts),
          sections_(sections),
          groups_(groups),
          fileLines_(fileLines),
          buffer_(buffer) {}

    void NotesLine(std::string_view line) override {
        if (notes_ < counts_.notes.lines) {
            catalogue_.Notes.append(line);
            ++notes_;
        }
    }
    void SectionTitle(std::string_view title) override {
        if (i_ >= counts_.sections.lines) return;
        sections_.append(title);
        catalogue_.FirstGroup[share_.sectionsBefore + i_++] =
            static_cast<std::int32_t>(share_.groupsBefore + j_);
    }
    void GroupTitle(std::string_view title) override {
        if (j_ >= counts_.groups.lines) return;
        groups_.append(title);
        catalogue_.FirstFile[share_.groupsBefore + j_++] =
            static_cast<std::int32_t>(share_.filesBefore + k_);
    }
    // Forced inline: called once per Files line, directly (the class is final).
    [[gnu::always_inline]] void FilesLine(std::string_view line) override {
        if (k_ >= counts_.files) return;
        fileLines_.set(share_.filesBefore + k_++, static_cast<std::size_t>(line.data() - buffer_),
                       line.size());
    }

    bool matchesCounts() const {
        return i_ == counts_.sections.lines && j_ == counts_.groups.lines && k_ == counts_.files &&
               notes_ == counts_.notes.lines;
    }

private:
    Catalogue& catalogue_;
    const PieceShare& share_;
    const CountingSink& counts_;
    TextLines& sections_;
    TextLines& groups_;
    LineTable& fileLines_;
    const char* buffer_;
    std::size_t notes_ = 0;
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
// `piecesRead`, when given, receives the number of pieces the index was read in.
template <class Buffer>
LoadResult LoadOwnedBuffer(Buffer bytes, std::size_t pieces, std::size_t* piecesRead = nullptr) {
    // Most indexes hold no CR, Ctrl-Z or NUL: the first pass then checks the bytes as it
    // reads them, and only an index that holds one is prepared and counted again.
    std::vector<std::size_t> starts = PieceStarts({bytes.data(), bytes.size()}, pieces);
    bool textMode = false;
    bool mayHoldNul = false;
    std::optional<std::vector<PieceShare>> shares;
    for (;;) {
        PieceCount first;
        bool metSpecialByte = false;
        shares = CountPieces({bytes.data(), bytes.size()}, starts, textMode, mayHoldNul, first,
                             metSpecialByte);
        if (shares) break;
        if (metSpecialByte && !textMode) {
            CutTo(bytes, ApplyTextMode(bytes.data(), bytes.size(), mayHoldNul));
            textMode = true;
            // A NUL may end the index inside any piece: then one piece, which stops there.
            starts = mayHoldNul ? std::vector<std::size_t>{0, bytes.size()}
                                : PieceStarts({bytes.data(), bytes.size()}, pieces);
        } else if (starts.size() > 2) {
            starts = {0, bytes.size()};  // in one piece, with no guess to prove
        } else if (metSpecialByte) {
            // Bytes text mode has prepared are read in place; they can meet no special byte.
            return Refused("the index changed while it was read");
        } else {
            LoadResult result = Refused(DescribeRefusal(first.read.refusal));
            result.refusal = first.read.refusal;
            return result;
        }
    }

    const CountingSink counts = Total(*shares);
    if (std::max({counts.notes.lines, counts.sections.lines, counts.groups.lines, counts.files}) >
        mostListLines) {
        return Refused("a list of the index has more than " + std::to_string(mostListLines) +
                       " lines, more than the viewer can show");
    }
    const std::size_t pieceCount = shares->size();
    if (piecesRead != nullptr) *piecesRead = pieceCount;
    Catalogue catalogue;
    catalogue.Notes.reserve(counts.notes.lines, counts.notes.bytes);
    catalogue.Sections.reserve(counts.sections.lines, counts.sections.bytes);
    catalogue.Groups.reserve(counts.groups.lines, counts.groups.bytes);
    catalogue.FirstGroup.resize(counts.sections.lines);
    catalogue.FirstFile.resize(counts.groups.lines);
    LineTable fileLines = LineTable::Uninitialised(counts.files, bytes.size());
    // Pieces after the first keep their titles apart until all have run.
    std::vector<TextLines> sections(pieceCount), groups(pieceCount);
    for (std::size_t k = 1; k < pieceCount; ++k) {
        sections[k].reserve((*shares)[k].counts.sections.lines, (*shares)[k].counts.sections.bytes);
        groups[k].reserve((*shares)[k].counts.groups.lines, (*shares)[k].counts.groups.bytes);
    }

    // From the start again, over the same bytes, so the second pass follows the first exactly.
    std::vector<char> filled(pieceCount, 0);
    RunSideBySide(pieceCount, [&](std::size_t k) {
        const std::string_view piece(bytes.data() + starts[k], starts[k + 1] - starts[k]);
        IndexStream stream = IndexStream::OverTextModeBytes(piece, mayHoldNul);
        FillingSink sink(catalogue, (*shares)[k], k == 0 ? catalogue.Sections : sections[k],
                         k == 0 ? catalogue.Groups : groups[k], fileLines, bytes.data());
        filled[k] = ReadPiece(stream, k == 0, sink, sink, (*shares)[k].startsDeleted).complete &&
                    sink.matchesCounts();
    });
    for (std::size_t k = 0; k < pieceCount; ++k) {
        if (!filled[k]) return Refused("the index changed while it was read");
        for (std::size_t n = 0; n < sections[k].size(); ++n)
            catalogue.Sections.append(sections[k][n]);
        for (std::size_t n = 0; n < groups[k].size(); ++n) catalogue.Groups.append(groups[k][n]);
    }
    catalogue.Files = TextLines(std::move(bytes), std::move(fileLines));

    LoadResult result;
    result.catalogue = std::move(catalogue);
    return result;
}

template <class Buffer>
LoadResult LoadOwnedBuffer(Buffer bytes) {
    const std::size_t pieces = PiecesOf(bytes.size(), kBytesPerPiece, kMostPieces);
    return LoadOwnedBuffer(std::move(bytes), pieces);
}

}  // namespace

void SetMostListLinesForTesting(std::size_t lines) {
    mostListLines = lines == 0 ? kMostListLines : lines;
}

LoadResult LoadIndexBufferInPieces(std::string bytes, std::size_t pieces, std::size_t* piecesRead) {
    try {
        return LoadOwnedBuffer(std::move(bytes), std::max<std::size_t>(pieces, 1), piecesRead);
    } catch (const std::bad_alloc&) {
        return Refused("the index is too large to hold in memory");
    }
}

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
    if (Done read = ReadWholeFileBlock(path, bytes, IndexMemoryLimit()); !read.ok())
        return Refused(read.error());

    // Formed now, so a relative path is placed by the current directory at load time.
    Result<std::string> fullPath = FullPathOfExistingFile(path);
    if (!fullPath.ok()) return Refused(fullPath.error());

    LoadResult result;
    try {
        result = LoadOwnedBuffer(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return Refused(TooLargeError(path));
    }
    if (!result.loaded()) return result;
    result.IndexPath = std::move(fullPath).value();
    return result;
}

}  // namespace tarnwick

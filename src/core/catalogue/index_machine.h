#pragma once

// Internal to the catalogue: the reader of index_reader.h as a template over its sink, so that
// the loader's two passes call their sinks directly rather than through the virtual interface
// (the file-list state runs once per line of a million-line index, twice).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/common/char_class.h"

namespace tarnwick::index_machine {

// The number of lines the reader counts before an index's first: 0, or what a test has set
// (SetIndexLinesBeforeForTesting) to reach line numbers past 2^31 without such a file.
std::int64_t IndexLinesBefore();

inline bool BeginsWith(const char* line, int length, std::string_view text) {
    return length >= static_cast<int>(text.size()) &&
           std::memcmp(line, text.data(), text.size()) == 0;
}

inline bool BeginsWithAnyCase(const char* line, int length, std::string_view text) {
    if (length < static_cast<int>(text.size())) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(line[i])) !=
            FoldCase(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Column 1 of a line of at least 2 characters: '*' opens a section header block, '=' a
// group header block.
inline bool OpensBlock(const char* line, int length, char mark) {
    return length >= 2 && line[1] == mark;
}

inline bool IsFileLine(const char* line, int length, bool groupDeleted) {
    if (length <= 3 || groupDeleted) return false;
    switch (line[0]) {
        case ' ':
            return line[2] != ' ';  // a blank in column 2 too: a description's continuation
        case '*':
        case '+':
        case '-':
            return true;
        default:
            return false;
    }
}

enum class ListEnd { EndOfFile, GroupBlock, SectionBlock };

// The file-list state: free reads until the end of the file or a line that opens a header
// block, which is left as the current line. The loop works on a copy of the stream that
// nothing else can see, so its position and bits stay in registers instead
// of being stored and reloaded around every call of the sink.
template <class Sink>
ListEnd ReadFileList(IndexStream& stream, char* lineBuffer, Sink& sink, bool groupDeleted,
                     std::int64_t& readCount, const char*& line, int& length) {
    IndexStream local = stream;
    std::int64_t reads = readCount;
    ListEnd end = ListEnd::EndOfFile;
    for (;;) {
        ++reads;
        length = ReadIndexLineInPlace(lineBuffer, LineBufferSize, local, line);
        if (length < 0) break;
        // A line that ends the list is tested as a file line first.
        if (IsFileLine(line, length, groupDeleted)) sink.FilesLine({line, std::size_t(length)});
        if (OpensBlock(line, length, '=')) {
            end = ListEnd::GroupBlock;
            break;
        }
        if (OpensBlock(line, length, '*')) {
            end = ListEnd::SectionBlock;
            break;
        }
    }
    stream = local;
    readCount = reads;
    return end;
}

// The reader's position between its reads: the current line (in lineBuffer or in the stream's
// bytes), the number of reads so far and the state a required read is made in.
struct ReaderCursor {
    IndexStream& stream;
    char* lineBuffer;
    IndexRefusal& refusal;
    const char* line;
    int length = 0;
    // An index of blank lines may hold more than 2^31 of them within the size limit.
    std::int64_t readCount = 0;
    ReaderState state = ReaderState::Headers;

    // Every read but those of a file list: end of file here refuses the index.
    bool required() {
        ++readCount;
        length = ReadIndexLineInPlace(lineBuffer, LineBufferSize, stream, line);
        if (length < 0) refusal = IndexRefusal{readCount, state};
        return length >= 0;
    }
    // TrimTitle works in place, so a line still lying in the stream's bytes is copied first.
    int trimmedTitle() {
        if (line != lineBuffer) {
            std::memcpy(lineBuffer, line, static_cast<std::size_t>(length));
            lineBuffer[length] = '\0';
            line = lineBuffer;
        }
        return TrimTitle(lineBuffer, length);
    }
};

// The header blocks and file lists from the current line on, which opens a header block
// (`next` tells which), to the end of the file. `groupDeleted` is the last group's mark when
// it ends. Returns true when the index is complete, false with the refusal set.
template <class Sink>
bool RunBlocks(ReaderCursor& at, Sink& sink, ListEnd next, bool& groupDeleted) {
    if (next == ListEnd::EndOfFile) return true;
    for (;;) {
        if (next == ListEnd::SectionBlock) {
            at.state = ReaderState::SectionBlock;
            bool titleTaken = false;
            do {
                const int trimmed = at.trimmedTitle();
                if (!titleTaken && trimmed > 0) {
                    sink.SectionTitle({at.lineBuffer, std::size_t(trimmed)});
                    titleTaken = true;
                }
                if (!at.required()) return false;
            } while (!OpensBlock(at.line, at.length, '*'));

            // The closing line of the section header block is the current line here; its
            // column 1 is '*', so it never opens a group header block itself.
            at.state = ReaderState::SeekGroup;
            while (!OpensBlock(at.line, at.length, '=')) {
                if (!at.required()) return false;
            }
        }

        do {
            at.state = ReaderState::GroupBlock;
            bool titleTaken = false;
            groupDeleted = false;
            do {
                const int trimmed = at.trimmedTitle();
                if (!titleTaken && trimmed > 0) {
                    if (BeginsWithAnyCase(at.lineBuffer, trimmed, "Files deleted")) {
                        groupDeleted = true;
                    } else {
                        sink.GroupTitle({at.lineBuffer, std::size_t(trimmed)});
                        titleTaken = true;
                    }
                }
                if (!at.required()) return false;
            } while (!OpensBlock(at.line, at.length, '='));

            at.state = ReaderState::FileList;
            next = ReadFileList(at.stream, at.lineBuffer, sink, groupDeleted, at.readCount, at.line,
                                at.length);
            if (next == ListEnd::EndOfFile) return true;  // the end of a file list ends the index
        } while (next == ListEnd::GroupBlock);
    }
}

// The whole reader from the first line. `lastGroupDeleted`, when given, receives the mark of
// the group whose file list the index ends in.
template <class Sink>
bool RunReader(IndexStream& stream, char* lineBuffer, Sink& sink, IndexRefusal& refusal,
               bool* lastGroupDeleted = nullptr) {
    ReaderCursor at{stream, lineBuffer, refusal, lineBuffer};
    at.readCount = IndexLinesBefore();

    if (!at.required()) return false;
    if (BeginsWith(at.line, at.length, "| +++"))
        sink.NotesLine({at.line + 5, std::size_t(at.length - 5)});
    if (!at.required()) return false;
    if (BeginsWith(at.line, at.length, "| ~~~")) {
        sink.NotesLine({at.line + 5, std::size_t(at.length - 5)});
        sink.NotesLine({});
    }

    at.state = ReaderState::SeekNotes;
    do {
        if (!at.required()) return false;
    } while (!BeginsWithAnyCase(at.line, at.length, "|NOTES:"));

    at.state = ReaderState::Notes;
    do {
        sink.NotesLine({at.line + 1, std::size_t(at.length - 1)});
        if (!at.required()) return false;
    } while (at.length >= 1 && at.line[0] == '|');

    at.state = ReaderState::SeekSection;
    while (!OpensBlock(at.line, at.length, '*')) {
        if (!at.required()) return false;
    }
    bool groupDeleted = false;
    const bool complete = RunBlocks(at, sink, ListEnd::SectionBlock, groupDeleted);
    if (lastGroupDeleted != nullptr) *lastGroupDeleted = groupDeleted;
    return complete;
}

}  // namespace tarnwick::index_machine

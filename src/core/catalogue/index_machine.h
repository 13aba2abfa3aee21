#pragma once

// The reader of index_reader.h as a template over its sink, so that the loader's two passes
// call their sinks directly rather than through the virtual interface: the file-list state
// runs once per line of a million-line index, twice.

#include <cstring>
#include <string_view>

#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/common/char_class.h"

namespace tarnwick::index_machine {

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
    // The marker is one of ' ', '*', '+', '-': bits 0, 10, 11 and 13 counted from ' '. A test
    // without branches, as markers follow no pattern a branch predictor could learn.
    const unsigned offset = static_cast<unsigned char>(line[0]) - 0x20u;
    const bool marker = offset < 14 && ((0x2C01u >> offset) & 1u) != 0;
    const bool continuation = (line[0] == ' ') & (line[2] == ' ');
    return marker & !continuation;
}

// ReadIndexLineInPlace, forced inline for the file-list loop.
[[gnu::always_inline]] inline int TakeIndexLine(char* buffer, int size, IndexStream& stream,
                                                const char*& text) {
    if (!stream.ReadsInPlace() || size < 2) {
        text = buffer;
        return ReadIndexLine(buffer, size, stream);
    }
    std::size_t firstNul = 0;
    bool endedByLineFeed = false;
    const std::string_view read =
        stream.TakeUpTo(static_cast<std::size_t>(size), firstNul, endedByLineFeed);
    text = read.data();
    if (read.empty()) return -1;
    const bool endedByLimit = read.size() == static_cast<std::size_t>(size) - 1;
    if (!endedByLineFeed && !endedByLimit) return -1;  // a last line without LF is lost
    const std::size_t length = read.size() - 1;        // the last character read is removed
    if (firstNul >= length) return static_cast<int>(length);
    return firstNul == 0 ? -1 : static_cast<int>(firstNul);  // NUL first: end of file
}

enum class ListEnd { EndOfFile, GroupBlock, SectionBlock };

// The file-list state: free reads until the end of the file or a line that opens a header
// block, which is left as the current line. Reading in place, the loop works on a copy of
// the stream that nothing else can see, so its position and bits stay in registers instead
// of being stored and reloaded around every call of the sink.
template <class Sink>
ListEnd ReadFileList(IndexStream& stream, char* lineBuffer, Sink& sink, bool groupDeleted,
                     int& readCount, const char*& line, int& length) {
    if (!stream.ReadsInPlace()) {
        for (;;) {
            ++readCount;
            length = TakeIndexLine(lineBuffer, LineBufferSize, stream, line);
            if (length < 0) return ListEnd::EndOfFile;
            if (IsFileLine(line, length, groupDeleted)) sink.FilesLine({line, std::size_t(length)});
            if (OpensBlock(line, length, '=')) return ListEnd::GroupBlock;
            if (OpensBlock(line, length, '*')) return ListEnd::SectionBlock;
        }
    }
    IndexStream local = stream;
    int reads = readCount;
    ListEnd end = ListEnd::EndOfFile;
    for (;;) {
        ++reads;
        std::size_t firstNul = 0;
        bool endedByLineFeed = false;
        const std::string_view read = local.TakeUpTo(LineBufferSize, firstNul, endedByLineFeed);
        if (read.empty()) break;
        const bool endedByLimit = read.size() == LineBufferSize - 1;
        if (!endedByLineFeed && !endedByLimit) break;  // a last line without LF is lost
        length = static_cast<int>(read.size() - 1);    // the last character read is removed
        if (firstNul < read.size() - 1) {
            if (firstNul == 0) break;  // a line that begins with NUL ends the file
            length = static_cast<int>(firstNul);
        }
        line = read.data();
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

template <class Sink>
bool RunReader(IndexStream& stream, char* lineBuffer, Sink& sink, IndexRefusal& refusal) {
    const char* line = lineBuffer;  // the current line: in lineBuffer or in the stream's bytes
    int readCount = 0;
    int length = 0;
    ReaderState state = ReaderState::Headers;
    bool groupDeleted = false;

    // Every read but those of a file list: end of file here refuses the index.
    auto required = [&]() {
        ++readCount;
        length = ReadRequiredLine(lineBuffer, LineBufferSize, stream, line);
        if (length < 0) refusal = IndexRefusal{readCount, state};
        return length >= 0;
    };
    // TrimTitle works in place, so a line still lying in the stream's bytes is copied first.
    auto trimmedTitle = [&]() {
        if (line != lineBuffer) {
            std::memcpy(lineBuffer, line, static_cast<std::size_t>(length));
            lineBuffer[length] = '\0';
            line = lineBuffer;
        }
        return TrimTitle(lineBuffer, length);
    };

    if (!required()) return false;
    if (BeginsWith(line, length, "| +++")) sink.NotesLine({line + 5, std::size_t(length - 5)});
    if (!required()) return false;
    if (BeginsWith(line, length, "| ~~~")) {
        sink.NotesLine({line + 5, std::size_t(length - 5)});
        sink.NotesLine({});
    }

    state = ReaderState::SeekNotes;
    do {
        if (!required()) return false;
    } while (!BeginsWithAnyCase(line, length, "|NOTES:"));

    state = ReaderState::Notes;
    do {
        sink.NotesLine({line + 1, std::size_t(length - 1)});
        if (!required()) return false;
    } while (length >= 1 && line[0] == '|');

    state = ReaderState::SeekSection;
    while (!OpensBlock(line, length, '*')) {
        if (!required()) return false;
    }

    for (;;) {
        state = ReaderState::SectionBlock;
        bool titleTaken = false;
        do {
            const int trimmed = trimmedTitle();
            if (!titleTaken && trimmed > 0) {
                sink.SectionTitle({lineBuffer, std::size_t(trimmed)});
                titleTaken = true;
            }
            if (!required()) return false;
        } while (!OpensBlock(line, length, '*'));

        // The closing line of the section header block is the current line here; its
        // column 1 is '*', so it never opens a group header block itself.
        state = ReaderState::SeekGroup;
        while (!OpensBlock(line, length, '=')) {
            if (!required()) return false;
        }

        bool nextIsSection = false;
        while (!nextIsSection) {
            state = ReaderState::GroupBlock;
            titleTaken = false;
            groupDeleted = false;
            do {
                const int trimmed = trimmedTitle();
                if (!titleTaken && trimmed > 0) {
                    if (BeginsWithAnyCase(lineBuffer, trimmed, "Files deleted")) {
                        groupDeleted = true;
                    } else {
                        sink.GroupTitle({lineBuffer, std::size_t(trimmed)});
                        titleTaken = true;
                    }
                }
                if (!required()) return false;
            } while (!OpensBlock(line, length, '='));

            state = ReaderState::FileList;
            switch (ReadFileList(stream, lineBuffer, sink, groupDeleted, readCount, line, length)) {
                case ListEnd::EndOfFile:
                    return true;  // the end of a file list ends the index
                case ListEnd::GroupBlock:
                    break;
                case ListEnd::SectionBlock:
                    nextIsSection = true;
                    break;
            }
        }
    }
}

}  // namespace tarnwick::index_machine

#include "catalogue/index_reader.h"

#include <cstring>

#include "common/char_class.h"

namespace tarnwick {
namespace {

bool BeginsWith(const char* line, int length, std::string_view text) {
    return length >= static_cast<int>(text.size()) &&
           std::memcmp(line, text.data(), text.size()) == 0;
}

bool BeginsWithAnyCase(const char* line, int length, std::string_view text) {
    if (length < static_cast<int>(text.size())) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(line[i])) !=
            FoldCase(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool IsTitleTrimmed(unsigned char c) { return IsPunctByte(c) || IsSpaceByte(c); }

// Column 1 of a line of at least 2 characters: '*' opens a section header block, '=' a
// group header block.
bool OpensBlock(const char* line, int length, char mark) { return length >= 2 && line[1] == mark; }

bool IsFileLine(const char* line, int length, bool groupDeleted) {
    if (length <= 3 || groupDeleted) return false;
    const char marker = line[0];
    if (marker != ' ' && marker != '*' && marker != '+' && marker != '-') return false;
    return !(marker == ' ' && line[2] == ' ');  // a continuation line
}

}  // namespace

int ReadIndexLine(char* buffer, int size, IndexStream& stream) {
    if (size < 2) return -1;
    const std::size_t read = stream.ReadUpTo(buffer, static_cast<std::size_t>(size));
    if (read == 0) return -1;
    const bool endedByLineFeed = buffer[read - 1] == '\n';
    const bool endedByLimit = read == static_cast<std::size_t>(size) - 1;
    // A last line without a line feed is lost: the read met the end of the file first.
    if (!endedByLineFeed && !endedByLimit) return -1;
    buffer[read - 1] = '\0';
    if (buffer[0] == '\0' && read > 1) return -1;  // the line begins with a NUL byte
    const void* nul = std::memchr(buffer, '\0', read - 1);
    return nul == nullptr ? static_cast<int>(read - 1)
                          : static_cast<int>(static_cast<const char*>(nul) - buffer);
}

int ReadRequiredLine(char* buffer, int size, IndexStream& stream) {
    return ReadIndexLine(buffer, size, stream);
}

int TrimTitle(char* line, int length) {
    int front = 0;
    while (front < length && IsTitleTrimmed(static_cast<unsigned char>(line[front]))) ++front;
    if (front > 0) {
        std::memmove(line, line + front, static_cast<std::size_t>(length - front) + 1);
        length -= front;
    }
    while (length > 0 && line[length - 1] != ')' &&
           IsTitleTrimmed(static_cast<unsigned char>(line[length - 1]))) {
        line[--length] = '\0';
    }
    return length;
}

std::string DescribeRefusal(const IndexRefusal& refusal) {
    const char* where = "";
    switch (refusal.state) {
        case ReaderState::Headers: where = "in the two header lines"; break;
        case ReaderState::SeekNotes: where = "no |NOTES: line from line 3 on"; break;
        case ReaderState::Notes: where = "no line after the notes block"; break;
        case ReaderState::SeekSection: where = "no section header block"; break;
        case ReaderState::SectionBlock: where = "inside a section header block"; break;
        case ReaderState::SeekGroup:
            where = "no group header block after the section header block";
            break;
        case ReaderState::GroupBlock: where = "inside a group header block"; break;
        case ReaderState::FileList: where = "in a file list"; break;
    }
    return "file ends at line " + std::to_string(refusal.line) + ": " + where;
}

bool ReadIndex(IndexStream& stream, char* lineBuffer, IndexSink& sink, IndexRefusal& refusal) {
    char* const line = lineBuffer;
    int readCount = 0;
    int length = 0;
    ReaderState state = ReaderState::Headers;
    bool groupDeleted = false;

    // Every read but those of a file list: end of file here refuses the index.
    auto required = [&]() {
        ++readCount;
        length = ReadRequiredLine(line, LineBufferSize, stream);
        if (length < 0) refusal = IndexRefusal{readCount, state};
        return length >= 0;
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
            const int trimmed = TrimTitle(line, length);
            if (!titleTaken && trimmed > 0) {
                sink.SectionTitle({line, std::size_t(trimmed)});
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
                const int trimmed = TrimTitle(line, length);
                if (!titleTaken && trimmed > 0) {
                    if (BeginsWithAnyCase(line, trimmed, "Files deleted")) {
                        groupDeleted = true;
                    } else {
                        sink.GroupTitle({line, std::size_t(trimmed)});
                        titleTaken = true;
                    }
                }
                if (!required()) return false;
            } while (!OpensBlock(line, length, '='));

            state = ReaderState::FileList;
            for (;;) {
                ++readCount;
                length = ReadIndexLine(line, LineBufferSize, stream);
                if (length < 0) return true;  // the end of a file list ends the index
                // A line that ends the list is tested as a file line first.
                if (IsFileLine(line, length, groupDeleted)) {
                    sink.FilesLine({line, std::size_t(length)});
                }
                if (OpensBlock(line, length, '=')) break;
                if (OpensBlock(line, length, '*')) {
                    nextIsSection = true;
                    break;
                }
            }
        }
    }
}

}  // namespace tarnwick

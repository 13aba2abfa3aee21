/*
 * Turns index bytes into lines, trimmed titles and refusal sentences, and runs the reader for a
 * sink behind the virtual interface. ReadIndex hands everything to the RunReader template, which
 * falls back to ReadIndexLine when the stream cannot be read in place and passes header block
 * lines through TrimTitle. A required read that meets the end of the file fills an IndexRefusal,
 * which DescribeRefusal puts into words. The only state shared between runs is the starting line
 * count.
 */
#include "core/catalogue/index_reader.h"

#include "core/catalogue/index_machine.h"
#include "core/catalogue/test_hooks.h"

#include <cstring>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

bool IsTitleTrimmed(unsigned char c) {
    return IsPunctByte(c) || IsSpaceByte(c);
}

}  // namespace

int ReadIndexLine(char* buffer, int size, IndexStream& stream) {
    if (size < 2) return -1;
    const std::size_t read = stream.ReadUpTo(buffer, static_cast<std::size_t>(size));
    if (read == 0) return -1;
    const bool endedByLineFeed = buffer[read - 1] == '\n';
    // A lone LF leaves zero characters to search, so no NUL is found and the result is 0, an empty
    // line, not -1.
    buffer[read - 1] = '\0';
    const void* nul = std::memchr(buffer, '\0', read - 1);
    const std::size_t firstNul =
        nul == nullptr ? std::string_view::npos
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - buffer);
    return IndexLineLength(read, size, endedByLineFeed, firstNul);
}

int TrimTitle(char* line, int length) {
    int front = 0;
    while (front < length && IsTitleTrimmed(static_cast<unsigned char>(line[front]))) ++front;
    if (front > 0) {
        // The extra byte moves the terminating NUL along, so line[length] must be NUL on entry.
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
        case ReaderState::Headers:
            where = "in the two header lines";
            break;
        case ReaderState::SeekNotes:
            where = "no |NOTES: line from line 3 on";
            break;
        case ReaderState::Notes:
            where = "no line after the notes block";
            break;
        case ReaderState::SeekSection:
            where = "no section header block";
            break;
        case ReaderState::SectionBlock:
            where = "inside a section header block";
            break;
        case ReaderState::SeekGroup:
            where = "no group header block after the section header block";
            break;
        case ReaderState::GroupBlock:
            where = "inside a group header block";
            break;
        case ReaderState::FileList:
            where = "in a file list";
            break;
    }
    return "file ends at line " + std::to_string(refusal.line) + ": " + where;
}

namespace {
std::int64_t linesBefore = 0;
}  // namespace

std::int64_t index_machine::IndexLinesBefore() {
    return linesBefore;
}

void SetIndexLinesBeforeForTesting(std::int64_t lines) {
    linesBefore = lines;
}

bool ReadIndex(IndexStream& stream, char* lineBuffer, IndexSink& sink, IndexRefusal& refusal) {
    return index_machine::RunReader(stream, lineBuffer, sink, refusal);
}

}  // namespace tarnwick

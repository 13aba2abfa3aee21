#include "core/catalogue/index_reader.h"

#include "core/catalogue/index_machine.h"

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
    const bool endedByLimit = read == static_cast<std::size_t>(size) - 1;
    // A last line without a line feed is lost: the read met the end of the file first.
    if (!endedByLineFeed && !endedByLimit) return -1;
    buffer[read - 1] = '\0';
    if (buffer[0] == '\0' && read > 1) return -1;  // the line begins with a NUL byte
    const void* nul = std::memchr(buffer, '\0', read - 1);
    return nul == nullptr ? static_cast<int>(read - 1)
                          : static_cast<int>(static_cast<const char*>(nul) - buffer);
}

int ReadIndexLineInPlace(char* buffer, int size, IndexStream& stream, const char*& text) {
    return index_machine::TakeIndexLine(buffer, size, stream, text);
}

int ReadRequiredLine(char* buffer, int size, IndexStream& stream) {
    return ReadIndexLine(buffer, size, stream);
}

int ReadRequiredLine(char* buffer, int size, IndexStream& stream, const char*& text) {
    return index_machine::TakeIndexLine(buffer, size, stream, text);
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

bool ReadIndex(IndexStream& stream, char* lineBuffer, IndexSink& sink, IndexRefusal& refusal) {
    return index_machine::RunReader(stream, lineBuffer, sink, refusal);
}

}  // namespace tarnwick

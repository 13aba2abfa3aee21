#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/index_stream.h"

namespace tarnwick {

inline constexpr int LineBufferSize = 512;

// Reads one index line into buffer (LineBuffer, size 512): up to and including the next LF
// but never more than size-1 characters; the last character read is then removed. Returns
// the length before the first NUL, or -1 at end of file (also for a last line without LF,
// and for a line that begins with NUL).
//   "abc\n"            -> 3, "abc"
//   600 chars + "\n"   -> 510 (first 510), then 89 (chars 512..600); char 511 is lost
//   511 chars + "\n"   -> 510, then 0 (an empty line)
//   "abc" at the end   -> -1
int ReadIndexLine(char* buffer, int size, IndexStream& stream);

// The line rule of one read that took `read` characters (the last one is removed), given
// whether it ended in a LF and where its first NUL stands (or npos): the line's length before
// its first NUL, or -1 for end of file (a last line without LF; a line that begins with NUL).
inline int IndexLineLength(std::size_t read, int size, bool endedByLineFeed, std::size_t firstNul) {
    if (read == 0) return -1;
    const bool endedByLimit = read == static_cast<std::size_t>(size) - 1;
    if (!endedByLineFeed && !endedByLimit) return -1;  // the read met the end of the file first
    const std::size_t length = read - 1;
    if (firstNul >= length) return static_cast<int>(length);
    return firstNul == 0 ? -1 : static_cast<int>(firstNul);
}

// ReadIndexLine without the copy where the stream allows it (IndexStream::ReadsInPlace):
// `text` is set to the line, which then lies in the stream's bytes, not in buffer; otherwise
// the line is read into buffer and `text` points there. The length and end-of-file rules are
// those of ReadIndexLine; the text is not NUL-terminated when it lies in the stream's bytes.
// The reader reads every line through this. Forced inline: it runs once per line of every
// index read.
[[gnu::always_inline]] inline int ReadIndexLineInPlace(char* buffer, int size, IndexStream& stream,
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
    return IndexLineLength(read.size(), size, endedByLineFeed, firstNul);
}

// Trims a title in place and returns its new length.
//   "=== Arrays ==="        -> "Arrays"
//   "(c) Volume 2."         -> "c) Volume 2"
//   "*  Lists (linked) ..." -> "Lists (linked)"
//   "*****"                 -> ""
int TrimTitle(char* line, int length);

// Where the reader stood when the file ended at a required read.
enum class ReaderState {
    Headers,       // line 1 or 2
    SeekNotes,     // no |NOTES: line yet
    Notes,         // the notes block needs a line after it
    SeekSection,   // no section header block yet
    SectionBlock,  // inside a section header block
    SeekGroup,     // between a section header block and its group header block
    GroupBlock,    // inside a group header block
    FileList,      // never a refusal: the end of a file list is the end of the index
};

struct IndexRefusal {
    std::int64_t line = 0;  // number of the read that met the end of the file, counting from 1
    ReaderState state = ReaderState::Headers;
};

// "file ends at line 3: no |NOTES: line from line 3 on", "... inside a group header block"
std::string DescribeRefusal(const IndexRefusal& refusal);

// Receives what the reader takes, in file order. The lines are views of LineBuffer or of
// the stream's bytes, valid only during the call.
class IndexSink {
public:
    virtual void NotesLine(std::string_view line) = 0;
    virtual void SectionTitle(std::string_view title) = 0;
    virtual void GroupTitle(std::string_view title) = 0;
    virtual void FilesLine(std::string_view line) = 0;

protected:
    ~IndexSink() = default;
};

// Runs the reader over the whole stream from its current position (normally the start),
// using lineBuffer (LineBufferSize bytes). Returns true when the index is complete; false
// with `refusal` set when the file ended at a required read.
bool ReadIndex(IndexStream& stream, char* lineBuffer, IndexSink& sink, IndexRefusal& refusal);

}  // namespace tarnwick

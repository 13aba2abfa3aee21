/*
 * Gathers warnings about an index that the reader itself does not give, each tied to a line
 * number. FindCheckWarnings first brings the bytes into text mode, then walks the header blocks,
 * which works for a refused index too. Only for a loaded index does it list the directory, run the
 * reader a second time to number the Files lines, and test each line's member on disk. One
 * IndexLocation is shared by those tests and rewritten for each line. The findings are sorted by
 * line, with the files that no line names added last, and FormatCheckWarning turns one finding
 * into printed text.
 */
#include "core/cli/check_findings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <unistd.h>

#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/catalogue/member_path.h"
#include "core/common/char_class.h"
#include "core/common/control_bytes.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameColumn = 2;  // from 0: the third column
// Counted from 1 the field is columns 3 to 14, as the messages say; in offsets it is 2 to 13.
constexpr std::size_t kNameWidth = 12;

std::string Quoted(std::string_view name) {
    return std::string("\"").append(EscapeControlBytes(name)).append("\"");
}

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(static_cast<unsigned char>(x)) ==
                      FoldCase(static_cast<unsigned char>(y));
           });
}

bool IsControlByte(char c) {
    // Where char is signed, a byte of 0x80 or more is negative and would pass the test for less
    // than 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The bytes as the reader sees them (text mode: CRs dropped, a Ctrl-Z ends the file). The
// line numbers stay those of the file, since only LFs count lines.
std::string TextModeBytes(std::string_view bytes) {
    // Without a Ctrl-Z, find gives npos and substr keeps all the bytes.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        if (c != '\r') text.push_back(c);
    return text;
}

// The index line of each Files line, in order: the reader hands over lines where they lie
// in the bytes, so a line's place in them gives its number.
class FilesLineNumbers : public IndexSink {
public:
    // Only a view is kept, and the line numbers come from comparing pointers with it, so the
    // stream must read from this same text and the text must outlive the sink.
    explicit FilesLineNumbers(std::string_view text) : text_(text) {}

    void NotesLine(std::string_view) override {}
    void SectionTitle(std::string_view) override {}
    void GroupTitle(std::string_view) override {}
    void FilesLine(std::string_view line) override {
        const char* const begin = text_.data();
        if (line.data() < begin || line.data() > begin + text_.size()) {
            // A place is still taken in the list, so that numbers[i] goes on belonging to the i-th
            // Files line.
            numbers.push_back(0);  // not where it lies: unknown
            return;
        }
        const auto offset = static_cast<std::size_t>(line.data() - begin);
        // Counts just the LFs since the previous Files line, so the whole run passes over the text
        // once. This relies on lines arriving in file order. In "a\nb\nc" a line at offset 4 has
        // two LFs before it and gets number 3.
        lineNumber_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                  text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
        counted_ = offset;
        numbers.push_back(lineNumber_);
    }

    std::vector<std::int64_t> numbers;

private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::int64_t lineNumber_ = 1;
};

std::vector<std::int64_t> NumberFilesLines(const std::string& text) {
    IndexStream stream = IndexStream::OverTextModeBytes(text);
    char lineBuffer[LineBufferSize];
    FilesLineNumbers sink(text);
    IndexRefusal refusal;
    ReadIndex(stream, lineBuffer, sink, refusal);
    // A member of a local object is not moved on return by itself; without std::move the vector
    // would be copied.
    return std::move(sink.numbers);
}

// The title a header line gives, when it gives one.
std::string TitleOf(std::string line) {
    // TrimTitle shifts the text to the front of this by-value copy, and the resize cuts off what
    // is left behind it: "*** Strings ***" becomes "Strings".
    line.resize(static_cast<std::size_t>(TrimTitle(line.data(), static_cast<int>(line.size()))));
    return line;
}

// Blanks after the rule do not count. A bare "***" passes as well, so callers also ask for a title
// that is not empty.
bool EndsInRule(std::string_view line) {
    while (!line.empty() && IsSpaceByte(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    return !line.empty() && line.back() == '*';
}

// Section headers written on one line ("*** Strings ***"). The reader takes such a line as
// the opening line of a header block that runs to the next line with '*' in column 2, so
// the groups after it are swallowed by the header, or the file ends inside it and the index
// is refused. Written as a closing line, its title is lost. The walk follows the reader's
// blocks from the notes on, as far as headers go.
void FindOneLineHeaders(const std::string& text, std::vector<CheckFinding>& findings) {
    enum class At {
        BeforeNotes,
        Notes,
        SeekSection,
        SectionBlock,
        SeekGroup,
        GroupBlock,
        FileList
    };
    At at = At::BeforeNotes;
    std::int64_t number = 0;
    // 0 means that the open block did not begin with a one-line header; real line numbers start at
    // 1.
    std::int64_t openedOnOneLine = 0;  // the opening line of the section block, if one-line
    std::string openedTitle;
    bool swallowed = false;  // the block holds a group header line
    const auto report = [&findings](std::int64_t line, const std::string& title) {
        findings.push_back({line,
                            "section header written on one line: it opens a header block "
                            "that runs to the next line with '*' in column 2; write it as "
                            "three lines: \"***\", \"*  " +
                                EscapeControlBytes(title) + "\", \"***\""});
    };
    for (std::size_t start = 0; start < text.size();) {
        // A last line without LF runs to the end of the text; start then lies past the size and
        // the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const bool star = line.size() >= 2 && line[1] == '*';
        const bool equals = line.size() >= 2 && line[1] == '=';
        switch (at) {
            case At::BeforeNotes:
                if (number > 2 && line.size() >= 7 &&
                    SameIgnoringCase(line.substr(0, 7), "|NOTES:"))
                    at = At::Notes;
                break;
            case At::Notes:
                if (!line.empty() && line[0] == '|') break;
                // The line that ends the notes may itself open a section block, so it falls
                // through to be tested. Since the state is SeekSection by then, a '=' in column 2
                // is ignored, as it is until the first section block has been passed.
                at = At::SeekSection;
                [[fallthrough]];
            case At::SeekSection:
            case At::FileList:
                if (equals && at == At::FileList) {
                    at = At::GroupBlock;
                } else if (star) {
                    at = At::SectionBlock;
                    swallowed = false;
                    openedTitle = TitleOf(line);
                    openedOnOneLine = !openedTitle.empty() && EndsInRule(line) ? number : 0;
                }
                break;
            case At::SectionBlock:
                if (equals) swallowed = true;
                if (star) {
                    // A block opened on one line but closed before any group header line has
                    // hidden no group, so it is not reported.
                    if (openedOnOneLine && swallowed) report(openedOnOneLine, openedTitle);
                    const std::string title = TitleOf(line);
                    // The reader looks for a title only in the lines before the closing one. After
                    // an opening "***", a line "*** Strings ***" closes the block and "Strings" is
                    // never taken.
                    if (!title.empty() && EndsInRule(line) && !openedOnOneLine)
                        findings.push_back({number, "the title \"" + EscapeControlBytes(title) +
                                                        "\" on the closing line of a section "
                                                        "header block is lost: write it as three "
                                                        "lines: \"***\", \"*  " +
                                                        EscapeControlBytes(title) + "\", \"***\""});
                    openedOnOneLine = 0;
                    at = At::SeekGroup;
                }
                break;
            case At::SeekGroup:
                // Lines with '*' in column 2 are passed over here, as the reader does: after a
                // section block it waits for a group block alone.
                if (equals) at = At::GroupBlock;
                break;
            case At::GroupBlock:
                if (equals) at = At::FileList;
                break;
        }
    }
    // Needs no swallowed group: when the text ends inside the block, the header has taken
    // everything after it.
    if (at == At::SectionBlock && openedOnOneLine) report(openedOnOneLine, openedTitle);
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
}

// What the member checks need to know of the index's directory, gathered once so that it is not
// read again for every Files line.
struct DirectoryListing {
    bool read = false;
    std::vector<std::string> regularFiles;
    // Every entry by its name with the letters folded: the first in byte order of each.
    std::map<std::string, std::string> byFoldedName;
};

DirectoryListing ListDirectory(const std::string& directory) {
    DirectoryListing listing;
    std::error_code error;
    fs::directory_iterator it(directory.empty() ? "/" : directory, error);
    // A directory that cannot be opened gives an empty listing: no names in another case and no
    // unlisted files are then found.
    if (error) return listing;
    listing.read = true;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        std::error_code statError;
        // This follows symbolic links, so a link to a regular file counts as one. An entry whose
        // status cannot be had is left out here but still enters the map below.
        if (entry.is_regular_file(statError)) listing.regularFiles.push_back(name);
        auto [at, added] = listing.byFoldedName.try_emplace(Folded(name), name);
        // Directory order is unspecified, so the smallest name is kept to make the message
        // repeatable: of "Readme" and "README" it is "README".
        if (!added && name < at->second) at->second = name;
    }
    std::sort(listing.regularFiles.begin(), listing.regularFiles.end());
    return listing;
}

// The findings for one Files line, whose member the viewer looks for as `location` says.
void CheckFilesLine(std::string_view line, std::int64_t number, IndexLocation& location,
                    const DirectoryListing& listing, std::vector<CheckFinding>& findings) {
    // Overwrites the name at the end of location.IndexPath, which must already hold the index's
    // full path. The caller reads MemberName again afterwards. Every test below returns once it
    // has spoken, so a line gets at most one finding, and their order decides which.
    location.ResolveMemberPath(line);
    const std::string name(location.MemberName());
    // The raw columns, not cut at a space as the name is. The size test is needed because substr
    // throws when it starts past the end of a line.
    const std::string_view field =
        line.size() > kNameColumn ? line.substr(kNameColumn, kNameWidth) : std::string_view{};
    const auto control = std::find_if(field.begin(), field.end(), IsControlByte);
    if (control != field.end()) {
        findings.push_back({number, std::string(*control == '\t' ? "a tab" : "a control byte") +
                                        " in the name field (columns 3 to 14): the viewer "
                                        "looks for " +
                                        Quoted(name)});
        return;
    }
    // True for an empty name as well as for one of blanks alone.
    if (name.find_first_not_of(' ') == std::string::npos) {
        findings.push_back({number, "the name field (columns 3 to 14) is empty"});
        return;
    }
    // Comes before the disk is touched, since such a name would lead the path out of the index's
    // directory or to a directory.
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
        findings.push_back({number, "the name " + Quoted(name) +
                                        " is never opened: a member lies in the index's own "
                                        "directory"});
        return;
    }
    std::error_code error;
    // Follows symbolic links, so a dangling link counts as not existing and goes on to the link
    // test below.
    const fs::file_status status = fs::status(location.IndexPath, error);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            findings.push_back({number, "the member " + Quoted(name) + " is not a regular file"});
        } else if (::access(location.IndexPath.c_str(), R_OK) != 0) {
            findings.push_back({number, "the member " + Quoted(name) +
                                            " cannot be read: " + std::strerror(errno)});
        }
        return;
    }
    // A symbolic link that leads nowhere is in the listing under its own name: say what it is
    // rather than offer the name itself as another case of it.
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(location.IndexPath, linkError))) {
        // This is the error from fs::status above, which tried to follow the link; symlink_status
        // looks at the link alone and cannot tell a loop.
        if (error == std::errc::too_many_symbolic_link_levels) {
            findings.push_back(
                {number, "the member " + Quoted(name) + " is a symbolic link in a loop of links"});
        } else {
            const fs::path target = fs::read_symlink(location.IndexPath, linkError);
            findings.push_back({number, "the member " + Quoted(name) +
                                            " is a symbolic link whose target " +
                                            Quoted(target.string()) + " does not exist"});
        }
        return;
    }
    // Only a line of three characters or fewer is never a file line.
    if (line.size() >= 2 && line[0] == '*' && line[1] == '*') {
        findings.push_back({number,
                            "a section header line after a file list is also read as "
                            "a file line of that list when it is longer than three "
                            "characters: begin the header with the rule \"***\""});
        return;
    }
    // "+ LONGFILENAME.C text" fills the field with "LONGFILENAME" and has '.' at offset 14, so the
    // name runs on: the message gives "LONGFILENAME.C" and the shorter name looked for. The size
    // test must stand before the access to that offset.
    const bool runsOn = field.size() == kNameWidth && field.back() != ' ' &&
                        line.size() > kNameColumn + kNameWidth &&
                        line[kNameColumn + kNameWidth] != ' ';
    if (runsOn) {
        const std::string_view rest = line.substr(kNameColumn);
        const std::string_view longName = rest.substr(0, rest.find(' '));
        findings.push_back({number, "the name " + Quoted(longName) +
                                        " runs on past the 12 columns of the name field: the "
                                        "viewer looks for " +
                                        Quoted(name)});
        return;
    }
    // The exact name was not found on disk, so a match here differs in letter case: "QSORT.C"
    // finds "Qsort.c" under their common folded key.
    const auto other = listing.byFoldedName.find(Folded(name));
    if (other != listing.byFoldedName.end()) {
        findings.push_back({number, "no file " + Quoted(name) + ", but there is " +
                                        Quoted(other->second) + ": names are case-sensitive"});
        return;
    }
    findings.push_back({number, "no file " + Quoted(name) + " in the index's directory"});
}

}  // namespace

bool IsCollectionFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    // The size test keeps the unsigned subtraction from wrapping on names shorter than four
    // characters. "CODE.NDX" is left out like "code.ndx".
    return !(name.size() >= 4 && SameIgnoringCase(name.substr(name.size() - 4), ".ndx"));
}

std::vector<CheckFinding> FindCheckWarnings(std::string_view bytes, const LoadResult& result,
                                            const std::string& indexPath, bool nameUnlisted) {
    std::vector<CheckFinding> findings;
    const std::string text = TextModeBytes(bytes);
    // Counts an unfinished last line too: "a\nb" and "a\nb\n" both give 2, and empty text gives 0.
    const auto lineCount = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) +
                           (!text.empty() && text.back() != '\n' ? 1 : 0);

    FindOneLineHeaders(text, findings);
    if (!text.empty() && text.back() != '\n') {
        findings.push_back({lineCount, "line " + std::to_string(lineCount) +
                                           " has no line end, so the reader does not read it: "
                                           "end it with a line feed"});
    }

    if (result.loaded()) {
        IndexLocation location;
        location.SetIndexPath(indexPath);
        // Keeps the final '/': for "/data/code/x.ndx" the name starts at 11 and the directory is
        // "/data/code/".
        const std::string directory = indexPath.substr(0, location.IndexNamePart);
        const DirectoryListing listing = ListDirectory(directory);
        const TextLines& files = result.catalogue->Files;
        const std::vector<std::int64_t> numbers = NumberFilesLines(text);
        std::set<std::string> listed;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The pairing by position holds when `bytes` are those that `result` was loaded from;
            // 0 stands for a line whose number is not known.
            const std::int64_t number = i < numbers.size() ? numbers[i] : 0;
            CheckFilesLine(files[i], number, location, listing, findings);
            // Must follow CheckFilesLine, which puts this line's name into location.
            listed.insert(std::string(location.MemberName()));
        }
        std::vector<std::string> unlisted;
        // The comparison is case-sensitive, so a file whose Files line differs in case is unlisted
        // as well.
        for (const std::string& name : listing.regularFiles)
            if (IsCollectionFileName(name) && !listed.count(name)) unlisted.push_back(name);
        // Findings of one line stay in the order they were made. The unlisted files are added
        // after the sort, so they come last.
        std::stable_sort(
            findings.begin(), findings.end(),
            [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
        if (nameUnlisted) {
            for (const std::string& name : unlisted)
                findings.push_back({lineCount, "no Files line names " + Quoted(name) +
                                                   ", a file of the index's directory"});
        } else if (!unlisted.empty()) {
            findings.push_back({lineCount, std::to_string(unlisted.size()) +
                                               (unlisted.size() == 1 ? " file" : " files") +
                                               " of the index's directory " +
                                               (unlisted.size() == 1 ? "is" : "are") +
                                               " listed by no Files line (--unlisted names them)"});
        }
        return findings;
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    return findings;
}

std::string FormatCheckWarning(std::string_view indexPathAsGiven, const CheckFinding& finding) {
    // Only the path is escaped here; the text is added as it stands, so names must be escaped when
    // a finding is made, as Quoted does.
    return EscapeControlBytes(indexPathAsGiven) + ":" + std::to_string(finding.line) +
           ": warning: " + finding.text;
}

}  // namespace tarnwick

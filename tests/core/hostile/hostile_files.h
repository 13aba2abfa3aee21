#pragma once

// The hostile-file table: index files and member files that no one should give the viewer, each
// with what the program does with it. The core tests check the loader and the member reads
// against it, the GUI tests the viewer's boxes and windows, and both that the next command
// after each works as always.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/catalogue/index_loader.h"
#include "core/common/whole_file.h"
#include "core/viewer/member_lines.h"
#include "tests/core/support/data_file.h"

namespace tarnwick_test {

using tarnwick::LoadResult;

inline void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string WorkedExample() {
    return ReadFileBytes(DataFile("catalogue/worked_example.ndx"));
}

inline std::string Written(const std::string& path, const std::string& bytes) {
    Write(path, bytes);
    return path;
}

// The worked example with a NUL put at `column` of line `line` (both from 1 and 0).
inline std::string WithNul(int line, std::size_t column) {
    std::string bytes = WorkedExample();
    std::size_t start = 0;
    for (int n = 1; n < line; ++n) start = bytes.find('\n', start) + 1;
    bytes.insert(start + column, 1, '\0');
    return bytes;
}

struct IndexCase {
    const char* name;
    // Makes the file in `dir` and returns the path to load.
    std::string (*make)(const std::string& dir);
    // What the loader does with it.
    void (*expect)(const LoadResult& result, const std::string& path);
};

inline void Refused(const LoadResult& result, const std::string& text) {
    EXPECT_FALSE(result.loaded());
    EXPECT_EQ(result.refusalText, text);
}

inline void CannotRead(const LoadResult& result, const std::string& path,
                       const std::string& reason) {
    Refused(result, "Cannot read file \"" + path + "\": " + reason);
}

inline const IndexCase kIndexCases[] = {
    // A directory is no file to read: refused with the reason.
    {"directory", [](const std::string& dir) { return dir; },
     [](const LoadResult& r, const std::string& path) {
         CannotRead(r, path, "it is a directory");
     }},
    // A FIFO with no writer: refused at once, never waited on.
    {"fifo",
     [](const std::string& dir) {
         const std::string path = dir + "/pipe.ndx";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     [](const LoadResult& r, const std::string& path) {
         CannotRead(r, path, "it is not a regular file");
     }},
    // /dev/zero behind a link with the index's name: refused without reading a byte of it.
    {"devZeroThroughASymlink",
     [](const std::string& dir) {
         const std::string path = dir + "/zero.ndx";
         std::filesystem::create_symlink("/dev/zero", path);
         return path;
     },
     [](const LoadResult& r, const std::string& path) {
         CannotRead(r, path, "it is not a regular file");
     }},
    // An empty file ends at the first required read.
    {"empty", [](const std::string& dir) { return Written(dir + "/empty.ndx", ""); },
     [](const LoadResult& r, const std::string&) {
         Refused(r, "file ends at line 1: in the two header lines");
     }},
    // Random bytes: read as lines like any other text; with no |NOTES: line, refused.
    {"binaryBytes",
     [](const std::string& dir) {
         std::mt19937 random(20261222);
         std::string bytes(64 * 1024, '\0');
         for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
         return Written(dir + "/binary.ndx", bytes);
     },
     [](const LoadResult& r, const std::string&) {
         EXPECT_FALSE(r.loaded());
         ASSERT_TRUE(r.refusal.has_value());
     }},
    // One 10 MB line and nothing else: taken 510 bytes at a time, refused for want of notes.
    {"oneTenMegabyteLine",
     [](const std::string& dir) { return Written(dir + "/long.ndx", std::string(10 << 20, 'x')); },
     [](const LoadResult& r, const std::string&) {
         EXPECT_FALSE(r.loaded());
         ASSERT_TRUE(r.refusal.has_value());
         EXPECT_EQ(r.refusal->state, tarnwick::ReaderState::SeekNotes);
     }},
    // A 10 MB line as the notes block's last line: loaded; the notes keep its first 509 bytes
    // (the buffer's 510 less its '|'), the rest of it is passed over on the way to the first
    // section, and the sections and files are those of the index.
    {"tenMegabyteNotesLine",
     [](const std::string& dir) {
         std::string bytes = WorkedExample();
         const std::size_t notes = bytes.find("|NOTES:");
         bytes.insert(bytes.find('\n', notes) + 1, "|" + std::string(10 << 20, 'n') + "\n");
         return Written(dir + "/longnote.ndx", bytes);
     },
     [](const LoadResult& r, const std::string&) {
         ASSERT_TRUE(r.loaded());
         const tarnwick::Catalogue& c = *r.catalogue;
         ASSERT_EQ(c.Notes.size(), 5u);
         EXPECT_EQ(c.Notes[4], std::string(509, 'n'));
         EXPECT_EQ(c.Sections.size(), 2u);
         EXPECT_EQ(c.Files.size(), 5u);
     }},
    // CR alone ends no line: text mode drops every CR, so the whole file is one line without
    // its LF, read 510 bytes at a time; the second header read meets the end.
    {"crOnlyLineEnds",
     [](const std::string& dir) {
         std::string bytes = WorkedExample();
         for (char& c : bytes)
             if (c == '\n') c = '\r';
         return Written(dir + "/cr.ndx", bytes);
     },
     [](const LoadResult& r, const std::string&) {
         Refused(r, "file ends at line 2: in the two header lines");
     }},
    // A path of more than 300 characters: loaded, and placed by its whole full path.
    {"pathOf300Characters",
     [](const std::string& dir) {
         std::string path = dir;
         while (path.size() < 300) {
             path += "/" + std::string(60, 'd');
             std::filesystem::create_directory(path);
         }
         return Written(path + "/Pellicor.ndx", WorkedExample());
     },
     [](const LoadResult& r, const std::string& path) {
         ASSERT_TRUE(r.loaded());
         EXPECT_EQ(r.IndexPath, path);
         EXPECT_GT(r.IndexPath.size(), 300u);
     }},
    // A name that is not UTF-8: loaded; the path keeps its bytes exactly.
    {"nameNotUtf8",
     [](const std::string& dir) { return Written(dir + "/\xE9t\xE9\xFF.ndx", WorkedExample()); },
     [](const LoadResult& r, const std::string& path) {
         ASSERT_TRUE(r.loaded());
         EXPECT_EQ(r.IndexPath, path);
     }},
    // Larger than an index may be: refused as too large before any of it is read (sparse,
    // so the file costs no disk).
    {"largerThanTheIndexLimit",
     [](const std::string& dir) {
         const std::string path = dir + "/huge.ndx";
         std::ofstream(path).flush();
         std::filesystem::resize_file(path, tarnwick::IndexMemoryLimit() + 1);
         return path;
     },
     [](const LoadResult& r, const std::string& path) {
         Refused(r, tarnwick::TooLargeError(path));
     }},
};

enum class Expect {
    NotReadable,  // the readability test fails: "Error loading file", nothing opened
    ReadFails,    // the test passes, the read fails with an error naming the file
    Reads,        // read and split into lines
};

struct MemberCase {
    const char* name;
    const char* filesLine;
    // Makes what the member is, in the index directory `dir`.
    void (*make)(const std::string& dir);
    Expect expect;
    const char* detail;  // the resolved name; or, for ReadFails, a part of the error
};

inline const MemberCase kMemberCases[] = {
    // No such file: the test fails.
    {"missing", "  NONE.C      not there", [](const std::string&) {}, Expect::NotReadable,
     "NONE.C"},
    // A directory passes the test (it exists and can be read) but is no file to read.
    {"directory", "  SUB         a directory",
     [](const std::string& d) { std::filesystem::create_directory(d + "/SUB"); }, Expect::ReadFails,
     "it is a directory"},
    // A FIFO passes the test; reading it is refused at once, never waited on.
    {"fifo", "  PIPE.C      a fifo",
     [](const std::string& d) { EXPECT_EQ(::mkfifo((d + "/PIPE.C").c_str(), 0600), 0); },
     Expect::ReadFails, "it is not a regular file"},
    // /dev/zero behind a member's name: refused, not read without end.
    {"devZero", "  ZERO.C      endless",
     [](const std::string& d) { std::filesystem::create_symlink("/dev/zero", d + "/ZERO.C"); },
     Expect::ReadFails, "it is not a regular file"},
    // A link to itself: nothing to find, the test fails.
    {"symlinkLoop", "  LOOP.C      a loop",
     [](const std::string& d) { std::filesystem::create_symlink("LOOP.C", d + "/LOOP.C"); },
     Expect::NotReadable, "LOOP.C"},
    // A name that leaves the index directory: refused by the test, even where the file exists.
    {"nameWithDotDot", "  ../OUT.C    outside",
     [](const std::string& d) { Write(d + "/../OUT.C", "outside\n"); }, Expect::NotReadable,
     "../OUT.C"},
    {"dotDotAlone", "  ..          the parent", [](const std::string&) {}, Expect::NotReadable,
     ".."},
    {"nameWithSlash", "  SUB/IN.C    below",
     [](const std::string& d) {
         std::filesystem::create_directory(d + "/SUB");
         Write(d + "/SUB/IN.C", "below\n");
     },
     Expect::NotReadable, "SUB/IN.C"},
    // A leading space stays in the name: found only when a file of that name exists.
    {"leadingSpaceNotFound", "-  LEAD.C     leading space",
     [](const std::string& d) { Write(d + "/LEAD.C", "no space\n"); }, Expect::NotReadable,
     " LEAD.C"},
    {"leadingSpaceFound", "-  LEAD.C     leading space",
     [](const std::string& d) { Write(d + "/ LEAD.C", "with space\n"); }, Expect::Reads, " LEAD.C"},
    // Bytes 128 to 255 in the name are the file's name bytes, exactly.
    {"highBytesInTheName", "  \xE9t\xE9\xFF\x80.C  accents",
     [](const std::string& d) { Write(d + "/\xE9t\xE9\xFF\x80.C", "caf\xE9\n"); }, Expect::Reads,
     "\xE9t\xE9\xFF\x80.C"},
    // Larger than a member may be: too large, and not a byte of it read (sparse, no disk).
    {"overTheMemberLimit", "  HUGE.C      huge",
     [](const std::string& d) {
         Write(d + "/HUGE.C", "");
         std::filesystem::resize_file(d + "/HUGE.C", tarnwick::MemberMemoryLimit() + 1);
     },
     Expect::ReadFails, "too large"},
};

// A directory `depth` characters or more below `top`, made a step at a time from inside the
// one before (no path of it is ever named whole, as it may be longer than PATH_MAX). The
// current directory is `top` again afterwards. Returns its path.
inline std::string MakeDeepDirectory(const std::string& top, std::size_t depth) {
    const std::string step(200, 'd');
    std::string path = top;
    const int back = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::chdir(top.c_str()), 0);
    while (path.size() < top.size() + depth) {
        EXPECT_EQ(::mkdir(step.c_str(), 0755), 0);
        EXPECT_EQ(::chdir(step.c_str()), 0);
        path += "/" + step;
    }
    EXPECT_EQ(::fchdir(back), 0);
    ::close(back);
    return path;
}

// Writes `bytes` to the file `name` in the directory `directory`, however deep it lies.
inline void WriteAt(int directory, const char* name, const std::string& bytes) {
    const int fd = ::openat(directory, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Removes everything inside the directory `directory` (a descriptor it closes), at any depth.
inline void EmptyDirectoryAt(int directory) {
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::unlinkat(directory, name.c_str(), 0) == 0) continue;
        const int inner = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (inner >= 0) EmptyDirectoryAt(inner);
        ::unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(listing);
}

}  // namespace tarnwick_test

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace tarnwick {

// The full path of a path, formed lexically from the current directory: absolute, with
// "." and ".." folded and repeated '/' collapsed; symlinks are not resolved.
//   "x.ndx" in /data/code       -> "/data/code/x.ndx"
//   "../a/./b.ndx" in /data/code -> "/data/a/b.ndx"
// Fails when the current directory cannot be read (CurrentDirectoryError).
Result<std::string> FullPath(const std::string& path);

// The full path of a file that exists, for placing its neighbours: FullPath, unless folding ".."
// lexically went wrong because a symlink stood before it ("link/../x.ndx" names a file in the
// link target's parent); then the path with its symlinks resolved. Fails as FullPath does.
Result<std::string> FullPathOfExistingFile(const std::string& path);

// "Cannot form the full path of "PATH": the current directory cannot be read"
std::string CurrentDirectoryError(const std::string& path);

// The readability test: the path exists and can be read.
bool PassesReadabilityTest(const std::string& path);

// IndexPath holds the full path of the loaded index; IndexNamePart is the position just
// after its last '/'. ResolveMemberPath writes a member's name there, so IndexPath becomes
// the member's path and the text from IndexNamePart on its name.
struct IndexLocation {
    std::string IndexPath;
    std::size_t IndexNamePart = 0;

    // Takes a new index path (a full path) and places IndexNamePart after its last '/'.
    void SetIndexPath(std::string fullPath);

    // Takes the name field (columns 2..13) of a Files line, cut at the first space after its
    // first non-space character:
    //   "+ QSORT3.C    Three-way..." -> "QSORT3.C"
    //   "  ABCDEFGHIJKLdescription"  -> "ABCDEFGHIJKL"
    //   "-  LEADING.C  ..."          -> " LEADING.C" (the leading space stays)
    void ResolveMemberPath(std::string_view filesLine);

    std::string_view MemberName() const;

    // The member's readability: its name stays inside the index directory (no '/', not "."
    // or "..") and IndexPath passes the readability test.
    bool MemberPassesReadabilityTest() const;
    // The first half of it: the name stays inside the index directory.
    bool MemberNameStaysInside() const;
    // The name as a C string (the tail of IndexPath).
    const char* MemberNameC() const { return IndexPath.c_str() + IndexNamePart; }
};

}  // namespace tarnwick

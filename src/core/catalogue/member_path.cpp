/*
 * Turns paths into absolute ones by folding their text, and keeps one path buffer that moves from
 * member to member of an index's directory. FullPath does the folding; FullPathOfExistingFile
 * compares its result with the file system before relying on it. An IndexLocation needs
 * SetIndexPath first, which fixes where names begin. After that each ResolveMemberPath overwrites
 * the name before it, and the readability tests look at whichever member was resolved last.
 */
#include "core/catalogue/member_path.h"

#include "core/common/path_at.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

constexpr std::size_t NameFieldColumn = 2;
constexpr std::size_t NameFieldWidth = 12;

// The buffer starts at 256 bytes and doubles while getcwd reports ERANGE: a directory of 600
// characters is read on the third try, at 1024 bytes. Any other error gives nullopt.
std::optional<std::string> CurrentDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string CurrentDirectoryError(const std::string& path) {
    return "Cannot form the full path of \"" + path + "\": the current directory cannot be read";
}

Result<std::string> FullPath(const std::string& path) {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        std::optional<std::string> cwd = CurrentDirectory();
        // getcwd may name an unreachable directory without a leading '/'; that is no base.
        if (!cwd || cwd->empty() || cwd->front() != '/')
            return Failure{CurrentDirectoryError(path)};
        joined = std::move(*cwd);
        joined += '/';
    }
    joined += path;

    // These views point into `joined`, which must stay unchanged until `full` has been built from
    // them.
    std::vector<std::string_view> parts;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // ".." of the root is the root
            continue;
        }
        parts.push_back(part);
    }

    std::string full;
    for (std::string_view part : parts) {
        full += '/';
        full += part;
    }
    // No parts are left for "/" or "/a/..", and the answer is then the root.
    if (full.empty()) full.push_back('/');
    return full;
}

Result<std::string> FullPathOfExistingFile(const std::string& path) {
    Result<std::string> folded = FullPath(path);
    if (!folded.ok()) return folded;
    struct stat named {
    }, found{};
    if (::stat(path.c_str(), &named) != 0) return folded;
    // Device and inode together identify a file, so when both agree the folded path still names
    // the same one and is kept.
    if (::stat(folded.value().c_str(), &found) == 0 && found.st_dev == named.st_dev &&
        found.st_ino == named.st_ino)
        return folded;
    // Given a null buffer, realpath allocates its result with malloc, hence the free as deleter.
    // If it fails, the folded path is returned.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (resolved) return std::string(resolved.get());
    return folded;
}

bool PassesReadabilityTest(const std::string& path) {
    const PathAt at(path);  // a member deeper than PATH_MAX is tested as any other
    return at.error() == 0 && ::faccessat(at.directory(), at.name(), R_OK, 0) == 0;
}

void IndexLocation::SetIndexPath(std::string fullPath) {
    IndexPath = std::move(fullPath);
    const std::size_t slash = IndexPath.rfind('/');
    IndexNamePart = slash == std::string::npos ? 0 : slash + 1;
}

void IndexLocation::ResolveMemberPath(std::string_view filesLine) {
    // The name field as a C string: at most 12 characters, ending early at the line's end.
    std::string_view field = filesLine.size() > NameFieldColumn
                                 ? filesLine.substr(NameFieldColumn, NameFieldWidth)
                                 : std::string_view{};
    field = field.substr(0, field.find('\0'));

    const std::size_t nameStart = field.find_first_not_of(' ');
    // A field of blanks alone is not cut: the blanks stay as the name.
    if (nameStart != std::string_view::npos) {
        const std::size_t cut = field.find(' ', nameStart);
        if (cut != std::string_view::npos) field = field.substr(0, cut);
    }

    // Drops the previous member's name and keeps the directory with its '/', so one location
    // serves line after line.
    IndexPath.resize(IndexNamePart);
    IndexPath.append(field);
}

// The view lies in IndexPath, so it must not be used after another member is resolved.
std::string_view IndexLocation::MemberName() const {
    if (IndexNamePart > IndexPath.size()) return {};
    return std::string_view(IndexPath).substr(IndexNamePart);
}

bool IndexLocation::MemberNameStaysInside() const {
    // The member must lie in the index directory: no name that leaves it or names it.
    const std::string_view name = MemberName();
    return !(name.empty() || name == "." || name == ".." ||
             name.find('/') != std::string_view::npos);
}

// The name is tested first, so one such as "../x" leads to no file access.
bool IndexLocation::MemberPassesReadabilityTest() const {
    return MemberNameStaysInside() && PassesReadabilityTest(IndexPath);
}

}  // namespace tarnwick

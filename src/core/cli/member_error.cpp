/*
 * Words read errors for the command line: one function swaps the full path at the start of an
 * error for the path the user knows, the other asks whether a passed-over member exists and, if
 * so, whether reading it is denied.
 */
#include "core/cli/member_error.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/cli/shell_path.h"
#include "core/common/path_at.h"

namespace tarnwick {

std::string MemberErrorLine(std::string_view error, std::string_view fullPath,
                            std::string_view shellPath) {
    const std::string named = "Cannot read file \"" + std::string(fullPath) + "\"";
    // An error that does not start with exactly this path is only escaped, keeping whatever path
    // it names.
    if (error.substr(0, named.size()) != named) return EscapeControlBytes(error);
    return "Cannot read file \"" + EscapeControlBytes(shellPath) + "\"" +
           EscapeControlBytes(error.substr(named.size()));
}

std::optional<std::string> ExistingMemberError(const IndexLocation& member) {
    if (!member.MemberNameStaysInside()) return std::nullopt;
    const std::string& fullPath = member.IndexPath;
    const PathAt at(fullPath);
    if (at.error() != 0 || ::faccessat(at.directory(), at.name(), F_OK, 0) != 0)
        return std::nullopt;
    if (::faccessat(at.directory(), at.name(), R_OK, 0) == 0) return std::nullopt;
    return "Cannot read file \"" + fullPath + "\": " + std::strerror(errno);
}

}  // namespace tarnwick

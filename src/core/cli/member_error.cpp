/*
 * Puts a member's read error into the form the command line prints, under the path its matches are
 * printed with, and words the error for a member the search passed over.
 */
#include "core/cli/member_error.h"

#include "core/common/control_bytes.h"

namespace tarnwick {

std::string MemberErrorLine(std::string_view error, std::string_view fullPath,
                            std::string_view shellPath) {
    for (const std::string_view verb : {"Cannot read file \"", "Cannot search file \""}) {
        std::string named(verb);
        named.append(fullPath).append("\"");
        // The closing quote is compared too, so an error about "/d/A.CPP" is not taken for
        // "/d/A.C".
        if (error.substr(0, named.size()) != named) continue;
        std::string line(verb);
        line.append(EscapeControlBytes(shellPath)).append("\"");
        return line.append(EscapeControlBytes(error.substr(named.size())));
    }
    return EscapeControlBytes(error);
}

std::optional<std::string> ExistingMemberError(std::string_view fullPath,
                                               const SkippedMember& why) {
    if (why.missing || why.outside) return std::nullopt;
    return "Cannot read file \"" + std::string(fullPath) + "\": " + why.reason;
}

}  // namespace tarnwick

#include "core/cli/member_error.h"

#include "core/cli/shell_path.h"

namespace tarnwick {

std::string MemberErrorLine(std::string_view error, std::string_view fullPath,
                            std::string_view shellPath) {
    const std::string named = "Cannot read file \"" + std::string(fullPath) + "\"";
    if (error.substr(0, named.size()) != named) return EscapeControlBytes(error);
    return "Cannot read file \"" + EscapeControlBytes(shellPath) + "\"" +
           EscapeControlBytes(error.substr(named.size()));
}

std::optional<std::string> ExistingMemberError(std::string_view fullPath,
                                               const SkippedMember& why) {
    if (why.missing || why.outside) return std::nullopt;
    return "Cannot read file \"" + std::string(fullPath) + "\": " + why.reason;
}

}  // namespace tarnwick

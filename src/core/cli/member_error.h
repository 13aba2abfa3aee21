#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/search/skipped_member.h"

namespace tarnwick {

// What `tarnwick-ndx find` says of a member that exists but could not be read; such a member
// makes the exit status 2, as in grep.

// A member's read error as the command line prints it: `error` names the member by its full
// path (Cannot read file "/data/c/A.C": it is a directory); the line names it by `shellPath`,
// the path its matches are printed with, and is escaped as every diagnostic is
// (EscapeControlBytes).
//   Cannot read file "c/A.C": it is a directory
std::string MemberErrorLine(std::string_view error, std::string_view fullPath,
                            std::string_view shellPath);

// For a member that the search passed over because it failed the readability test (`fullPath`,
// `why` as the pass gives it): the error when it exists all the same, its mode denying reading;
// none when it does not exist (nor does the target of a dangling symbolic link) or its name
// leaves the index's directory, which stay silent.
//   Cannot read file "/data/c/A.C": Permission denied
std::optional<std::string> ExistingMemberError(std::string_view fullPath, const SkippedMember& why);

}  // namespace tarnwick

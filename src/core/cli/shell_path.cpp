/*
 * Builds member paths and prepares index text for the command line to print.
 */
#include "core/cli/shell_path.h"

namespace tarnwick {

std::string ShellPath(std::string_view indexAsGiven, std::string_view memberName) {
    const std::size_t slash = indexAsGiven.rfind('/');
    // The slash is kept, so the name can be appended directly.
    std::string path(slash == std::string_view::npos ? std::string_view{}
                                                     : indexAsGiven.substr(0, slash + 1));
    path.append(memberName);
    return path;
}

std::string ForOutput(std::string_view text, bool toTerminal) {
    if (!toTerminal) return std::string(text);
    // Set aside first, since escaping would turn this LF into a visible \n; an earlier LF is still
    // escaped.
    const bool lineEnd = !text.empty() && text.back() == '\n';
    std::string out = EscapeControlBytes(lineEnd ? text.substr(0, text.size() - 1) : text);
    if (lineEnd) out += '\n';
    return out;
}

}  // namespace tarnwick

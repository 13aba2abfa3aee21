/*
 * Turns the regular files of a directory into the text of a starting index.
 * MakeNewIndexOfDirectory reads the names from disk and hands them with a title to MakeNewIndex,
 * which sorts them, drops those that IsCollectionFileName refuses and asks WhyNameDoesNotFit about
 * the rest. A name that does not fit costs a warning line, not the index.
 */
#include "core/cli/new_index.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/catalogue/member_path.h"
#include "core/cli/check_findings.h"
#include "core/common/control_bytes.h"

namespace tarnwick {

std::string WhyNameDoesNotFit(std::string_view name) {
    if (name.size() > 12)
        return "its " + std::to_string(name.size()) +
               " bytes do not fit the 12 columns of the "
               "name field";
    if (name.find(' ') != std::string_view::npos) return "a space in it would end the name";
    if (std::any_of(name.begin(), name.end(), [](char c) {
            // Where plain char is signed, a byte from 0x80 up would be negative and pass for a
            // control byte without this cast.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        }))
        return "it holds a control byte";
    return {};
}

NewIndex MakeNewIndex(std::string_view title, std::vector<std::string> regularFiles) {
    // Directory iteration has no set order; sorting here puts both the listed and the left-out
    // names in byte order.
    std::sort(regularFiles.begin(), regularFiles.end());
    NewIndex made;
    std::vector<std::string> listed;
    for (std::string& name : regularFiles) {
        if (!IsCollectionFileName(name)) continue;
        std::string why = WhyNameDoesNotFit(name);
        if (why.empty()) {
            listed.push_back(std::move(name));
        } else {
            made.leftOut.push_back(std::move(name));
            made.leftOutReason.push_back(std::move(why));
        }
    }
    // The title is only shown, never looked up: every control in it becomes '?', wherever the
    // index is printed to, so that no line end breaks the index and no terminal obeys it.
    const std::string shownTitle = MaskControlBytes(title);

    std::string& text = made.text;
    text = "| +++ " + shownTitle + "\n";
    text += "| ~~~ A collection of " + std::to_string(listed.size()) +
            (listed.size() == 1 ? " file\n" : " files\n");
    text +=
        "|NOTES:\n"
        "\n"
        "***\n"
        "*  Files\n"
        "***\n"
        "=== All files ===\n"
        "===\n";
    for (const std::string& name : listed) {
        std::string line = "  " + name;
        // Two spaces of indent plus 12 columns: "GCD.C" makes 7 characters and gets 7 spaces.
        // Nothing is cut, as longer names were left out above.
        line.resize(14, ' ');  // the name field's 12 columns: a description goes after them
        text += line;
        text += '\n';
    }
    return made;
}

NewIndexOfDirectory MakeNewIndexOfDirectory(const std::string& given) {
    namespace fs = std::filesystem;
    const std::string directory = given.empty() ? "." : given;
    NewIndexOfDirectory result;
    std::error_code error;
    fs::directory_iterator it(directory, error);
    std::vector<std::string> regularFiles;
    if (!error) {
        for (const fs::directory_entry& entry : it) {
            // An entry whose status cannot be read counts as not regular and is skipped without a
            // warning.
            std::error_code statError;
            if (entry.is_regular_file(statError))
                regularFiles.push_back(entry.path().filename().string());
        }
    }
    if (error) {
        result.error = "cannot read the directory \"" + EscapeControlBytes(directory) +
                       "\": " + error.message();
        return result;
    }
    const Result<std::string> fullPath = FullPath(directory);
    // "." has no name of its own to show, so the title comes from the full path; if that fails,
    // the path as given serves.
    const std::string full = fullPath.ok() ? fullPath.value() : directory;
    const std::size_t slash = full.find_last_of('/');
    // "/data/drawer" gives "drawer". Without a slash, npos + 1 wraps to 0 and the whole string is
    // kept; "/" alone would give an empty title.
    const std::string title = full == "/" ? full : full.substr(slash + 1);
    NewIndex made = MakeNewIndex(title, std::move(regularFiles));
    result.text = std::move(made.text);
    // A name of the directory as given, so the message names a path the user can use.
    const std::string base = given.empty()             ? std::string()
                             : directory.back() == '/' ? directory
                                                       : directory + "/";
    // leftOut and leftOutReason run in step, so one index serves both.
    for (std::size_t i = 0; i < made.leftOut.size(); ++i)
        result.warnings += EscapeControlBytes(base + made.leftOut[i]) +
                           ": warning: left out: " + made.leftOutReason[i] + "\n";
    return result;
}

}  // namespace tarnwick

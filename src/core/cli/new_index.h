#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// A starting index for the files of a directory, as `tarnwick-ndx new` prints it:
//   | +++ drawer
//   | ~~~ A collection of 2 files
//   |NOTES: (notes for the reader of the collection)
//   (an empty line)
//   ***
//   *  Files
//   ***
//   === All files ===
//   ===
//     GCD.C       (no marker, the name padded to its 12 columns, no description yet)
//     UPPER.C
// It lists every name that IsCollectionFileName accepts and that fits the name field, in
// byte order; the names that do not fit are left out, for the caller to report.
struct NewIndex {
    std::string text;
    std::vector<std::string> leftOut;        // names that do not fit, in byte order
    std::vector<std::string> leftOutReason;  // why, one for each
};

// `title` is shown as the collection's first Notes line (a directory's name); control bytes
// in it (C0, DEL, C1, as raw bytes and as UTF-8) become '?' (MaskControlBytes). `regularFiles` are
// the names of the directory's regular files.
NewIndex MakeNewIndex(std::string_view title, std::vector<std::string> regularFiles);

// `tarnwick-ndx new [DIR]` whole: the starting index of the regular files in `directory` (as the
// user gave it; empty for the current directory), titled by the directory's own name. `error`
// when the directory cannot be read (cannot read the directory "DIR": reason), else the text and
// one warning line for each name left out ("DIR/NAME: warning: left out: reason"), the paths
// escaped as every diagnostic is.
struct NewIndexOfDirectory {
    std::optional<std::string> error;
    std::string text;
    std::string warnings;
};
NewIndexOfDirectory MakeNewIndexOfDirectory(const std::string& directory);

// Why a name cannot stand in the name field, or empty when it can: at most 12 bytes, no
// space (a space ends the name), no control byte.
std::string WhyNameDoesNotFit(std::string_view name);

}  // namespace tarnwick

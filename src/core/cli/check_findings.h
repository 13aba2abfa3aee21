#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/index_loader.h"

namespace tarnwick {

// Something in an index that the viewer cannot use, at the line of the index it is about.
struct CheckFinding {
    std::int64_t line = 0;  // from 1
    std::string text;       // one line: control bytes in names are escaped
};

// What `tarnwick-ndx check` warns about, in line order. `bytes` are the index file's bytes,
// `result` what the loader made of them; `indexPath` the index's full path, whose directory
// holds the members. Findings that need the Files list (the members, the names, the files
// nobody lists) come only for a loaded index; the others for a refused one too:
//   - a member that does not exist, is not a regular file or cannot be read;
//   - one that exists only under another case (named);
//   - a name that runs on past the 12 columns of its field, or that holds a control byte;
//   - a last line without a line end, which the reader never reads;
//   - a section header written on one line ("*** Strings ***");
//   - the regular files of the directory that no Files line names (.ndx files and hidden
//     files aside): one finding with their count, at the last line, or with `nameUnlisted`
//     one for each.
std::vector<CheckFinding> FindCheckWarnings(std::string_view bytes, const LoadResult& result,
                                            const std::string& indexPath, bool nameUnlisted);

// "sample/Pellicor.ndx:12: warning: no file "SOUNDEX.C" in the index's directory"
std::string FormatCheckWarning(std::string_view indexPathAsGiven, const CheckFinding& finding);

// Whether a file of a collection's directory is one that an index would list: not an index
// itself (".ndx" in any case) and not hidden. `new` lists these, and `check` counts those of
// them that no Files line names.
bool IsCollectionFileName(std::string_view name);

}  // namespace tarnwick

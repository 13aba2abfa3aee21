/*
 * Builds one printable line from a load result: the escaped path, then the refusal reason, or the
 * sizes of four catalogue lists when the load succeeded.
 */
#include "core/catalogue/index_summary.h"

#include "core/common/control_bytes.h"

namespace tarnwick {

std::string IndexSummaryLine(std::string_view path, const LoadResult& result) {
    std::string line = EscapeControlBytes(path);
    line.append(": ");
    if (!result.loaded()) {
        line.append("refused: ");
        // The reason may name the path again (Cannot read file "PATH": ...): escaped alike.
        line.append(result.refusalText.empty() ? "cannot be loaded"
                                               : EscapeControlBytes(result.refusalText));
        return line;
    }
    // Valid only after the return above, since a refused result holds no catalogue to dereference.
    const Catalogue& catalogue = *result.catalogue;
    line.append(std::to_string(catalogue.Sections.size()) + " sections, ");
    line.append(std::to_string(catalogue.Groups.size()) + " groups, ");
    line.append(std::to_string(catalogue.Files.size()) + " files, ");
    line.append(std::to_string(catalogue.Notes.size()) + " notes");
    return line;
}

}  // namespace tarnwick

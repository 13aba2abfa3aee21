#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text_lines.h"
#include "core/search/files_scope.h"

namespace tarnwick {

// Which members a search looks at, by name: a list of globs as Find all's "Files:" field and
// `tarnwick-ndx find -g` take them, matched against the whole member name (the name field cut
// at its first space, as the member is looked up).
//   "*.C, *.h"       the members whose name ends in .C or .h
//   "!TEST*"         every member but those whose name begins with TEST
//   "*.C, !TEST*"    the .C members, but not TEST1.C
//   ""               every member
// Globs are separated by commas, spaces around each are dropped. `*` matches any run of bytes,
// `?` one byte, `[abc]`, `[a-z]` one of a class (`[!a-z]` or `[^a-z]` one outside it), `\`
// takes the next byte as it is (`\,` `\*` `\ `); a `[` that is never closed is a plain byte.
// Letters match in either case, and only the 26 ASCII ones fold, as index names are compared.
// As ripgrep's -g: a leading `!` excludes; when several globs match a name, the last one
// decides; a name no glob matches is chosen only when every glob excludes.
class MemberGlob {
public:
    // Every member.
    MemberGlob() = default;
    // A comma-separated list.
    static MemberGlob FromList(std::string_view list);

    // Adds the globs of a comma-separated list after those held (-g given again).
    void Add(std::string_view list);

    bool empty() const { return globs_.empty(); }
    bool Chooses(std::string_view memberName) const;

private:
    struct Token {
        enum class Kind { Byte, AnyByte, AnyRun, Class } kind;
        unsigned char byte = 0;       // Kind::Byte, folded
        std::bitset<256> bytes = {};  // Kind::Class, closed under folding
    };
    struct Glob {
        std::vector<Token> tokens;
        bool excludes = false;
    };

    void AddOne(std::string_view glob);
    static bool Matches(const std::vector<Token>& tokens, std::string_view name);

    std::vector<Glob> globs_;
    bool anyIncludes_ = false;
};

// The members a pass searches: the Files lines of `scope` whose member the glob chooses, as a
// list of their own for the pass to run over, each with its line in the whole Files list
// (a pass over `files` reports a member's `file` as its line in this list: fileOf maps it
// back).
struct ChosenMembers {
    TextLines files;
    std::vector<std::size_t> fileOf;
};
ChosenMembers ChooseMembers(const TextLines& files, FilesRange scope, const MemberGlob& glob);

// The member name of a Files line, as the member is looked up ("+ QSORT3.C    ..." -> "QSORT3.C").
std::string MemberNameOfFilesLine(std::string_view filesLine);

}  // namespace tarnwick

#include "core/search/member_glob.h"

#include <algorithm>

#include "core/catalogue/member_path.h"
#include "core/common/char_class.h"

namespace tarnwick {
namespace {

constexpr unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The glob texts of a list: split at commas that no backslash escapes, spaces around each
// dropped. The escapes stay for the glob's own reading.
std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> globs;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] == '\\') {
            ++i;
            continue;
        }
        if (i < list.size() && list[i] != ',') continue;
        std::string_view glob = list.substr(start, i - start);
        while (!glob.empty() && glob.front() == ' ') glob.remove_prefix(1);
        // A trailing space stays when a backslash keeps it ("a\ ").
        while (!glob.empty() && glob.back() == ' ' &&
               !(glob.size() >= 2 && glob[glob.size() - 2] == '\\'))
            glob.remove_suffix(1);
        if (!glob.empty()) globs.push_back(glob);
        start = i + 1;
    }
    return globs;
}

}  // namespace

MemberGlob MemberGlob::FromList(std::string_view list) {
    MemberGlob glob;
    glob.Add(list);
    return glob;
}

void MemberGlob::Add(std::string_view list) {
    for (const std::string_view glob : SplitList(list)) AddOne(glob);
}

void MemberGlob::AddOne(std::string_view text) {
    Glob glob;
    if (!text.empty() && text.front() == '!') {
        glob.excludes = true;
        text.remove_prefix(1);
        if (text.empty()) return;  // "!" alone names nothing to leave out
    }
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = byteAt(i);
        if (c == '*') {
            // A run of stars is one star.
            if (glob.tokens.empty() || glob.tokens.back().kind != Token::Kind::AnyRun)
                glob.tokens.push_back({Token::Kind::AnyRun});
        } else if (c == '?') {
            glob.tokens.push_back({Token::Kind::AnyByte});
        } else if (c == '\\' && i + 1 < text.size()) {
            glob.tokens.push_back({Token::Kind::Byte, Lower(byteAt(++i))});
        } else if (c == '[') {
            // [ then ! or ^, then a ']' right there is a member, then members up to ']'.
            std::size_t j = i + 1;
            const bool negated = j < text.size() && (text[j] == '!' || text[j] == '^');
            if (negated) ++j;
            std::bitset<256> bytes;
            bool closed = false;
            for (bool first = true; j < text.size(); first = false) {
                if (text[j] == ']' && !first) {
                    closed = true;
                    break;
                }
                unsigned char low = byteAt(j);
                if (low == '\\' && j + 1 < text.size()) low = byteAt(++j);
                ++j;
                unsigned char high = low;
                if (j + 1 < text.size() && text[j] == '-' && text[j + 1] != ']') {
                    high = byteAt(j + 1);
                    j += 2;
                    if (high == '\\' && j < text.size()) high = byteAt(j++);
                }
                for (unsigned b = low; b <= high; ++b) bytes.set(b);
            }
            if (!closed) {
                glob.tokens.push_back({Token::Kind::Byte, '['});
                continue;
            }
            // Letters in either case: close the class under folding before it is turned round.
            for (unsigned b = 'a'; b <= 'z'; ++b) {
                if (bytes.test(b) || bytes.test(FoldCase(static_cast<unsigned char>(b)))) {
                    bytes.set(b);
                    bytes.set(FoldCase(static_cast<unsigned char>(b)));
                }
            }
            if (negated) bytes.flip();
            glob.tokens.push_back({Token::Kind::Class, 0, bytes});
            i = j;
        } else {
            glob.tokens.push_back({Token::Kind::Byte, Lower(c)});
        }
    }
    anyIncludes_ = anyIncludes_ || !glob.excludes;
    globs_.push_back(std::move(glob));
}

// The usual glob walk: on a mismatch, the last star takes one more byte and the walk goes on
// from there. One star to go back to is enough, since a later star can match all an earlier
// one could.
bool MemberGlob::Matches(const std::vector<Token>& tokens, std::string_view name) {
    std::size_t t = 0, n = 0;
    std::size_t starToken = std::string_view::npos, starName = 0;
    const auto matchesByte = [](const Token& token, unsigned char c) {
        switch (token.kind) {
            case Token::Kind::Byte:
                return token.byte == Lower(c);
            case Token::Kind::AnyByte:
                return true;
            case Token::Kind::Class:
                return token.bytes.test(c);
            case Token::Kind::AnyRun:
                break;
        }
        return false;
    };
    while (n < name.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::Kind::AnyRun) {
            starToken = t++;
            starName = n;
        } else if (t < tokens.size() &&
                   matchesByte(tokens[t], static_cast<unsigned char>(name[n]))) {
            ++t;
            ++n;
        } else if (starToken != std::string_view::npos) {
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (t < tokens.size() && tokens[t].kind == Token::Kind::AnyRun) ++t;
    return t == tokens.size();
}

bool MemberGlob::Chooses(std::string_view memberName) const {
    for (auto glob = globs_.rbegin(); glob != globs_.rend(); ++glob)
        if (Matches(glob->tokens, memberName)) return !glob->excludes;
    return !anyIncludes_;
}

std::string MemberNameOfFilesLine(std::string_view filesLine) {
    IndexLocation where;
    where.ResolveMemberPath(filesLine);
    return std::string(where.MemberName());
}

ChosenMembers ChooseMembers(const TextLines& files, FilesRange scope, const MemberGlob& glob) {
    ChosenMembers chosen;
    const std::size_t end = std::min(scope.end, files.size());
    IndexLocation where;  // IndexNamePart 0: the name alone
    for (std::size_t f = scope.first; f < end; ++f) {
        where.ResolveMemberPath(files[f]);
        if (!glob.Chooses(where.MemberName())) continue;
        chosen.files.append(files[f]);
        chosen.fileOf.push_back(f);
    }
    return chosen;
}

}  // namespace tarnwick

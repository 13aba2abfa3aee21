// Member path resolution and the readability test on arbitrary Files lines: the name is the
// line's name field cut as the rule says, it is written after the index directory and nowhere
// else, and a member that passes the test is a file inside that directory. FullPath of any text
// is an absolute path with nothing left to fold.

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <string>

#include "core/catalogue/member_path.h"
#include "fuzz/fuzz_support.h"

namespace {

// An index directory made once per run, holding a member, a subdirectory with a member, and a
// link out of it; a directory beside it holds a file that a name must never reach.
struct IndexDirectory {
    std::string top;
    std::string path;
    int fd = -1;

    IndexDirectory() {
        char name[] = "/tmp/tarnwick-fuzz-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        top = name;
        path = top + "/index";
        std::filesystem::create_directories(path + "/SUB");
        std::filesystem::create_directories(top + "/outside");
        for (const std::string& file : {path + "/A.C", path + "/SUB/B.C", top + "/outside/C.C",
                                        path + "/ABCDEFGHIJKL", path + "/ LEAD.C"})
            ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0644));
        std::filesystem::create_symlink("../outside", path + "/OUT");
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    }
    ~IndexDirectory() {
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    }
};

// The rule: columns 2 to 13, ended early by the line's end or a NUL, cut at the first space
// after the first character that is not a space.
std::string_view PlainName(std::string_view line) {
    std::string_view field = line.size() > 2 ? line.substr(2, 12) : std::string_view{};
    field = field.substr(0, field.find('\0'));
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return field;
    return field.substr(0, field.find(' ', first));
}

bool Folded(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (path == "/") return true;
    if (path.back() == '/') return false;
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const IndexDirectory directory;
    const std::string_view input = tarnwick_fuzz::Bytes(data, size);
    tarnwick_fuzz::InputReader reader(input);
    const std::string_view firstLine = reader.Piece(40);
    const std::string_view secondLine = reader.Rest();

    tarnwick::IndexLocation index;
    index.SetIndexPath(directory.path + "/x.ndx");
    const std::string prefix = directory.path + "/";
    FUZZ_CHECK(index.IndexNamePart == prefix.size());

    // Twice on one location: the second name must not keep anything of the first.
    for (std::string_view line : {firstLine, secondLine}) {
        index.ResolveMemberPath(line);
        const std::string_view name = index.MemberName();
        FUZZ_CHECK(name == PlainName(line));
        FUZZ_CHECK(name.size() <= 12);
        FUZZ_CHECK(index.IndexPath.size() == prefix.size() + name.size());
        FUZZ_CHECK(index.IndexPath.compare(0, prefix.size(), prefix) == 0);
        if (index.MemberPassesReadabilityTest()) {
            // A plain entry of the index directory itself, never one reached through '/'.
            FUZZ_CHECK(!name.empty() && name != "." && name != "..");
            FUZZ_CHECK(name.find('/') == std::string_view::npos);
            struct stat entry {};
            FUZZ_CHECK(::fstatat(directory.fd, std::string(name).c_str(), &entry,
                                 AT_SYMLINK_NOFOLLOW) == 0);
        }
    }

    const tarnwick::Result<std::string> full = tarnwick::FullPath(std::string(input));
    if (full.ok() && input.find('\0') == std::string_view::npos) FUZZ_CHECK(Folded(full.value()));
    return 0;
}

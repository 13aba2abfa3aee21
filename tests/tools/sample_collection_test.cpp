// The bundled sample is what a new user sees first; these checks stop it from rotting when
// members are added, renamed or removed.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"
#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

const std::string SampleDir = TARNWICK_SAMPLE_DIR;
const std::string SampleIndex = SampleDir + "/Pellicor.ndx";

// Listed on purpose without a file, so that opening it shows the viewer's load error.
constexpr std::string_view DeliberatelyMissing = "SOUNDEX.C";

// A rule of asterisks that closes a file list is also one of its Files lines; it names no
// member.
bool IsRule(std::string_view filesLine) {
    return filesLine.find_first_not_of('*') == std::string_view::npos;
}

TEST(SampleCollection, indexLoadsWithSeveralSectionsAndGroups) {
    const LoadResult result = LoadIndexFile(SampleIndex);
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_GE(result.catalogue->Sections.size(), 3u);
    EXPECT_GT(result.catalogue->Groups.size(), result.catalogue->Sections.size());
    EXPECT_GE(result.catalogue->Notes.size(), 5u);
}

TEST(SampleCollection, everyListedMemberButTheMissingOneIsARegularFile) {
    const LoadResult result = LoadIndexFile(SampleIndex);
    ASSERT_TRUE(result.loaded()) << result.refusalText;

    IndexLocation location;
    location.SetIndexPath(result.IndexPath);
    std::set<std::string> unresolved;
    std::size_t members = 0;
    for (std::size_t i = 0; i < result.catalogue->Files.size(); ++i) {
        const std::string_view line = result.catalogue->Files[i];
        if (IsRule(line)) continue;
        location.ResolveMemberPath(line);
        const std::string name(location.MemberName());
        // The readability test passes for a directory too; a member must be a file.
        if (location.MemberPassesReadabilityTest() && fs::is_regular_file(location.IndexPath))
            ++members;
        else
            unresolved.insert(name);
    }
    EXPECT_EQ(unresolved, std::set<std::string>{std::string(DeliberatelyMissing)});
    EXPECT_GE(members, 20u);
}

TEST(SampleCollection, everyFileOnDiskIsListedInTheIndex) {
    const LoadResult result = LoadIndexFile(SampleIndex);
    ASSERT_TRUE(result.loaded()) << result.refusalText;

    IndexLocation location;
    location.SetIndexPath(result.IndexPath);
    std::set<std::string> listed;
    for (std::size_t i = 0; i < result.catalogue->Files.size(); ++i) {
        location.ResolveMemberPath(result.catalogue->Files[i]);
        listed.insert(std::string(location.MemberName()));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "Pellicor.ndx" || name.front() == '.') continue;
        EXPECT_TRUE(listed.count(name)) << name << " lies in sample/ but no Files line names it";
    }
}

// The viewer splits members at CR LF and at LF; the sample shows both.
TEST(SampleCollection, membersUseBothLineEndStyles) {
    std::size_t crlf = 0;
    std::size_t lf = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleDir)) {
        if (entry.path().filename() == "Pellicor.ndx" || !entry.is_regular_file()) continue;
        const Result<std::string> file = ReadWholeFile(entry.path().string());
        ASSERT_TRUE(file.ok()) << file.error();
        if (file.value().find("\r\n") != std::string::npos)
            ++crlf;
        else if (file.value().find('\n') != std::string::npos)
            ++lf;
    }
    EXPECT_GT(crlf, 0u);
    EXPECT_GT(lf, 0u);
}

}  // namespace
}  // namespace tarnwick

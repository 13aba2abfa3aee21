#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"

namespace tarnwick {
namespace {

const std::string DataDir = std::string(TARNWICK_TEST_DATA) + "/catalogue/";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The lists in the layout of worked_example.dump: a label padded to 11 columns, then
// "[n] " and the line exactly as stored.
void DumpList(std::string& out, const std::string& label, const TextLines& lines) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string head = n == 0 ? label : "";
        head.resize(11, ' ');
        out += head + "[" + std::to_string(n) + "] " + std::string(lines[n]) + "\n";
    }
}

void DumpTable(std::string& out, const std::string& label, const std::vector<std::int32_t>& t) {
    out += label + ":";
    for (std::int32_t value : t) out += " " + std::to_string(value);
    out += "\n";
}

std::string Dump(const Catalogue& catalogue) {
    std::string out;
    DumpList(out, "Notes:", catalogue.Notes);
    DumpList(out, "Sections:", catalogue.Sections);
    DumpList(out, "Groups:", catalogue.Groups);
    DumpList(out, "Files:", catalogue.Files);
    DumpTable(out, "FirstGroup", catalogue.FirstGroup);
    DumpTable(out, "FirstFile", catalogue.FirstFile);
    return out;
}

TEST(WorkedExample, loadsTheListsAndTablesOfTheDump) {
    const LoadResult result = LoadIndexFile(DataDir + "worked_example.ndx");
    ASSERT_TRUE(result.loaded()) << result.refusalText;
    EXPECT_EQ(Dump(*result.catalogue), ReadText(DataDir + "worked_example.dump"));
    EXPECT_FALSE(result.refusal.has_value());
}

TEST(WorkedExample, bytesLoadTheSameAsTheFile) {
    const LoadResult fromBytes = LoadIndexBytes(ReadText(DataDir + "worked_example.ndx"));
    ASSERT_TRUE(fromBytes.loaded());
    EXPECT_EQ(Dump(*fromBytes.catalogue), ReadText(DataDir + "worked_example.dump"));
    EXPECT_TRUE(fromBytes.IndexPath.empty());
}

TEST(WorkedExample, membersResolveInTheIndexDirectory) {
    const LoadResult result = LoadIndexFile(DataDir + "worked_example.ndx");
    ASSERT_TRUE(result.loaded());
    EXPECT_EQ(result.IndexPath, DataDir + "worked_example.ndx");

    IndexLocation location;
    location.SetIndexPath(result.IndexPath);
    EXPECT_EQ(location.IndexNamePart, DataDir.size());
    EXPECT_EQ(location.MemberName(), "worked_example.ndx");

    const TextLines& files = result.catalogue->Files;
    location.ResolveMemberPath(files[1]);
    EXPECT_EQ(location.IndexPath, DataDir + "MERGE.C");
    EXPECT_EQ(location.MemberName(), "MERGE.C");

    // The line of asterisks names twelve asterisks, which is not there.
    location.ResolveMemberPath(files[3]);
    EXPECT_EQ(location.MemberName(), "************");
    EXPECT_FALSE(location.MemberPassesReadabilityTest());
}

}  // namespace
}  // namespace tarnwick

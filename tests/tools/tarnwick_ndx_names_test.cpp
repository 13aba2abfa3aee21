// Member names are outside input: on a terminal, what tarnwick-ndx prints of them is escaped
// as its messages are, so that no name can set the title or move the cursor; into a pipe they
// stay raw, as grep prints them, so that scripts see the bytes.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace {

using tarnwick_test::RunTool;
using tarnwick_test::RunToolOnTerminal;
using tarnwick_test::ToolRun;

// C0 (ESC ] 0 ; ... BEL sets a terminal's title), DEL, a raw C1 byte (0x9B is CSI to some
// terminals) and a C1 character in UTF-8; a name in plain UTF-8 for contrast.
const std::string kTitle = "\x1b]0;PWN\a.C";
const std::string kCsi =
    "B\x9b"
    "2J.C";
const std::string kUtf8Csi = "C\xc2\x9b.C";
const std::string kDel = "D\x7f.C";
const std::string kCafe = "caf\xc3\xa9.c";

// An index whose own name is hostile: locate prints it before each stop, find in each path.
const std::string kOddIndex = "I\x1b[2J.ndx";

const std::vector<std::string> kNames{kTitle, kCsi, kUtf8Csi, kDel, kCafe};
// The same as the messages write them.
const std::vector<std::string> kEscaped{"\\x1B]0;PWN\\x07.C", "B\\x9B2J.C", "C\\xC2\\x9B.C",
                                        "D\\x7F.C", kCafe};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A byte a terminal may obey: C0 but LF and TAB (the tool's own separators), DEL, C1.
bool HasControlByte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || byte == '\t') continue;
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
            // A UTF-8 tail byte is no control, but C2 80-9F is U+0080-U+009F.
            const auto lead = i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
            if (byte >= 0x80 && lead >= 0xC3) continue;
            return true;
        }
    }
    return false;
}

class NdxNames : public ::testing::Test {
protected:
    void SetUp() override {
        std::string index =
            "| +++ Hostile names\n| ~~~\n|NOTES:\n\n***\n*  Part\n***\n=== Group ===\n===\n";
        for (const std::string& name : kNames) {
            Write(dir.path() + "/" + name, "pivot\n");
            std::string line = "  " + name;
            line.resize(14, ' ');
            index += line + "A member\n";
        }
        Write(dir.path() + "/names.ndx", index);
        Write(dir.path() + "/" + kOddIndex, index);
    }

    ToolRun OnTerminal(const std::vector<std::string>& arguments) const {
        return RunToolOnTerminal(TARNWICK_NDX, arguments, dir.path());
    }
    ToolRun InPipe(const std::vector<std::string>& arguments) const {
        return RunTool(TARNWICK_NDX, arguments, dir.path());
    }

    tarnwick_test::TempDir dir;
};

TEST_F(NdxNames, findEscapesPathsOnATerminalAndKeepsThemRawInAPipe) {
    ToolRun run = OnTerminal({"find", "--color=never", "-l", "pivot", "names.ndx"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    for (const std::string& name : kEscaped) expected += name + "\n";
    EXPECT_EQ(run.out, expected);

    run = InPipe({"find", "-l", "pivot", "names.ndx"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    expected.clear();
    for (const std::string& name : kNames) expected += name + "\n";
    EXPECT_EQ(run.out, expected);

    // Coloured, the path is escaped inside its colour.
    run = OnTerminal({"find", "pivot", "names.ndx", "-g", "b*"});
    EXPECT_EQ(run.out,
              "\x1b[35m\x1b[KB\\x9B2J.C\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[32m\x1b[K1"
              "\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[01;31m\x1b[Kpivot\x1b[m\x1b[K\n");
}

TEST_F(NdxNames, everyOutputThatNamesAMemberIsEscapedOnATerminal) {
    const std::vector<std::vector<std::string>> commands{
        {"find", "--color=never", "pivot", "names.ndx"},
        {"find", "--color=never", "-c", "pivot", "names.ndx"},
        {"find", "--color=never", "-C", "1", "-e", "pivot", "-e", "", "names.ndx"},
        {"locate", "member", "names.ndx"},
        {"locate", "member", "names.ndx", kOddIndex},
        {"find", "--color=never", "-c", "pivot", "names.ndx", kOddIndex},
        {"dump", "names.ndx"},
        {"new"},
    };
    for (const std::vector<std::string>& command : commands) {
        const std::string shown = command.front() + " " + command.back();
        const ToolRun terminal = OnTerminal(command);
        EXPECT_EQ(terminal.exitCode, 0) << shown << terminal.err;
        EXPECT_FALSE(HasControlByte(terminal.out)) << shown << "\n" << terminal.out;
        // Every name is there, escaped; into a pipe the names are the bytes. (new leaves the
        // names with a C0 byte or DEL out of the index, and names them on stderr.)
        const ToolRun pipe = InPipe(command);
        EXPECT_EQ(pipe.exitCode, 0) << shown;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (command.front() == "new" && (kNames[i] == kTitle || kNames[i] == kDel)) continue;
            EXPECT_NE(terminal.out.find(kEscaped[i]), std::string::npos) << shown << ": " << i;
            EXPECT_NE(pipe.out.find(kNames[i]), std::string::npos) << shown << ": " << i;
        }
    }
}

TEST_F(NdxNames, newMasksEveryControlOfItsTitleWhereverItPrints) {
    const std::string sub = dir.path() +
                            "/T\x9b"
                            "2J\xc2\x9b\x1b";
    std::filesystem::create_directory(sub);
    for (const ToolRun& run : {InPipe({"new", sub}), OnTerminal({"new", sub})}) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "| +++ T?2J??");
    }
}

}  // namespace

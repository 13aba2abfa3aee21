// The manual page of tarnwick-ndx shows real output: its dump example is what the bundled
// sample gives, line for line.

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/tool_run.h"

namespace {

using tarnwick_test::ReadBytes;
using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

const std::string SourceDir = TARNWICK_SOURCE_DIR;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The text of a roff line as the reader sees it: "\-" is "-", "\e" is "\".
std::string Unescaped(std::string line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
            out += line[i + 1] == '-' ? '-' : '\\';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

TEST(NdxManPage, dumpExampleIsTheSamplesOwnOutput) {
    const std::string page = ReadBytes(SourceDir + "/docs/man/tarnwick-ndx.1");
    const std::size_t entry = page.find("\n.BI dump \" INDEX\"\n");
    ASSERT_NE(entry, std::string::npos) << "the dump entry is gone from the page";
    const std::size_t start = page.find("\n.nf\n", entry);
    const std::size_t end = page.find("\n.fi\n", start);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::vector<std::string> shown = SplitLines(page.substr(start + 5, end - start - 5));
    ASSERT_GE(shown.size(), 6u);

    const ToolRun run = RunTool(TARNWICK_NDX, {"dump", "Pellicor.ndx"}, SourceDir + "/sample");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> dump = SplitLines(run.out);

    // Every line shown stands in the dump, in the page's order; " ..." leaves lines out.
    std::size_t at = 0;
    std::size_t compared = 0;
    for (const std::string& raw : shown) {
        if (raw == " ...") continue;
        const std::string line = Unescaped(raw);
        while (at < dump.size() && dump[at] != line) ++at;
        ASSERT_LT(at, dump.size()) << "not in the sample's dump, or out of order: " << line;
        ++at;
        ++compared;
    }
    EXPECT_GE(compared, 6u);
    EXPECT_EQ(Unescaped(shown.back()), dump.back());  // the page shows the dump's end
}

// The README's section on the tool names every option that a help text offers.
TEST(NdxReadme, namesEveryOptionOfTheHelp) {
    const std::string readme = ReadBytes(SourceDir + "/README.md");
    const std::size_t start = readme.find("\n## The command-line tool\n");
    ASSERT_NE(start, std::string::npos) << "the README's section on the tool is gone";
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::string helps;
    for (const char* topic : {"--help", "dump", "check", "find", "locate", "new"}) {
        std::vector<std::string> arguments{topic};
        if (arguments.front() != "--help") arguments.push_back("--help");
        const ToolRun run = RunTool(TARNWICK_NDX, arguments);
        ASSERT_EQ(run.exitCode, 0) << topic;
        helps += run.out;
    }
    const std::regex option(R"((?:^|[\s,\[|])(--?[a-z][a-z-]*))");
    std::set<std::string> options;
    for (std::sregex_iterator it(helps.begin(), helps.end(), option), end; it != end; ++it)
        options.insert((*it)[1]);
    ASSERT_TRUE(options.count("--context")) << helps;
    for (const std::string& name : options)
        EXPECT_TRUE(std::regex_search(section, std::regex("(^|[^a-z-])" + name + "([^a-z-]|$)")))
            << "the README omits " << name;
}

}  // namespace

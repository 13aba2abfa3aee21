// The help and the command line tell one story: each subcommand's help names exactly the
// options the parser takes with it.

#include "core/cli/ndx_help.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cli/ndx_arguments.h"

namespace tarnwick {
namespace {

// The operands that make a command line of `subcommand` complete.
std::vector<std::string> OperandsOf(const std::string& subcommand) {
    if (subcommand == "find" || subcommand == "locate") return {"t", "a.ndx"};
    if (subcommand == "new") return {};
    return {"a.ndx"};
}

// Whether the parser takes `option` with `subcommand`: the command line is complete with it,
// written bare or with a value.
bool Takes(const std::string& subcommand, const std::string& option) {
    const bool letter = option.size() == 2;
    for (const std::string& written :
         {option, option + (letter ? "1" : "=1"), option + (letter ? "" : "=auto")}) {
        std::vector<std::string> words{subcommand, written};
        for (const std::string& operand : OperandsOf(subcommand)) words.push_back(operand);
        if (ParseNdxArguments(words).error.empty()) return true;
    }
    return false;
}

// The options a help text names at the start of its lines: "  -A, --after-context N",
// "      --bytes".
std::set<std::string> Named(const std::string& help) {
    std::set<std::string> options;
    const std::regex line(R"((?:^|\n)  (?:(-[0-9A-Za-z]), )?(?:    )?(--[a-z][a-z-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), line), end; it != end; ++it) {
        if ((*it)[1].matched) options.insert((*it)[1]);
        options.insert((*it)[2]);
    }
    return options;
}

TEST(NdxHelp, namesExactlyTheOptionsTheParserTakes) {
    const std::vector<std::string> subcommands{"dump", "check", "find", "locate", "new"};
    std::set<std::string> everyLongName = Named(NdxUsage());
    for (const std::string& subcommand : subcommands)
        for (const std::string& option : Named(NdxUsage(subcommand)))
            if (option.rfind("--", 0) == 0) everyLongName.insert(option);
    ASSERT_TRUE(everyLongName.count("--context")) << NdxUsage("find");

    for (const std::string& subcommand : subcommands) {
        SCOPED_TRACE(subcommand);
        const std::set<std::string> named = Named(NdxUsage(subcommand));
        for (const char letter :
             std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
            const std::string option{'-', letter};
            EXPECT_EQ(Takes(subcommand, option), named.count(option) == 1) << option;
        }
        for (const std::string& option : everyLongName) {
            // --version goes with every subcommand, and only the general help shows it.
            if (option == "--version") continue;
            EXPECT_EQ(Takes(subcommand, option), named.count(option) == 1) << option;
        }
    }
    EXPECT_EQ(Named(NdxUsage()), (std::set<std::string>{"-h", "--help", "--version"}));
}

// Each option's text starts in one column, its later lines under it, as the table's lines
// are laid out.
TEST(NdxHelp, setsEachOptionsTextInOneColumn) {
    const std::string find = NdxUsage("find");
    EXPECT_NE(find.find("\n  -A, --after-context N   print N lines after each matching line\n"),
              std::string::npos)
        << find;
    EXPECT_NE(find.find("\n  -l, --files-with-matches  print the path of each member with a "
                        "match\n"),
              std::string::npos)
        << find;
    EXPECT_NE(find.find("\n      --color[=WHEN]      colour paths, line numbers and matches: "
                        "WHEN is\n                          auto (the default"),
              std::string::npos)
        << find;
    EXPECT_NE(NdxUsage("locate").find(
                  "\n  -0, --null              write a NUL after the path of INDEX instead of "
                  "':'\n"),
              std::string::npos);
    EXPECT_NE(NdxUsage().find("\n  -h, --help          show this help and exit\n"
                              "      --version       show the version and exit\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tarnwick

// What a distribution takes from the build: the tree `cmake --install` makes, the desktop entry
// and the AppStream metainfo as the desktop's own validators judge them, and manual pages that
// keep up with the tool they describe.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/version.h"
#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tarnwick_test::ReadBytes;
using tarnwick_test::RunTool;
using tarnwick_test::TempDir;
using tarnwick_test::ToolRun;

// The TARNWICK_ macros are set outside this source. Constants in one source are initialised from
// top to bottom, so AppId and SourceDir must stay above the paths that are put together from them.
const std::string AppId = TARNWICK_APP_ID;
const std::string SourceDir = TARNWICK_SOURCE_DIR;
const std::string DesktopEntry = SourceDir + "/data/" + AppId + ".desktop";
const std::string Metainfo = TARNWICK_METAINFO;

std::vector<int> IconSizes() {
    std::vector<int> sizes;
    std::istringstream list(TARNWICK_ICON_SIZES);
    // The list is separated by white space. Reading stops at its end or at the first word that is
    // no number, and the sizes keep the order in which they were given.
    for (int size = 0; list >> size;) sizes.push_back(size);
    return sizes;
}

// Added to failure messages, so that a failed run shows its exit code and both output streams
// without being repeated by hand.
std::string Describe(const ToolRun& run) {
    return "exit " + std::to_string(run.exitCode) + "\nstdout:\n" + run.out + "\nstderr:\n" +
           run.err;
}

// Installs the build for /usr into the staging directory `root`, as a package build does
// (DESTDIR), and returns where /usr landed.
std::string InstallInto(const std::string& root) {
    // CMake's env mode sets DESTDIR for this one child process and leaves the test's own
    // environment alone. DESTDIR is put in front of the prefix, so a program meant for /usr/bin
    // lands in root/usr/bin and the real /usr is not touched.
    const ToolRun run =
        RunTool(TARNWICK_CMAKE, {"-E", "env", "DESTDIR=" + root, TARNWICK_CMAKE, "--install",
                                 TARNWICK_BINARY_DIR, "--prefix", "/usr"});
    // A fatal assertion can't be used in a function that returns a value. The failure is only
    // recorded here, and each caller checks HasFailure right after the call to stop before it
    // looks at a half-made tree.
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    return root + "/usr";
}

// Width and height from a PNG's IHDR chunk, or {0, 0} when the bytes are no PNG.
std::array<std::uint32_t, 2> PngSize(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk name and 4 each for
    // width and height. The size is tested first so that the comparisons and the reads below stay
    // inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto bigEndian = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        // The most significant byte comes first: 00 00 01 00 gives 256. The cast matters because
        // char may be signed, and a byte of 0x80 or more would then set all the higher bits of the
        // value.
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST(Install, putsEveryFileWhereADistributionLooksForIt) {
    TempDir root;
    const std::string usr = InstallInto(root.path());
    ASSERT_FALSE(::testing::Test::HasFailure());

    struct Expected {
        std::string path;
        bool executable;
    };
    // The flag is checked in both directions: the two programs must be executable and the data
    // files must not be.
    std::vector<Expected> expected = {
        {"bin/tarnwick", true},
        {"bin/tarnwick-ndx", true},
        {"share/applications/" + AppId + ".desktop", false},
        {"share/mime/packages/" + AppId + ".xml", false},
        {"share/metainfo/" + AppId + ".metainfo.xml", false},
        {"share/icons/hicolor/scalable/apps/" + AppId + ".svg", false},
        {"share/man/man1/tarnwick.1.gz", false},
        {"share/man/man1/tarnwick-ndx.1.gz", false},
        {"share/doc/tarnwick/copyright", false},
        {"share/doc/tarnwick/changelog.Debian.gz", false},
        {"share/doc/tarnwick-ndx/copyright", false},
        {"share/doc/tarnwick-ndx/changelog.Debian.gz", false},
    };
    // One icon is expected for each size in the list, in a folder named after it: size 16 adds the
    // file under 16x16/apps.
    for (int size : IconSizes()) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        expected.push_back({"share/icons/hicolor/" + dir + "/apps/" + AppId + ".png", false});
    }
    for (const Expected& file : expected) {
        const fs::path path = fs::path(usr) / file.path;
        // Adds the path to every failure in this round of the loop, since the checks below don't
        // print it themselves.
        SCOPED_TRACE(file.path);
        // This must be fatal, because file_size throws for a path that doesn't exist.
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_GT(fs::file_size(path), 0u);
        const bool executable =
            (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
        EXPECT_EQ(executable, file.executable);
    }
}

TEST(Install, rendersEachPngIconAtTheSizeOfItsFolder) {
    TempDir root;
    const std::string usr = InstallInto(root.path());
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::vector<int> sizes = IconSizes();
    // The loop below checks only the sizes that the list holds, so a list that lost its smallest
    // or largest icon would pass unnoticed. Pinning both ends prevents that.
    ASSERT_EQ(sizes.front(), 16);
    ASSERT_EQ(sizes.back(), 256);
    for (int size : sizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const std::string png = usr + "/share/icons/hicolor/" + dir + "/apps/" + AppId + ".png";
        // A file that is no PNG comes back as 0 by 0, so it fails the two comparisons below
        // without a check of its own.
        const auto [width, height] = PngSize(ReadBytes(png));
        EXPECT_EQ(width, static_cast<std::uint32_t>(size)) << png;
        EXPECT_EQ(height, static_cast<std::uint32_t>(size)) << png;
    }
}

TEST(Install, installedToolRunsAndGivesTheProgramsVersion) {
    TempDir root;
    const std::string usr = InstallInto(root.path());
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The program is started from the staging directory and not from the /usr it was installed
    // for, so it has to run from another place than its prefix.
    const ToolRun run = RunTool(usr + "/bin/tarnwick-ndx", {"--version"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, std::string("tarnwick-ndx ") + tarnwick::kVersion + "\n");
}

TEST(Install, installsTheManualPagesCompressed) {
    TempDir root;
    const std::string usr = InstallInto(root.path());
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (const char* page : {"tarnwick.1", "tarnwick-ndx.1"}) {
        const std::string installed = usr + "/share/man/man1/" + page + ".gz";
        const std::string bytes = ReadBytes(installed);
        ASSERT_GE(bytes.size(), 2u) << installed;
        // These two bytes open every gzip stream. They show that the page was compressed and not
        // merely renamed; the text inside is not compared.
        EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << installed << " is not gzip data";
    }
}

TEST(DesktopEntry, passesDesktopFileValidateWithoutAWord) {
    // A missing validator fails the test instead of skipping it, so the entry can't go unchecked
    // without anyone noticing.
    ASSERT_STRNE(DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate is missing: run "
                                               "scripts/setup.sh (desktop-file-utils)";
    const ToolRun run = RunTool(DESKTOP_FILE_VALIDATE, {DesktopEntry});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    // The validator can print warnings and still exit with 0, so both streams must be empty as
    // well.
    EXPECT_EQ(run.out + run.err, "") << Describe(run);
}

// The entry's name, its Icon= and the metainfo's launchable must agree, or the menu shows no
// icon and software centres cannot start the program.
TEST(DesktopEntry, namesTheInstalledIconAndProgram) {
    const std::string entry = ReadBytes(DesktopEntry);
    ASSERT_FALSE(entry.empty()) << DesktopEntry;
    // The line breaks on both sides make each search match a whole line. Without the leading one,
    // Exec= would also be found inside TryExec=, and without the trailing one a longer value would
    // pass.
    EXPECT_NE(entry.find("\nIcon=" + AppId + "\n"), std::string::npos);
    // One local file at most: the viewer takes a single INDEX and reads no URLs.
    EXPECT_NE(entry.find("\nExec=tarnwick %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nTryExec=tarnwick\n"), std::string::npos);

    const std::string metainfo = ReadBytes(Metainfo);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + AppId + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<id>" + AppId + "</id>"), std::string::npos);
}

// The source file ends in .mime.xml, while the installed one is named after the application id
// with .xml alone.
const std::string MimePackage = SourceDir + "/data/" + AppId + ".mime.xml";

// The one type the shared-mime-info package defines.
std::string DefinedMimeType() {
    std::smatch match;
    // The match keeps iterators into this string, so the text needs a name and must outlive the
    // match. The result is copied out before both go away.
    const std::string package = ReadBytes(MimePackage);
    if (!std::regex_search(package, match, std::regex("<mime-type type=\"([^\"]+)\">"))) return {};
    return match[1].str();
}

TEST(MimeType, installedPackageBuildsADatabaseThatGivesNdxFilesTheType) {
    ASSERT_STRNE(UPDATE_MIME_DATABASE, "")
        << "update-mime-database is missing: run scripts/setup.sh (shared-mime-info)";
    const std::string type = DefinedMimeType();
    // The type is compared with its literal here because the paths and search texts below are
    // built from it.
    ASSERT_EQ(type, "application/x-tarnwick-index");
    TempDir root;
    const std::string usr = InstallInto(root.path());
    ASSERT_FALSE(::testing::Test::HasFailure());

    // What the package's trigger runs, on the installed tree alone.
    const std::string mime = usr + "/share/mime";
    const std::string share = usr + "/share";
    // Both XDG variables point into the staged tree, so the data directories named to the tool are
    // those of the package and not the ones of the machine running the test.
    const ToolRun run =
        RunTool(TARNWICK_CMAKE, {"-E", "env", "XDG_DATA_HOME=" + share, "XDG_DATA_DIRS=" + share,
                                 UPDATE_MIME_DATABASE, mime});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
    EXPECT_TRUE(fs::is_regular_file(mime + "/" + type + ".xml"));
    // A line in globs2 holds a weight, the type and the pattern, as in
    // 50:application/x-tarnwick-index:*.ndx. The search starts at the first colon and so accepts
    // any weight.
    const std::string globs = ReadBytes(mime + "/globs2");
    EXPECT_NE(globs.find(":" + type + ":*.ndx\n"), std::string::npos) << globs;
    // Being a subclass of text/plain lets programs that open plain text take these files too.
    EXPECT_NE(ReadBytes(mime + "/subclasses").find(type + " text/plain\n"), std::string::npos);
}

// The entry offers the program for the type, and software centres list it for it.
TEST(MimeType, desktopEntryAndMetainfoNameTheTypeThePackageDefines) {
    const std::string type = DefinedMimeType();
    ASSERT_FALSE(type.empty()) << MimePackage;
    // The search covers the whole line, so this type must be the only one that the entry lists.
    EXPECT_NE(ReadBytes(DesktopEntry).find("\nMimeType=" + type + ";\n"), std::string::npos);
    EXPECT_NE(ReadBytes(Metainfo).find("<mediatype>" + type + "</mediatype>"), std::string::npos);
    EXPECT_NE(ReadBytes(MimePackage).find("<glob pattern=\"*.ndx\"/>"), std::string::npos);
}

TEST(Metainfo, passesAppstreamcliValidate) {
    ASSERT_STRNE(APPSTREAMCLI, "") << "appstreamcli is missing: run scripts/setup.sh (appstream)";
    // Without network access the result doesn't depend on whether linked pages can be reached.
    // Only the exit code is judged here, so remarks that don't fail the validation are allowed.
    const ToolRun run = RunTool(APPSTREAMCLI, {"validate", "--no-net", "--no-color", Metainfo});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
}

// "22 December 2026" as AppStream writes it, "2026-12-22".
std::string IsoDate(const std::string& releaseDate) {
    static const std::array<const char*, 12> months = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::istringstream words(releaseDate);
    int day = 0;
    std::string month;
    int year = 0;
    // If the words can't be read in this order, the month stays empty or matches no name, and the
    // function ends with an empty string, which the caller asserts against.
    words >> day >> month >> year;
    for (std::size_t m = 0; m < months.size(); ++m) {
        if (month != months[m]) continue;
        char iso[40];
        // The index counts from 0, so March, at index 2, is written as 03. The buffer holds even
        // the longest output: three numbers of 11 characters, two hyphens and the closing null
        // make 36.
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, static_cast<int>(m) + 1, day);
        return iso;
    }
    return {};
}

TEST(Metainfo, releasesTheVersionAndDateTheAboutBoxShows) {
    const std::string metainfo = ReadBytes(Metainfo);
    const std::string iso = IsoDate(tarnwick::kReleaseDate);
    ASSERT_FALSE(iso.empty()) << tarnwick::kReleaseDate;
    // The text stops before the end of the tag, so the element may carry more attributes or be
    // closed in either way. Version and date must still stand next to each other in this order.
    const std::string release =
        std::string("<release version=\"") + tarnwick::kVersion + "\" date=\"" + iso + "\"";
    EXPECT_NE(metainfo.find(release), std::string::npos) << release << "\n" << metainfo;
    EXPECT_NE(metainfo.find("<binary>tarnwick</binary>"), std::string::npos);
    EXPECT_NE(metainfo.find("<binary>tarnwick-ndx</binary>"), std::string::npos);
}

// The README teaches index writing with a complete example and says what check answers for
// it; the example must stay a valid index and the answer true.
TEST(Readme, exampleIndexLoadsAsTheReadmeSays) {
    const std::string readme = ReadBytes(SourceDir + "/README.md");
    const std::string fence = "```text\n| +++ The Kitchen Drawer\n";
    const std::size_t start = readme.find(fence);
    ASSERT_NE(start, std::string::npos) << "the example index is gone from the README";
    // The search for the closing fence starts behind the title line, so the opening fence can't be
    // taken for it.
    const std::size_t end = readme.find("```\n", start + fence.size());
    ASSERT_NE(end, std::string::npos);
    // The 8 skipped characters are the opening fence line, three backticks, the word text and its
    // line break. The title line after it belongs to the index and is kept.
    const std::string example = readme.substr(start + 8, end - start - 8);

    // The match points into readme, which therefore must stay alive and unchanged until said is
    // last used. That is also why the lambda captures it by reference: a match into a copy would
    // dangle after the return.
    const std::smatch said = [&readme] {
        std::smatch match;
        std::regex_search(readme, match,
                          std::regex("`tarnwick-ndx check Drawer\\.ndx` answers `([^`]*)`"));
        return match;
    }();
    ASSERT_FALSE(said.empty()) << "the README no longer says what check answers";

    TempDir collection;
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the tool reads it. Binary mode keeps the line breaks as they are in the
    // README.
    std::ofstream(collection.path() + "/Drawer.ndx", std::ios::binary) << example;
    // The tool runs in the collection's folder, so it gets the bare file name, just as the README
    // writes the command.
    const ToolRun run = RunTool(TARNWICK_NDX, {"check", "Drawer.ndx"}, collection.path());
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, said[1].str() + "\n");
}

TEST(ManPages, renderWithoutAWarning) {
    ASSERT_STRNE(GROFF, "") << "groff is missing (groff-base)";
    for (const char* page : {"tarnwick.1", "tarnwick-ndx.1"}) {
        // -ww turns on all of groff's warnings and -z suppresses the formatted page, so what is
        // left to see is the complaints on the error stream.
        const ToolRun run =
            RunTool(GROFF, {"-man", "-ww", "-z", "-Tutf8", SourceDir + "/docs/man/" + page});
        EXPECT_EQ(run.exitCode, 0) << page << "\n" << Describe(run);
        EXPECT_EQ(run.err, "") << page;
    }
}

// The page is written by hand: whatever --help offers, the page must explain too.
TEST(ManPages, ndxPageDescribesEverySubcommandAndOptionOfTheHelp) {
    const ToolRun help = RunTool(TARNWICK_NDX, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << Describe(help);
    // roff writes a hyphen that must stay one as "\-".
    const std::string page = std::regex_replace(ReadBytes(SourceDir + "/docs/man/tarnwick-ndx.1"),
                                                std::regex(R"(\\-)"), "-");
    ASSERT_FALSE(page.empty());

    std::set<std::string> subcommands;
    // Skips any bracketed parts after the program's name, with their dots, and captures the first
    // lower-case word: a usage line "tarnwick-ndx [OPTION]... check" gives check. The set drops
    // repeats when a subcommand has several usage lines.
    const std::regex usageLine(R"(tarnwick-ndx (?:\[[^\]]*\]\.*\s+)*([a-z]+))");
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), usageLine), end; it != end; ++it)
        subcommands.insert((*it)[1]);
    // If the help changed its layout and the pattern found nothing, the loops below would have
    // nothing to check and would pass. This stops that.
    ASSERT_GE(subcommands.size(), 2u) << help.out;
    // A mention in running text is not enough: the name must open a tagged paragraph of its own,
    // set in bold by .B or .BI.
    for (const std::string& subcommand : subcommands)
        EXPECT_TRUE(std::regex_search(page, std::regex("\n\\.TP\n\\.BI? " + subcommand + "\\b")))
            << "no entry for the subcommand " << subcommand;

    // The options of the tool and those that each subcommand's own help lists.
    std::string helps = help.out;
    for (const std::string& subcommand : subcommands) {
        const ToolRun own = RunTool(TARNWICK_NDX, {subcommand, "--help"});
        EXPECT_EQ(own.exitCode, 0) << subcommand << "\n" << Describe(own);
        helps += own.out;
    }
    std::set<std::string> options;
    // An option must follow white space, a comma, an opening bracket or a bar, or start the text.
    // This keeps the -ndx in the program's own name from being taken for one. The capture ends at
    // the first other character, so --name=FILE gives --name.
    const std::regex option(R"((?:^|[\s,\[|])(--?[a-z][a-z-]*))");
    for (std::sregex_iterator it(helps.begin(), helps.end(), option), end; it != end; ++it)
        options.insert((*it)[1]);
    // Shows that the pattern still finds options at all before the loop relies on the set.
    ASSERT_TRUE(options.count("--help")) << helps;
    for (const std::string& name : options)
        EXPECT_NE(page.find(name), std::string::npos) << "no word on the option " << name;
}

}  // namespace

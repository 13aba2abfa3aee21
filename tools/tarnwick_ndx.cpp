// tarnwick-ndx: reads index files with the viewer's own loader, for scripts and for checking
// a collection before it is shipped.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/version.h"
#include "tools/catalogue_dump.h"
#include "tools/check_summary.h"
#include "tools/ndx_arguments.h"

namespace {

// fwrite rather than iostreams: index lines are bytes and must pass through untouched.
bool WriteAll(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool FlushOk(std::FILE* stream) {
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

// A full disk or a closed pipe must not pass for success.
int ReportWriteFailure() {
    WriteAll(stderr, "tarnwick-ndx: cannot write to standard output\n");
    return 1;
}

int PrintAndSucceed(std::string_view text) {
    return WriteAll(stdout, text) && FlushOk(stdout) ? 0 : ReportWriteFailure();
}

int Dump(const std::string& path) {
    const tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
    if (!result.loaded()) {
        WriteAll(stderr, "tarnwick-ndx: " + tarnwick::FormatCheckLine(path, result) + "\n");
        return 1;
    }
    return PrintAndSucceed(tarnwick::FormatCatalogueDump(*result.catalogue));
}

int Check(const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& path : paths) {
        const tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
        if (!result.loaded()) status = 1;
        if (!WriteAll(stdout, tarnwick::FormatCheckLine(path, result) + "\n"))
            return ReportWriteFailure();
    }
    if (!FlushOk(stdout)) return ReportWriteFailure();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using Action = tarnwick::NdxArguments::Action;
    const tarnwick::NdxArguments arguments =
        tarnwick::ParseNdxArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (arguments.action) {
        case Action::Help:
            return PrintAndSucceed(tarnwick::NdxUsage());
        case Action::Version:
            return PrintAndSucceed(std::string("tarnwick-ndx ") + tarnwick::kVersion + "\n");
        case Action::Dump:
            return Dump(arguments.files.front());
        case Action::Check:
            return Check(arguments.files);
        case Action::UsageError:
            break;
    }
    WriteAll(stderr, "tarnwick-ndx: " + arguments.error + "\n" + tarnwick::NdxUsage());
    return 2;
}

#pragma once

#include <string>
#include <vector>

namespace tarnwick_test {

struct ToolRun {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the program at `program` with `arguments` (no shell), in `workingDirectory` when it is
// not empty, and returns its exit code and everything it wrote, byte for byte.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& workingDirectory = {});

// The same with standard output on a pseudo-terminal (raw: no line-end translation), as
// when a user runs it; `out` is what reached the terminal. Standard error goes to a file.
ToolRun RunToolOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory = {});

// The file's bytes, or an empty string when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace tarnwick_test

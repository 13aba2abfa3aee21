/*
 * Runs a program as a child process with its stdout and stderr redirected to two temporary files,
 * which are read back once it has ended.
 */
#include "tests/tools/tool_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace tarnwick_test {
namespace {

// The child writes into unlinked temporary files rather than pipes, so a large output can
// never stall it while the parent waits.
int CaptureFile() {
    char name[] = "/tmp/tarnwick-tool-run-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::unlink(name);
    return fd;
}

// Takes over `fd` and closes it. The child's writes move the file offset it shares with the
// parent, so without the rewind the read would start at the end.
std::string ReadAllFrom(int fd) {
    std::string bytes;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& workingDirectory) {
    ToolRun run;
    const int outFd = CaptureFile();
    const int errFd = CaptureFile();
    if (outFd < 0 || errFd < 0) return run;

    std::vector<char*> argv;
    // The pointers borrow from `program` and `arguments`, which outlive the call; the program's
    // path doubles as argv[0].
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The directory changes before execv, so a relative `program` is resolved against
        // `workingDirectory`. A failure here or in execv shows up as exit code 127.
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // After a failed fork or a death by signal, exitCode stays -1.
    if (pid > 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    run.out = ReadAllFrom(outFd);
    run.err = ReadAllFrom(errFd);
    return run;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tarnwick_test

/*
 * Runs a program in a child process and hands back its exit code and output, or reads a file
 * whole. Both public runners go through Run and differ only in where standard output goes: a
 * temporary file, or a pseudo-terminal. A file is read after the child has ended, while the
 * terminal has to be drained as it runs, so the two paths read on opposite sides of the wait.
 */
#include "tests/tools/tool_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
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

// Takes over the descriptor and closes it. The rewind is needed because the child's duplicate
// shares this file offset, which its writes have left at the end.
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

ToolRun Run(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& workingDirectory, bool onTerminal) {
    ToolRun run;
    int outFd = -1;
    int terminal = -1;  // the pseudo-terminal's master side, which reads what the tool wrote
    if (onTerminal) {
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&terminal, &outFd, nullptr, &raw, nullptr) != 0) return run;
    } else {
        outFd = CaptureFile();
    }
    const int errFd = CaptureFile();
    if (outFd < 0 || errFd < 0) return run;

    // The pointers borrow from `program` and `arguments`, which outlive the call. Building the
    // array before the fork keeps allocation out of the child.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (terminal >= 0) ::close(terminal);
        // A failed chdir or execv ends the child with 127, so the caller sees that as the exit
        // code. _exit skips the exit handlers and stdio buffers copied from the parent.
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (onTerminal) {
        // Read while it runs, so a full terminal buffer cannot stall it; the read fails once
        // the tool's side is closed.
        ::close(outFd);
        char buffer[4096];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<std::size_t>(n));
        ::close(terminal);
    }
    if (pid > 0) {
        int status = 0;
        // A tool that calls exit(3) gives 3; one killed by a signal leaves -1.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    if (!onTerminal) run.out = ReadAllFrom(outFd);
    run.err = ReadAllFrom(errFd);
    return run;
}

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& workingDirectory) {
    return Run(program, arguments, workingDirectory, false);
}

ToolRun RunToolOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory) {
    return Run(program, arguments, workingDirectory, true);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tarnwick_test

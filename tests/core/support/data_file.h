#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tarnwick_test {

// The path of a fixture under tests/data: DataFile("catalogue/worked_example.ndx").
inline std::string DataFile(const std::string& relative) {
    return std::string(TARNWICK_TEST_DATA) + "/" + relative;
}

// A file's bytes exactly, for comparing with what the code under test produced.
inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace tarnwick_test

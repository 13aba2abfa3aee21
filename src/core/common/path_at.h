#pragma once

#include <string>

namespace tarnwick {

// A path of any length as a directory descriptor and a name inside it, for the *at system
// calls. A path shorter than PATH_MAX is used as it is (the directory is AT_FDCWD); a longer
// one, which open() and access() refuse with ENAMETOOLONG, is reached by opening its
// directories a stretch at a time. So a file that lies however deep can be tested and opened,
// and every member of an index that loaded can be read.
class PathAt {
public:
    explicit PathAt(const std::string& path);
    ~PathAt();
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;

    // 0 when the directory was reached, else the errno of the step that failed.
    int error() const { return error_; }
    int directory() const { return directory_; }
    const char* name() const { return name_.c_str(); }

private:
    int directory_;
    bool owned_ = false;
    int error_ = 0;
    std::string name_;
};

}  // namespace tarnwick

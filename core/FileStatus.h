// The outcome of a file operation: success, or the errno and the path it concerns.
#ifndef MORAVEL_FILE_STATUS_H
#define MORAVEL_FILE_STATUS_H

#include <string>

struct FileStatus {
    int error = 0;     // 0 on success, else an errno value
    std::string path;  // the file or folder that failed

    bool Ok() const { return error == 0; }
    // "<path>: <reason>", for the user.
    std::string Describe() const;

    static FileStatus Success() { return {}; }
    static FileStatus Failure(int error, const std::string& path) { return {error, path}; }
};

#endif

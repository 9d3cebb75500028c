// rescomp: compiles a resource definitions file into a resource container.
//
//   rescomp [-d DEPFILE] DEFINITIONS OUTPUT
//
// DEPFILE, when given, receives a make rule naming every file that the
// definitions read, so that the build compiles again when one changes.
// Errors name the file and line of the bad input; OUTPUT is then left alone.
#include <FileAccess.h>

#include "storage/ResourceContainer.h"
#include "tools/ResourceCompiler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: rescomp [-d DEPFILE] DEFINITIONS OUTPUT\n");
    return 2;
}

// Escapes a path for a make rule.
std::string MakePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Replaces `path` with `bytes` whole (FileAccess.h), so that a failed or
// killed run never leaves half a file behind.
bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size) {
    const size_t slash = path.find_last_of('/');
    const std::string folderPath = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The output is a file of the host, named as the build names it.
    int fd =
        open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "rescomp: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    FolderDescriptor folder(fd, folderPath);
    FileStatus status =
        ReplaceFileIn(folder, name, std::string_view(static_cast<const char*>(bytes), size));
    if (!status.Ok())
        std::fprintf(stderr, "rescomp: %s\n", status.Describe().c_str());
    return status.Ok();
}

}  // namespace

int main(int argc, char** argv) {
    std::string depfile;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "-d" && i + 1 < argc)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        return Usage();
    const std::string& definitions = paths[0];
    const std::string& output = paths[1];

    kit::ResourceCompiler compiler;
    if (!compiler.CompileFile(definitions)) {
        std::fprintf(stderr, "%s\n", compiler.Error().c_str());
        return 1;
    }
    std::vector<uint8> container = kit::ResourceContainer::Write(compiler.Entries());
    if (!WriteFileAtomically(output, container.data(), container.size()))
        return 1;

    if (!depfile.empty()) {
        std::string rule = MakePath(output) + ":";
        for (const std::string& input : compiler.Inputs())
            rule += " " + MakePath(input);
        rule += "\n";
        if (!WriteFileAtomically(depfile, rule.data(), rule.size()))
            return 1;
    }
    return 0;
}

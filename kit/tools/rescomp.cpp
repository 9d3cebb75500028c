// rescomp: compiles a resource definitions file into a resource container.
//
//   rescomp [-d DEPFILE] DEFINITIONS OUTPUT
//
// DEPFILE, when given, receives a make rule naming every file that the
// definitions read, so that the build compiles again when one changes.
// Errors name the file and line of the bad input; OUTPUT is then left alone.
#include "storage/ResourceContainer.h"
#include "tools/ResourceCompiler.h"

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

// Writes `bytes` to `path` through a temporary file in the same folder, so
// that a failed run never leaves half a file behind.
bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size) {
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "rescomp: %s: %s\n", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::fprintf(stderr, "rescomp: %s: %s\n", path.c_str(), std::strerror(errno));
    std::remove(temporary.c_str());
    return false;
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

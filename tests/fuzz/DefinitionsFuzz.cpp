// Fuzz target: the resource compiler's parser on arbitrary definitions.
#include "tools/ResourceCompiler.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    // Definitions may name files to include. Keep the fuzzer to the files of
    // its own (empty) folder, away from devices that never end.
    for (const char* way_out : {"\"/", "..", "\\x", "\\0"}) {
        if (source.find(way_out) != std::string::npos)
            return 0;
    }
    kit::ResourceCompiler compiler;
    if (!compiler.Compile(source, "fuzz.rdef", FUZZ_EMPTY_FOLDER)) {
        // Every error names the file and the line.
        if (compiler.Error().rfind("fuzz.rdef:", 0) != 0)
            __builtin_trap();
    }
    return 0;
}

// Writes a generated source file for the build: whole to a temporary name, then renamed over
// the target, so an interrupted build never leaves a half-written file that looks current.
#pragma once

#include <cstdio>
#include <string>

// Returns 0, or 1 after a message naming the tool when the file cannot be written.
inline int Write_generated_file(const char* tool, const char* path, const std::string& text)
{
    const std::string tmp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f != nullptr && std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return 1;
    }
    return 0;
}

// Writes a generated source file for the build through the file layer's one safe writer
// (File_replace: whole to a temporary name, flushed, renamed over the target), so an
// interrupted build never leaves a half-written file that looks current.
#pragma once

#include <cstdio>
#include <string>

#include "flash/file_layer.h"
#include "platform/files.h"

// Returns 0, or 1 after a message naming the tool when the file cannot be written.
inline int Write_generated_file(const char* tool, const char* path, const std::string& text)
{
    const bool ok = text.size() <= size_t(INT32_MAX) &&
                    File_replace_bytes(path, text.data(), int(text.size()), platform::PATH_HOST) == FILE_REPLACED;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return 1;
    }
    return 0;
}

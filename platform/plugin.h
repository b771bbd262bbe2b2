// Parts of the program kept in shared objects beside the executable and loaded only when a run
// needs them (the windows: a headless run maps no GUI library at all).
#pragma once

#include <string>

namespace platform {

// The folder of the running executable with a closing '/', or "" when its path cannot be read.
std::string Program_folder();

// Loads the shared object `file` from the folder of the running executable, resolving every
// symbol at once (against the executable's own, which it exports). Returns its handle, or null
// with the loader's reason in *error.
void* Plugin_open_beside_program(const char* file, std::string* error);

// The address of a symbol of a loaded plugin; null with the reason in *error when it has none.
void* Plugin_symbol(void* plugin, const char* name, std::string* error);

}  // namespace platform

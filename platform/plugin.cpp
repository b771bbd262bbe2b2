// Plugins through the dynamic loader: the executable's folder from /proc/self/exe, then
// dlopen with immediate binding, so that a missing symbol is refused here and not at its first
// call in the middle of a run.
#include "platform/plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace platform {

std::string Program_folder()
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    std::string path(exe, size_t(n));
    path.erase(path.find_last_of('/') + 1);
    return path;
}

void* Plugin_open_beside_program(const char* file, std::string* error)
{
    std::string path = Program_folder();
    if (path.empty()) {
        if (error) *error = "the program's own path cannot be read";
        return nullptr;
    }
    path += file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char* reason = dlerror();
        *error = reason ? reason : path + ": cannot be loaded";
    }
    return handle;
}

void* Plugin_symbol(void* plugin, const char* name, std::string* error)
{
    dlerror();
    void* address = plugin ? dlsym(plugin, name) : nullptr;
    if (!address && error) {
        const char* reason = dlerror();
        *error = reason ? reason : std::string(name) + ": no such symbol";
    }
    return address;
}

}  // namespace platform

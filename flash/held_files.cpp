// The files this instance holds; see held_files.h.
#include "flash/held_files.h"

#include <string>
#include <vector>

#include "kernel/text_utils.h"
#include "platform/files.h"

namespace {

// Keeps one process-wide list of held names, each stored with the key of whoever registered it:
// Hold_files adds entries, Release_files drops them by key, and Held_file searches them in order
// of registration.
struct held_file {
    std::string holder;
    std::string folder;
    std::string name;
    std::string what;
};

std::vector<held_file>& Held()
{
    static std::vector<held_file> held;
    return held;
}

}  // namespace

void Hold_files(const char* holder, const char* folder, std::initializer_list<const char*> names, const char* what)
{
    // Dropped first, so an empty names list leaves the holder with nothing.
    Release_files(holder);
    for (const char* name : names) Held().push_back({holder, folder, name, what});
}

void Release_files(const char* holder)
{
    std::vector<held_file>& held = Held();
    std::erase_if(held, [holder](const held_file& h) { return h.holder == holder; });
}

const char* Held_file(const char* folder, const char* name)
{
    for (const held_file& h : Held()) {
        if (Compare_nocase(h.name.c_str(), name) != 0) continue;
        // The returned text belongs to the stored entry, so use it before the list changes.
        if (platform::Fs_same_folder(h.folder + h.name, std::string(folder) + name)) return h.what.c_str();
    }
    return nullptr;
}

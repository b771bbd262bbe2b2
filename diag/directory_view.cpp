// The database folder's listing view (see the header).
//
// The walk keeps one open stream per level (the listed folder and at most four levels below
// it), counts every matching entry, shows those from the first requested one on, and writes
// the summary into a place reserved after the heading once the total is known.
#include "diag/directory_view.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "Mmi/dispatch.h"
#include "diag/developer_views.h"
#include "diag/param_listings.h"
#include "flash/dirent.h"
#include "flash/file_layer.h"
#include "kernel/calendar.h"
#include "kernel/text_utils.h"
#include "platform/files.h"
#include "text/phrases.h"

namespace {

constexpr int FILTER_COUNT = 7;
constexpr int ACTION_COUNT = 3;
// These two values are the action numbers callers pass, counted from 1, so they must stay in step
// with the order of the captions in actions.
constexpr int ACTION_DELETE_FIRST = 2;
constexpr int ACTION_DELETE_REST = 3;
constexpr uint8_t KEY_F8 = 132;
constexpr int PAGE_ENTRIES = 15;
constexpr int LEVELS = 5;  // the listed folder and four below it
// Holds 40 characters of summary plus two line feeds; the padding, the line buffer and the copy at
// the end of the view all depend on this size.
constexpr int SUMMARY_ROOM = 42;
constexpr int PATH_ROOM = 1024;
constexpr const char* KEPT_FILE = "FfsVol.cfg";

struct file_filter {
    const char* caption;
    const char* subfolder;  // "" for the database folder itself
    // Alternatives are separated by semicolons, and the walk applies them to folder names as well
    // as file names.
    const char* patterns;
};
constexpr file_filter filters[FILTER_COUNT] = {
    {"All files", "", "*"},
    {"Device files", "", "*.edf;*.udf;*.lst"},
    {"Web files", "html", "*"},
    {"Database files", "", "*.?38"},
    {"History files", "", "*.hst"},
    {"Logos", "", "logo.lgo"},
    {"Text Updates", "", "tx*.upd"},
};
constexpr const char* actions[ACTION_COUNT] = {"Directory", "Del 1st file", "Del 1st - end"};

// One open folder of the walk: its stream and its path with a separator at the end.
struct walk_level {
    diag::DIR* dir;
    char path[PATH_ROOM];
};

// The entry's date as format 15 in the host's local time, "" when it cannot be converted.
void Entry_date(char* out, uint32_t mtime)
{
    out[0] = 0;
    date_rec r{};
    if (Secs_to_local_date(mtime, &r) == 0) Format_date_time(out, &r, 15, 0, 1);
}

}  // namespace

const char* Ffs_filter_caption(int f) { return f >= 1 && f <= FILTER_COUNT ? filters[f - 1].caption : ""; }
const char* Ffs_action_caption(int a) { return a >= 1 && a <= ACTION_COUNT ? actions[a - 1] : ""; }
const char* Ffs_filter_patterns(int f) { return f >= 1 && f <= FILTER_COUNT ? filters[f - 1].patterns : ""; }

// An f outside 1 to FILTER_COUNT falls back to the first filter, the database folder itself. The
// subfolder is joined directly to szDbPath, so that path must already end with a separator.
void Ffs_listed_folder(char* out, int size, int f)
{
    const char sep = std::strchr(szDbPath, '/') ? '/' : '\\';
    const file_filter* filter = f >= 1 && f <= FILTER_COUNT ? &filters[f - 1] : &filters[0];
    if (filter->subfolder[0])
        std::snprintf(out, size_t(size), "%s%s%c", szDbPath, filter->subfolder, sep);
    else
        std::snprintf(out, size_t(size), "%s", szDbPath);
}

void View_ffs_directory(int f, int b, int a)
{
    view_text w;
    view_text_buf[0] = 0;
    if (f < 1 || f > FILTER_COUNT) {
        w.Put("%s", "*** Error, bad file mask ***");
        return;
    }
    if (a < 1 || a > ACTION_COUNT) {
        w.Put("%s", "*** Error, bad file action ***");
        return;
    }
    bool deleting = false;
    if (key_pressed == KEY_F8 && (a == ACTION_DELETE_FIRST || a == ACTION_DELETE_REST)) {
        deleting = true;
        // Consumes the key, so that drawing the view again does not start another deletion.
        key_pressed = 0;
    }
    const char sep = std::strchr(szDbPath, '/') ? '/' : '\\';
    const char* patterns = filters[f - 1].patterns;

    // Static storage keeps five path buffers of 1024 bytes off the stack, but it is shared between
    // calls, so two walks must not overlap.
    static walk_level levels[LEVELS];
    Ffs_listed_folder(levels[0].path, PATH_ROOM, f);
    w.Put("Directory of %s\n", levels[0].path);
    const int summary_at = w.len;
    w.Put("%*s", SUMMARY_ROOM, "");

    levels[0].dir = diag::opendir(levels[0].path);
    if (levels[0].dir == nullptr) {
        // Cuts the text back to the heading, so the error message replaces the blank summary
        // space.
        view_text_buf[summary_at] = 0;
        w.len = summary_at;
        w.Put("%s", "*** Error opening directory ***");
        return;
    }
    int depth = 0;
    int count = 0;
    long long total_size = 0;
    // Depth-first walk without recursion: levels[depth] is the folder being read, and the loop
    // ends when the listed folder itself is exhausted and depth falls to -1.
    while (depth >= 0) {
        walk_level& lv = levels[depth];
        const diag::dirent* e = diag::readdir(lv.dir);
        if (e == nullptr) {
            diag::closedir(lv.dir);
            lv.dir = nullptr;
            --depth;
            continue;
        }
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // Match_wildcards gives 0 for a match. A folder whose name does not match is skipped along
        // with its contents.
        if (Match_wildcards(patterns, name) != 0) continue;
        char full[PATH_ROOM];
        if (std::snprintf(full, sizeof full, "%s%s", lv.path, name) >= int(sizeof full)) continue;
        uint32_t mtime = 0;
        int32_t size = 0;
        const uint32_t mode = File_stat(full, &mtime, &size);
        const bool is_dir = (mode & platform::FILE_MODE_DIR) != 0;

        // count + 1 is the number this entry would get. A deleted file is not counted, so with b =
        // 3 the entry after it is again number 3, and "Del 1st - end" carries on from there.
        // Folders and KEPT_FILE are not deleted and go on to be listed.
        if (deleting && count + 1 >= b) {
            if (a == ACTION_DELETE_FIRST) deleting = false;
            if (!is_dir && Match_wildcards(KEPT_FILE, name) != 0) {
                File_delete(full);
                continue;
            }
        }
        ++count;
        if (!is_dir) total_size += size;
        // The total covers entries outside the page too; with b = 16 the page shows entries 16 to
        // 30.
        const bool shown = count >= b && count < b + PAGE_ENTRIES;
        char date[DATE_TEXT_SIZE];
        if (shown) {
            Entry_date(date, mtime);
            w.Put("%.*s", depth, ">>>>");
            // The depth marks and the name share 17 columns: at depth 2, two marks and 15
            // characters of name.
            w.Put("%-*.*s", 17 - depth, 17 - depth, name);
        }
        if (!is_dir) {
            if (shown) w.Put("%8d %-.14s\n", int(size), date);
            continue;
        }
        // Each folder text is nine characters wide, like the size and its space on a file line, so
        // the dates line up. This one remains when the folder lies at the deepest level and is not
        // opened.
        const char* dir_text = "<DIR ...>";
        if (depth + 1 < LEVELS) {
            walk_level& next = levels[depth + 1];
            const int n = std::snprintf(next.path, PATH_ROOM, "%s%c", full, sep);
            next.dir = n < PATH_ROOM ? diag::opendir(next.path) : nullptr;
            if (next.dir != nullptr) {
                // Only the next turn of the loop reads the new level, so the folder's own line
                // still comes before its contents.
                ++depth;
                dir_text = "<DIR>    ";
            } else {
                dir_text = "<DIR ERR>";
            }
        }
        if (shown) w.Put("%s%-.14s\n", dir_text, date);
    }

    const int last = count < b + PAGE_ENTRIES - 1 ? count : b + PAGE_ENTRIES - 1;
    char summary[128];
    std::snprintf(summary, sizeof summary, "%d..%d of %d file%s;  %lld bytes", b, last, count,
                  count == 1 ? "" : "s", total_size);
    char line[SUMMARY_ROOM + 1];
    std::snprintf(line, sizeof line, "%-40.40s\n\n", summary);
    // Copies exactly the reserved characters without the terminator, which would otherwise cut off
    // the entries that follow.
    std::memcpy(view_text_buf + summary_at, line, SUMMARY_ROOM);
}

// The save and load dialog of snapshot files without a window system: the dialog's state
// shared with the load wizard, what the dialog shows when it opens, the selection of list lines
// and the checks of "OK". The Qt dialog (win/qt/snapshot_dialogs.h) is the glue around it.
#pragma once

#include <string>
#include <vector>

#include "win/snapshot.h"

// Dialog modes (the phrase number of the command that opens it).
inline constexpr int SNAPSHOT_DIALOG_SAVE = 3445;
inline constexpr int SNAPSHOT_DIALOG_LOAD = 3443;

// The open save/load dialog or wizard step, null when none.
extern void* wizard_dialog;
// The choice: base name (upper case), description, version "%c%02d.%03d", save date.
extern char chosen_name[SNAPSHOT_BASE_SIZE];
extern char chosen_desc[SNAPSHOT_DESC_MAX + 1];
extern char chosen_version[8];
extern char chosen_date[18];

// What the dialog shows.
struct save_load_view {
    int mode = SNAPSHOT_DIALOG_SAVE;
    std::string title, heading, path;
    std::vector<std::string> lines;   // sorted list lines
    std::string name_text, desc_text; // the edits (name in lower case)
    int selected = -1;                // list line selected, -1 none
    int name_max = 8, desc_max = 30;  // edit limits (save mode)
    bool read_only = false;           // load mode: both edits read-only
};

// Opening: clears the choice, fills the title, heading, path and the sorted list of the mode
// (save mode preselects last_snapshot_name), and the edits with the choice.
void Save_load_open(save_load_view* view, int mode);
// A list line was selected: its fields become the choice and the edits show it.
void Save_load_select(save_load_view* view, int line);
// The edits changed: the line whose name and description equal them, or -1.
int Save_load_match(const save_load_view& view, const std::string& name, const std::string& desc);

// Where "OK" leaves the focus when the dialog stays open.
enum class Save_load_focus { none, name, description, list };
struct save_load_outcome {
    bool done = false;               // the dialog ends with 1
    Save_load_focus focus = Save_load_focus::none;
};
// "OK": name_focused tells that the focus is on the name edit (then the focus only moves to
// the description). Shows "Input Error" boxes for a bad name or description and, in save mode,
// asks before overwriting an existing file; fills chosen_name and chosen_desc.
save_load_outcome Save_load_ok(int mode, const std::string& name, const std::string& desc, bool name_focused);

// The steps of "OK" one by one, for the forms of the dialog that ask them in turn. The name:
// fills chosen_name, or shows "Input Error" / "Invalid File Name" and returns false. The
// description: fills chosen_desc (save mode: 1 to 30 characters, else "Input Error" / "Invalid
// File Description" and false). Whether saving chosen_name would overwrite an existing file,
// and the caption and text of the question that asks first.
bool Save_load_name_ok(int mode, const std::string& name);
bool Save_load_description_ok(int mode, const std::string& desc);
bool Save_load_overwrites();
std::string Save_load_overwrite_caption();
std::string Save_load_overwrite_text();

// The save dialog without a window, answered by a test script (`answer OK | name |
// description`, the fields in place of the edits' preselection; typed letters become lower
// case as in the edit). Its checks are the dialog's: an error box or an overwrite answered
// Cancel leaves it open, so it is asked again; Cancel (or no scripted answer) ends it with 0.
int Script_save_load_dialog(void* owner, int mode);

// The Save Database dialog asked on a headless console, one line per answer: it lists the
// snapshots, then asks the file name, the description and, for an existing file, whether to
// overwrite it (OK or CANCEL; CANCEL asks the name again). An empty answer takes the value the
// dialog preselects (the last snapshot's), a bad one is refused with the dialog's box and asked
// again, and a line holding Esc cancels. OK saves the snapshot and remembers it (done; a failed
// save has shown its box).
enum class Console_save_state { asking, done, cancelled };
void Console_save_open();
bool Console_save_is_open();
Console_save_state Console_save_answer(const std::string& line);

// The title of the dialog of a mode (phrase 3348 or 3353 with the controller unit number).
std::string Save_load_title(int mode);

// The windowed Save Database around a dialog runner (returns 1 for OK with the choice set):
// the dialog, then the save of the choice without trailer and RememberLastSnapshot. Returns 1.
int Save_database_with_dialog(void* owner, int (*run_dialog)(void* owner, int mode));

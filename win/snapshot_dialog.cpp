// The save and load dialog's logic: what it lists and shows, the choice, and "OK".
//
// The list holds one tab-separated line per snapshot file ("name, version, date, description")
// and is sorted as the platform's sorted list is; the choice is read back from the selected
// line's fields, so what the user saw is what gets chosen. Boxes go through ShowMessage owned
// by the open dialog (`wizard_dialog`), so the windowed program shows them over it and the
// headless one answers them from the script.
#include "win/snapshot_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Database/image.h"
#include "text/phrases.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/loop.h"
#include "testsupport/script.h"
#include "ids/message_phrases.h"

// Drives the choice of a snapshot file for a window, a test script or the console. Save_load_open
// resets and fills a view from the database folder, the name and description checks write what was
// accepted into the chosen_* buffers, and Save_the_choice later saves from those buffers, not from
// the view. The dialog must therefore be opened before any check runs. The buffers and
// wizard_dialog are shared by all three routes, so two dialogs cannot be in progress at once.
void* wizard_dialog = nullptr;
char chosen_name[SNAPSHOT_BASE_SIZE] = "";
char chosen_desc[SNAPSHOT_DESC_MAX + 1] = "";
// Room for the 7 characters of "%c%02d.%03d" and a NUL.
char chosen_version[8] = "";
// Room for the 17 characters of "%02d/%02d/%02d %02d:%02d %cM" and a NUL.
char chosen_date[18] = "";

namespace {

enum : uint16_t {
    };

// The tab-separated fields of a list line (name, version, date, description).
struct line_fields {
    std::string name, version, date, desc;
};

// Fields that the line lacks stay empty.
line_fields Split(const std::string& line)
{
    line_fields f;
    std::string* parts[] = {&f.name, &f.version, &f.date, &f.desc};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth field is not searched for a tab, so a description that itself contains tabs
        // comes back whole.
        const size_t tab = i < 3 ? line.find('\t', at) : std::string::npos;
        *parts[i] = line.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    return f;
}

// Changes ASCII letters only and ignores the locale; other bytes pass through as they are.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// Cuts text to size - 1 bytes and adds the NUL. size must be at least 1, since size - 1 would wrap
// around for 0.
void Copy(char* out, size_t size, const std::string& text)
{
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A phrase whose one "%d" or "%s" conversion takes the argument (the phrase file's check keeps
// translations to the English conversions).
std::string Phrase_with(uint16_t phrase, int number)
{
    char text[256];
    std::snprintf(text, sizeof text, Get_phrase(phrase), number);
    return text;
}

std::string Phrase_with(uint16_t phrase, const char* arg)
{
    char text[256];
    std::snprintf(text, sizeof text, Get_phrase(phrase), arg);
    return text;
}

struct list_context {
    save_load_view* view;
};

// Called by Snapshot_list for each entry. In save mode it also preselects the last used snapshot;
// the test for an empty chosen_name lets the first match win.
void Add_entry(const snapshot_entry& e, void* context)
{
    auto* c = static_cast<list_context*>(context);
    char line[128];
    Snapshot_list_line(e, line, sizeof line);
    c->view->lines.emplace_back(line);
    if (c->view->mode == SNAPSHOT_DIALOG_SAVE && last_snapshot_name[0] && !chosen_name[0] &&
        strcasecmp(e.base, last_snapshot_name) == 0) {
        Copy(chosen_name, sizeof chosen_name, e.base);
        Copy(chosen_desc, sizeof chosen_desc, e.desc);
    }
}

}  // namespace

std::string Save_load_title(int mode)
{
    return Phrase_with(mode == SNAPSHOT_DIALOG_LOAD ? MPH_Step_1_of_3_Choose_a_file_to_b : MPH_Save_Database_to_Disk_File_fro, this_38_addr);
}

// Any mode other than SNAPSHOT_DIALOG_LOAD is treated as save.
void Save_load_open(save_load_view* view, int mode)
{
    *view = save_load_view{};
    view->mode = mode == SNAPSHOT_DIALOG_LOAD ? SNAPSHOT_DIALOG_LOAD : SNAPSHOT_DIALOG_SAVE;
    const bool load = view->mode == SNAPSHOT_DIALOG_LOAD;
    view->title = Save_load_title(view->mode);
    if (load) {
        version_info running{};
        Db_version_info(&running, IMG_VERSION_CURRENT, -1);
        view->heading = Phrase_with(MPH_Existing_Database_Files_compat, running.text);
        view->read_only = true;
    } else {
        view->heading = Get_phrase(MPH_Existing_Database_Files);
    }
    view->path = szDbPath;
    // Must come before the listing: Add_entry preselects only while chosen_name is empty, so a
    // name left from an earlier dialog would block it.
    chosen_name[0] = chosen_desc[0] = chosen_version[0] = chosen_date[0] = '\0';
    list_context context{view};
    Snapshot_list(view->mode, Add_entry, &context);
    // Whole lines are compared without regard to case. The tab after the name sorts below
    // printable characters, so "ab" comes before "abc". Sorting moves the lines, which is why the
    // selected index is looked up only afterwards.
    std::sort(view->lines.begin(), view->lines.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    view->name_text = Lower(chosen_name);
    view->desc_text = chosen_desc;
    if (chosen_name[0]) {
        // The tab keeps a name from matching a longer one: "zz-1" with its tab does not match the
        // line of "zz-10". The name is in lower case here because the list lines are.
        const std::string head = view->name_text + "\t";
        for (size_t i = 0; i < view->lines.size(); ++i)
            if (view->lines[i].compare(0, head.size(), head) == 0) {
                view->selected = int(i);
                break;
            }
    }
}

void Save_load_select(save_load_view* view, int line)
{
    // An index outside the list, such as -1 for no selection, leaves the earlier choice in place.
    if (line < 0 || line >= int(view->lines.size())) return;
    const line_fields f = Split(view->lines[size_t(line)]);
    Copy(chosen_name, sizeof chosen_name, Upper(f.name));
    Copy(chosen_version, sizeof chosen_version, f.version.substr(0, 7));
    Copy(chosen_date, sizeof chosen_date, f.date.substr(0, 17));
    Copy(chosen_desc, sizeof chosen_desc, f.desc);
    view->selected = line;
    view->name_text = Lower(chosen_name);
    view->desc_text = chosen_desc;
}

// Finds the first line with this name in any case and exactly this description, or returns -1.
int Save_load_match(const save_load_view& view, const std::string& name, const std::string& desc)
{
    for (size_t i = 0; i < view.lines.size(); ++i) {
        const line_fields f = Split(view.lines[i]);
        if (strcasecmp(f.name.c_str(), name.c_str()) == 0 && f.desc == desc) return int(i);
    }
    return -1;
}

bool Save_load_name_ok(int mode, const std::string& name)
{
    // Whatever is not a load gets the stricter save rules. The accepted name lands in chosen_name,
    // which the overwrite test and the save read later.
    if (Snapshot_name_ok(name.substr(0, 100).c_str(), mode != SNAPSHOT_DIALOG_LOAD, chosen_name)) return true;
    ShowMessage(wizard_dialog, MB_OK | MB_ICONERROR, "@%s\n%s", Get_phrase(MPH_Input_Error), Get_phrase(MPH_Invalid_File_Name));
    return false;
}

bool Save_load_description_ok(int mode, const std::string& desc)
{
    const std::string typed = desc.substr(0, 130);
    if (mode == SNAPSHOT_DIALOG_LOAD) {
        // A load accepts any description, even an empty one, and only drops leading white space
        // and cuts it to 30 characters. Text of white space alone gives npos, which substr would
        // answer with an exception, hence the separate empty string.
        const size_t skip = typed.find_first_not_of(" \t\n\r\v\f");
        Copy(chosen_desc, sizeof chosen_desc, skip == std::string::npos ? std::string() : typed.substr(skip));
        return true;
    }
    if (Snapshot_description_ok(typed.c_str(), chosen_desc)) return true;
    ShowMessage(wizard_dialog, MB_OK | MB_ICONERROR, "@%s\n%s", Get_phrase(MPH_Input_Error),
                Get_phrase(MPH_Invalid_File_Description));
    return false;
}

// Tests the file named by chosen_name, so Save_load_name_ok must have accepted a name first.
bool Save_load_overwrites()
{
    char path[DB_PATH_SIZE + SNAPSHOT_NAME_SIZE + 1];
    std::snprintf(path, sizeof path, "%s%s.S38", szDbPath, chosen_name);
    uint32_t mtime = 0;
    int32_t size = 0;
    return File_stat(path, &mtime, &size) != 0;
}

std::string Save_load_overwrite_caption()
{
    return std::string(Get_phrase(MPH_Save_Database_to_Disk_File)) + ": " + chosen_name;
}

std::string Save_load_overwrite_text()
{
    return std::string(Get_phrase(MPH_OK_to_overwrite_existing_file)) + ": " + chosen_name;
}

// The checks run in the order name, description, overwrite, and the first that fails ends the call
// with the focus on the field to correct. done is set only after all of them have passed.
save_load_outcome Save_load_ok(int mode, const std::string& name, const std::string& desc, bool name_focused)
{
    const bool save = mode != SNAPSHOT_DIALOG_LOAD;
    save_load_outcome out;
    if (!Save_load_name_ok(mode, name)) {
        out.focus = save ? Save_load_focus::name : Save_load_focus::list;
        return out;
    }
    // OK pressed while in the name field only confirms the name and moves on to the description;
    // nothing is saved yet.
    if (name_focused) {
        out.focus = Save_load_focus::description;
        return out;
    }
    if (!Save_load_description_ok(mode, desc)) {
        out.focus = Save_load_focus::description;
        return out;
    }
    if (save && Save_load_overwrites()) {
        const int answer = ShowMessage(wizard_dialog, MB_OKCANCEL | MB_ICONQUESTION, "@%s\n%s",
                                       Save_load_overwrite_caption().c_str(), Save_load_overwrite_text().c_str());
        if (answer != IDOK) return out;
    }
    out.done = true;
    return out;
}

namespace {

// The end of the Save Database dialog with OK: the choice saved without trailer, and
// remembered (also after a failed save, whose box has said why).
void Save_the_choice()
{
    char name[SNAPSHOT_NAME_SIZE];
    NormalizeSnapshotName(name, chosen_name, true);
    if (name[0]) {
        // Snapshot_save may shorten the description in place, so it gets a copy and chosen_desc
        // stays unchanged.
        char desc[SNAPSHOT_DESC_MAX + 1];
        Copy(desc, sizeof desc, chosen_desc);
        Snapshot_save(name, desc, false);
    }
    RememberLastSnapshot(name[0] ? name : chosen_name);
}

}  // namespace

// Only a result of 1 from run_dialog leads to a save. A null run_dialog or a cancelled dialog
// saves nothing, and the return value is 1 in every case.
int Save_database_with_dialog(void* owner, int (*run_dialog)(void* owner, int mode))
{
    if (run_dialog && run_dialog(owner, SNAPSHOT_DIALOG_SAVE) == 1) Save_the_choice();
    return 1;
}

int Script_save_load_dialog(void* owner, int mode)
{
    save_load_view view;
    Save_load_open(&view, mode);
    // Gives the message boxes of Save_load_ok their owner; it is cleared again before returning.
    wizard_dialog = owner;
    static const char* const buttons[] = {"OK", "Cancel"};
    int result = 0;
    // Each round takes one scripted answer; without one the dialog takes Cancel, so it ends.
    while (!platform::Quit_requested()) {
        if (Script_dialog_answer(view.title.c_str(), buttons, 2) != 0) break;
        // Each round starts again from the view's texts, so an answer refused in one round is not
        // carried into the next.
        std::string name = view.name_text, desc = view.desc_text, typed;
        // Put into lower case because the save check refuses capital letters.
        if (Script_dialog_field(0, &typed)) name = Lower(typed);
        if (Script_dialog_field(1, &typed)) desc = typed;
        if (Save_load_ok(view.mode, name, desc, false).done) {
            result = 1;
            break;
        }
    }
    wizard_dialog = nullptr;
    return result;
}

namespace {

enum class Console_save_step { closed, name, description, overwrite };

struct console_save {
    Console_save_step step = Console_save_step::closed;
    save_load_view view;
    std::string name;  // as typed, lower case
};

// Kept between calls, because each console line arrives as a separate call of Console_save_answer.
console_save console;

// Asks for the next answer: what it takes, and the value the dialog offers for an empty line.
void Ask(Console_save_step step, const char* what, const std::string& offered)
{
    console.step = step;
    // The texts passed as what contain an opening parenthesis that the format closes.
    if (offered.empty()) PcPrintf("win38: %s; Esc and Enter cancel):\n", what);
    else PcPrintf("win38: %s; Enter takes %s; Esc and Enter cancel):\n", what, offered.c_str());
}

void Ask_name()
{
    Ask(Console_save_step::name, "File Name (1 to 8 of a-z, 0-9, - and _", console.view.name_text);
}

void Ask_description()
{
    const std::string& offered = console.view.desc_text;
    // An empty offer stays empty instead of becoming a pair of quotes, so that Ask leaves out
    // "Enter takes".
    Ask(Console_save_step::description, "Description (1 to 30 characters",
        offered.empty() ? offered : "\"" + offered + "\"");
}

// The answers the overwrite question takes, asked again until one of them comes.
constexpr const char* OVERWRITE_ANSWERS = "win38: answer OK (overwrite it) or CANCEL (choose again)\n";

// Drops blanks anywhere in the line, not just at its ends, so " o k" becomes "OK".
std::string Trimmed_word(const std::string& line)
{
    std::string word;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') word += c;
    return Upper(word);
}

}  // namespace

void Console_save_open()
{
    Save_load_open(&console.view, SNAPSHOT_DIALOG_SAVE);
    PcPrintf("win38: %s\n%s\n", console.view.title.c_str(), console.view.heading.c_str());
    // Works on a copy of each line: the view's own lines must keep their tabs, since Split depends
    // on them.
    for (std::string line : console.view.lines) {
        std::replace(line.begin(), line.end(), '\t', ' ');
        PcPrintf("  %s\n", line.c_str());
    }
    Ask_name();
}

bool Console_save_is_open() { return console.step != Console_save_step::closed; }

// Takes one line and moves the dialog on by one step. It returns asking while another answer is
// needed; leaving the switch by break means every check has passed and the save follows.
Console_save_state Console_save_answer(const std::string& typed)
{
    if (console.step == Console_save_step::closed) return Console_save_state::cancelled;
    std::string line = typed;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An Esc anywhere in the line cancels at any step, before anything is saved.
    if (line.find('\x1b') != std::string::npos) {
        console.step = Console_save_step::closed;
        return Console_save_state::cancelled;
    }
    switch (console.step) {
    case Console_save_step::name:
        // An empty line takes the name offered at opening. Typed names do not change
        // view.name_text, so a repeated question offers that same name again.
        console.name = line.empty() ? console.view.name_text : Lower(line);
        if (Save_load_name_ok(SNAPSHOT_DIALOG_SAVE, console.name)) Ask_description();
        else Ask_name();
        return Console_save_state::asking;
    case Console_save_step::description:
        // The description offered belongs to the file preselected at opening, even when another
        // name was typed.
        if (!Save_load_description_ok(SNAPSHOT_DIALOG_SAVE, line.empty() ? console.view.desc_text : line)) {
            Ask_description();
            return Console_save_state::asking;
        }
        if (Save_load_overwrites()) {
            console.step = Console_save_step::overwrite;
            PcPrintf("win38: %s\n%s\n%s", Save_load_overwrite_caption().c_str(), Save_load_overwrite_text().c_str(),
                     OVERWRITE_ANSWERS);
            return Console_save_state::asking;
        }
        break;
    case Console_save_step::overwrite: {
        const std::string word = Trimmed_word(line);
        if (word == "CANCEL") {
            // CANCEL here returns to the name question and keeps the dialog open, unlike Esc.
            Ask_name();
            return Console_save_state::asking;
        }
        if (word != "OK") {
            PcPrintf("%s", OVERWRITE_ANSWERS);
            return Console_save_state::asking;
        }
        break;
    }
    case Console_save_step::closed: break;
    }
    console.step = Console_save_step::closed;
    Save_the_choice();
    return Console_save_state::done;
}

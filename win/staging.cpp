// Loading a database or files into the connected controller; see staging.h.
//
// The steps' procedures fill the texts of their dialog from the phrases and talk to the
// controller's database task; the window (or the headless runner) only shows them and reports
// OK and Cancel. wizard_dialog names the open step, so a late reply reaches only the step that
// is open when it arrives.
#include "win/staging.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/load.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "diag/link_commands.h"
#include "flash/file_layer.h"
#include "ids/message_phrases.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/link_task.h"
#include "network/payload_order.h"
#include "platform/loop.h"
#include "testsupport/script.h"
#include "text/phrases.h"
#include "win/settings.h"
#include "win/snapshot_dialog.h"

// Drives the Load Database wizard and the Load Files queue. A step's procedure opens its record in
// wizard_dialog and open_step, and End_step clears both, so replies and timers can tell whether
// that step is still there. In the transfer step, OK sends 834, reply 835 reads the snapshot into
// staging_buffer and starts the period timer, and Send_block then cuts the buffer into numbered
// blocks until reply 837 or 839 ends the step. Load Files checks every chosen path first, sends
// one file command at once and leaves the others in load_queue, which Load_files_next empties one
// call at a time.
uint8_t staging_buffer[STAGING_BUFFER_SIZE];
int staging_next = 0;
int staging_end = 0;
uint8_t staging_block = 0;
char load_queue[LOAD_QUEUE_SLOTS][LOAD_PATH_SIZE];

namespace {

// Codes 834, 836 and 838 are orders to the controller. Only 835, 837 and 839 pass Is_staging_reply
// as its answers. 863 stays inside this unit, from the database task to itself.
enum : uint16_t {
    CODE_STAGING_START = 834,
    CODE_STAGING_READY = 835,
    CODE_STAGING_BLOCK = 836,
    CODE_STAGING_DONE = 837,
    CODE_STAGING_RESET = 838,
    CODE_STAGING_FAILED = 839,
    CODE_FILE_COMMAND = 863,
};
constexpr int UI_TASK = 201, DATABASE_TASK = 200;
constexpr uint8_t OPTION_STAGING = 2;
constexpr uint8_t FILE_SEND = 3;
// Field widths in the payload of 834, each with room for a closing NUL: 8 + 1 for the name and 30
// + 1 for the description.
constexpr int NAME_FIELD = 9, DESC_FIELD = 31;
constexpr unsigned BLOCK_DELAY_TIMER = 790, NEXT_FILE_TIMER = 791;
// How long a headless step waits for the controller before it gives up (loop time).
constexpr uint32_t HEADLESS_STEP_BOUND_MS = 20 * 60 * 1000;

Staging_host host{};
// The step of this code that is open. wizard_dialog is shared with the save and load dialog and is
// untyped, so a reply is delivered only while both name the same record.
staging_dialog* open_step = nullptr;

std::string Vformat(const char* fmt, va_list ap)
{
    char text[SHELL_TEXT_MAX + 1];
    Vformat_shell_text(text, fmt, ap);
    return text;
}

// A phrase used as the format of its arguments (the phrase file keeps every translation to
// the English conversions).
std::string Phrase(uint16_t id, ...)
{
    va_list ap;
    va_start(ap, id);
    std::string s = Vformat(Get_phrase(id), ap);
    va_end(ap);
    return s;
}

void Changed(staging_dialog* dlg)
{
    if (dlg->changed) dlg->changed(dlg);
}

void Open_step(staging_dialog* dlg)
{
    dlg->result = -1;
    dlg->ok_enabled = true;
    wizard_dialog = dlg;
    open_step = dlg;
}

// The single way out of a step. The first result stands and later calls return at once, so ended()
// runs once per opening. The shared pointers are cleared before ended() is told, because the
// record may be a local of the runner and must not stay reachable once the step is over.
void End_step(staging_dialog* dlg, int result)
{
    if (dlg->result >= 0) return;
    dlg->result = result;
    if (wizard_dialog == dlg) wizard_dialog = nullptr;
    if (open_step == dlg) open_step = nullptr;
    // Only the transfer step starts these timers. Killing both also drops a block that is numbered
    // but still in its 300 ms wait.
    if (dlg->step == STAGING_TRANSFER) {
        // The blocks stop with the step that owns their timer.
        platform::Kill_timer(STAGING_TIMER_ID);
        platform::Kill_timer(BLOCK_DELAY_TIMER);
    }
    if (dlg->ended) dlg->ended(dlg);
}

std::string Running_version()
{
    version_info info{};
    Db_version_info(&info, IMG_VERSION_CURRENT, -1);
    return info.text;
}

// Compares the texts of the running version and the chosen file's version. Equal texts give an
// empty note, which disappears without a gap in the "Version %s%s" of the choice texts.
std::string Upgrade_note()
{
    const std::string running = Running_version();
    return running != chosen_version ? Phrase(MPH_will_Upgrade_to, running.c_str()) : std::string();
}

// Gives text only while hist_state is above 3. tail is the phrase that completes the warning for
// the step at hand.
std::string History_warning(uint16_t tail)
{
    if (Db_getval(hist_state) <= 3) return "";
    return "\n\n" + Phrase(MPH_WARNING_t_All_Collected_Histor) + "\n" + Phrase(tail);
}

// The texts of the steps that the phrase table has no phrases for (English only): the
// description of the steps, and the choice as the transfer and the reset steps show it (unit,
// name, version, upgrade note, date, description, unit).
enum step_text_id : int { STEPS_TEXT, TRANSFER_CHOICE, RESET_CHOICE };
// TRANSFER_CHOICE and RESET_CHOICE are formats for the one snprintf in Choice_text. Both must keep
// the conversions in the order unit, name, version, note, date, description, unit.
const char* Step_text(int which)
{
    switch (which) {
    case STEPS_TEXT:
        return "The new database is loaded in three steps:\n"
               "  Step 1: choose the database file.\n"
               "  Step 2: transfer the file to the Staging Area of the QR7-MV430.\n"
               "  Step 3: reset the QR7-MV430 so that it starts with the new database.";
    case TRANSFER_CHOICE:
        return "QR7-MV430 Unit %d\nFile:  %s   Version %s%s\nSaved:  %s\nDescription:  %s\n\n"
               "The file is copied to the Staging Area of Unit %d; the unit keeps running with its "
               "present database until Step 3.";
    default:
        return "QR7-MV430 Unit %d\nFile:  %s   Version %s%s\nSaved:  %s\nDescription:  %s\n\n"
               "Unit %d resets and starts with the database of the Staging Area.";
    }
}

std::string Choice_text(int which)
{
    const std::string note = Upgrade_note();
    char text[SHELL_TEXT_MAX + 1];
    std::snprintf(text, sizeof text, Step_text(which), int(this_38_addr), chosen_name, chosen_version,
                  note.c_str(), chosen_date, chosen_desc, int(this_38_addr));
    return text;
}

// A buffer of pool 0, waiting one tick at a time (the loop runs meanwhile) until one is free.
task_msg* Wait_for_buffer()
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    return msg;
}

// Addresses are unit * 256 + task: the database task of unit 3 is 3 * 256 + 200 = 968. The message
// leaves with Route_message and is not used here afterwards. len may be 0, which sends a header
// with an empty payload, as the closing block of a stream can be.
void Send_to_controller(task_msg* msg, uint16_t code, uint8_t sequence, const void* payload, int len)
{
    Link_header(msg, code, uint16_t(this_unit_addr * 256 + UI_TASK),
                uint16_t(this_38_addr * 256 + DATABASE_TASK), 0, sequence, this_38_connport, 1,
                OPTION_STAGING);
    if (len > 0) std::memcpy(Msg_payload(msg), payload, size_t(len));
    Msg_set_len(msg, uint16_t(len));
    Route_message(msg);
}

// The error box of a refused step over the dialog: "@caption\nbody".
void Error_box(staging_dialog* dlg, const std::string& caption, const std::string& body)
{
    ShowMessage(dlg->window, MB_OK | MB_ICONERROR, "@%s\n%s", caption.c_str(), body.c_str());
}

// Reply 839: the controller's text (when it sent one) under "Operation Cancelled".
void Refused(staging_dialog* dlg, task_msg* msg)
{
    // The length is capped at the payload size and the text then cut at its first NUL, so the
    // controller may send it with or without a terminator. A reply without payload closes the step
    // with no box.
    const int len = Msg_len(msg) < TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : TASK_MSG_MAX_PAYLOAD;
    std::string text(reinterpret_cast<const char*>(Msg_payload(msg)), size_t(len));
    text = text.substr(0, text.find('\0'));
    if (len > 0) Error_box(dlg, Phrase(MPH_Operation_Cancelled), text);
    End_step(dlg, 0);
}

// Sends the block whose number StagingTimerProc has just set. Number 0 means that no block is due,
// and a null wizard_dialog that the step has gone.
void Send_block()
{
    if (!wizard_dialog || staging_block == 0) return;
    task_msg* msg = Wait_for_buffer();
    const int left = staging_end - staging_next;
    // A full block while at least 528 bytes are left, else the rest, and never a negative length.
    // A stream of 1000 bytes goes out as 528 and 472.
    const int n = left < STAGING_BLOCK_SIZE ? (left > 0 ? left : 0) : STAGING_BLOCK_SIZE;
    if (Mon47Load) PcPrintf("Sending Staging block %d; len=%d\n", int(staging_block), n);
    Send_to_controller(msg, CODE_STAGING_BLOCK, staging_block, staging_buffer + staging_next, n);
    staging_next += STAGING_BLOCK_SIZE;
    // The test is "past the end", not "at the end", so a stream always closes with a block shorter
    // than 528. With 1056 bytes, staging_next equals staging_end after block 2 and the timer runs
    // on; block 3 then goes out with length 0 and stops it. Even a full buffer needs only 250
    // blocks and this empty one, so the number fits its uint8_t.
    if (staging_next > staging_end) {
        staging_block = 0;
        platform::Kill_timer(STAGING_TIMER_ID);
    }
}

// Reads the chosen snapshot into the staging buffer; false (file closed) on any failure.
bool Stage_chosen_file()
{
    if (!Folder_file_name(chosen_name)) return false;
    // The name is joined directly to szDbPath, which therefore has to bring its own separator at
    // the end.
    const std::string path = std::string(szDbPath) + chosen_name + ".S38";
    const int f = File_open(path.c_str(), 0);
    if (f < 0) return false;
    char desc[DESC_FIELD + 1] = {};
    const int got = File_read(f, desc, DESC_FIELD);
    // A snapshot begins with its description and a NUL. Finding no NUL within the bytes read makes
    // desc_len equal to got, and an empty or failed read leaves got at 0 or below; the next line
    // refuses both.
    const size_t desc_len = got > 0 ? strnlen(desc, size_t(got)) : size_t(DESC_FIELD);
    bool ok = got > 0 && desc_len < size_t(got) && desc_len <= size_t(SNAPSHOT_DESC_MAX);
    // The stream starts right after the NUL: a description of 7 characters puts it at offset 8.
    ok = ok && File_seek(f, int32_t(desc_len + 1), 0) == int32_t(desc_len + 1);
    // Goes in as the room in staging_buffer and is taken afterwards as the end of the stream.
    int32_t length = STAGING_BUFFER_SIZE;
    ok = ok && Db_xfer_file(f, staging_buffer, &length, 1) == AOK;
    File_close(f);
    if (!ok) return false;
    // Every transfer starts from number 0 and offset 0, so the first period of the timer makes
    // block 1. These are set only after the whole file has been read.
    staging_block = 0;
    staging_next = 0;
    staging_end = length;
    return true;
}

void Start_blocks()
{
    // A missing, zero or negative setting falls back to 2000 ms.
    int32_t period = Ini_get_int("Win 38", "UPTIME");
    if (period <= 0) period = STAGING_DEFAULT_PERIOD_MS;
    platform::Set_timer(STAGING_TIMER_ID, uint32_t(period),
                        [](unsigned id) { StagingTimerProc(nullptr, 0, id, platform::Tick_count()); });
}

bool Is_staging_reply(task_msg* msg)
{
    const uint16_t c = Msg_code(msg);
    return Msg_kind(msg) == MSG_KIND_DATA &&
           (c == CODE_STAGING_READY || c == CODE_STAGING_DONE || c == CODE_STAGING_FAILED);
}

// The payload is four bytes with the command in the first, then the path and its NUL. A path of 20
// characters gives a length of 4 + 20 + 1 = 25. Source and destination are both this unit's
// database task.
void Send_file_command(const char* path)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) {
        PcPrintf("Unable to get buffer\n");
        return;
    }
    const size_t n = strnlen(path, LOAD_PATH_SIZE - 1);
    Link_header(msg, CODE_FILE_COMMAND, uint16_t(this_unit_addr * 256 + DATABASE_TASK),
                uint16_t(this_unit_addr * 256 + DATABASE_TASK), 0, 0, this_38_connport, 1, 0);
    uint8_t* p = Msg_payload(msg);
    std::memset(p, 0, 4);
    p[0] = FILE_SEND;
    std::memcpy(p + 4, path, n);
    p[4 + n] = 0;
    Msg_set_len(msg, uint16_t(4 + n + 1));
    Route_message(msg);
}

// Stops at one character, so a folder that is only "/" keeps it.
std::string Without_trailing_separator(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

// A chosen path of the database folder: the folder itself, then a plain file name.
bool In_data_folder(const std::string& path)
{
    const std::string folder = szDbPath;
    // The prefix is compared character by character, case included. A path shorter than the folder
    // fails here, so the offset in the next line stays inside the string.
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return Folder_file_name(path.c_str() + folder.size());
}

// The headless form of the multiple open-file dialog: the script's answer names the files
// (relative to the database folder), one per field.
bool Headless_choose_files(void*, const char* title, char* result, int size)
{
    static const char* const buttons[] = {"OK", "Cancel"};
    if (Script_dialog_answer(title, buttons, 2) != 0) return false;
    std::vector<std::string> names;
    std::string field;
    for (int i = 0; Script_dialog_field(i, &field); ++i) names.push_back(field);
    if (names.empty()) return false;
    // Has the same form as the windowed dialog's result: one file as a full path, several as the
    // folder without its last separator followed by the names, parted by spaces. ChooseLoadFiles
    // takes it apart again.
    std::string text = names.size() == 1 ? std::string(szDbPath) + names[0]
                                         : Without_trailing_separator(szDbPath);
    if (names.size() > 1)
        for (const std::string& n : names) text += " " + n;
    std::snprintf(result, size_t(size), "%s", text.c_str());
    return true;
}

int Headless_choose_file(void*)
{
    save_load_view view;
    Save_load_open(&view, SNAPSHOT_DIALOG_LOAD);
    static const char* const buttons[] = {"OK", "Cancel"};
    if (Script_dialog_answer(view.title.c_str(), buttons, 2) != 0) return 0;
    std::string typed;
    // Without a scripted name the first list line is taken. A scripted name has to match a line's
    // text before the tab, upper or lower case alike, and leaves -1 when none does.
    int line = view.lines.empty() ? -1 : 0;
    if (Script_dialog_field(0, &typed)) {
        line = -1;
        for (size_t i = 0; i < view.lines.size(); ++i) {
            std::string name = view.lines[i].substr(0, view.lines[i].find('\t'));
            if (strcasecmp(name.c_str(), typed.c_str()) == 0) line = int(i);
        }
    }
    if (line < 0) {
        ShowMessage(nullptr, MB_OK | MB_ICONERROR, "@%s\n%s: %s", Get_phrase(MPH_Input_Error), Get_phrase(MPH_Invalid_File_Name), typed.c_str());
        return 0;
    }
    // Sets chosen_name and the other chosen_ fields that the transfer step reads.
    Save_load_select(&view, line);
    return 1;
}

// Indexed by staging_step, so the order must follow its values 1 to 3. Entry 0 is null, which is
// why a step number is checked before it is used here.
bool (*const step_procs[])(staging_dialog*, int, task_msg*) = {
    nullptr, OpeningScreenDlgProc, StagingTransferDlgProc, StagingResetDlgProc};

}  // namespace

bool OpeningScreenDlgProc(staging_dialog* dlg, int event, task_msg*)
{
    switch (event) {
    case STAGING_EV_OPEN:
        Open_step(dlg);
        dlg->title = Phrase(MPH_Load_Database_to_QR7_MV430_Uni, int(this_38_addr));
        dlg->text = Step_text(STEPS_TEXT) + History_warning(MPH_t_t_will_be_lost_when_you_exec);
        dlg->question = Phrase(MPH_OK_to_proceed_to_Step_1_of_the);
        Changed(dlg);
        return true;
    case STAGING_EV_OK: End_step(dlg, 1); return true;
    case STAGING_EV_CANCEL: End_step(dlg, 0); return true;
    default: return false;
    }
}

bool StagingTransferDlgProc(staging_dialog* dlg, int event, task_msg* msg)
{
    switch (event) {
    case STAGING_EV_OPEN:
        Open_step(dlg);
        dlg->title = Phrase(MPH_Step_2_of_3_Transfer_File_to_t);
        dlg->text = Choice_text(TRANSFER_CHOICE);
        dlg->question = Phrase(MPH_OK_to_transfer_to_the_Staging, chosen_name, int(this_38_addr));
        Changed(dlg);
        return true;
    case STAGING_EV_OK: {
        // OK counts once per opening: a second one while the controller prepares would send 834
        // again.
        if (!dlg->ok_enabled) return false;
        dlg->ok_enabled = false;
        dlg->question = Phrase(MPH_QR7_MV430_Unit_is_preparing_fo, int(this_38_addr));
        Changed(dlg);
        // The name and description of the choice are also noted in the database image. Clearing
        // the fields first removes the tail of a longer earlier name, and copying at most size - 1
        // bytes keeps a NUL at the end.
        std::memset(db_image + IMG_LD_FILENAME, 0, IMG_LD_FILENAME_SIZE);
        std::memset(db_image + IMG_LD_FILEDESC, 0, IMG_LD_FILEDESC_SIZE);
        std::memcpy(db_image + IMG_LD_FILENAME, chosen_name, strnlen(chosen_name, IMG_LD_FILENAME_SIZE - 1));
        std::memcpy(db_image + IMG_LD_FILEDESC, chosen_desc, strnlen(chosen_desc, IMG_LD_FILEDESC_SIZE - 1));
        // 40 zeroed bytes, with the name at 0 and the description at 9. Both copies stop one byte
        // short of their field, so each ends with a NUL.
        uint8_t payload[NAME_FIELD + DESC_FIELD] = {};
        std::memcpy(payload, chosen_name, strnlen(chosen_name, NAME_FIELD - 1));
        std::memcpy(payload + NAME_FIELD, chosen_desc, strnlen(chosen_desc, DESC_FIELD - 1));
        // The step stays open after this. The file is not read until the controller answers 835.
        Send_to_controller(Wait_for_buffer(), CODE_STAGING_START, 0, payload, int(sizeof payload));
        return true;
    }
    case STAGING_EV_CANCEL: End_step(dlg, 0); return true;
    case STAGING_EV_REPLY:
        if (!msg) return false;
        if (Msg_code(msg) == CODE_STAGING_READY) {
            dlg->question = Phrase(MPH_Transferring_to_Staging_Area_o, chosen_name, int(this_38_addr));
            Changed(dlg);
            // Any failure to read the file ends the step before the timer starts, so no block of
            // it is sent.
            if (!Stage_chosen_file()) {
                Error_box(dlg, Phrase(MPH_File_Error), Phrase(MPH_Transfer_cancelled) + " -- " + Phrase(MPH_Invalid_file) + ": " + chosen_name + ".S38");
                End_step(dlg, 0);
                return true;
            }
            Start_blocks();
            return true;
        }
        if (Msg_code(msg) == CODE_STAGING_DONE) {
            End_step(dlg, 1);
            return true;
        }
        if (Msg_code(msg) == CODE_STAGING_FAILED) {
            Refused(dlg, msg);
            return true;
        }
        return false;
    default: return false;
    }
}

bool StagingResetDlgProc(staging_dialog* dlg, int event, task_msg* msg)
{
    switch (event) {
    case STAGING_EV_OPEN:
        Open_step(dlg);
        dlg->title = Phrase(MPH_Step_3_of_3_Reset_QR7_MV430_Un, int(this_38_addr));
        dlg->text = Choice_text(RESET_CHOICE) + History_warning(MPH_t_t_will_be_lost_when_you_exe_3365) + "\n\n\n" + Phrase(MPH_THIS_IS_YOUR_FINAL_CHANCE_TO_C);
        dlg->question = Phrase(MPH_OK_to_Reset_QR7_MV430_Unit_now, int(this_38_addr));
        Changed(dlg);
        return true;
    case STAGING_EV_OK:
        if (!dlg->ok_enabled) return false;
        dlg->ok_enabled = false;
        // The step stays open after the order. Of the replies it uses only 839, which shows the
        // controller's text and ends it with 0.
        Send_gateway_message(CODE_STAGING_RESET, nullptr, UI_TASK, DATABASE_TASK);
        dlg->question = Phrase(MPH_QR7_MV430_Unit_is_Resetting_an, int(this_38_addr));
        Changed(dlg);
        return true;
    case STAGING_EV_CANCEL: End_step(dlg, 0); return true;
    case STAGING_EV_REPLY:
        if (msg && Msg_code(msg) == CODE_STAGING_FAILED) {
            Refused(dlg, msg);
            return true;
        }
        return false;
    default: return false;
    }
}

void StagingTimerProc(void*, unsigned, unsigned, uint32_t)
{
    // With no dialog open the timer has nothing to feed and removes itself.
    if (!wizard_dialog) {
        platform::Kill_timer(STAGING_TIMER_ID);
        return;
    }
    // A block still waiting for its 300 ms: this period passes without a new one.
    if (platform::Timer_is_set(BLOCK_DELAY_TIMER)) return;
    // The number is raised here and the block sent 300 ms later. With a period of 2000 ms, block 1
    // is numbered at 2000 and sent at 2300, block 2 at 4000 and 4300.
    ++staging_block;
    platform::Set_timer(BLOCK_DELAY_TIMER, STAGING_BLOCK_WAIT_MS, [](unsigned id) {
        // Ends the wait before sending, so the next period finds BLOCK_DELAY_TIMER clear and may
        // number another block.
        platform::Kill_timer(id);
        Send_block();
    });
}

void Staging_take_reply(task_msg* msg)
{
    // A late reply, or one arriving while another dialog holds wizard_dialog, is passed over and
    // only its buffer released.
    if (msg && Is_staging_reply(msg) && wizard_dialog && open_step == wizard_dialog) {
        staging_dialog* dlg = open_step;
        step_procs[dlg->step](dlg, STAGING_EV_REPLY, msg);
    }
    if (msg) Release_buffer(msg, dbintid);
}

// Keeps a copy, so the caller's record may go, but the functions it points to must stay callable.
void Set_staging_host(const Staging_host& h) { host = h; }

// The record lives on this stack frame. Each way out after the opening therefore goes through a
// result or a Cancel event, which takes it out of wizard_dialog and open_step before the return.
int Run_staging_step_headless(void* owner, int step)
{
    if (step < STAGING_OPENING || step > STAGING_RESET) return 0;
    staging_dialog dlg;
    dlg.step = step;
    dlg.window = owner;
    step_procs[step](&dlg, STAGING_EV_OPEN, nullptr);
    PcPrintf("%s\n%s\n%s\n", dlg.title.c_str(), dlg.text.c_str(), dlg.question.c_str());
    static const char* const buttons[] = {"OK", "Cancel"};
    if (Script_dialog_answer(dlg.title.c_str(), buttons, 2) != 0) {
        step_procs[step](&dlg, STAGING_EV_CANCEL, nullptr);
        return 0;
    }
    step_procs[step](&dlg, STAGING_EV_OK, nullptr);
    const uint32_t start = platform::Tick_count();
    while (dlg.result < 0 && !platform::Quit_requested()) {
        // The unsigned difference stays right when the tick count wraps round. The bound is
        // 1,200,000 ms, counted from just after OK.
        if (platform::Tick_count() - start >= HEADLESS_STEP_BOUND_MS) {
            PcPrintf("ERROR: %s: no answer of unit %d, cancelled\n", dlg.title.c_str(), int(this_38_addr));
            step_procs[step](&dlg, STAGING_EV_CANCEL, nullptr);
            break;
        }
        // Replies and timers run inside this call and set dlg.result through End_step. The short
        // target brings control back to check the bound and a quit request.
        platform::Pump_until(platform::Tick_count() + 1000);
    }
    // Reached with no result when the program is quitting; the Cancel also stops the block timers.
    if (dlg.result < 0) step_procs[step](&dlg, STAGING_EV_CANCEL, nullptr);
    return dlg.result;
}

int LoadDatabaseWizard(void* owner)
{
    // Returns 1 on every path, so the value does not tell whether a database was loaded.
    if (!Is_gateway_mode()) return 1;
    auto run_step = host.run_step ? host.run_step : Run_staging_step_headless;
    auto choose_file = host.choose_file ? host.choose_file : Headless_choose_file;
    if (run_step(owner, STAGING_OPENING) != 1) return 1;
    if (choose_file(owner) != 1) return 1;
    // The choice has to be complete by now, because this step shows chosen_name and its companions
    // and reads the file they name.
    if (run_step(owner, STAGING_TRANSFER) != 1) return 1;
    run_step(owner, STAGING_RESET);
    return 1;
}

void ChooseLoadFiles(void* owner)
{
    // The queue and a pending 5 s wait are dropped before the dialog is shown, so a Cancel
    // discards them too.
    std::memset(load_queue, 0, sizeof load_queue);
    platform::Kill_timer(NEXT_FILE_TIMER);
    const std::string title = Phrase(MPH_Choose_file_s_to_send_to_QR7_M, int(this_38_addr));
    char result[LOAD_FILE_RESULT_SIZE] = "";
    auto choose = host.choose_files ? host.choose_files : Headless_choose_files;
    if (!choose(owner, title.c_str(), result, int(sizeof result))) return;

    std::vector<std::string> words;
    // One word is a full path. With more, the first is the folder and the rest are names in it.
    for (char* w = std::strtok(result, " "); w; w = std::strtok(nullptr, " ")) words.emplace_back(w);
    if (words.empty()) return;
    std::vector<std::string> paths;
    if (words.size() > 1) {
        // The folder comes without its last separator; the database folder's own form is kept.
        const size_t n = std::strlen(szDbPath);
        const char separator = n > 0 && (szDbPath[n - 1] == '/' || szDbPath[n - 1] == '\\') ? szDbPath[n - 1] : '\\';
        const std::string folder = words[0] + separator;
        for (size_t i = 1; i < words.size() && paths.size() < size_t(LOAD_QUEUE_SLOTS); ++i)
            paths.push_back(folder + words[i]);
    } else {
        paths.push_back(words[0]);
    }
    // Only files of the database folder go to the controller; a path too long for a slot
    // would be cut into another name.
    for (const std::string& p : paths) {
        // All paths are checked before anything is queued or sent, so one bad name refuses the
        // whole choice.
        if (!In_data_folder(p) || p.size() >= size_t(LOAD_PATH_SIZE)) {
            ShowMessage(owner, MB_OK | MB_ICONERROR, "@%s\n%s: %s", Get_phrase(MPH_Input_Error), Get_phrase(MPH_Invalid_File_Name), p.c_str());
            return;
        }
    }
    // For A, B and C, C is sent now while A and B wait in slots 0 and 1 and follow in that order.
    // At most 100 paths are kept, so no more than 99 slots are filled.
    const std::string now = paths.back();
    for (size_t i = 0; i + 1 < paths.size(); ++i)
        std::snprintf(load_queue[i], LOAD_PATH_SIZE, "%s", paths[i].c_str());
    if (paths.size() > 1) PcPrintf("multi files selected: %s\n", now.c_str());
    else PcPrintf("single file selected: %s\n", now.c_str());
    Send_file_command(now.c_str());
}

void Load_files_next()
{
    int slot = 0;
    while (slot < LOAD_QUEUE_SLOTS && load_queue[slot][0] == 0) ++slot;
    if (slot == LOAD_QUEUE_SLOTS) return;
    // Static because the timer's function captures nothing and runs after this one has returned.
    static char path[LOAD_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", load_queue[slot]);
    // The slot is freed when its wait begins, so the next call moves on to the following file.
    load_queue[slot][0] = 0;
    platform::Set_timer(NEXT_FILE_TIMER, LOAD_NEXT_FILE_WAIT_MS, [](unsigned id) {
        platform::Kill_timer(id);
        Send_file_command(path);
    });
}

std::string Load_files_folder()
{
    char host_path[4096];
    if (platform::Map_path(szDbPath, host_path, sizeof host_path) < 0) return "";
    return host_path;
}

bool Load_files_result(const std::vector<std::string>& host_paths, char* result, int size)
{
    if (host_paths.empty() || size <= 0) return false;
    std::string folder = Load_files_folder();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::vector<std::string> names;
    for (const std::string& p : host_paths) {
        const size_t slash = p.find_last_of('/');
        // Only files directly in the folder count as inside. With folder /data/db, /data/db/X.S38
        // becomes X.S38, while /data/db/sub/X.S38 keeps its whole path.
        const bool inside = slash != std::string::npos && p.compare(0, slash, folder) == 0 && slash == folder.size();
        names.push_back(inside ? p.substr(slash + 1) : p);
    }
    std::string text = names.size() == 1 ? std::string(szDbPath) + names[0] : Without_trailing_separator(szDbPath);
    // A slash left in the name marks a path from outside the folder. It is passed on unchanged,
    // not joined to szDbPath, so that In_data_folder can refuse it.
    if (names.size() == 1 && names[0].find('/') != std::string::npos) text = names[0];
    if (names.size() > 1)
        for (const std::string& n : names) text += " " + n;
    std::snprintf(result, size_t(size), "%s", text.c_str());
    return true;
}

// Sets just these two members and leaves the rest of the record as the caller filled it.
void Install_staging_services(Shell_services* services)
{
    services->forward_staging_reply = Staging_take_reply;
    services->send_next_load_file = Load_files_next;
}

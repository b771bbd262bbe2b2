// Loading a database or files into the controller a gateway is connected to.
//
// Load Database is a wizard of four modal steps: the opening screen, the choice of a snapshot
// file (the load dialog of win/snapshot_dialog.h), the transfer of the file's stream into the
// controller's staging area (834, then blocks 836 paced by a window timer, the controller
// answering 835, 837 or 839), and the order to reset the controller onto the staged database
// (838). Load Files sends one or more chosen files to the controller through the gateway's
// own database task (863), the last chosen at once and the others from a queue, each 5 s after
// the previous one has finished.
//
// The steps' logic lives here without a window system: each step is a `staging_dialog` record
// driven by its dialog procedure (open, OK, Cancel, a reply), which fills the texts the window
// shows and sets the result when the step ends. The Qt dialogs (win/qt/staging_dialogs.h) and
// the headless runner (answered by the test script) are the glue around it. Every file the
// user names is confined to the database folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct task_msg;

inline constexpr int STAGING_BUFFER_SIZE = 132000;   // 250 blocks of 528
inline constexpr int STAGING_BLOCK_SIZE = 528;
inline constexpr unsigned STAGING_TIMER_ID = 789;
inline constexpr int STAGING_DEFAULT_PERIOD_MS = 2000;  // "UPTIME" of section "Win 38"
inline constexpr int STAGING_BLOCK_WAIT_MS = 300;       // plain wait before each block
inline constexpr int LOAD_QUEUE_SLOTS = 100;
inline constexpr int LOAD_PATH_SIZE = 261;              // 260 characters and the NUL
inline constexpr int LOAD_NEXT_FILE_WAIT_MS = 5000;
inline constexpr int LOAD_FILE_RESULT_SIZE = 1000;      // the file dialog's result buffer

// The staging stream of the chosen file and the blocks sent of it.
extern uint8_t staging_buffer[STAGING_BUFFER_SIZE];
extern int staging_next;      // offset of the next block in staging_buffer
extern int staging_end;       // end of the stream in staging_buffer
extern uint8_t staging_block; // number of the last block sent; 0 before the first
// Files still to be sent by Load Files: full paths, empty slots "".
extern char load_queue[LOAD_QUEUE_SLOTS][LOAD_PATH_SIZE];

// The steps of the wizard that this file drives (the file choice is dialog 101).
enum staging_step : int { STAGING_OPENING = 1, STAGING_TRANSFER = 2, STAGING_RESET = 3 };
// What a step's procedure is told.
enum staging_event : int { STAGING_EV_OPEN, STAGING_EV_OK, STAGING_EV_CANCEL, STAGING_EV_REPLY };

// One open step: its texts (title, text 115, question 116), whether "OK" is enabled, and its
// result (-1 while it is open, then 1 or 0).
struct staging_dialog {
    int step = STAGING_OPENING;
    std::string title, text, question;
    bool ok_enabled = true;
    int result = -1;
    // The window showing the step (null headless); changed() is called after its texts change
    // and ended() when the result is set. Either may be null.
    void* window = nullptr;
    void (*changed)(staging_dialog*) = nullptr;
    void (*ended)(staging_dialog*) = nullptr;
};

// The dialog procedures of the three steps: handle one event (a reply arrives as its task_msg,
// which they only read). Each sets wizard_dialog to the step when it opens and clears it when
// the step ends. Return true when the event was used.
bool OpeningScreenDlgProc(staging_dialog* dlg, int event, task_msg* msg);
bool StagingTransferDlgProc(staging_dialog* dlg, int event, task_msg* msg);
bool StagingResetDlgProc(staging_dialog* dlg, int event, task_msg* msg);

// One period of the staging timer: the next block goes out 300 ms later (on a loop timer, so
// nothing stops meanwhile); the timer stops after the last block.
void StagingTimerProc(void* window, unsigned message, unsigned timer_id, uint32_t time);

// A reply 835, 837 or 839 of the controller, as the database task hands it on through
// ForwardStagingReply (kernel/shell.h): given to the step that is open (ignored when none of
// the staging steps is), then the buffer is released for the database task in every case.
void Staging_take_reply(task_msg* msg);

// How the steps are shown. run_step runs a step modally and returns its result; choose_file
// runs the load dialog (101) and returns 1 with the choice set; choose_files runs the platform's
// multiple open-file dialog with the title into result ("folder name name ..." or one path;
// false on Cancel). Null members fall back to the headless forms, answered by the test script.
struct Staging_host {
    int (*run_step)(void* owner, int step);
    int (*choose_file)(void* owner);
    bool (*choose_files)(void* owner, const char* title, char* result, int size);
};
void Set_staging_host(const Staging_host& host);

// Runs one step modally without a window: the script answers its box ("OK" or "Cancel"), then
// the loop runs until the step ends (a reply, the blocks, a failure). A step left waiting for
// the controller longer than the bound of the headless run is cancelled with an error trace.
int Run_staging_step_headless(void* owner, int step);

// For the windowed file dialog of Load Files: the host path of the database folder, and the
// dialog's result text built from the chosen host paths (files of the database folder by their
// names; any other keeps its path, which Load Files then refuses). False for no path.
std::string Load_files_folder();
bool Load_files_result(const std::vector<std::string>& host_paths, char* result, int size);

// The File menu's Load Database (gateway mode only): the four steps in order, stopping at the
// first that does not end with 1. Returns 1.
int LoadDatabaseWizard(void* owner);

// The File menu's Load Files: the choice of files, then the last chosen is sent at once and
// the others are queued (a new choice discards what was left).
void ChooseLoadFiles(void* owner);
// The previous file has been sent (SendNextLoadFile of kernel/shell.h): after 5 s the next
// queued file goes out. The 5 s run on a loop timer, so tasks and the link go on meanwhile.
void Load_files_next();

// The shell services this file serves (forward_staging_reply, send_next_load_file).
struct Shell_services;
void Install_staging_services(Shell_services* services);

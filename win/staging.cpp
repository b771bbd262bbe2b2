// Loading a database or files into the connected controller; see staging.h.
#include "win/staging.h"

#include "kernel/shell.h"

uint8_t staging_buffer[STAGING_BUFFER_SIZE];
int staging_next = 0;
int staging_end = 0;
uint8_t staging_block = 0;
char load_queue[LOAD_QUEUE_SLOTS][LOAD_PATH_SIZE];

bool OpeningScreenDlgProc(staging_dialog*, int, task_msg*) { return false; }
bool StagingTransferDlgProc(staging_dialog*, int, task_msg*) { return false; }
bool StagingResetDlgProc(staging_dialog*, int, task_msg*) { return false; }
void StagingTimerProc(void*, unsigned, unsigned, uint32_t) {}
void ForwardStagingReply(task_msg*) {}
void Set_staging_host(const Staging_host&) {}
int Run_staging_step_headless(void*, int) { return 0; }
int LoadDatabaseWizard(void*) { return 1; }
void ChooseLoadFiles(void*) {}
void SendNextLoadFile() {}
void Install_staging_services(Shell_services* services)
{
    services->forward_staging_reply = ForwardStagingReply;
    services->send_next_load_file = SendNextLoadFile;
}

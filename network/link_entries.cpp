// The link tasks of the desktop edition; see link_entries.h.
#include "network/link_entries.h"

uint32_t link_bad_records = 0;
void R232_task(task_msg*) {}
void ETHR_task(task_msg*) {}
void MODM_task(task_msg*) {}
void R485_task(task_msg*) {}
void SMGH_task(task_msg*) {}
void Empty_link_task(task_msg*) {}
void Link_tasks_install() {}
int Link_record_from_message(task_msg*, uint8_t*) { return 0; }
int Link_receive(const uint8_t*, size_t) { return -1; }
int Parse_ip_address(const char*, uint32_t*) { return -1; }
int Format_ip_address(uint32_t, char*) { return -1; }
bool Using_dns() { return false; }
void Join_host_name(const char*, const char*, char*, size_t) {}

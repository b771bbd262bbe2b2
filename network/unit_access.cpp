// Unit information and remote parameter access; see unit_access.h.
#include "network/unit_access.h"

void Serve_param_read(task_msg*) {}
void Serve_param_write(task_msg*) {}
void Serve_unit_info(task_msg*) {}
void Serve_controller_list_read(task_msg*) {}
void Serve_controller_list_write(const task_msg*) {}
void Serve_flash_start(task_msg*) {}
void Serve_flash_end() {}

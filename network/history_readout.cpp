// History read-out over the link; see history_readout.h.
#include "network/history_readout.h"

void Run_history_command(task_msg*) {}
void Receive_history_transaction(const task_msg*) {}
void Reset_history_readout() {}

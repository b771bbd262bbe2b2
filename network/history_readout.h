// History read-out over the link: a text command to a controller's link task (826), answered
// as a numbered series of transactions (827): the echo (254), one history page each (0, 1,
// ...), and the end (255) with an error text when it failed. READHIST is the one command.
#pragma once

struct task_msg;

// 826 on a controller: the buffer becomes the end transaction and is routed back by the
// caller; the echo and the pages go out before it.
void Run_history_command(task_msg* msg);
// 827 on the requester.
void Receive_history_transaction(const task_msg* msg);
// Forgets the running command (the task start).
void Reset_history_readout();

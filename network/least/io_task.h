// The I/O task IOID in its least working form: started twice like the other tasks, it runs the
// periodic I/O jobs on a timer of 7 ticks, each when its countdown (loaded from its interval
// parameter, in ticks; 0 disables the job) runs out. Of the seven jobs only the calculated points
// (syst_calc_point_interval) and the no-update time-outs (syst_chk_offline_interval) do work;
// the node simulation jobs do nothing, and node messages are released unanswered.
#pragma once

struct task_msg;

void Ioid_task(task_msg* msg);
// Sets the task entry and forgets the timer and the countdowns (the firmware start).
void Ioid_install();

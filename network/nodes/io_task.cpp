// The I/O task in its least working form; see io_task.h.
#include "network/nodes/io_task.h"

#include <cmath>

#include "Database/db_access.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "site/io_timeouts.h"
#include "site/misc_points.h"

namespace {

constexpr int IOID_TASK_ID = 213;
constexpr int TICKS_PER_ROUND = 7;
constexpr int JOBS = 7;

// The interval parameter of each job, in the order the jobs run.
const uint16_t job_interval[JOBS] = {
    syst_input_node_interval, syst_octl_msg_interval,   syst_calc_point_interval,
    syst_output_node_interval, syst_bcast_send_interval, syst_chk_offline_interval,
    syst_alm_echelon_interval,
};

struct io_state {
    int timer_id;
    int starts;
    int countdown[JOBS];
};
io_state io;

int Interval(int job)
{
    const float v = Db_getfval(job_interval[job]);
    return std::isfinite(v) && v > 0.0f ? int(std::lround(v)) : 0;
}

void Run_job(int job)
{
    switch (job) {
    case 2: Misc_io_update(); break;
    case 5: Io_update_timeouts(); break;
    default: break;  // the node simulation jobs
    }
}

void Ioid_tick(int timer_id) { Send_timer_tick(timer_id, iohanid, 3); }

void Start_message()
{
    if (io.timer_id <= 0 && Create_timer(&io.timer_id, 0, Ioid_tick) != 0) {
        PcPrintf("ERROR: IOID task: no timer slot free, I/O jobs not started\n");
        io.timer_id = 0;
        return;
    }
    if (++io.starts < 2) return;
    for (int j = 0; j < JOBS; ++j) io.countdown[j] = Interval(j);
    Start_timer(io.timer_id, TICKS_PER_ROUND);
}

void Round()
{
    for (int j = 0; j < JOBS; ++j) {
        const int interval = Interval(j);
        if (interval == 0) continue;
        io.countdown[j] -= TICKS_PER_ROUND;
        if (io.countdown[j] <= 0) {
            Run_job(j);
            io.countdown[j] = interval;
        }
    }
    Start_timer(io.timer_id, TICKS_PER_ROUND);
}

}  // namespace

void Ioid_task(task_msg* msg)
{
    Mark_task_running(IOID_TASK_ID);
    if (msg && !Is_gateway_mode()) {
        switch (Msg_kind(msg)) {
        case MSG_KIND_START: Start_message(); break;
        case MSG_KIND_TIMER: Round(); break;
        default: break;
        }
    }
    Release_buffer(msg, IOID_TASK_ID);
}

void Ioid_install()
{
    if (io.timer_id > 0) Delete_timer(io.timer_id);
    io = io_state{};
    Set_task_entry(iohanid, Ioid_task);
}

void Ioid_timer_callback(int) {}
void Ioid_create_timer() {}
void Ioid_start_timer(int) {}
void Update_input_nodes() {}
void Update_output_nodes() {}
void Update_octl_nodes() {}
void Update_broadcast_points() {}
void Clear_node_statuses() {}
void Init_io_simulation() {}
bool Node_file_name(int, int, char*, int) { return false; }

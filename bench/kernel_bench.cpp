// Costs of the task kernel: one asynchronous send round trip to a more urgent task, and one
// insert and run against a nearly full pending queue (the worst shifting case).
#include <benchmark/benchmark.h>

#include "bench/quiet_kernel.h"

#include <cstdarg>

#include "Database/defaults.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

namespace {

void Releasing_entry(task_msg* msg)
{
    Mark_task_running(rtcid);
    Release_buffer(msg, rtcid);
}

void Fresh_kernel()
{
    bench::Quiet_kernel();
    Set_task_entry(rtcid, Releasing_entry);
    Set_task_entry(boolid, Releasing_entry);
    Kernel_start();
}

// Get a buffer, send it from the master loop to RTIM, whose entry releases it.
void BM_ajsend_round_trip(benchmark::State& state)
{
    Fresh_kernel();
    for (auto _ : state) {
        task_msg* msg = nullptr;
        Get_buffer(0, &msg);
        Msg_set_kind(msg, MSG_KIND_DATA);
        benchmark::DoNotOptimize(ajsend(rtcid, 0, &msg));
    }
    Reset_task_table();
    Reset_shell_services();
}
BENCHMARK(BM_ajsend_round_trip);

// The queue holds 254 messages for the less urgent BOOL; a message for RTIM is inserted at
// the front (shifting all of them) and run (shifting them back).
void BM_queue_insert_at_254(benchmark::State& state)
{
    Fresh_kernel();
    for (int i = 0; i < TASK_QUEUE_SIZE - 1; ++i) {
        task_msg* msg = nullptr;
        Get_buffer(0, &msg);
        Queue_task(uint8_t(boolid - 199), msg);
    }
    for (auto _ : state) {
        task_msg* msg = nullptr;
        Get_buffer(0, &msg);
        Queue_task(uint8_t(rtcid - 199), msg);
        benchmark::DoNotOptimize(Run_pending_task());
    }
    Reset_task_table();
    Reset_shell_services();
}
BENCHMARK(BM_queue_insert_at_254);

}  // namespace

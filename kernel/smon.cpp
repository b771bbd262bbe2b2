// The start-up and supervision task SMON.
//
// The start-up is one straight sequence run from the start message. Tasks are started with
// synchronous sends, so each has finished its own start handling when the next one starts;
// only the user interface's first start (it must run before the database start-up so that the
// boot boxes can show) and the asynchronous link tasks are sent without waiting. The user
// interface counts its start phases itself; its second start waits for the first to finish.
//
// The supervision timer is a one-shot timer re-armed on every tick, so a tick that comes late
// (no buffer free) never piles up behind another one.
#include "kernel/smon.h"

#include <cstdio>
#include <cstring>

#include "kernel/params.h"
#include "text/phrases.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/net_effects.h"
#include "kernel/router.h"
#include "kernel/rtim.h"
#include "kernel/shell.h"
#include "kernel/start_ui.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "platform/winsock.h"
#include "ids/field_phrases.h"

uint8_t system_bootup = 0;
int32_t is_database = 0;
uint8_t sysmon_stroking_wdog = 0;

namespace {

constexpr uint16_t CODE_START_CONTROL = 860;
constexpr uint16_t CODE_RESCAN = 861;
constexpr uint16_t CODE_RESCAN_ALL = 853;
constexpr uint16_t CODE_RESCAN_NEW = 854;
constexpr uint16_t CODE_SET_CLOCK = 790;
constexpr uint16_t CODE_CONNECT = 821;
constexpr uint8_t START_SEQUENCE = 13;
constexpr uint8_t RESCAN_SEQUENCE = 78;
constexpr int32_t NETWORK_UP = 255;
constexpr int TASK_STAT_COUNT = 40;
constexpr int EXEC_RUNS = 1;   // item of info_task_execute_time
constexpr int EXEC_STAMP = 2;
constexpr int DST_CHECK_TICKS = 4;  // the check runs when the count exceeds this
constexpr uint16_t SOCKET_VERSION = 0x0202;
// Longest wait for the user interface's first start before its second start is sent anyway
// (a first start that was lost would otherwise hold the start-up for ever).
constexpr int MMI_START_WAIT_TICKS = 300;


struct smon_state {
    uint8_t started = 0;
    uint8_t control_tasks_started = 0;
    uint8_t serial_restart = 0;
    uint8_t mmi_first_start = 1;
    uint8_t tick_count = 0;
    uint8_t first_check = 1;
    int timer_id = 0;
};

smon_state st;

int Task_index(int32_t task_word) { return int(task_word) - TASK_ID_FIRST + 1; }

// Whether a message sent to the task now would reach an entry (the kernel drops it otherwise).
bool Can_receive(int32_t task_word)
{
    const int index = Task_index(task_word);
    if (index < 1 || index >= TASK_TABLE_SIZE) return false;
    const task_rec& r = task_table[index];
    return r.entry && !(Is_gateway_mode() && !r.gateway);
}

bool Sent_asynchronously(int32_t task_word)
{
    return task_word == eth485hid || task_word == etherid || task_word == smgt_send_tskid ||
           task_word == ftpCliID || task_word == rfmgtid;
}

void Wait_for_mmi_first_start()
{
    int waited = 0;
    while (start_ui.start_phase() < 1 && Can_receive(mmiid)) {
        if (waited >= MMI_START_WAIT_TICKS) {
            PcPrintf("ERROR: Start_task(%d): user interface has not started, starting it again\n",
                     int(mmiid));
            return;
        }
        Task_delay(0, 0, 1, 0);
        ++waited;
    }
}

void Timer_callback(int timer_id) { Send_timer_tick(timer_id, sysmnid, 3); }

// The hook of the first daylight-saving check after the start; this edition has nothing to do
// there.
void First_check_hook() {}

// A phrase used as a format must hold exactly one %s and nothing else to convert.
bool Is_single_string_format(const char* f)
{
    int strings = 0;
    for (; *f; ++f) {
        if (*f != '%') continue;
        ++f;
        if (*f == '%') continue;
        if (*f != 's') return false;
        ++strings;
    }
    return strings == 1;
}

void Show_network_init()
{
    const char* format = Get_phrase(FPH_Initialize);
    if (Is_single_string_format(format)) {
        char text[128];
        if (std::snprintf(text, sizeof text, format, Get_phrase(FPH_I_O_Network)) < 0) text[0] = 0;
        start_ui.status_text(text);
    } else {
        PcPrintf("ERROR: SMON: phrase %d is not a format of one text\n", FPH_Initialize);
        start_ui.status_text(Get_phrase(FPH_I_O_Network));
    }
}

// The run statistics of the last session become the "last" figures of this one.
void Roll_task_statistics()
{
    if (!ok_to_access_db || Param_getval(syst_bufstats_enable_pc) == 0) return;
    for (int t = 1; t <= TASK_STAT_COUNT; ++t) {
        Param_putval(Param_getval(info_task_execute_time, t, EXEC_STAMP), info_task_last_execute_time, t);
        Param_putval(0, info_task_execute_time, t, EXEC_RUNS);
    }
}

void Start_supervision_timer()
{
    // A repeated start message re-arms the one timer instead of taking a second slot.
    if (st.timer_id == 0) {
        int id = 0;
        if (Create_timer(&id, 0, Timer_callback) != 0) {
            PcPrintf("ERROR: SMON: no timer slot for the supervision tick\n");
            return;
        }
        st.timer_id = id;
    }
    Start_timer(st.timer_id, Ms_to_ticks(1000));
}

void Controller_startup()
{
    system_bootup = 1;
    Start_task(alarmid, 209);
    Start_task(mmiid, 201);
    start_ui.status_text(Get_phrase(FPH_Initializing));
    Start_task(iohanid, 213);
    kernel_params.start();
    // The PC's clock is this controller's clock: at the start it stands for a clock just set, so
    // the daylight-saving flag follows it (a start in summer time would otherwise never fall back).
    // On the real clock the host's own zone and the rule must not both move it.
    if (!Follow_host_clock()) Update_dst_flag();
    Roll_task_statistics();
    is_database = 1;
    Start_task(rtcid, 207);
    Start_task(dbintid, 200);
    Start_task(modemid, 212);
    Start_task(alarmid, 209);
    Start_task(pchanid, 210);
    Start_task(histid, 206);
    Start_task(offldid, 214);
    Start_task(mmiid, 201);
    sysmon_stroking_wdog = 1;
    rs485_or_eth485 = 1;
    Start_task(marvlid, 211);
    Show_network_init();
    Start_task(iohanid, 213);
    Start_task(rtcid, 207);
    Start_task(dlimid, 216);
    Start_supervision_timer();
    start_ui.clear_status_row();
    system_bootup = 0;
    if (platform::WSAStartup(SOCKET_VERSION) != 0) PcPrintf("ERROR: Fail to enable win socket\n");
}

void Gateway_startup()
{
    Start_task(mmiid, 201);
    kernel_params.start();
    Start_task(dbintid, 200);
    net_effects.send_gateway_message(CODE_CONNECT, nullptr, sysmnid, dbintid);
}

void Start_control_tasks()
{
    Start_task(refriid, 205);
    Start_task(hvacid, 204);
    Start_task(lightid, 203);
}

void Handle_tick()
{
    ++st.tick_count;
    if (st.tick_count > DST_CHECK_TICKS && Param_getval(ethe_ntp) == 0) {
        st.tick_count = 0;
        Smon_dst_check();
        if (st.first_check) {
            st.first_check = 0;
            First_check_hook();
        }
    }
    if (st.timer_id) Start_timer(st.timer_id, Ms_to_ticks(1000));
    if (st.serial_restart) {
        st.serial_restart = 0;
        Start_task(pchanid, 210);
        Start_task(marvlid, 211);
    }
}

// Handles one data message; true when the buffer was passed on (it then belongs to the router).
bool Handle_data(task_msg* msg)
{
    if (Msg_rc(msg) == MSG_RC_NO_RECEIVER) return false;
    if (Msg_dst(msg) != uint16_t(this_unit_addr * 256 + sysmnid)) return false;
    switch (Msg_code(msg)) {
    case CODE_START_CONTROL:
        if (!st.control_tasks_started) Start_control_tasks();
        st.control_tasks_started = 1;
        return false;
    case CODE_RESCAN: {
        if (Param_getval(syst_io_network_status) != NETWORK_UP) return false;
        if (Msg_len(msg) < 1) {
            PcPrintf("ERROR: SMON: rescan request without its payload byte ignored\n");
            return false;
        }
        uint16_t answer = CODE_RESCAN_NEW;
        if (Msg_payload(msg)[0] != 0) {
            answer = CODE_RESCAN_ALL;
            if (st.control_tasks_started) {
                Start_control_tasks();
                st.control_tasks_started = 0;
            }
        }
        Msg_set_code(msg, answer);
        Msg_set_rc(msg, 2);
        Msg_set_src(msg, uint16_t(this_unit_addr * 256 + sysmnid));
        Msg_set_dst(msg, uint16_t(this_38_addr * 256 + iohanid));
        Msg_set_seq(msg, RESCAN_SEQUENCE);
        Msg_set_link_class(msg, uint8_t(this_38_connport));
        Msg_set_priority(msg, 3);
        Msg_set_len(msg, 0);
        Count_passed_message(sysmnid);
        Route_message(msg);
        return true;
    }
    default:
        return false;
    }
}

void Send_clock_record(const date_rec& r, uint8_t sequence)
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER + CLOCK_MSG_SIZE);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, CODE_SET_CLOCK);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + sysmnid));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + rtcid));
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, sequence);
    Msg_set_link_class(msg, uint8_t(this_38_connport));
    Msg_set_priority(msg, 1);
    Msg_set_rc(msg, 2);
    Msg_set_len(msg, CLOCK_MSG_SIZE);
    std::memcpy(Msg_payload(msg), &r, sizeof r);
    Route_message(msg);
}

// Whether now is the changeover moment of a rule (weekday 1 Monday .. 7 Sunday, week 1-5 where
// 5 is the last such weekday of the month, time hour x 100 + minute).
bool Is_changeover(const date_rec& now, int month_length, int32_t weekday, int32_t week,
                   int32_t time)
{
    if (now.weekday != weekday) return false;
    const int this_week = (now.day - 1) / 7 + 1;
    const bool last_of_month = week == 5 && month_length < now.day + 7;
    if (this_week != week && !last_of_month) return false;
    return now.hour * 100 + now.minute == time;
}

}  // namespace

void Smon_install()
{
    st = smon_state{};
    system_bootup = 0;
    is_database = 0;
    sysmon_stroking_wdog = 0;
    Set_task_entry(sysmnid, Smon_task);
}

int Start_task(int32_t task_word, int task_id)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) return 0;
    Msg_set_kind(msg, MSG_KIND_START);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, 0);
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + sysmnid));
    Msg_set_dst(msg, 0);
    Msg_set_seq(msg, START_SEQUENCE);
    Msg_set_flags(msg, 0);
    Msg_set_link_class(msg, 0);
    Msg_set_priority(msg, 2);
    Msg_set_rc(msg, 0);
    Msg_set_len(msg, 1);
    Msg_payload(msg)[0] = uint8_t(this_unit_addr);
    Trace_task_message(msg, task_id);

    if (task_word == mmiid) {
        if (st.mmi_first_start) {
            st.mmi_first_start = 0;
            return ajsend(task_word, 0, &msg);
        }
        Wait_for_mmi_first_start();
    }
    if (Sent_asynchronously(task_word)) return ajsend(task_word, 0, &msg);
    return ajsenw(task_word, 0, &msg);
}

int Host_link_is_ethernet()
{
    // The device build also knows an Ethernet host found at run time; nothing sets it here.
    return Param_getval(ethe_rs485_or_eth485) != 0 ? 1 : 0;
}

bool Smon_started() { return st.started != 0; }

void Request_serial_restart() { st.serial_restart = 1; }

void Smon_task(task_msg* msg)
{
    Mark_task_running(sysmnid);
    if (!msg) return;
    switch (Msg_kind(msg)) {
    case MSG_KIND_START:
        Release_buffer(msg, sysmnid);
        if (!Is_gateway_mode()) Controller_startup();
        st.started = 1;
        if (Is_gateway_mode()) Gateway_startup();
        return;
    case MSG_KIND_TIMER:
        Release_buffer(msg, sysmnid);
        Handle_tick();
        return;
    case MSG_KIND_DATA:
        if (!Handle_data(msg)) Release_buffer(msg, sysmnid);
        return;
    default:
        Release_buffer(msg, sysmnid);
        return;
    }
}

void Smon_dst_check()
{
    if (Param_getval(syst_dst_enable) == 0) return;
    date_rec now{};
    Read_clock(&now);
    int month_length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    month_length[1] = (now.century * 100 + now.year) % 4 != 0 ? 28 : 29;
    if (now.month < 1 || now.month > 12) return;
    const int length = month_length[now.month - 1];
    const int32_t active = Param_getval(syst_dst_active);

    int32_t shift = 0;
    if (now.month == Param_getval(syst_dst_sf_month) && active == 0) {
        if (Is_changeover(now, length, Param_getval(syst_dst_sf_day), Param_getval(syst_dst_sf_week),
                          Param_getval(syst_dst_sf_time)))
            shift = 3600;
    } else if (now.month == Param_getval(syst_dst_fb_month) && active == 1) {
        if (Is_changeover(now, length, Param_getval(syst_dst_fb_day), Param_getval(syst_dst_fb_week),
                          Param_getval(syst_dst_fb_time)))
            shift = -3600;
    }
    if (shift == 0) return;

    date_rec next{};
    if (Secs_to_date_time(&next, uint32_t(int64_t(Secs_since_1970(&now)) + shift)) != 0) return;
    if (shift < 0) next.hour = uint8_t(next.hour + CLOCK_FALLBACK_MARK);
    Send_clock_record(next, 1);
}

int Send_clock_to_rtim(const date_rec* r)
{
    const uint32_t secs = r ? Secs_since_1970(r) : 0;
    if (secs == 0) {
        PcPrintf("ERROR: Send_clock_to_rtim() ignored (invalid date)\n");
        return 0;
    }
    const bool summer = Param_getval(syst_dst_enable) != 0 && Param_getval(syst_dst_active) != 0;
    date_rec norm{};
    if (Secs_to_date_time(&norm, secs + (summer ? 3600u : 0u)) != 0) {
        PcPrintf("ERROR: Send_clock_to_rtim() ignored (invalid date)\n");
        return 0;
    }
    Send_clock_record(norm, 0);
    return 1;
}

smon_view Smon_state()
{
    return smon_view{st.started,    st.control_tasks_started, st.serial_restart,
                     st.mmi_first_start, st.tick_count,        st.first_check,
                     st.timer_id};
}

// Input and output no-update time-outs; see io_timeouts.h.
#include "site/io_timeouts.h"

#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "alarms/alarms.h"
#include "site/misc_points.h"

namespace {

constexpr int MODULE_ENTRIES = 226;
constexpr int MODULE_ENTRY_SIZE = 3;
constexpr int POINT_ENTRIES = 726;
constexpr int POINT_ENTRY_SIZE = 8;
constexpr uint8_t KIND_IO_MODULE = 20;
constexpr uint8_t LAST_NODE_KIND = 16;
constexpr uint8_t KIND_CASE_CONTROLLER = 4;  // node type 5
constexpr uint8_t RECEIVED = 2;

// True when the element's last message is more than t seconds old; t 0 never times out.
bool Timed_out(uint32_t now, int32_t last, int32_t t)
{
    // The difference is taken in 64 bits, so a last time ahead of now gives a negative age and no
    // time-out instead of a huge unsigned one. With t 60 and last 1000, now 1060 is still in time
    // and 1061 is late.
    return t != 0 && int64_t(now) - int64_t(uint32_t(last)) > t;
}

// Only ever lowers a status to 0; nothing here sets it back to 1. If the list cannot be read,
// every status stays as it was.
void Module_timeouts(uint32_t now)
{
    uint8_t list[MODULE_ENTRIES * MODULE_ENTRY_SIZE] = {};
    if (Db_geta(list, dbsy_module_list, ALL) != AOK) return;
    for (int e = 0; e < MODULE_ENTRIES; ++e) {
        const uint8_t kind = list[e * 3], addr = list[e * 3 + 1], sub = list[e * 3 + 2];
        // The first entry with address 0 ends the list, so used entries must stand without gaps.
        if (addr == 0) break;
        if (kind == KIND_IO_MODULE) {
            const int32_t t = Db_getval(syst_comm_timeout_xjt);
            if (Timed_out(now, Db_getval(dbsy_last_msg_time_xjt, addr, sub), t))
                Gl_putval(0, dbsy_node_status_xjt, addr, sub);
        } else if (kind <= LAST_NODE_KIND) {
            // The list counts node kinds from 0, the parameters from 1: kind 4 reads the time-out,
            // message time and status of node type 5.
            int32_t t = Db_getval(syst_comm_timeout_std, kind + 1);
            // A case controller receiving new firmware is silent on purpose.
            if (kind == KIND_CASE_CONTROLLER && Db_getval(syst_qrc52x_flash_in_progress) != 0) t = 0;
            if (Timed_out(now, Db_getval(dbsy_last_msg_time, kind + 1, addr), t))
                Gl_putval(0, dbsy_node_status, kind + 1, addr);
        }
    }
}

void Point_timeouts(uint32_t now)
{
    // Static, so 726 * 8 = 5808 bytes stay off the stack; calls must therefore not overlap.
    static uint8_t list[POINT_ENTRIES * POINT_ENTRY_SIZE];
    if (Db_geta(list, dbsy_point_list, ALL) != AOK) return;
    for (int e = 0; e < POINT_ENTRIES; ++e) {
        const uint8_t* entry = list + e * POINT_ENTRY_SIZE;
        if (Point_list_end(entry)) break;
        const int cal = entry[6];
        const int cls = Bp_type_class(entry[0]);
        const bool stands_for_cal = entry[4] == 0 && cal <= CAL_POINTS;
        if (entry[3] == RECEIVED) {
            const int32_t t = Db_getval(syst_comm_timeout_rcv);
            if (t == 0) continue;
            const int b = entry[2];
            // A received board point has its own message time by class and index, and its time-out
            // also takes down the calculated point it feeds. Without a board point, the calculated
            // point's own message time decides.
            if (b != 0 && cls <= 1) {
                if (Timed_out(now, Db_getval(dbsy_last_msg_time_rcv, cls + 1, b), t)) {
                    Gl_putval(0, dbsy_point_status_rcv, cls + 1, b);
                    if (stands_for_cal) Gl_putval(0, dbsy_point_status_cal, cal);
                }
            } else if (b == 0 && stands_for_cal && Timed_out(now, Db_getval(dbsy_last_msg_time_cal, cal), t)) {
                Gl_putval(0, dbsy_point_status_cal, cal);
            }
            // Received points end here and never reach the alarm events below.
            continue;
        }
        if (!stands_for_cal) continue;
        const int32_t t = Db_getval(syst_comm_timeout_cal);
        if (!Timed_out(now, Db_getval(dbsy_last_msg_time_cal, cal), t)) continue;
        if (Db_getval(alms_cal_comm_error, cal) == 0) continue;
        const int status = Db_getval(dbsy_point_status_cal, cal);
        const int alarm = Db_getval(alms_cal_comm_error_stat, cal);
        // An event goes out only when status and alarm state disagree: status 0 with alarm state 0
        // raises the alarm, status 0 with alarm state 1 sends nothing.
        if (status == 1 && alarm == 1) Send_alarm_event(ALARM_CAL_COMM_ERROR, uint8_t(cal), 0, 0, ALARM_STATE_CLEARED);
        else if (status != 1 && alarm != 1) Send_alarm_event(ALARM_CAL_COMM_ERROR, uint8_t(cal), 0, 0, ALARM_STATE_ALARM);
    }
}

}  // namespace

void Io_update_timeouts()
{
    // Message times are compared with this on-time counter, not the calendar clock; one reading
    // serves both passes.
    const uint32_t now = uint32_t(Db_getval(syst_current_on_sec));
    Module_timeouts(now);
    Point_timeouts(now);
}

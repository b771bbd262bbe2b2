// Entry functions that read networked controllers and prepare the rooftop screens. Status
// screens ask their controller again 10 seconds after each accepted answer; settings screens
// read once per build. Rooftop controllers above version 110 also have extended objects
// (254, n): their status screens read the main list and the extended list in turn, the
// extended one a second after the main one (comm_toggle).
#include <cstdint>
#include <cstring>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "network/network.h"

namespace {

constexpr uint16_t STATUS_REREAD = 10;   // seconds
constexpr int RTC_VERSION_AT = 10;        // byte of the software version in the current values
constexpr int RTC_RECORD_MAX = 64;
constexpr int RTC_MAIN_ONLY_UP_TO = 110;  // versions without extended objects
constexpr uint8_t TYPE_TIME = 9;          // field display types
constexpr uint8_t TYPE_DURATION = 10;
constexpr int32_t SCHED_RELATIVE = 11;

// ---- Case controllers (16-bit object numbers) ----

template <size_t N>
void Ask_qmc(const uint16_t (&objects)[N])
{
    uint8_t payload[sizeof objects];
    std::memcpy(payload, objects, sizeof payload);
    Request_node_data(NODE_TYPE_QMC, payload, uint8_t(sizeof payload));
}

// ---- Rooftop controllers (one-byte objects; 254 n for the extended object n) ----

// An object list as the controller takes it: 101-108 expanded, extended numbers as pairs.
struct rtc_list {
    std::vector<uint8_t> bytes;
};

rtc_list Main_with_eight(std::initializer_list<uint8_t> before, std::initializer_list<uint8_t> after)
{
    rtc_list l;
    l.bytes.assign(before);
    for (uint8_t n = 101; n <= 108; ++n) l.bytes.push_back(n);
    l.bytes.insert(l.bytes.end(), after);
    return l;
}

rtc_list Extended(std::initializer_list<uint8_t> numbers)
{
    rtc_list l;
    for (uint8_t n : numbers) {
        l.bytes.push_back(254);
        l.bytes.push_back(n);
    }
    return l;
}

void Ask_rtc(const rtc_list& l)
{
    Request_node_data(NODE_TYPE_RTC, l.bytes.data(), uint8_t(l.bytes.size()));
}

// The software version of the selected unit's rooftop controller (0 when unknown).
int Rtc_version()
{
    uint8_t record[RTC_RECORD_MAX] = {};
    if (Db_geta(record, octl_rtc_current_value2, rtc_addr, DIMLIST, &cur_dim) != AOK) return 0;
    return record[RTC_VERSION_AT] | record[RTC_VERSION_AT + 1] << 8;
}

// Main list up to version 110; above it main and extended (short below `limit`, long from it)
// in turn. Re-read every 10 s.
void Read_rtc_status(const rtc_list& main, int limit, const rtc_list& short_ext, const rtc_list& long_ext)
{
    const int version = Rtc_version();
    if (version <= RTC_MAIN_ONLY_UP_TO) {
        Ask_rtc(main);
    } else if (comm_toggle) {
        Ask_rtc(version < limit ? short_ext : long_ext);
        comm_toggle = 0;
    } else {
        Ask_rtc(main);
        comm_toggle = 1;
    }
    node_request.reread_period = STATUS_REREAD;
}

void Next_page_unless(bool keep)
{
    if (!keep) screen_copy.next_page = 0;
}

}  // namespace

void Read_status_data_from_QMC()
{
    static const uint16_t objects[] = {107, 108, 109, 110, 111, 112, 503, 1502, 1012, 1011, 1001, 2003};
    Ask_qmc(objects);
    node_request.reread_period = STATUS_REREAD;
}

void Read_settings1_data_from_QMC()
{
    static const uint16_t objects[] = {109, 110, 111, 112, 113, 114};
    Ask_qmc(objects);
}

void Read_settings2_data_from_QMC()
{
    static const uint16_t objects[] = {10002, 10006, 10007, 10008, 10009};
    Ask_qmc(objects);
}

void Read_settings3_data_from_QMC()
{
    static const uint16_t objects[] = {1000, 1001, 1002, 1005};
    Ask_qmc(objects);
}

void Read_schedule_data_from_QMC()
{
    static const uint16_t objects[] = {1003};
    Ask_qmc(objects);
}

void Read_heat_status_data_from_RTC()
{
    static const rtc_list main = Main_with_eight({}, {116, 245, 175, 176, 177, 235, 236, 237, 230, 231, 112, 1, 164});
    static const rtc_list shorter = Extended({29, 30, 31});
    static const rtc_list longer = Extended({29, 30, 31, 63, 64, 65, 69});
    Read_rtc_status(main, 117, shorter, longer);
}

void Read_cool_status_data_from_RTC()
{
    static const rtc_list main = Main_with_eight({}, {116, 244, 147, 148, 149, 232, 233, 234, 230, 231, 112, 1, 164});
    static const rtc_list shorter = Extended({29, 30, 31});
    static const rtc_list longer = Extended({51, 29, 30, 31, 52, 53, 54, 69});
    Read_rtc_status(main, 116, shorter, longer);
}

void Read_damper_stat_data_from_RTC()
{
    static const rtc_list main = Main_with_eight({}, {116, 230, 231, 112, 164});
    static const rtc_list shorter = Extended({29, 30, 31});
    static const rtc_list longer = Extended({42, 43, 29, 30, 31, 69});
    Read_rtc_status(main, 117, shorter, longer);
}

void Read_fan_status_data_from_RTC()
{
    static const rtc_list main = Main_with_eight({}, {116, 230, 231, 112, 164});
    static const rtc_list shorter = Extended({29, 30, 31});
    static const rtc_list longer = Extended({44, 45, 29, 30, 31, 69});
    Read_rtc_status(main, 116, shorter, longer);
}

void Read_dehum_stat_data_from_RTC()
{
    static const rtc_list main =
        Main_with_eight({}, {116, 246, 250, 197, 247, 232, 233, 234, 230, 231, 1, 163, 164});
    static const rtc_list shorter = Extended({29, 30, 31});
    static const rtc_list longer = Extended({29, 30, 31, 69});
    Read_rtc_status(main, 116, shorter, longer);
}

void Read_si_status_data_from_RTC()
{
    static const rtc_list main = Main_with_eight({70}, {62, 63, 64, 65, 66, 67, 68, 69});
    static const rtc_list newest = Extended({31, 33, 69, 84});
    static const rtc_list middle = Extended({31, 33});
    if (comm_toggle) {
        const int version = Rtc_version();
        Ask_rtc(version >= 118 ? newest : version <= RTC_MAIN_ONLY_UP_TO ? main : middle);
        comm_toggle = 0;
    } else {
        Ask_rtc(main);
        comm_toggle = 1;
    }
    node_request.reread_period = STATUS_REREAD;
}

void Read_ro_status_data_from_RTC()
{
    static const uint8_t objects[] = {71, 115, 116, 117, 118, 119, 120, 121, 122};
    Request_node_data(NODE_TYPE_RTC, objects, uint8_t(sizeof objects));
    node_request.reread_period = STATUS_REREAD;
}

void Read_oi_status_data_from_RTC()
{
    static const uint8_t objects[] = {70, 109, 110, 111, 112};
    Request_node_data(NODE_TYPE_RTC, objects, uint8_t(sizeof objects));
    node_request.reread_period = STATUS_REREAD;
}

void Read_cl_set_data_from_RTC()
{
    static const uint8_t objects[] = {147, 148, 149, 153, 154, 155, 156, 157, 158, 150, 172, 145};
    Request_node_data(NODE_TYPE_RTC, objects, uint8_t(sizeof objects));
}

void Read_dh_set_data_from_RTC()
{
    static const uint8_t objects[] = {199, 200, 201, 202, 203, 204, 197, 247, 198, 248, 196, 249, 207};
    Request_node_data(NODE_TYPE_RTC, objects, uint8_t(sizeof objects));
}

void Read_ht_set_data_from_RTC()
{
    static const uint8_t objects[] = {175, 176, 177, 181, 182, 183, 184, 185, 186, 178, 194, 173};
    Request_node_data(NODE_TYPE_RTC, objects, uint8_t(sizeof objects));
}

// Schedules kept relative to store hours show their times as durations.
void Prepare_hvac_rtc_sched()
{
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i) {
        screen_field& f = v_fld[i];
        if (f.type != TYPE_TIME) continue;
        dimension_list d = cur_dim;
        d.index[DIM_SCHED] = f.o;
        if (Db_getval(rtc_sched_type, DIMLIST, &d) != SCHED_RELATIVE) continue;
        f.type = TYPE_DURATION;
        f.width = 6;
    }
}

void Prepare_hvac_qnlar_sched()
{
    cur_dim.index[DIM_CTSCH] = page_num;
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i) {
        screen_field& f = v_fld[i];
        if (f.type != TYPE_TIME) continue;
        int element = 0;
        if (f.pnum == hvac_ct_schedule1_on_times || f.pnum == hvac_ct_schedule1_off_times) element = 1;
        if (f.pnum == hvac_ct_schedule2_on_times || f.pnum == hvac_ct_schedule2_off_times) element = 2;
        if (element == 0) continue;
        if (Db_getval(hvac_ct_sched_type, cur_dim.index[DIM_AH], cur_dim.index[DIM_CTSCH], element) != SCHED_RELATIVE)
            continue;
        f.type = TYPE_DURATION;
        f.width = 6;
    }
    if (page_num >= Db_getval(rtc_num_of_scheds, DIMLIST, &cur_dim) + 1) screen_copy.next_page = 0;
}

void Init_RTC_init_dialog()
{
    const int32_t units = Db_getval(hvac_num_of_ahu);
    if (Db_getval(octl_init_stop) > units) Gl_putval(units, octl_init_stop);
    const int32_t stop = Db_getval(octl_init_stop);
    if (Db_getval(octl_init_start) > stop) Gl_putval(stop, octl_init_start);
}

void Init_RTC_cool_config_screen()
{
    Next_page_unless(Db_getval(hvcl_num_of_cool_stages, DIMLIST, &cur_dim) != 0);
}

void Init_RTC_heat_config_screen()
{
    Next_page_unless(Db_getval(hvht_num_of_aux_heat_stages, DIMLIST, &cur_dim) != 0);
}

namespace {

int32_t carrier_calls = 0;

}  // namespace

void Read_carrier_status()
{
    Set_pending_node(42, 1);
    if (refresh_mode >= REFRESH_REBUILD || carrier_calls >= 15) {
        carrier_calls = 0;
        Send_ct_values(9, 1);
        Show_phrase_fmt_phrase(FPH_Wait_reading_data_from, node_type_desc[NODE_TYPE_CARRIER].name_phrase);
    }
    if (carrier_calls == 5) Show_phrase_msg(4);
    // Every periodic refresh redraws the screen (level 4), so this entry runs again each second;
    // a rebuild asked at level 5 would read the unit every second instead of every 15.
    if (dialog_screen == nullptr) screen_refresh_hook = Alarm_log_refresh;
    ++carrier_calls;
}

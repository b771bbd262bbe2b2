// CT, CR and generic-device units on the device network.
#include "hvac/network_units.h"

#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "control/analog_inputs.h"
#include "control/day_of_bit_day.h"
#include "control/psychrometrics.h"
#include "hvac/hvac_task.h"
#include "hvac/schedules.h"
#include "hvac/unit_steps.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "network/devices/device_views.h"
#include "network/nodes/node_requests.h"

namespace {

constexpr int HVAC_TASK_ID = 204;
constexpr int IO_TASK_ID = 213;
constexpr int POINT_OI = 0;
constexpr int POINT_SI = 2;

// The group-temperature message to this unit's I/O task.
constexpr uint8_t CT_TEMPS_SEQUENCE = 12;
constexpr uint8_t CT_TEMPS_FLAGS = 3;   // link class 0, data request
constexpr uint8_t CT_TEMPS_OPTION = 4;
constexpr uint16_t CT_TEMPS_LENGTH = 34;
// The status byte, index 18, is the last of the record's 19 bytes.
constexpr int CT_TEMPS_RECORD = 19;
constexpr int CT_RECORD_STATUS = 18;
constexpr int CT_SUBNET = 13;           // sub-network 12 counted from 0

// The schedule message to the CT node.
constexpr uint8_t CT_SCHED_KIND = 2;
// Indexed by the schedule number 1 or 2; entry 0 is a filler.
constexpr uint8_t CT_SCHED_ID[3] = {0, 188, 198};
constexpr int SCHED_RELATIVE = 11;
constexpr int DAYS_PER_WEEK = 7;
constexpr uint16_t LAST_TIME = 2359;

// CR update selectors.
constexpr uint8_t CR_SPACE_TEMP = 3;
constexpr uint8_t CR_OUTSIDE_TEMP = 4;
constexpr uint8_t CR_CO2 = 5;
constexpr uint8_t CR_DISCRETE_1 = 6;
constexpr uint8_t CR_OCCUPANCY = 7;
constexpr uint8_t CR_DISCRETE_3 = 8;
constexpr uint8_t CR_EVERY_TIME = 10;
constexpr uint8_t CR_IN_TURN = 1;
constexpr int CR_SUPPLIED_HERE = 1;
// Length in cycles of one unit's turn for the CR_IN_TURN request.
constexpr uint32_t CR_TURN_CYCLES = 30;

// Values of a dehumidifier generic device.
constexpr int GN_RUN_PERMISSION = 29;
constexpr int GN_RUN_BLOCK = 49;
constexpr int GN_RUN_FORCE = 50;
constexpr int GN_INSIDE_DEWPOINT = 56;
constexpr int GN_OUTSIDE_DEWPOINT = 57;

// CT and CR exchanges run only on a controller with a CPU type set.
bool Exchanges_allowed() { return !Is_gateway_mode() && Db_getval(syst_38_cpu_type) != 0; }

// The object-control slot of the node a network reference of the unit names; 0 when none.
int Node_slot(uint16_t reference, int unit)
{
    // Gives the slot index that addresses the node's values in the database, not the node's
    // network address.
    bp_addr a{};
    return Hvac_network_node(reference, unit, &a) ? a.bpidx : 0;
}

// Signed hours x 100 + minutes to minutes, dividing with truncation.
int Minutes(int t) { return t / 100 * 60 + t % 100; }

// A negative sum wraps to a large unsigned number and is sent as 0: -30 becomes 65506, above the
// limit. The value goes out high byte first.
void Put_schedule_time(uint8_t* at, int minutes)
{
    uint16_t v = uint16_t(minutes);
    if (v > LAST_TIME) v = 0;
    put_u16be(at, v);
}

// Row 1 of the stored times is the ordinary week and row holiday + 1 belongs to that holiday, so
// holiday 0 selects the ordinary week. The payload is a kind byte, the schedule's id, then four
// bytes for each day.
void Build_schedule(uint8_t* payload, int unit, int holiday, int k)
{
    const uint16_t on_pnum = k == 1 ? hvac_ct_schedule1_on_times : hvac_ct_schedule2_on_times;
    const uint16_t off_pnum = k == 1 ? hvac_ct_schedule1_off_times : hvac_ct_schedule2_off_times;
    const bool relative = Db_getval(hvac_ct_sched_type, unit, holiday + 1, k) == SCHED_RELATIVE;
    std::memset(payload, 0, CT_SCHEDULE_PAYLOAD);
    payload[0] = CT_SCHED_KIND;
    payload[1] = CT_SCHED_ID[k];
    for (int j = 0; j < DAYS_PER_WEEK; ++j) {
        int on = Minutes(Db_getval(on_pnum, unit, holiday + 1, j + 1));
        int off = Minutes(Db_getval(off_pnum, unit, holiday + 1, j + 1));
        // Relative times are signed offsets from the building hours. An offset of -30 with opening
        // at 700 gives -30 + 420 = 390 minutes, which is 6:30; adding before the conversion to
        // minutes would give a wrong time.
        if (relative) {
            // A holiday has a single opening and closing time, so all seven days use the same
            // base; an ordinary week takes the hours of each day.
            if (holiday != 0) {
                on += Minutes(Db_getval(syst_hol_open_time, holiday));
                off += Minutes(Db_getval(syst_hol_close_time, holiday));
            } else {
                on += Minutes(Db_getval(syst_building_hours_open, j + 1));
                off += Minutes(Db_getval(syst_building_hours_closed, j + 1));
            }
        }
        // On and off times alternate from byte 2: day 0 fills bytes 2 to 5 and day 6 fills bytes
        // 26 to 29.
        Put_schedule_time(payload + 2 + 4 * j, on);
        Put_schedule_time(payload + 4 + 4 * j, off);
    }
}

// The request carries only the selector and no value, so callers store the value in the database
// first. Both addresses hold the controller in the high byte and the node or task in the low byte.
void Send_cr(int node, uint8_t selector)
{
    Send_net_request(uint16_t(this_38_addr * 256 + node), &selector, 1, uint16_t(this_unit_addr * 256 + HVAC_TASK_ID),
                     FC_CR_UPDATE, Next_msg_seq(), 0);
}

// The point a stored point number names, as a board-point index of the type; 0 when invalid.
int Point_of_number(int type, uint16_t reference, int unit, int input)
{
    bp_addr a{};
    Bp_from_num(&a, uint8_t(type), uint16_t(Db_getval(reference, unit, input)));
    return a.type == BP_INVALID ? 0 : a.bpidx;
}

// A CR on/off input supplied by this controller: its value; false when not supplied.
bool Cr_discrete(int unit, int input, int* v)
{
    const int bp = Point_of_number(POINT_OI, hvcr_oi_recv_bdpt_config, unit, input);
    // Returns with v untouched, so the caller must not use it after a false result.
    if (bp == 0 || Db_getval(hvcr_oi_config, unit, input) != CR_SUPPLIED_HERE) return false;
    *v = Db_getval(digi_current_value, BPINDEX, bp);
    return true;
}

bool Sensor_value(uint16_t reference, float* v, int index = 0)
{
    // Index 0 stands for a parameter that has no index, so numbered sensors count from 1.
    return Analog_input_value(index != 0 ? Db_checkbp(reference, index) : Db_checkbp(reference), v);
}

// Tenths of a dew point, to the nearest integer with halves away from zero.
int32_t Tenths(float dp) { return int32_t(std::lround(double(dp) * 10.0)); }

// One selection number covers two sensor groups: first the humidity sensors, then the dew point
// sensors. With 4 humidity sensors, selection 2 computes the dew point from humidity sensor 2 and
// the first zone temperature, and selection 6 reads dew point sensor 2. No selection or a failed
// reading gives 0.
float Inside_dewpoint(int unit, int32_t selection)
{
    if (selection <= 0) return 0.0f;
    const int humidity_sensors = Db_getval(hvac_num_humi_sensors);
    float v = 0;
    if (selection <= humidity_sensors) {
        float t = 0;
        float rh = 0;
        if (!Analog_input_value(Db_checkbp(hvac_zone_temp, unit, 1), &t)) return 0.0f;
        if (!Sensor_value(glob_inside_humidity, &rh, selection)) return 0.0f;
        return Dew_point_f(t, rh);
    }
    return Sensor_value(glob_dewpoint_sensor, &v, selection - humidity_sensors) ? v : 0.0f;
}

float Outside_dewpoint(int unit, int32_t selection)
{
    if (selection <= 0) return 0.0f;
    float v = 0;
    // Up to the stored limit the dew point is computed from outside temperature and humidity;
    // every higher selection reads the one outside dew point sensor.
    if (selection <= Db_getval(hvdh_mntr_outside_humidity, unit)) {
        float t = 0;
        float rh = 0;
        if (!Sensor_value(glob_outside_air_temp, &t) || !Sensor_value(hvdh_outside_humidity, &rh)) return 0.0f;
        return Dew_point_f(t, rh);
    }
    return Sensor_value(hvdh_outside_dewpoint, &v) ? v : 0.0f;
}

// The node's value at a selection index of its description; 0 for no index.
int32_t Selection(int node, int index) { return index > 0 ? Db_getval(octl_generic_value, node, index) : 0; }

}  // namespace

bool Hvac_network_node(uint16_t reference, int unit, bp_addr* out)
{
    *out = bp_addr{};
    const int slot = Db_getval(reference, unit);
    // The range check comes before the slot is narrowed to one byte; without it, 256 would turn
    // into slot 0.
    if (slot <= 0 || slot > 255) return false;
    Bp_from_bpidx(out, Db_slot_type(PCLASS_OBJECT, slot), uint8_t(slot));
    // By now the output may hold a partly valid point, so callers use it only when the result is
    // true.
    return out->type != BP_INVALID && out->form != BP_INVALID && out->node != 0 && out->number != BP_NUM_NO_ADDR &&
           out->number != BP_NUM_FREE;
}

// The update flag is the request to send. Each early return leaves it set, so the transfer is
// tried again in the next pass.
void Ct_send_group_temps(int unit)
{
    if (!Exchanges_allowed() || Db_getval(hvac_ct_group_temp_update, unit) == 0) return;
    bp_addr a{};
    if (!Hvac_network_node(hvac_ct_addr, unit, &a)) return;
    uint8_t rec[CT_TEMPS_RECORD] = {};
    // A record whose status byte is 0 is not forwarded, even if it was read without error.
    if (Db_geta(rec, hvac_ct_nvotemps, BPINDEX, int(a.bpidx)) != AOK || rec[CT_RECORD_STATUS] == 0) return;
    task_msg* msg = nullptr;
    if (Get_buffer(0, &msg) == 0 || msg == nullptr) return;
    // Clears the header and all 34 payload bytes, because only the first 16 payload bytes are
    // filled below and the rest must go out as zero.
    std::memset(msg->bytes, 0, MSG_OFS_PAYLOAD + CT_TEMPS_LENGTH);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_code(msg, FC_CT_GROUP_TEMPS);
    Msg_set_src(msg, uint16_t(this_38_addr * 256 + HVAC_TASK_ID));
    Msg_set_dst(msg, uint16_t(this_38_addr * 256 + IO_TASK_ID));
    Msg_set_seq(msg, CT_TEMPS_SEQUENCE);
    Msg_set_flags(msg, CT_TEMPS_FLAGS);
    Msg_set_rc(msg, CT_TEMPS_OPTION);
    Msg_set_len(msg, CT_TEMPS_LENGTH);
    uint8_t* p = msg->bytes + MSG_OFS_PAYLOAD;
    p[0] = uint8_t(Db_getval(ndb_node_to_idx, CT_SUBNET, int(a.node)));
    p[1] = 0;
    // The temperature words travel as the controller stored them.
    std::memcpy(p + 2, rec + 2, 8);
    p[10] = rec[10];
    p[11] = rec[11];
    // Low byte first here, unlike the times in the schedule message, which go high byte first.
    put_u16le(p + 12, uint16_t(Db_getval(syst_current_day_min)));
    // Brings the day into 0 to 6, so a stored 7 becomes 0.
    p[14] = uint8_t(Db_getval(syst_current_dow) % 7);
    p[15] = rec[CT_RECORD_STATUS];
    // Hands the buffer over; it is neither used nor released here afterwards.
    Route_message(msg);
    const uint8_t cleared = 0;
    Gl_putb(&cleared, hvac_ct_group_temp_update, unit);
}

void Ct_send_schedules(int unit, int node)
{
    if (!Exchanges_allowed()) return;
    const int year = Db_getval(syst_current_year);
    const int month = Db_getval(syst_current_month);
    const int day = Db_getval(syst_current_day);
    // The stored date marks the day of the last transfer for this unit, so the schedules go out
    // once a day. An edit of the times during the day does not by itself cause a new transfer.
    if (Db_getval(hvac_ct_year, unit) == year && Db_getval(hvac_ct_month, unit) == month &&
        Db_getval(hvac_ct_day, unit) == day)
        return;
    const int holiday = Day_of_bit_day();
    int accepted = 0;
    for (int k = 1; k <= 2; ++k) {
        uint8_t payload[CT_SCHEDULE_PAYLOAD];
        Build_schedule(payload, unit, holiday, k);
        // The results are combined without short-circuit, so the second schedule is sent whatever
        // became of the first.
        accepted |= Send_net_request(uint16_t(this_38_addr * 256 + node), payload, CT_SCHEDULE_PAYLOAD,
                                     uint16_t(this_unit_addr * 256 + HVAC_TASK_ID), FC_CT_SCHEDULES, 0, 0);
    }
    // With neither request accepted the date stays old and the next pass sends both again; one
    // acceptance is enough to mark the day as done.
    if (accepted == 0) return;
    Gl_putval(year, hvac_ct_year, unit);
    Gl_putval(month, hvac_ct_month, unit);
    Gl_putval(day, hvac_ct_day, unit);
}

void Cr_update(int unit, int node, uint32_t cycle_count)
{
    if (!Exchanges_allowed()) return;
    static constexpr struct {
        uint16_t value;
        uint8_t selector;
    } SENSORS[3] = {{hvcr_nvispacetemp, CR_SPACE_TEMP}, {hvcr_nvioutsidetemp, CR_OUTSIDE_TEMP}, {hvcr_nvico2, CR_CO2}};
    for (int i = 1; i <= 3; ++i) {
        const int bp = Point_of_number(POINT_SI, hvcr_si_recv_bdpt_config, unit, i);
        // An input without a valid point, or not marked as supplied by this controller, is neither
        // stored nor requested.
        if (bp == 0 || Db_getval(hvcr_si_config, unit, i) != CR_SUPPLIED_HERE) continue;
        // Stored before the request goes out, since the request names only the selector.
        Gl_putfval(Db_getfval(anlg_current_value, BPINDEX, bp), SENSORS[i - 1].value, unit);
        Send_cr(node, SENSORS[i - 1].selector);
    }
    int v = 0;
    if (Cr_discrete(unit, 1, &v)) {
        Gl_putval(v, hvcr_nvidiscrete, unit, 1);
        Send_cr(node, CR_DISCRETE_1);
    }
    // The call takes no unit number; it relies on Control_unit having selected the unit
    // beforehand.
    const bool occupied = Hvac_sched_active(rtc_sched_type, rtc_num_of_scheds, rtc_sched_ontime, rtc_sched_offtime,
                                            rtc_sched_days, rtc_sched_hdays) != 0;
    v = 0;
    // An active schedule means occupied whatever input 2 says. Otherwise input 2 decides, and
    // without a supplied input the result is 0.
    if (occupied)
        v = 1;
    else if (!Cr_discrete(unit, 2, &v))
        v = 0;
    // Unlike inputs 1 and 3, occupancy is written and requested in every update, because the
    // schedule alone can supply it.
    Gl_putval(v, hvcr_nvidiscrete, unit, 2);
    Send_cr(node, CR_OCCUPANCY);
    if (Cr_discrete(unit, 3, &v)) {
        Gl_putval(v, hvcr_nvidiscrete, unit, 3);
        Send_cr(node, CR_DISCRETE_3);
    }
    Send_cr(node, CR_EVERY_TIME);
    // Spreads this request over the units, one unit for each 30 cycles. At cycle 60 the quotient
    // is 2, so unit 3 has its turn; with 45 units a full round takes 1350 cycles. Numbers without
    // a unit still use up their turn.
    if (uint32_t(unit - 1) == (cycle_count / CR_TURN_CYCLES) % HVAC_MAX_UNITS) Send_cr(node, CR_IN_TURN);
}

// Works through the node's own value table: the node's description says which values hold the
// sensor selections, and the two dew points and the run permission are written back to fixed
// positions.
void Hvac_generic_device()
{
    const int unit = hvac_unit;
    const int node = Node_slot(hvgn_addr, unit);
    if (node == 0) return;
    const device_slot* slot = Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, node));
    // The family fields read below belong to this device's description, so any other device is
    // left untouched.
    if (slot == nullptr || std::strcmp(slot->device_id, did_mun168_010x) != 0) return;
    const float inside = Inside_dewpoint(unit, Selection(node, slot->family.hvac.in_hum_snsr));
    // Stored in tenths, so a dew point of 52.34 is written as 523.
    Gl_putval(Tenths(inside), octl_generic_value, node, GN_INSIDE_DEWPOINT);
    const float outside = Outside_dewpoint(unit, Selection(node, slot->family.hvac.out_hum_snsr));
    Gl_putval(Tenths(outside), octl_generic_value, node, GN_OUTSIDE_DEWPOINT);
    // Later tests override earlier ones: the safeties give the first answer, a nonzero block value
    // turns it to 0, and the force value decides last, with 1 giving run and 2 giving stop. Any
    // other force value leaves the result as it is.
    int run = Hvac_safeties() == 1 ? 0 : 1;
    if (Db_getval(octl_generic_value, node, GN_RUN_BLOCK) != 0) run = 0;
    const int force = Db_getval(octl_generic_value, node, GN_RUN_FORCE);
    if (force == 1) run = 1;
    if (force == 2) run = 0;
    Gl_putval(run, octl_generic_value, node, GN_RUN_PERMISSION);
}

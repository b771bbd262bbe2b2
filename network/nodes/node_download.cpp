// Node configuration downloads (see node_download.h): the dispatcher, the plan-driven download
// of rooftop units and meters, the refused QMC configuration and the case-controller download.
#include "network/nodes/node_download.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/ui_effects.h"
#include "network/link_task.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_plans.h"
#include "network/nodes/node_requests.h"
#include "text/phrases.h"

// Advances a download by one step for each call to Node_init_step: the command picks the element,
// then the node type picks the step function. The position is kept between calls, in init_element
// and init_step for the plan-driven nodes and in qrc for the case controllers. These steps read
// node_request.busy to tell a new download (0) from one under way. A step that finds its index
// past the last message sends nothing; it ends the run and stamps the result.
int init_element = 0;
int init_step = 0;

namespace {

constexpr uint16_t PH_ADDR = 155;
constexpr uint16_t PH_QRC_CONTROLS = 187;
constexpr uint16_t PH_INITIALIZE = 1471;
constexpr uint16_t PH_OPERATION_FAILED = 3284;
constexpr uint16_t PH_WAIT_WRITING = 3311;
constexpr uint16_t PH_WAIT_WRITING_QRC = 3310;
constexpr uint16_t PH_QRC_TIME_OUT = 3287;
constexpr uint16_t PH_QRC_DENIED = 3286;
constexpr int QRC_MESSAGES = 12;
constexpr int CASES = 15;
constexpr int LIGHT_SCHEDULES = 8;

// Case-controller run state.
struct qrc_run {
    int counter;        // progress counter shown
    int next;           // next message 0..11; 12 after the last
    // Compared with QRC_MESSAGES at the end, so a single message that did not go out makes the
    // whole run count as failed.
    int sent;           // messages that went out
    // nodes and bpidx run in parallel: entry i of both belongs to the same controller, and only
    // the first count entries are filled. Cases without a controller are left out, so i is not the
    // case number.
    uint8_t nodes[CASES];
    uint8_t bpidx[CASES];
    int count;
    // Set when the circuit holds controllers of at least two generation groups; message 0 is then
    // built and sent for each controller separately.
    bool mixed;
};
qrc_run qrc;

int32_t Now() { return Db_getval(syst_current_tot_sec); }

void Set_init_flag(int v) { Db_putval(v, octl_init_flag, BPINDEX, 1); }
int Init_flag() { return Db_getval(octl_init_flag, BPINDEX, 1); }

// The board point and node of a point-reference element; false when it names none.
bool Node_of(uint16_t addr_pnum, int element, bp_addr& a)
{
    // Any parameter other than rtc_addr is looked up as a meter, so a further plan-driven type
    // would need its own case here.
    const uint8_t type = addr_pnum == rtc_addr ? NODE_TYPE_RTC : NODE_TYPE_METER;
    return Ref_node(type, a, addr_pnum, element) != 0 && a.bpidx != 0;
}

bool Node_answers(int type, int node)
{
    // The status rows are shifted by one against the type number, so type 5 is read at row 6. Node
    // 0 counts as not answering and its status is not read.
    return node > 0 && Db_getval(dbsy_node_status, type + 1, node) != 0;
}

void Audit_init(uint16_t name_phrase, int node, const char* name)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s:%d %s", Get_phrase(PH_ADDR), node, name);
    ui_effects.audit_action(PH_INITIALIZE, Get_phrase(name_phrase), text);
}

void Trace_message(int type, int step)
{
    if (MonOCTL) PcPrintf("*** %s Init Msg %d: ***\n", point_type_rec[type].code, step);
}

void End_run(bool ok)
{
    ui_effects.message_phrase(ok ? PH_SUCCESS : PH_OPERATION_FAILED);
    // With busy at 0, the next step starts a download from its first message instead of going on.
    node_request.busy = 0;
}

// The first rooftop unit from `unit` up to octl_init_stop whose node answers; the units passed
// over are stamped failed. 0 when none.
int Next_answering_unit(int unit)
{
    const int stop = Db_getval(octl_init_stop);
    // A start below 1 is raised to 1, and the search ends at octl_init_stop or 45, whichever is
    // smaller.
    for (int u = unit < 1 ? 1 : unit; u <= stop && u <= 45; ++u) {
        bp_addr a{};
        // A unit that names no node is skipped without a stamp; only a unit with a node that does
        // not answer is stamped failed.
        if (!Node_of(rtc_addr, u, a)) continue;
        if (Node_answers(NODE_TYPE_RTC, a.node)) return u;
        Stamp_init_result(NODE_TYPE_RTC, a.bpidx, false);
    }
    return 0;
}

// Reads parameter pnum at the element (and index) in its own storage type and appends it.
uint8_t Append_param(uint8_t* buf, uint8_t at, int node_type, int object, uint16_t pnum, int element,
                     int index)
{
    const int pidx = Db_pidx(pnum);
    // An unknown parameter leaves the write position as it was, so its object is simply absent
    // from the message.
    if (pidx < 0) return at;
    uint8_t value[256] = {};
    const int storage = pdef[pidx].storage;
    int status = index ? Db_get(storage, value, pnum, element, index) : Db_get(storage, value, pnum, element);
    if (status != AOK && index == 0) status = Db_get(storage, value, pnum);  // a parameter without dimensions
    return Append_octl(storage, buf, at, node_type, object, value);
}

int Plan_step(int t)
{
    const node_type_rec* type = Node_type(t);
    bp_addr a{};
    int last = type->message_count - 1;
    if (t == NODE_TYPE_RTC) {
        if (!Node_of(type->addr_pnum, init_element, a)) {
            if (Init_flag() != INIT_ALL) return 0;  // a unit without node: the run stays where it is
            const int units = Db_getval(hvac_num_of_ahu);
            // Only a run over all units gets here. It moves on to the next unit that has a node;
            // past hvac_num_of_ahu the run is closed and the flag returns to INIT_ONE.
            while (++init_element <= units && !Node_of(type->addr_pnum, init_element, a)) {}
            if (init_element > units) {
                Set_init_flag(INIT_ONE);
                node_request.busy = 0;
                return 0;
            }
        }
        uint8_t current[22] = {};
        Db_geta(current, octl_rtc_current_value2, BPINDEX, a.bpidx);
        // The software version is at bytes 10-11 of the unit's current values, low byte first. It
        // decides how many messages this unit gets.
        const int version = get_u16le(current + 10);
        last = Rtc_last_message(version);
        // Below version 111, a unit whose air handler has fan type 2 or damper control 1 is
        // refused: the user is told, busy is cleared and the unit is stamped failed. Without an
        // air handler number (ah 0) neither setting is looked at.
        if (version < 111) {
            const int ah = Db_getval(octl_rtc_ah_num, BPINDEX, a.bpidx);
            if (ah > 0 && (Db_getval(hvfn_fan_type, ah) == 2 || Db_getval(rtc_damper_ctrl_by, ah) == 1)) {
                ui_effects.box(-1, nullptr, "This RTC does not have\nvariable outputs.", nullptr);
                ui_effects.message_phrase(PH_OPERATION_FAILED);
                node_request.busy = 0;
                Stamp_init_result(NODE_TYPE_RTC, a.bpidx, false);
                return 0;
            }
        }
    } else if (!Node_of(type->addr_pnum, init_element, a)) {
        return 0;
    }
    // A new download begins at message 0 whatever init_step held. Otherwise an index of exactly
    // last + 1 means that the sequence was completed, and any other index outside 0..last ends it
    // as failed. For version 117 last is 30, so the step that finds init_step at 31 reports
    // success.
    if (node_request.busy == 0) {
        init_step = 0;
    } else if (init_step < 0 || init_step > last) {
        End_run(init_step == last + 1);
        Stamp_init_result(uint8_t(t), a.bpidx, init_step == last + 1);
        return 0;
    }
    char what[64];
    if (t == NODE_TYPE_RTC) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", a.node);
        std::snprintf(what, sizeof what, "%s @ %s %d (%d)", Get_phrase(type->name_phrase), Get_phrase(PH_ADDR), a.node,
                      init_step + 1);
    } else {
        std::snprintf(what, sizeof what, "%s", Get_phrase(type->name_phrase));
    }
    ui_effects.message_phrase_text(PH_WAIT_WRITING, what);
    uint8_t payload[OCTL_PAYLOAD_LIMIT] = {};
    // The last message of a rooftop unit does not come from the plan but holds the single object
    // RTC_CLEAR_EEPROM with value 1. For version 117, indexes 0-29 are plan rows and index 30 is
    // this one.
    const int len = t == NODE_TYPE_RTC && init_step == last
                        ? Append_octl_long(payload, 0, NODE_TYPE_RTC, RTC_CLEAR_EEPROM, 1)
                        : Build_plan_message(t, init_element, init_step, payload);
    Trace_message(t, init_step);
    Send_node_req(uint8_t(t), a.node, type->code, payload, len, 0, 2, NODE_TIMEOUT, 0);
    // The audit entry is written once per download, with the first message.
    if (init_step == 0) {
        char name[32] = {};
        if (t == NODE_TYPE_RTC) {
            const int ah = Db_getval(octl_rtc_ah_num, BPINDEX, a.bpidx);
            // A rooftop unit is logged under the name of its air handler; when no air handler
            // number is set, the element number serves as the index.
            Db_gets(name, hvac_unit_name, ah > 0 ? ah : init_element);
        } else {
            Db_gets(name, octl_name, BPINDEX, a.bpidx);
        }
        Audit_init(type->name_phrase, a.node, name);
    }
    // Advanced after the send, so between calls init_step names the message to build next.
    ++init_step;
    return 1;
}

int Qmc_step()
{
    bp_addr a{};
    if (Ref_node(NODE_TYPE_QMC, a, rfqm_addr, DIMLIST, &cur_dim) == 0) return 0;
    // The QMC configuration is made of settings that this database does not hold, so there is
    // nothing to write to the controller. An empty message would be answered and reported as a
    // successful download; instead nothing is sent and the download is reported and stamped as
    // failed.
    End_run(false);
    Stamp_init_result(NODE_TYPE_QMC, a.bpidx, false);
    return 0;
}

// Case controller ------------------------------------------------------------------------------

int32_t Circuit_val(uint16_t pnum, int index = 0)
{
    // Index 0 stands for "no index", so element 0 of an indexed parameter cannot be asked for
    // here. Both forms take the other dimensions from cur_dim, which therefore has to stay on the
    // same circuit for the whole run.
    return index ? Db_getval(pnum, DIMLIST_OVERRIDE, &cur_dim, index) : Db_getval(pnum, DIMLIST, &cur_dim);
}

uint8_t Append_circuit(uint8_t* buf, uint8_t at, int object)
{
    const octl_object& o = Node_type(NODE_TYPE_QRC52X)->objects[object];
    const int pidx = Db_pidx(o.src_pnum);
    if (pidx < 0) return at;
    uint8_t value[256] = {};
    const int storage = pdef[pidx].storage;
    if (o.src_index) Db_get(storage, value, o.src_pnum, DIMLIST_OVERRIDE, &cur_dim, int(o.src_index));
    else Db_get(storage, value, o.src_pnum, DIMLIST, &cur_dim);
    return Append_octl(storage, buf, at, NODE_TYPE_QRC52X, object, value);
}

int Build_qrc_row(int row, uint8_t* buf)
{
    const bool one = Circuit_val(rf52_type) == 0;
    uint8_t at = 0;
    for (int k = 0; k < PLAN_ROW; ++k) {
        const uint16_t object = qrc52x_plan[row][k];
        // An object number at or above object_count marks the end of a row with fewer than
        // PLAN_ROW objects.
        if (object >= Node_type(NODE_TYPE_QRC52X)->object_count) break;
        if (object == QRC_SUCTION_OBJECT) {
            // Packs two numbers into one value: suction group 3 with this_38_addr 5 gives 3 * 256
            // + 5 = 773.
            const int sg = cur_dim.index[DIM_SG];
            at = Append_octl_long(buf, at, NODE_TYPE_QRC52X, object, sg * 256 + this_38_addr);
        } else if (object == 84 && one) {  // the anti-sweat cycle time, in minutes
            // Divides by 60 with a floor of 20: 1800 gives 30, while 1200 or less gives 20. The
            // division drops the remainder, so 1259 gives 20 as well.
            const int32_t v = Circuit_val(rf52_antisw_cyc_time_sp);
            at = Append_octl_long(buf, at, NODE_TYPE_QRC52X, object, v > 1200 ? v / 60 : 20);
        } else {
            at = Append_circuit(buf, at, object);
        }
    }
    return at;
}

int Build_light_message(int msg, uint8_t* buf)
{
    const int schedules = Circuit_val(rf52_lite_num_of_scheds);
    uint8_t at = 0;
    // Messages 8, 9 and 10 carry three schedules each: 8 covers 1-3, 9 covers 4-6, and 10 would
    // cover 7-9 but is cut at 8.
    for (int j = 3 * msg - 23; j <= 3 * msg - 21 && j <= LIGHT_SCHEDULES; ++j) {
        // A schedule above the configured number is still sent, as a record of zeros, rather than
        // left out of the message.
        uint8_t rec[6] = {};
        if (j <= schedules) {
            put_u16le(rec, uint16_t(Circuit_val(rf52_lite_sched_ontime, j)));
            put_u16le(rec + 2, uint16_t(Circuit_val(rf52_lite_sched_duration, j)));
            rec[4] = uint8_t(Circuit_val(rf52_lite_sched_days, j));
            rec[5] = uint8_t(Circuit_val(rf52_lite_sched_hdays, j));
        }
        // Schedule j is object 71 + j, so the eight schedules take objects 72 to 79.
        at = Append_octl_raw(buf, at, NODE_TYPE_QRC52X, 71 + j, rec);
    }
    return at;
}

int Build_alarm_message(int bpidx, uint8_t* buf)
{
    uint8_t at = 0;
    bool any = false;
    const int lo = Db_getval(alma_lo_case_temp, BPINDEX, bpidx);
    const int hi = Db_getval(alma_hi_case_temp, BPINDEX, bpidx);
    // Both 0 and 0xFFFF mean that no alarm setting is assigned; any other positive value is the
    // index used to read the acfg parameters.
    if (lo > 0 && lo != 0xFFFF) {
        at = Append_octl_float(buf, at, NODE_TYPE_QRC52X, 41, Db_getfval(acfg_setpoint, lo));
        at = Append_octl_long(buf, at, NODE_TYPE_QRC52X, 44, Db_getval(acfg_time_count, lo));
        any = true;
    }
    if (hi > 0 && hi != 0xFFFF) {
        at = Append_octl_float(buf, at, NODE_TYPE_QRC52X, 40, Db_getfval(acfg_setpoint, hi));
        at = Append_octl_long(buf, at, NODE_TYPE_QRC52X, 43, Db_getval(acfg_time_count, hi));
        // The delay after defrost goes out only together with a high limit.
        at = Append_octl_long(buf, at, NODE_TYPE_QRC52X, 42, Db_getval(alma_delay_after_defrost, BPINDEX, bpidx));
        any = true;
    }
    // Object 39 is appended in every case: 1 when at least one limit was added, otherwise 0.
    // Without limits it is the only object in the message.
    return Append_octl_long(buf, at, NODE_TYPE_QRC52X, 39, any ? 1 : 0);
}

int Send_qrc(int case_index, const uint8_t* payload, int len)
{
    const uint8_t node = qrc.nodes[case_index];
    const uint8_t group = uint8_t(Db_getval(octl_group_id, BPINDEX, qrc.bpidx[case_index]));
    // The request must be filled before the send, which takes its node address, destination and
    // sequence from node_request.
    Fill_node_request(NODE_TYPE_QRC52X, node, 255, 2, NODE_TIMEOUT, 0, 1, PH_QRC_TIME_OUT, PH_QRC_DENIED);
    return Send_octl_request_sub(node_request.node_addr, group, payload, len, node_request.dest_addr,
                                 node_request.sequence);
}

int Generation(int case_index) { return Db_getval(octl_qrc524_ver, BPINDEX, qrc.bpidx[case_index]); }

void Qrc_start()
{
    // Clears the counts and the mixed flag of the previous run, since the loop below only adds
    // entries.
    qrc = qrc_run{};
    for (int ca = 1; ca <= CASES; ++ca) {
        bp_addr a{};
        if (Ref_node(NODE_TYPE_QRC52X, a, rf52_addr, DIMLIST_OVERRIDE, &cur_dim, ca) == 0 || a.bpidx == 0) continue;
        qrc.nodes[qrc.count] = a.node;
        qrc.bpidx[qrc.count] = a.bpidx;
        ++qrc.count;
    }
    qrc.counter = 1;
    if (qrc.count == 0) return;
    char name[32] = {};
    Db_gets(name, octl_name, BPINDEX, qrc.bpidx[0]);
    Audit_init(PH_QRC_CONTROLS, qrc.nodes[0], name);
    if (Circuit_val(rf52_type) == 0) return;
    // The groups are generation 0, generation 2 and everything above 3. Generations 1 and 3 belong
    // to none of them and do not count towards a mix.
    bool gen0 = false, gen2 = false, gen4 = false;
    for (int i = 0; i < qrc.count; ++i) {
        const int g = Generation(i);
        gen0 |= g == 0;
        gen2 |= g == 2;
        gen4 |= g > 3;
    }
    bool boxed = false;
    if (Circuit_val(rf52_defr_num_per_day_sp) > 8 && (gen0 || gen2)) {
        ui_effects.box(-1, nullptr,
                    "This circuit contains mixed\nQRC524 software Versions!\nMore than 8 defrosts a day\nis only "
                    "supported in version\n4.01 or later\nNo of Schedules changed to 8!",
                    nullptr);
        // The limit is written to the database itself and before any message is built, so later
        // reads of this setting see 8.
        Gl_putval(8, rf52_defr_num_per_day_sp, DIMLIST, &cur_dim);
        boxed = true;
    }
    // Two of the three groups make a mix: generations 0 and 4 give 1 + 0 + 1 = 2, whereas
    // controllers that are all generation 4 give 1. The box about mixed versions is left out when
    // the defrost box has already said so.
    qrc.mixed = int(gen0) + int(gen2) + int(gen4) >= 2;
    if (qrc.mixed && !boxed) ui_effects.box(-1, nullptr, "This circuit contains mixed\nQRC524 software versions", nullptr);
}

int Qrc_step()
{
    if (node_request.busy == 0) {
        Qrc_start();
        qrc.next = 0;
    } else if (qrc.next >= QRC_MESSAGES) {
        // Reached on the call after message 11. The one result is stamped on all controllers of
        // the circuit.
        const bool ok = qrc.sent == QRC_MESSAGES;
        End_run(ok);
        for (int i = 0; i < qrc.count; ++i) Stamp_init_result(NODE_TYPE_QRC52X, qrc.bpidx[i], ok);
        return 0;
    }
    if (qrc.count == 0) return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d)", Get_phrase(PH_WAIT_WRITING_QRC), qrc.counter++);
    ui_effects.message(text);
    Trace_message(NODE_TYPE_QRC52X, qrc.next);
    const bool one = Circuit_val(rf52_type) == 0;
    uint8_t buf[OCTL_PAYLOAD_LIMIT] = {};
    int sent = 0;
    const int m = qrc.next;
    // With rf52_type 0 both messages go to the first controller only. Otherwise message 7 goes to
    // each controller, and message 0 does so only in a mixed circuit: three controllers of one
    // generation get message 0 sent once and message 7 sent three times.
    if (m == 0 || m == 7) {
        // Per controller where generations differ; once for the circuit otherwise.
        const int targets = (m == 0 && !qrc.mixed) || one ? 1 : qrc.count;
        // Counts down so that controller 0 comes last: every send refills node_request, which
        // therefore describes controller 0 when the loop ends.
        for (int i = targets - 1; i >= 0; --i) {
            int row;
            // Message 0 uses row A for type 0; otherwise row B for generation 0 and row C for any
            // other. In a circuit that is not mixed, controller 0 stands for all. Message 7 uses
            // row D only for generations above 3.
            if (m == 0) row = one ? QRC_ROW_A : (Generation(qrc.mixed ? i : 0) ? QRC_ROW_C : QRC_ROW_B);
            else row = !one && Generation(i) > 3 ? QRC_ROW_D : QRC_ROW_MSG1 + 5;
            std::memset(buf, 0, sizeof buf);
            const int len = Build_qrc_row(row, buf);
            // One non-zero result among the controllers is enough for the message to count as
            // sent.
            sent |= Send_qrc(i, buf, len);
        }
    } else {
        int len;
        // Message 7 was dealt with above, so the second test takes 8 to 10 and the last branch
        // only 11, whose alarm limits are read from the first controller.
        if (m <= 6) len = Build_qrc_row(QRC_ROW_MSG1 + m - 1, buf);
        else if (m <= 10) len = Build_light_message(m, buf);
        else len = Build_alarm_message(qrc.bpidx[0], buf);
        sent = Send_qrc(0, buf, len);
    }
    if (sent) ++qrc.sent;
    // Moves on even when nothing went out; the loss shows only in qrc.sent, which then stays below
    // 12.
    ++qrc.next;
    return sent;
}

}  // namespace

void Stamp_init_result(uint8_t point_type, int bpidx, bool ok)
{
    (void)point_type;
    // Indexes start at 1, so a node without a board point gets no stamp.
    if (bpidx < 1) return;
    Gl_putval(Now(), octl_init_time, BPINDEX, bpidx);
    Gl_putval(ok ? 1 : 0, octl_init_status, BPINDEX, bpidx);
}

int Rtc_last_message(int version)
{
    // The result is an index, not a count: version 115 gives 26, which means 27 messages including
    // the closing one that Plan_step adds.
    if (version >= 118) return 35;
    if (version == 117) return 30;
    if (version == 116) return 28;
    if (version >= 111) return 26;
    return 20;
}

int Build_plan_message(int node_type, int element, int row, uint8_t* buf)
{
    const node_type_rec* type = Node_type(node_type);
    // An unknown type, a type without a plan and a row outside it all give length 0 and leave buf
    // untouched.
    if (!type || !type->plan || row < 0 || row >= type->message_count) return 0;
    uint8_t at = 0;
    for (int k = 0; k < PLAN_ROW; ++k) {
        const uint16_t object = type->plan[row][k];
        if (object >= type->object_count) break;
        const octl_object& o = type->objects[object];
        at = Append_param(buf, at, node_type, object, o.src_pnum, element, o.src_index);
    }
    return at;
}

int Node_init_step(int node_type, int command)
{
    switch (command) {
    case INIT_ALL:
        init_element = Next_answering_unit(Db_getval(octl_init_start));
        Set_init_flag(INIT_ALL);
        // When no unit answers, the flag set just above is taken back, so that no run over all
        // units appears to be going on.
        if (init_element == 0) {
            Set_init_flag(INIT_ONE);
            node_request.busy = 0;
            return 0;
        }
        init_step = 0;
        break;
    case INIT_NEXT:
        // Starts one past the unit just handled, so that unit is not written again.
        init_element = Next_answering_unit(init_element + 1);
        if (init_element == 0) {
            Set_init_flag(INIT_ONE);
            node_request.busy = 0;
            return 0;
        }
        ui_effects.follow_list_row(init_element);  // the list shows the unit being written
        Set_init_flag(INIT_ALL);
        // Needed when busy is still set: Plan_step would otherwise go on from the previous unit's
        // message index.
        init_step = 0;
        break;
    case INIT_GO_ON: break;
    default:
        // Any other command is taken as the element number, so 252 to 254 cannot be used as
        // elements. The case-controller and QMC steps ignore it and work from cur_dim.
        if (node_type == NODE_TYPE_RTC || node_type == NODE_TYPE_METER) init_element = command;
        // Keeps Plan_step from moving on to another unit when the one asked for has no node.
        Set_init_flag(INIT_ONE);
        break;
    }
    switch (node_type) {
    case NODE_TYPE_QRC52X: return Qrc_step();
    case NODE_TYPE_RTC:
    case NODE_TYPE_METER: return Plan_step(node_type);
    case NODE_TYPE_QMC: return Qmc_step();
    case NODE_TYPE_BRVN: return Dm_init_step();
    case NODE_TYPE_JQV: return Dc_init_step();
    // A type without a download clears busy, so the request is not left pending.
    default: node_request.busy = 0; return 0;
    }
}

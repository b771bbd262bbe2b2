// Rack alarm suspension and case soft-alarm override: the step of every control cycle that
// starts, runs down and ends them. The countdowns live in the refrigeration countdown block.
#include "refrigeration/alarm_override.h"

#include <cstdint>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "alarms/alarms.h"
#include "ids/screens.h"
#include "kernel/countdown.h"
#include "kernel/ui_effects.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

namespace {

// Alarm types reported here.
constexpr int ALARM_ALMS_SUSPEND = 178;
constexpr int ALARM_HI_CASE_TEMP = 38;
constexpr int ALARM_LO_CASE_TEMP = 39;
constexpr int ALARM_LO_CASE_DUAL = 127;
constexpr int ALARM_HI_CASE_DUAL = 128;
// The suspension alarm trips on 0 and clears on 1.
constexpr int SUSPEND_ON = 0;
constexpr int SUSPEND_OFF = 1;
// Values that clear a case temperature alarm whatever its limit.
constexpr double CLEAR_LOW = 200.0;
constexpr double CLEAR_HIGH = -200.0;

// Screens that show a case's override and are redrawn when it ends.
constexpr uint8_t REFRESH_FIELDS = 4;

constexpr int CIRCUIT_OWN = 0;

enum override_command : int {
    OVERRIDE_OFF = 0,
    OVERRIDE_RUNNING = 1,
    OVERRIDE_CANCEL = 2,
    OVERRIDE_START = 3,
};

// A running suspension: while its countdown is above 0 the seconds left are shown and true is
// returned; otherwise it ends: the countdown is stopped and the state and seconds left cleared.
template <class... I>
bool Run_down(int32_t* cd, uint16_t state_pnum, uint16_t left_pnum, I... idx)
{
    if (*cd > 0) {
        Gl_putval(*cd, left_pnum, idx...);
        return true;
    }
    Timer32_stop(cd);
    Gl_putval(OVERRIDE_OFF, state_pnum, idx...);
    Gl_putval(0, left_pnum, idx...);
    return false;
}

void Rack_part(uint8_t rk)
{
    int32_t* cd = &refr_cd.rack32[rk - 1];
    switch (Db_getval(refr_rack_alarm_override, int(rk))) {
    case OVERRIDE_START:
        Gl_putval(OVERRIDE_RUNNING, refr_rack_alarm_override, int(rk));
        Timer32_set(cd, Db_getval(refr_rack_alarm_duration, int(rk)) * 60);
        Report_alarm(ALARM_ALMS_SUSPEND, rk, 0, 0, SUSPEND_ON);
        return;
    case OVERRIDE_CANCEL:
        Gl_putval(OVERRIDE_OFF, refr_rack_alarm_override, int(rk));
        Timer32_stop(cd);
        Report_alarm(ALARM_ALMS_SUSPEND, rk, 0, 0, SUSPEND_OFF);
        break;
    case OVERRIDE_RUNNING:
        break;
    default:
        return;
    }
    if (!Run_down(cd, refr_rack_alarm_override, refr_rack_alarm_time_remaining, int(rk))) {
        Report_alarm(ALARM_ALMS_SUSPEND, rk, 0, 0, SUSPEND_OFF);
    }
}

void Clear_case_temperature_alarms(uint8_t sg, uint8_t ct, uint8_t ca)
{
    Report_alarm(ALARM_LO_CASE_TEMP, sg, ct, ca, CLEAR_LOW);
    Report_alarm(ALARM_HI_CASE_TEMP, sg, ct, ca, CLEAR_HIGH);
    Report_alarm(ALARM_LO_CASE_DUAL, sg, ct, ca, CLEAR_LOW);
    Report_alarm(ALARM_HI_CASE_DUAL, sg, ct, ca, CLEAR_HIGH);
}

void Case_part(uint8_t sg, uint8_t ct, uint8_t ca, uint8_t command, int type)
{
    int32_t* cd = &refr_cd.case32[sg - 1][ct - 1][ca - 1];
    switch (command) {
    case OVERRIDE_START:
        Gl_putval(OVERRIDE_RUNNING, rfct_soft_alarm_override, int(sg), int(ct), int(ca));
        Timer32_set(cd, Db_getval(rfct_soft_alarm_duration, int(sg), int(ct), int(ca)) * 60);
        if (type == CIRCUIT_OWN) Clear_case_temperature_alarms(sg, ct, ca);
        return;
    case OVERRIDE_CANCEL:
        Gl_putval(OVERRIDE_OFF, rfct_soft_alarm_override, int(sg), int(ct), int(ca));
        Timer32_stop(cd);
        break;
    case OVERRIDE_RUNNING:
        break;
    default:
        return;
    }
    if (Run_down(cd, rfct_soft_alarm_override, rfct_soft_alarm_time_remaining, int(sg), int(ct),
                 int(ca))) {
        return;
    }
    const uint16_t shown = ui_effects.shown_screen();
    if (shown == SCN_CASE_SOFT_ALARM_OVERRIDE || shown == SCN_CASE_SRV4_SCRN) ui_effects.set_refresh(REFRESH_FIELDS);
}

// The stored override commands of circuit ct of group sg, its 15 cases in a row, when a plain
// look at them tells what the database would (no trace line to write either). Null otherwise.
const uint8_t* Stored_commands(uint8_t sg, uint8_t ct)
{
    return Db_untraced_elements(rfct_soft_alarm_override, DB_BYTE, REFR_MAX_CASES, sg, ct);
}

// True when every case of the circuit is stored with its override off: then the full read
// below would find nothing to do.
bool All_off(const uint8_t* stored)
{
    for (int ca = 0; ca < REFR_MAX_CASES; ++ca) {
        if (stored[ca] != OVERRIDE_OFF) return false;
    }
    return true;
}

// True when the stored commands of all cases of circuits 1 to n of group sg are off, looked at
// in one run: the circuits' rows lie one after another when the last lies where the first and
// the rows between put it.
static_assert(OVERRIDE_OFF == 0, "a run of commands all off reads as zero");
bool Group_all_off(uint8_t sg, int n)
{
    const uint8_t* first = Stored_commands(sg, 1);
    const uint8_t* last = n >= 1 ? Stored_commands(sg, uint8_t(n)) : nullptr;
    if (!first || !last || last != first + size_t(n - 1) * REFR_MAX_CASES) return false;
    const size_t bytes = size_t(n) * REFR_MAX_CASES;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, first + i, sizeof eight);
        if (eight != 0) return false;
    }
    for (; i < bytes; ++i) {
        if (first[i] != OVERRIDE_OFF) return false;
    }
    return true;
}

void Group_cases(uint8_t sg)
{
    const int n = Refr_circuit_count(sg);
    if (Group_all_off(sg, n)) {
        // Nothing to do for any circuit: the walk's last circuit is left current as the walk
        // leaves it.
        Refr_select_circuit(uint8_t(n));
        return;
    }
    Refr_for_each_circuit(sg, [&](uint8_t ct) {
        const uint8_t* stored = Stored_commands(sg, ct);
        if (stored && All_off(stored)) return;
        uint8_t commands[REFR_MAX_CASES] = {};
        if (Db_getb(commands, rfct_soft_alarm_override, int(sg), int(ct), ALL) != AOK) return;
        int type = -1;
        for (int ca = 1; ca <= REFR_MAX_CASES; ++ca) {
            if (commands[ca - 1] == OVERRIDE_OFF) continue;
            if (type < 0) type = Db_getval(rfct_type, int(sg), int(ct));
            Case_part(sg, ct, uint8_t(ca), commands[ca - 1], type);
        }
    });
}

}  // namespace

void Alarm_override_step()
{
    Refr_for_each_rack([](uint8_t rk) {
        // The rack part runs once per suction group of the rack, as a part of the group.
        Refr_for_each_group(rk, [&](uint8_t sg) {
            Rack_part(rk);
            Group_cases(sg);
        });
    });
}

bool Rack_suspension_running(uint8_t rk)
{
    return rk >= 1 && rk <= REFR_MAX_RACKS && Timer32_running(&refr_cd.rack32[rk - 1]);
}

bool Case_override_running(uint8_t sg, uint8_t ct, uint8_t ca)
{
    if (sg < 1 || sg > REFR_MAX_GROUPS || ct < 1 || ct > REFR_MAX_CIRCUITS || ca < 1 ||
        ca > REFR_MAX_CASES) {
        return false;
    }
    return Timer32_running(&refr_cd.case32[sg - 1][ct - 1][ca - 1]);
}

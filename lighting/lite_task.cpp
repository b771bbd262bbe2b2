// The lighting task: its start sequence, its cycle over the zones and the panel circuits.
#include "lighting/lite_task.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/countdown.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/smon.h"
#include "kernel/task.h"
#include "kernel/timer.h"

uint8_t lite_zone;
uint8_t lite_relay;
uint8_t lite_status;
uint8_t lite_sched_result;
uint16_t lite_cycle_seconds;
lite_timer_rec lite_zone_timers[LITE_MAX_ZONES];
lite_arm_rec lite_relay_arms[LITE_MAX_ZONES];
uint16_t dimrAlrmTmr[LITE_MAX_ZONES];
adaptive_pi lite_dimmer_pi[LITE_MAX_ZONES];
float lite_last_dimmer_output[LITE_MAX_ZONES];
float lite_skylight_output[LITE_MAX_ZONES];
uint8_t lite_keep_on_relay[LITE_MAX_ZONES];
uint8_t lite_skylight_speed_count;
int lite_timer_id;
uint8_t light_init_message_count;
lite_zone_settings lite_zone_pass[LITE_MAX_ZONES];
int lite_relay_rows_held = 0;
lite_relay_rows lite_pass_relay_rows[LITE_MAX_ZONES];
const lite_zone_columns* lite_pass_columns = nullptr;

namespace {

constexpr int LITE_TASK_ID = 203;
constexpr int START_TICKS = 100;
constexpr float PI_STATE_SCALE = 100000.0f;
constexpr float DIMMER_START_OUTPUT = 70.0f;
constexpr int RELAY_OF_CIRCUIT = 8;  // a circuit holds zone x 8 + relay

// What each zone status means: "on" in the zone's history, and the relay state it forces
// (1 on, 0 off, -1 none).
struct status_kind {
    bool on;
    int8_t forced;
};
constexpr status_kind STATUS_KINDS[] = {
    {true, -1},  {false, -1},                                     // on, off
    {true, 1},   {false, 0},                                      // manual on, manual off
    {true, 1},   {true, 1},   {true, 1},  {true, 1},              // switch, burglar, fire, manager
    {false, 0},  {true, 1},                                       // demand limit, timed on
    {false, -1}, {false, -1}, {true, -1}, {true, -1},             // pre-delay, min off, post-delay, min on
};

int Zones_in_use()
{
    const int n = Db_getval(lite_num_of_zones);
    return n < 0 ? 0 : n > LITE_MAX_ZONES ? LITE_MAX_ZONES : n;
}

const lite_zone_settings& Settings(int zone) { return lite_zone_pass[zone - 1]; }

// The state of a zone's relay as read: its point for zone type 1, its control point otherwise.
int Relay_state(int zone, int relay)
{
    if (Settings(zone).zone_type == LITE_ZONE_RELAYS) {
        const int bp = Db_checkbp(lite_zone_relays, zone, relay);
        return bp != 0 ? Db_getval(digi_current_value, BPINDEX, bp) : 0;
    }
    return Lite_relay_rows(zone).control[relay];
}

// Whether each zone has relays and all of them read off, kept through a cycle: worked out at
// its start and again for every zone whenever a zone's turn changed one of its relays (a
// relay point may serve more than one zone), so that each zone's turn sees the relays as they
// stand when it comes.
struct relays_off_rec {
    bool off[LITE_MAX_ZONES];
    int zones;

    void Work_out(int n)
    {
        zones = n;
        for (int z = 1; z <= zones; ++z) {
            const int relays = Settings(z).relays;
            bool all_off = relays != 0;
            for (int r = 1; all_off && r <= relays; ++r) all_off = Relay_state(z, r) == 0;
            off[z - 1] = all_off;
        }
    }

    // A dimmed zone goes to its minimum output while every zone with the same photocell type
    // (itself included) that has relays has them all off.
    uint8_t Dim_to_min(int zone) const
    {
        const lite_zone_settings& s = Settings(zone);
        if (s.dimmer_enable == 0) return 0;
        for (int z = 1; z <= zones; ++z)
            if (Settings(z).photo_type == s.photo_type && off[z - 1]) return 1;
        return 0;
    }
};

// The relay states of a zone, to tell whether its turn changed one.
struct relay_states {
    int8_t v[LITE_MAX_RELAYS];
    explicit relay_states(int zone)
    {
        const int relays = Settings(zone).relays;
        for (int r = 1; r <= relays; ++r) v[r - 1] = int8_t(Relay_state(zone, r) != 0);
    }
    bool Same(const relay_states& o, int relays) const
    {
        for (int r = 0; r < relays; ++r)
            if (v[r] != o.v[r]) return false;
        return true;
    }
};

// The circuits of one kind of panel: each maps to a zone's relay (zone x 8 + relay) of a zone
// of the panel's type, and follows it unless its override says on (1) or off (2).
struct panel_kind {
    uint16_t count;
    uint16_t zone_map;
    uint16_t override;
    uint16_t state;
    uint8_t zone_type;
};

constexpr panel_kind LIGHTING_PANELS{lite_num_of_panels, lite_powerlink_zone, lite_powerlink_ovr,
                                     lite_powerlink_state, LITE_ZONE_PANEL};
constexpr panel_kind BREAKER_PANELS{lite_num_of_cutlers, lite_cutler_zone, lite_cutler_ovr,
                                    lite_cutler_state, LITE_ZONE_BREAKER};

// Whether a circuit follows a zone relay: relay 0 names no relay, and the zone must be in use,
// of the panel's kind and have the relay; a circuit that does not is left alone.
[[gnu::always_inline]] inline bool Circuit_in_use(const panel_kind& k, int zones, int map)
{
    const int zone = map / RELAY_OF_CIRCUIT;
    const int relay = map % RELAY_OF_CIRCUIT;
    if (zone < 1 || zone > zones || relay == 0) return false;
    return Settings(zone).zone_type == k.zone_type && relay <= Settings(zone).relays;
}

// The state of a circuit in use: its override's, else its zone relay's.
[[gnu::always_inline]] inline int Circuit_state(int map, int override)
{
    switch (override) {
    case 1: return 1;
    case 2: return 0;
    default: return Lite_relay_rows(map / RELAY_OF_CIRCUIT).control[map % RELAY_OF_CIRCUIT];
    }
}

void Panel_circuits(const panel_kind& k, int zones)
{
    int panels = Db_getval(k.count);
    if (panels > LITE_MAX_PANELS) panels = LITE_MAX_PANELS;
    // While the pass holds its rows, the rows of every panel are taken together where they are
    // stored (one look at each parameter instead of one a panel), and each circuit reads its
    // bytes there; otherwise each row reads element by element.
    const bool together = lite_relay_rows_held >= LITE_STORED_ROWS_FROM && panels >= 1;
    const uint8_t* maps = together ? db_byte_row::Stored_rows(k.zone_map, panels, LITE_PANEL_CIRCUITS) : nullptr;
    const uint8_t* overrides = maps ? db_byte_row::Stored_rows(k.override, panels, LITE_PANEL_CIRCUITS) : nullptr;
    const uint8_t* states = overrides ? db_byte_row::Stored_rows(k.state, panels, LITE_PANEL_CIRCUITS) : nullptr;
    if (states) {
        for (int p = 1; p <= panels; ++p) {
            const size_t first = size_t(p - 1) * LITE_PANEL_CIRCUITS;
            const db_byte_row row = db_byte_row::Row_of(states, k.state, LITE_PANEL_CIRCUITS, p);
            for (int c = 1; c <= LITE_PANEL_CIRCUITS; ++c) {
                const int map = maps[first + c - 1];
                if (!Circuit_in_use(k, zones, map)) continue;
                const int state = Circuit_state(map, overrides[first + c - 1]);
                if (states[first + c - 1] != state) row.Put_changed(state, c);
            }
        }
        // As the reads of the elements leave it.
        last_get_err = AOK;
        return;
    }
    for (int p = 1; p <= panels; ++p) {
        const db_byte_row map_row(k.zone_map, LITE_PANEL_CIRCUITS, p);
        const db_byte_row override_row(k.override, LITE_PANEL_CIRCUITS, p);
        const db_byte_row state_row(k.state, LITE_PANEL_CIRCUITS, p);
        for (int c = 1; c <= LITE_PANEL_CIRCUITS; ++c) {
            const int map = map_row[c];
            if (!Circuit_in_use(k, zones, map)) continue;
            state_row.Put_changed(Circuit_state(map, override_row[c]), c);
        }
    }
}

void Start_message()
{
    switch (light_init_message_count) {
    case 0:
        light_init_message_count = 1;
        break;
    case 1:
        Lite_init();
        light_init_message_count = 2;
        break;
    case 2:
        Start_timer(lite_timer_id, 0);
        light_init_message_count = 3;
        break;
    default:
        Start_timer(lite_timer_id, START_TICKS);
        light_init_message_count = 2;
        break;
    }
}

void Cycle()
{
    if (Db_getval(lite_num_of_zones) != 0) Lite_control();
    lite_cycle_seconds = uint16_t(Db_getval(syst_lite_algo_interval));
    Start_timer(lite_timer_id, lite_cycle_seconds * 10);
}

// The switch, burglar and dimmer-fault countdowns start stopped, so that their first use runs
// the whole delay.
void Stop_zone_countdowns()
{
    for (int z = 0; z < LITE_MAX_ZONES; ++z) {
        Timer16_stop(&lite_zone_timers[z].switch_hold);
        Timer16_stop(&lite_zone_timers[z].burglar);
        Timer16_stop(&dimrAlrmTmr[z]);
        Clear_zone_timers(z + 1);
    }
}

}  // namespace

void Lite_install()
{
    if (lite_timer_id > 0) Delete_timer(lite_timer_id);
    lite_timer_id = 0;
    light_init_message_count = 0;
    lite_zone = lite_relay = lite_status = lite_sched_result = 0;
    lite_cycle_seconds = 0;
    std::memset(lite_relay_arms, 0, sizeof lite_relay_arms);
    for (auto& pi : lite_dimmer_pi) pi = adaptive_pi{};
    for (int z = 0; z < LITE_MAX_ZONES; ++z) {
        lite_last_dimmer_output[z] = 0;
        lite_skylight_output[z] = 0;
        lite_keep_on_relay[z] = 0;
    }
    lite_skylight_speed_count = 0;
    Stop_zone_countdowns();
    Set_task_entry(lightid, Lite_task);
}

// Sends the task n start messages; false when one could not be sent.
static bool Send_starts(int n)
{
    for (int i = 0; i < n; ++i)
        if (Start_task(lightid, LITE_TASK_ID) != 0) return false;
    return true;
}

bool Lite_console_start()
{
    switch (light_init_message_count) {
    case 0: return Send_starts(2);
    case 1:
    case 3: return Send_starts(1);
    default: return true;
    }
}

bool Lite_console_stop() { return light_init_message_count == 2 ? Send_starts(1) : true; }

void Lite_task(task_msg* msg)
{
    Mark_task_running(LITE_TASK_ID);
    if (msg) {
        switch (Msg_kind(msg)) {
        case MSG_KIND_TIMER: Cycle(); break;
        case MSG_KIND_START: Start_message(); break;
        default: break;
        }
    }
    Release_buffer(msg, LITE_TASK_ID);
}

void Lite_tick(int timer_id) { Send_timer_tick(timer_id, lightid, 3); }

void Lite_init()
{
    const int zones = Zones_in_use();
    for (int z = 1; z <= zones; ++z) {
        Clear_zone_timers(z);
        Gl_putval(0, lite_timed_on_stop, z);
        adaptive_pi* pi = &lite_dimmer_pi[z - 1];
        Init_adaptive_pi(pi, 1, 200.0f, 0.0f);
        pi->error = float(Db_getval(lite_dimmer_pi_error, z)) / PI_STATE_SCALE;
        pi->integral = float(Db_getval(lite_dimmer_pi_ipart, z)) / PI_STATE_SCALE;
        pi->output = float(Db_getval(lite_dimmer_pi_output, z)) / PI_STATE_SCALE;
        if (Db_getval(lite_dimmer_enable, z) != 0) {
            const int max = Db_getval(lite_dimmer_max_output, z);
            lite_last_dimmer_output[z - 1] = max != 0 ? float(max) : DIMMER_START_OUTPUT;
        }
    }
    for (auto& k : lite_keep_on_relay) k = 0;
    if (lite_timer_id <= 0 && Create_timer(&lite_timer_id, 0, Lite_tick) != 0) {
        PcPrintf("ERROR: LITE task: no timer slot free, lighting control not started\n");
        lite_timer_id = 0;
        return;
    }
    lite_cycle_seconds = uint16_t(Db_getval(syst_lite_algo_interval));
    Start_timer(lite_timer_id, START_TICKS);
}

void Lite_read_zone_settings(int zones)
{
    const lite_zone_columns& columns = Lite_columns();
    for (int z = 1; z <= zones; ++z) {
        lite_zone_settings& s = lite_zone_pass[z - 1];
        const int relays = columns.num_of_relays[z];
        s.zone_type = uint8_t(columns.zone_type[z]);
        s.relays = uint8_t(relays < 0 ? 0 : relays > LITE_MAX_RELAYS ? LITE_MAX_RELAYS : relays);
        s.photo_type = uint8_t(columns.photo_type[z]);
        s.dimmer_enable = uint8_t(columns.dimmer_enable[z] != 0);
    }
}

namespace {

// The rows of one relay parameter for zones 1..zones.
template <class T>
void Take_relay_rows(db_row<T> lite_relay_rows::*member, uint16_t pnum, int zones)
{
    const uint8_t* rows = db_row<T>::Stored_rows(pnum, zones, LITE_MAX_RELAYS);
    for (int z = 1; z <= zones; ++z) {
        db_row<T>& row = lite_pass_relay_rows[z - 1].*member;
        row = rows ? db_row<T>::Row_of(rows, pnum, LITE_MAX_RELAYS, z) : db_row<T>(pnum, LITE_MAX_RELAYS, z);
    }
}

}  // namespace

void Lite_hold_relay_rows(bool hold, int zones)
{
    lite_relay_rows_held = 0;
    if (!hold) {
        lite_pass_columns = nullptr;
        return;
    }
    zones = std::clamp(zones, 0, LITE_MAX_ZONES);
    if (zones < LITE_STORED_ROWS_FROM) {
        lite_pass_columns = &Lite_read_through_columns();
        return;
    }
    static lite_zone_columns columns(false);
    columns = lite_zone_columns(true);
    lite_pass_columns = &columns;
    Take_relay_rows(&lite_relay_rows::request, lite_relay_status, zones);
    Take_relay_rows(&lite_relay_rows::control, lite_control_point, zones);
    Take_relay_rows(&lite_relay_rows::trip, lite_photo_trip_lvl, zones);
    lite_relay_rows_held = zones;
}

// Rows that read every element, one set per zone (zones outside 1..LITE_MAX_ZONES share the
// first), so that the rows of one zone stay as they are while another zone's are asked for.
const lite_relay_rows& Lite_read_through_rows(int zone)
{
    static lite_relay_rows read_through[LITE_MAX_ZONES + 1];
    lite_relay_rows& rows = read_through[zone >= 1 && zone <= LITE_MAX_ZONES ? zone : 0];
    rows.request = db_byte_row::Read_through(lite_relay_status, true, zone);
    rows.control = db_byte_row::Read_through(lite_control_point, true, zone);
    rows.trip = db_word_row::Read_through(lite_photo_trip_lvl, true, zone);
    return rows;
}

namespace {

template <class T>
db_row<T> Zone_column(uint16_t pnum, bool stored)
{
    return stored ? db_row<T>(pnum, LITE_MAX_ZONES) : db_row<T>::Read_through(pnum);
}

}  // namespace

lite_zone_columns::lite_zone_columns(bool stored)
    : zone_type(Zone_column<uint8_t>(lite_zone_type, stored)),
      num_of_relays(Zone_column<uint8_t>(lite_num_of_relays, stored)),
      photo_type(Zone_column<uint8_t>(lite_photo_type, stored)),
      dimmer_enable(Zone_column<uint8_t>(lite_dimmer_enable, stored)),
      zone_status(Zone_column<uint8_t>(lite_zone_status, stored)),
      status_hist(Zone_column<uint8_t>(lite_zone_status_hist, stored)),
      num_of_scheds(Zone_column<uint8_t>(lite_num_of_scheds, stored)),
      cntl_mthd(Zone_column<uint8_t>(lite_cntl_mthd, stored)),
      photo_range(Zone_column<uint8_t>(lite_photo_range, stored)),
      failsafe_enable(Zone_column<uint8_t>(lite_failsafe_enable, stored)),
      demand_limit_unit(Zone_column<uint8_t>(lite_demand_limit_unit, stored)),
      manager_override(Zone_column<uint8_t>(lite_manager_override, stored)),
      switch_enable(Zone_column<uint8_t>(lite_override_switch_enabl, stored)),
      burglar_enable(Zone_column<uint8_t>(lite_override_burglar_enabl, stored)),
      fire_enable(Zone_column<uint8_t>(lite_override_fire_enabl, stored)),
      keep_a_relay_on(Zone_column<uint8_t>(lite_keep_a_relay_on, stored)),
      auto_rotate(Zone_column<uint8_t>(lite_auto_rotate, stored)),
      delay_time_left(Zone_column<uint8_t>(lite_delay_time_left, stored)),
      dimmer_min_output(Zone_column<uint8_t>(lite_dimmer_min_output, stored)),
      dimmer_max_output(Zone_column<uint8_t>(lite_dimmer_max_output, stored)),
      dimmer_fault_alarm(Zone_column<uint8_t>(alml_zone_dimr_flt, stored)),
      failsafe_ontime(Zone_column<uint16_t>(lite_failsafe_sched_ontime, stored)),
      failsafe_offtime(Zone_column<uint16_t>(lite_failsafe_sched_offtime, stored))
{
}

const lite_zone_columns& Lite_read_through_columns()
{
    static const lite_zone_columns read_through(false);
    return read_through;
}

void Lite_control()
{
    const int zones = Zones_in_use();
    Lite_hold_relay_rows(true, zones);
    Lite_read_zone_settings(zones);
    Lite_hold_pass_clock(true);
    const lite_zone_columns& columns = Lite_columns();
    relays_off_rec relays_off;
    relays_off.Work_out(zones);
    for (int z = 1; z <= zones; ++z) {
        lite_zone = uint8_t(z);
        lite_status = uint8_t(columns.zone_status[z]);
        const relay_states before(z);
        Lite_zone_control(relays_off.Dim_to_min(z));
        Lite_zone_outputs();
        if (!relay_states(z).Same(before, Settings(z).relays)) relays_off.Work_out(zones);
        columns.zone_status.Put_changed(lite_status, z);
        columns.status_hist.Put_changed(Lite_status_is_on(lite_status) ? 1 : 0, z);
    }
    Lite_hold_pass_clock(false);
    Panel_circuits(LIGHTING_PANELS, zones);
    Panel_circuits(BREAKER_PANELS, zones);
    Lite_hold_relay_rows(false);
}

bool Lite_status_is_on(uint8_t status) { return status < std::size(STATUS_KINDS) && STATUS_KINDS[status].on; }

int Lite_forced_state(uint8_t status) { return status < std::size(STATUS_KINDS) ? STATUS_KINDS[status].forced : -1; }

bool Lite_zone_on_panel_kind(int zone, uint16_t pnum)
{
    if (pnum == lite_powerlink_zone) return Db_getval(lite_zone_type, zone) == LITE_ZONE_PANEL;
    if (pnum == lite_cutler_zone) return Db_getval(lite_zone_type, zone) == LITE_ZONE_BREAKER;
    return true;
}

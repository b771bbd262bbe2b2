// The lighting task LITE: once every syst_lite_algo_interval seconds it switches the relays of
// each lighting zone by the zone's schedules and photocell, the override chain and the relay
// timing, drives the zone's dimmer, and passes the zone relay states to the circuits of the
// lighting and breaker panels.
//
// Start messages step light_init_message_count: 0 -> 1 (nothing), 1 -> 2 (Lite_init, first
// cycle after 100 ticks), 2 -> 3 (timer stopped), 3 -> 2 (timer started for 100 ticks).
//
// The steps work on the current zone lite_zone and relay lite_relay (1-based) and the zone
// status lite_status being worked on; every countdown is in seconds and is decremented by the
// cycle seconds lite_cycle_seconds once per cycle (0xFFFF stopped).
#pragma once

#include <cstdint>

#include "control/day_of_bit_day.h"
#include "control/regulators.h"
#include "Database/stored_row.h"

struct task_msg;

inline constexpr int LITE_MAX_ZONES = 30;
inline constexpr int LITE_MAX_RELAYS = 6;
inline constexpr int LITE_MAX_SCHEDS = 8;
inline constexpr int LITE_MAX_PHOTOCELLS = 8;
inline constexpr int LITE_MAX_PANELS = 5;
inline constexpr int LITE_PANEL_CIRCUITS = 42;

// Zone types (lite_zone_type).
inline constexpr uint8_t LITE_ZONE_PANEL = 0;
inline constexpr uint8_t LITE_ZONE_RELAYS = 1;
inline constexpr uint8_t LITE_ZONE_BREAKER = 2;

// Photocell types (lite_photo_type).
inline constexpr uint8_t LITE_PHOTO_NONE = 0;
inline constexpr uint8_t LITE_PHOTO_INSIDE = 1;
inline constexpr uint8_t LITE_PHOTO_OUTSIDE = 2;
inline constexpr uint8_t LITE_PHOTO_SKYLIGHT = 3;

// Zone statuses (lite_zone_status).
enum : uint8_t {
    LITE_ON = 0,
    LITE_OFF = 1,
    LITE_MANUAL_ON = 2,
    LITE_MANUAL_OFF = 3,
    LITE_OVERRIDE_SWITCH = 4,
    LITE_BURGLAR = 5,
    LITE_FIRE = 6,
    LITE_MANAGER = 7,
    LITE_DEMAND_LIMIT = 8,
    LITE_TIMED_ON = 9,
    LITE_OFF_PREDELAY = 10,
    LITE_OFF_MIN_OFF = 11,
    LITE_ON_POSTDELAY = 12,
    LITE_ON_MIN_ON = 13,
};

// True for the statuses that count as "on" in lite_zone_status_hist (0, 2, 4-7, 9, 12, 13).
bool Lite_status_is_on(uint8_t status);
// The relay state a status forces: 1 on (2, 4-7, 9), 0 off (3, 8), -1 none.
int Lite_forced_state(uint8_t status);

// Relay request bits (lite_relay_status).
inline constexpr uint8_t LITE_REQUEST_ON = 0x01;
inline constexpr uint8_t LITE_REQUEST_SHED = 0x02;

// The countdowns of one zone, in this order.
struct lite_timer_rec {
    uint16_t switch_hold;
    uint16_t burglar;
    uint16_t predelay[LITE_MAX_RELAYS];
    uint16_t postdelay[LITE_MAX_RELAYS];
    uint16_t minoff[LITE_MAX_RELAYS];
    uint16_t minon[LITE_MAX_RELAYS];
};

// The arming flags of one zone's relays.
struct lite_arm_rec {
    uint8_t predelay[LITE_MAX_RELAYS];
    uint8_t postdelay[LITE_MAX_RELAYS];
    uint8_t minoff[LITE_MAX_RELAYS];
    uint8_t minon[LITE_MAX_RELAYS];
};

// The settings of a zone that a cycle reads once, at its start, for all its steps: the zone
// type, the number of relays (limited to 0..LITE_MAX_RELAYS), the photocell type and whether
// the dimmer is enabled. A cycle writes none of them.
struct lite_zone_settings {
    uint8_t zone_type;
    uint8_t relays;
    uint8_t photo_type;
    uint8_t dimmer_enable;
};

// The rows of a zone's relays that a cycle reads: the request bytes (lite_relay_status), the
// control points (lite_control_point) and the photocell trip levels (lite_photo_trip_lvl).
struct lite_relay_rows {
    db_byte_row request;
    db_byte_row control;
    db_word_row trip;
};

// A pass takes its rows and columns where they are stored from this many zones on; with fewer
// zones taking them costs more than the reads they spare, and every element is read.
inline constexpr int LITE_STORED_ROWS_FROM = 4;

// The columns of the zone parameters a cycle reads for every zone (one element per zone).
struct lite_zone_columns {
    db_byte_row zone_type, num_of_relays, photo_type, dimmer_enable, zone_status, status_hist,
        num_of_scheds, cntl_mthd, photo_range, failsafe_enable, demand_limit_unit, manager_override,
        switch_enable, burglar_enable, fire_enable, keep_a_relay_on, auto_rotate, delay_time_left,
        dimmer_min_output, dimmer_max_output, dimmer_fault_alarm;
    db_word_row failsafe_ontime, failsafe_offtime;

    // With stored, the columns where the elements are stored when a plain look at them tells
    // what a read would; without, columns that read every element.
    explicit lite_zone_columns(bool stored);
};

// Module state (index zone - 1 for the per-zone arrays).
extern uint8_t lite_zone;
extern uint8_t lite_relay;
extern uint8_t lite_status;
extern uint8_t lite_sched_result;
extern uint16_t lite_cycle_seconds;
extern lite_timer_rec lite_zone_timers[LITE_MAX_ZONES];
extern lite_arm_rec lite_relay_arms[LITE_MAX_ZONES];
extern uint16_t dimrAlrmTmr[LITE_MAX_ZONES];
extern adaptive_pi lite_dimmer_pi[LITE_MAX_ZONES];
extern float lite_last_dimmer_output[LITE_MAX_ZONES];
extern float lite_skylight_output[LITE_MAX_ZONES];
extern uint8_t lite_keep_on_relay[LITE_MAX_ZONES];
extern uint8_t lite_skylight_speed_count;
extern int lite_timer_id;
extern uint8_t light_init_message_count;
// The settings of each zone as the running cycle read them (Lite_read_zone_settings).
extern lite_zone_settings lite_zone_pass[LITE_MAX_ZONES];

// Installs Lite_task as the entry of LITE and returns the task to its state before the first
// start message (a timer it created is deleted, the module state cleared).
void Lite_install();

// The console's STARTL and STOPL: the start messages that bring the task to running (two from
// state 0, one from 1 or 3) or to stopped (one from 2); nothing in the other states. False
// when a message could not be sent.
bool Lite_console_start();
bool Lite_console_stop();

// The task entry: kind 2 one cycle, kind 7 the start sequence, others released unread.
void Lite_task(task_msg* msg);
// The timer callback: sends LITE its tick, or retries after one tick when no buffer is free.
void Lite_tick(int timer_id);
// Start-up: zone countdowns and timed-on stops cleared, dimmer regulators restored from their
// kept state, the timer created and started for 100 ticks.
void Lite_init();
// Reads the settings of zones 1..zones into lite_zone_pass.
void Lite_read_zone_settings(int zones);
// With hold, takes the relay rows of zones 1..zones and the zone columns for the steps of a
// pass until the pass lets them go (hold false); outside a pass the steps read every element.
void Lite_hold_relay_rows(bool hold, int zones = 0);
// The relay rows of a zone as the running pass took them, or rows that read every element.
extern int lite_relay_rows_held;  // the zones whose rows the running pass holds (0: none)
extern lite_relay_rows lite_pass_relay_rows[LITE_MAX_ZONES];
const lite_relay_rows& Lite_read_through_rows(int zone);
// The zone columns as the running pass took them, or columns that read every element.
extern const lite_zone_columns* lite_pass_columns;
const lite_zone_columns& Lite_read_through_columns();
inline const lite_zone_columns& Lite_columns()
{
    if (lite_pass_columns) [[likely]]
        return *lite_pass_columns;
    return Lite_read_through_columns();
}
inline const lite_relay_rows& Lite_relay_rows(int zone)
{
    if (zone >= 1 && zone <= lite_relay_rows_held) [[likely]]
        return lite_pass_relay_rows[zone - 1];
    return Lite_read_through_rows(zone);
}
// One cycle over every zone and panel circuit.
void Lite_control();
// With hold, reads the clock (day bits, minute of the day) once for the schedules of a pass,
// which then look at that reading and at the schedule rows of every zone until the pass lets
// them go (hold false); outside a pass every schedule reads the clock and its fields itself.
void Lite_hold_pass_clock(bool hold);
// The zone steps below (control, overrides, outputs, relay writes) work from the current
// zone's settings as the cycle read them.
inline const lite_zone_settings& Lite_current_settings() { return lite_zone_pass[lite_zone - 1]; }
// The control of the current zone; dim_to_min drives its dimmer to its minimum output.
void Lite_zone_control(uint8_t dim_to_min);
// The number of the first active schedule of the current zone, 0 when none is.
uint8_t Lite_sched_active();
// 1 while the current zone's night-setback schedule is active.
uint8_t Lite_nsb_active();
// The combined level of the shared photocells in tenths into *level; 1 when at least one
// shared photocell was healthy (else *level is 0).
uint8_t Shared_photo_level(uint16_t* level);
// The override chain of the current zone; 1 when an override claimed it (lite_status set).
uint8_t Lite_zone_overrides();
// The relay outputs, timing status and delay time left of the current zone.
void Lite_zone_outputs();
// Writes the current relay, forced or through the relay timing.
void Lite_relay_write(uint8_t value, uint8_t forced);
// The timing of the current relay for a request; 1 when the request may be written now.
uint8_t Lite_relay_timing(uint8_t request);
// Changes the current relay's request byte: 0 sets bit 0, 1 keeps only bit 1, 2 sets bit 1,
// 3 keeps only bit 0.
void Set_relay_request(int op);
// Stops the 24 relay countdowns of a zone (1-based); not the switch and burglar countdowns.
void Clear_zone_timers(int zone);
uint8_t Any_predelay_running();
uint8_t Any_postdelay_running();
uint8_t Any_minoff_hold();
uint8_t Any_minon_hold();
void Update_delay_time_left();

// Lighting zone `zone` belongs to the panel kind of the output field `pnum`: a lighting-panel
// circuit takes zones of type 0, a breaker-panel circuit zones of type 2; any other field
// takes every zone.
bool Lite_zone_on_panel_kind(int zone, uint16_t pnum);

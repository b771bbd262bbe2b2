// The change hooks of circuits and their cases, and the defrost spreading and auto-scheduling
// (see circuit_hooks.h).
#include "hooks/circuit_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <initializer_list>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "hooks/defrost_schedule.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_indexes.h"
#include "hooks/name_functions.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/ui_effects.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

using namespace hook_idx;

namespace {

// Case numbers run from 1 to 15, which gives the case letters a to o. Typed_case_name strips just
// that range of letters, so a larger limit has to be matched there.
constexpr int MAX_CASES = 15;
constexpr int MAX_CIRCUITS = 40;
constexpr int MAX_SUBCOOLERS = 5;
constexpr int DAY_MINUTES = 1440;
constexpr int AUTO_STEP_MINUTES = 10;
// The 132nd failed candidate ends the search, so a circuit's candidate is moved at most 131 times,
// 1310 minutes in steps of ten. This bound also ends the search when no minute of the day has
// room.
constexpr int AUTO_MAX_FAILURES = 132;
constexpr int AUTO_ERROR_SHOW_SECONDS = 5;
constexpr int NAME_MAX = 16;

// The circuit [SG][CT] of the write.
int32_t Get(const param_change_ctx* ctx, uint16_t pnum) { return Db_getval(pnum, Sg(ctx), Ct(ctx)); }
void Put(const param_change_ctx* ctx, uint16_t pnum, int32_t v) { Db_putval(v, pnum, Sg(ctx), Ct(ctx)); }
void Force(const param_change_ctx* ctx, uint16_t pnum, int32_t v) { Db_forceval(v, pnum, Sg(ctx), Ct(ctx)); }
void Point(const param_change_ctx* ctx, uint16_t pnum, bool alloc) { Put(ctx, pnum, alloc ? HOOK_ALLOC : HOOK_FREE); }
// Cases first..last of the circuit (nothing for an empty range).
void Cases(const param_change_ctx* ctx, uint16_t pnum, int32_t first, int32_t last, int32_t v)
{
    // Callers pass counts as they stand in the database, so the range is clamped here. A count of
    // 0 arrives as 1..0 and writes nothing, and a count above 15 stops at case 15.
    if (first < 1) first = 1;
    if (last > MAX_CASES) last = MAX_CASES;
    if (first > last) return;
    Db_putval(v, pnum, Sg(ctx), Ct(ctx), RANGE, first, last);
}
int32_t Case_count(const param_change_ctx* ctx) { return Get(ctx, rfct_num_of_sensors_per_circ); }

// Start times are stored as hours x 100 + minutes, while the schedule is worked out in minutes of
// the day. 1330 becomes 13 x 60 + 30 = 810, and Packed_of turns 810 back into 1330.
int32_t Minutes_of(int32_t packed) { return packed / 100 * 60 + packed % 100; }
int32_t Packed_of(int32_t minutes) { return minutes / 60 * 100 + minutes % 60; }

// Start times live in [SG][CT][n] parameters only for these circuit types; the generic
// controllers' schedules are global schedules and are never written from here.
bool Circuit_start_param(uint16_t pnum)
{
    return pnum == rfct_defr_start_time || pnum == rf52_defr_start_time_sp || pnum == rfdc_start_time;
}

// A circuit belongs to the scheduler only when both its group and the circuit itself have
// auto-scheduling on. The start times of other circuits are the user's: the spread may write them,
// and the scheduler only counts them.
bool Auto_owned(int sg, int ct)
{
    return Db_getval(rfct_defr_auto_sched_enable, sg) != 0 && Db_getval(rfct_defr_auto_sched_on_circ, sg, ct) != 0;
}

// The idle minutes between two defrosts when count of them share the day evenly. Three defrosts of
// 60 minutes leave (1440 - 180) / 3 = 420, so the starts lie 480 minutes apart. The division
// rounds toward zero, and a single defrost has no gap.
int32_t Gap_of(int32_t count, int32_t duration)
{
    return count <= 1 ? 0 : (DAY_MINUTES - count * duration) / count;
}

// The suction groups of the rack in the list's RK entry, in position order; 0 ends.
int Rack_group(const param_change_ctx* ctx, int position) { return Dim_sg_slot(ctx->dims, position); }

// The defrost kinds that need the rack's master valve. For type 0 this is narrower than the test
// in Ct_defrost_point: only defrost type 1 counts here, while there each type but 0 and 2 gets a
// defrost output. Types 4 and 5 share the parameter rfdm_defr_type.
bool Hot_gas_circuit(int sg, int ct)
{
    switch (Db_getval(rfct_type, sg, ct)) {
    case 0: return Db_getval(rfct_defr_type, sg, ct) == 1;
    case 2: return Db_getval(rf52_defr_hot_gas, sg, ct) != 0;
    case 4:
    case 5: {
        const int32_t t = Db_getval(rfdm_defr_type, sg, ct);
        return t == 2 || t == 3;
    }
    default: return false;
    }
}

// Fixture-name blocks of the fixture types 0 to 5: first and last name number.
struct fixture_block {
    int32_t first, last;
};
constexpr fixture_block fixture_blocks[6] = {{0, 13}, {14, 25}, {26, 38}, {39, 44}, {45, 48}, {49, 255}};
// The block of type 5 is open up to 255, so its end is no use as a default name.
// Rfct_fixture_type_num_hook writes 55 in its place.
constexpr int32_t FIXTURE_TYPE5_LAST_NAME = 55;

// Both ends of a block belong to it. A fixture type outside 0 to 5 has no block and accepts any
// name number.
bool Name_in_block(int32_t type, int32_t name)
{
    if (type < 0 || type > 5) return true;
    return name >= fixture_blocks[type].first && name <= fixture_blocks[type].last;
}

// While a flag is set, a nested call of its function returns at once. Start times written by the
// scheduler can reach the start-time hook, which calls both functions again; without the flag each
// written start would begin another run over the rack.
bool spreading = false;
bool scheduling = false;

}  // namespace

// --- point rules ---------------------------------------------------------------------------

void Ct_fan_point(param_change_ctx* ctx)
{
    // This and the other point rules read the settings from the database and not from Hook_new, so
    // a hook may call them only once the new value is stored. The fan output needs fan control
    // plus a reason to stop the fans: a defrost with temperature control, or the door shutdown.
    const bool defrost_with_control = Get(ctx, rfct_defr_type) != 0 && Get(ctx, rfct_temp_cntl_enabl) != 0;
    const bool need = Get(ctx, rfct_type) == 0 && Get(ctx, rfct_fan_control_enable) != 0 &&
                      (defrost_with_control || Get(ctx, rfct_box_door_shutdown) != 0);
    Point(ctx, rfct_fan_cntl, need);
}

// Type 0 circuits get the output for each defrost type except 0 and 2. Types 2, 4 and 5 get it
// only for hot gas kinds, and the remaining types give it back.
void Ct_defrost_point(param_change_ctx* ctx)
{
    bool need = false;
    switch (Get(ctx, rfct_type)) {
    case 0: {
        const int32_t t = Get(ctx, rfct_defr_type);
        need = t != 0 && t != 2;
        break;
    }
    case 2: need = Get(ctx, rf52_defr_hot_gas) != 0; break;
    case 4:
    case 5: {
        const int32_t t = Get(ctx, rfdm_defr_type);
        need = t == 2 || t == 3;
        break;
    }
    default: break;
    }
    Point(ctx, rfct_defr, need);
}

// This rule and the analog one below have opposite tests on rfct_antisweat_digi_anlg, so at most
// one of the two points is wanted. They have to be run as a pair when either setting changes, so
// that one point is freed as the other is allocated.
void Ct_antisweat_point(param_change_ctx* ctx)
{
    Point(ctx, rfct_antisweat, Get(ctx, rfct_type) == 0 && Get(ctx, rfct_antisweat_enable) != 0 &&
                                   Get(ctx, rfct_antisweat_digi_anlg) == 0);
}

void Ct_anlg_antisweat_point(param_change_ctx* ctx)
{
    Point(ctx, rfct_anlg_antisweat, Get(ctx, rfct_type) == 0 && Get(ctx, rfct_antisweat_enable) != 0 &&
                                        Get(ctx, rfct_antisweat_digi_anlg) != 0);
}

void Ct_dual_temp_point(param_change_ctx* ctx)
{
    Point(ctx, rfct_dual_temp, Get(ctx, rfct_type) == 0 && Get(ctx, rfct_dual_temp_enable) != 0);
}

// The valve is shared by the groups of the rack, so one circuit cannot decide alone: the scan
// looks through the groups until it meets the first hot gas circuit. The RK entry of the dimension
// list must be filled before the call; without a rack nothing is written.
void Rack_hot_gas_valve_point(param_change_ctx* ctx)
{
    const int rk = Rk(ctx);
    if (rk < 1) return;
    bool need = false;
    for (int pos = 1; pos <= 5 && !need; ++pos) {
        const int sg = Rack_group(ctx, pos);
        if (sg == 0) break;
        const int n = Db_getval(rfct_num_of_circuits, sg);
        for (int ct = 1; ct <= n && ct <= MAX_CIRCUITS && !need; ++ct) need = Hot_gas_circuit(sg, ct);
    }
    Db_putval(need ? HOOK_ALLOC : HOOK_FREE, rfct_defr_mast_hot_gas_vlv, rk);
    // With no hot gas circuit left on the rack, the target option goes off together with the
    // valve.
    if (!need) Db_putval(0, rfcd_enable_hotgas_target, rk);
}

// --- names -------------------------------------------------------------------------------

namespace {

// Whether name (a case's point or node name) was typed by a user rather than written by
// Name_circuit_cases: it is not blank and does not end in a circuit suffix of this circuit,
// perhaps with a case letter: the suffix of its rack and group letters now (" AB3", " A 3"), or
// the letters as they were when it was written (" AA3c", " B3").
bool Typed_case_name(const char* name, const char* rack, char group, int ct)
{
    // Database names may be padded with blanks, and the suffix can only be compared at the true
    // end of the text. A name of blanks alone counts as not typed, so the caller fills it in.
    std::string text(name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return false;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " %s%c%d", rack, group, ct);
    const std::string now(suffix);
    size_t end = text.size();
    // One trailing letter from a to o may be the case letter, so the suffix is tried at both ends.
    // With rack A, group B and circuit 3, "Dairy AB3b" fails at its full length and matches " AB3"
    // once the b is left out, so it was not typed.
    if (text[end - 1] >= 'a' && text[end - 1] <= 'o') --end;
    for (size_t e : {text.size(), end})
        if (e >= now.size() && text.compare(e - now.size(), now.size(), now) == 0) return false;
    const std::string number = std::to_string(ct);
    // A name without the circuit number at its end cannot have come from the naming code under any
    // letters, so it is a typed one.
    if (end < number.size() || text.compare(end - number.size(), number.size(), number) != 0) return true;
    end -= number.size();
    // Before the number: the group letter (a blank for the blank identifier), before it the
    // rack letter when the rack has one, before them a blank.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Positions before the start of the text give a null character, which fits neither pattern.
    // For circuit 3, "Dairy AB13" ends in 3 but has a 1 before it where a letter or a blank should
    // be, so it counts as typed.
    auto at = [&](size_t back) { return end >= back ? text[end - back] : '\0'; };
    const bool group_only = letter(at(1)) && at(2) == ' ';
    const bool rack_and_group = (letter(at(1)) || at(1) == ' ') && letter(at(2)) && at(3) == ' ';
    return !group_only && !rack_and_group;
}

}  // namespace

void Name_circuit_cases(param_change_ctx* ctx, bool keep_typed)
{
    Dimlist_set_rack(ctx);
    const int sg = Sg(ctx), ct = Ct(ctx);
    // The letters as in the circuit's own names: a rack without an identifier leaves its letter
    // out, the group's blank identifier (item 26) gives a blank.
    const Name_rack_id rack = Name_rack_letter(ctx);
    const char group_letter = Name_sg_letter(ctx);

    // The fixture part comes from the phrase list in the user's language, except for the
    // user-defined entry, which takes the circuit's own edited name. That is why a change of
    // either the fixture name or the edited name has to rename the cases.
    char fixture[48] = {};
    const uint16_t phrase = Get_list_phrase(LIS_CASE_FIXTURE_NAME, Get(ctx, rfct_fixture_name_num));
    if (phrase == FPH_User_Def) {
        Db_gets(fixture, rfct_edited_name, sg, ct);
    } else {
        std::snprintf(fixture, sizeof fixture, "%s", Get_phrase_lang(phrase, ctx->language));
    }
    // The suffix brings its own leading blank, so trailing blanks are cut here to leave just one
    // between the two parts.
    for (size_t n = std::strlen(fixture); n > 0 && fixture[n - 1] == ' '; --n) fixture[n - 1] = 0;

    // The circuit type decides where a case's name is kept: in the analog point behind its case
    // temperature by default, or in the controller node behind its address for types 2, 4, 5 and
    // 6. Type 3 has no cases to name.
    uint16_t name_pnum = anlg_name, ref = rfct_case_temp;
    int32_t count = 0;
    switch (Get(ctx, rfct_type)) {
    case 2: name_pnum = octl_name, ref = rf52_addr, count = Get(ctx, rf52_num_of_qrc521s_in_circ); break;
    case 3: return;
    case 4: name_pnum = octl_name, ref = rfdm_addr, count = Get(ctx, rfdm_num_of_dm_in_circ); break;
    case 5: name_pnum = octl_name, ref = rfdc_addr, count = Get(ctx, rfdc_num_of_dc_in_circ); break;
    case 6: name_pnum = octl_name, ref = rfgn_addr, count = Get(ctx, rfgn_num_of_gn_in_circ); break;
    default: count = Case_count(ctx); break;
    }
    if (count > MAX_CASES) count = MAX_CASES;
    for (int i = 1; i <= count; ++i) {
        char suffix[16];
        // A lone case carries no letter. When a circuit grows from one case to two, the first
        // changes from " AB3" to " AB3a", so the cases that were already there need naming again
        // too.
        if (count == 1) {
            std::snprintf(suffix, sizeof suffix, " %s%c%d", rack.text, group_letter, ct);
        } else {
            std::snprintf(suffix, sizeof suffix, " %s%c%d%c", rack.text, group_letter, ct, char('a' + i - 1));
        }
        // The fixture text is shortened, not the suffix, because the suffix tells the cases apart.
        // " AB12c" takes 6 of the 16 characters, which leaves 10: "Frozen Food Door" becomes
        // "Frozen Foo AB12c".
        const int room = NAME_MAX - int(std::strlen(suffix));
        char name[NAME_MAX + 1];
        std::snprintf(name, sizeof name, "%.*s%s", room, fixture, suffix);
        // The case number goes into the caller's own dimension list for the DIMLIST calls below,
        // and the last one tried stays there after the loop.
        ctx->dims->index[DIM_CA] = i;
        // A case whose point the full point tables refused has no name to keep or write.
        if (Db_getval(ref, DIMLIST, ctx->dims) == 0) continue;
        if (keep_typed) {
            char current[NAME_MAX + 1] = {};
            Db_gets(current, name_pnum, ref, DIMLIST, ctx->dims);
            if (Typed_case_name(current, rack.text, group_letter, ct)) continue;
        }
        Db_puts(name, name_pnum, ref, DIMLIST, ctx->dims);
    }
}

// --- defrost start times ---------------------------------------------------------------------

void Spread_circuit_defrosts(param_change_ctx* ctx, bool from_new)
{
    if (spreading) return;
    spreading = true;
    // Set before any test, so it is raised even when the times turn out not to need or not to
    // allow a spread.
    bDefrostChanged = 1;
    const int sg = Sg(ctx), ct = Ct(ctx);
    int32_t kind = 0, count = 0, duration = 0;
    uint16_t start_pnum = 0;
    // An auto-scheduled circuit is left alone here, because its starts are written by
    // Auto_schedule_rack_defrosts. The -1 stands for no usable first start, as for circuit types
    // without start times of their own, and keeps the writes below from happening.
    if (!Auto_owned(sg, ct)) {
        int32_t first = -1;
        if (from_new) {
            first = Minutes_of(Hook_new(ctx));
        } else {
            switch (Db_getval(rfct_type, sg, ct)) {
            case 0: first = Minutes_of(Db_getval(rfct_defr_start_time, sg, ct, 1)); break;
            case 2: first = Minutes_of(Db_getval(rf52_defr_start_time_sp, sg, ct, 1)); break;
            case 5: first = Minutes_of(Db_getval(rfdc_start_time, sg, ct, 1)); break;
            default: break;
            }
        }
        // Defrost_schedule_of is given group and circuit counted from 0, unlike the database
        // calls, which count from 1.
        Defrost_schedule_of(sg - 1, ct - 1, &kind, &count, &duration, &start_pnum);
        if (first >= 0 && count > 0 && kind != 0 && Circuit_start_param(start_pnum)) {
            // Start 1 stays as it is and the later ones follow at even distances. With start 1 at
            // 0600, three defrosts of 60 minutes and a gap of 420, the last ends at minute 1380
            // and the others get 1400 and 2200. From 0800 the last would end at minute 1500, past
            // midnight, so the stored times are left unchanged.
            const int32_t gap = Gap_of(count, duration);
            const bool fits = first + count * (duration + gap) - gap <= DAY_MINUTES;
            if (fits && first + duration < DAY_MINUTES) {
                for (int i = 2; i <= count; ++i) {
                    Db_putval(Packed_of(first + (i - 1) * (duration + gap)), start_pnum, sg, ct, i);
                }
            }
        }
    }
    spreading = false;
}

namespace {

// One run of the auto-scheduler over a rack: the electric defrosts counted per minute.
struct auto_run {
    // One counter for each minute of the day, shared by the groups of the rack, so electric
    // defrosts of different groups count against each other.
    uint8_t occupancy[DAY_MINUTES] = {};
    int32_t next = 0;  // candidate start T, minutes
    // 0 means no trouble, 1 that the fixed defrosts alone exceed a limit, 2 that an electric
    // circuit found no place. A 1 set by the first stage is not replaced by a later 2.
    int32_t error = 0;

    // Adds the defrost of `duration` minutes from `start`; true when a minute then holds more
    // than `limit`.
    bool Add(int32_t start, int32_t duration, int32_t limit)
    {
        bool over = false;
        // A defrost that runs past midnight is counted only up to the end of the day and does not
        // wrap to the morning. The counter stops at 255 so that it cannot roll over to 0.
        for (int32_t m = start; m < start + duration && m < DAY_MINUTES; ++m) {
            if (m < 0) continue;
            if (occupancy[m] < 255) ++occupancy[m];
            if (occupancy[m] > limit) over = true;
        }
        return over;
    }
    bool Room(int32_t start, int32_t duration, int32_t limit) const
    {
        // This looks at the counts before the new defrost is added, so a minute holding exactly
        // the limit still has room.
        for (int32_t m = start; m < start + duration && m < DAY_MINUTES; ++m)
            if (m >= 0 && occupancy[m] > limit) return false;
        return true;
    }
    // Keeps the candidate inside the day for count defrosts.
    void Fit(int32_t count, int32_t duration, int32_t gap)
    {
        // The last defrost must end by midnight. For three defrosts of 60 minutes with a gap of
        // 420, a candidate after minute 420 would run over, so the search for that circuit goes on
        // from midnight. Moving the candidate therefore has to be followed by this check.
        if (next + count * (duration + gap) - gap > DAY_MINUTES) next = 0;
    }
    // Writes the starts from the candidate and moves it past the first defrost.
    void Place(uint16_t pnum, int sg, int ct, int32_t count, int32_t duration, int32_t gap)
    {
        // The candidate moves on by one duration, so that the next circuit starts as this one's
        // first defrost ends. Three defrosts of 60 minutes placed from minute 0 are written as 0,
        // 800 and 1600, and the next circuit begins its search at minute 60.
        const int32_t start = next;
        next += duration;
        if (next > DAY_MINUTES - 1) next = 0;
        for (int i = 1; i <= count; ++i) Db_putval(Packed_of(start + (i - 1) * (duration + gap)), pnum, sg, ct, i);
    }
};

}  // namespace

void Auto_schedule_rack_defrosts(param_change_ctx* ctx)
{
    if (scheduling) return;
    scheduling = true;
    bDefrostChanged = 1;
    // Rack_group and Rk take the rack from the dimension list, so it is filled first.
    Dimlist_set_rack(ctx);
    if (Rk(ctx) < 1) {
        // Each way out has to clear the flag, or later calls would return at once and the rack
        // would not be scheduled again.
        scheduling = false;
        return;
    }
    auto_run run;
    int last_group = 0;
    int groups[5] = {};
    int group_count = 0;
    for (int pos = 1; pos <= 5; ++pos) {
        const int sg = Rack_group(ctx, pos);
        if (sg == 0) break;
        groups[group_count++] = sg;
    }

    // Electric defrosts whose times the user fixed.
    for (int gi = 0; gi < group_count; ++gi) {
        const int sg = groups[gi];
        // Add compares after counting the new defrost and Room before it, hence the extra 1 here.
        // With a maximum of 2, this stage reports an error when a minute reaches 4, and the search
        // below turns down a minute that already holds 3: both accept three at once.
        const int32_t limit = Db_getval(rfct_defr_auto_sched_max, sg) + 1;
        const int n = Db_getval(rfct_num_of_circuits, sg);
        for (int ct = 1; ct <= n && ct <= MAX_CIRCUITS; ++ct) {
            int32_t kind = 0, count = 0, duration = 0;
            uint16_t pnum = 0;
            Defrost_schedule_of(sg - 1, ct - 1, &kind, &count, &duration, &pnum);
            // Kind 4 is the electric defrost, the only kind that is counted. This stage has to
            // finish for the whole rack before any circuit is placed, since the search works
            // around these minutes.
            if (kind != 4 || count <= 0 || Auto_owned(sg, ct) || !Circuit_start_param(pnum)) continue;
            for (int i = 1; i <= count; ++i) {
                const int32_t start = Minutes_of(Db_getval(pnum, sg, ct, i));
                // Counting goes on after an error, so that the later search still sees the full
                // load of each minute.
                if (run.Add(start, duration, limit)) run.error = 1;
            }
        }
    }

    // Auto-scheduled circuits: electric ones around the counted minutes, then the others.
    for (int pass = 0; pass < 2; ++pass) {
        // The candidate start is carried from circuit to circuit, across the groups and into the
        // second pass, which spreads the starts over the day. Electric circuits go first because
        // only they have to find room; the others just take the next candidate.
        for (int gi = 0; gi < group_count; ++gi) {
            const int sg = groups[gi];
            // Set before the enable test, so it ends as the last group of the rack even if that
            // group has auto-scheduling off. The result of the run is stored there.
            last_group = sg;
            if (Db_getval(rfct_defr_auto_sched_enable, sg) == 0) continue;
            const int32_t limit = Db_getval(rfct_defr_auto_sched_max, sg);
            const int n = Db_getval(rfct_num_of_circuits, sg);
            for (int ct = 1; ct <= n && ct <= MAX_CIRCUITS; ++ct) {
                if (Db_getval(rfct_defr_auto_sched_on_circ, sg, ct) == 0) continue;
                int32_t kind = 0, count = 0, duration = 0;
                uint16_t pnum = 0;
                Defrost_schedule_of(sg - 1, ct - 1, &kind, &count, &duration, &pnum);
                if (count <= 0 || kind == 0 || !Circuit_start_param(pnum)) continue;
                const bool electric = kind == 4;
                if (electric != (pass == 0)) continue;
                const int32_t gap = Gap_of(count, duration);
                run.Fit(count, duration, gap);
                if (electric) {
                    // A candidate is good only if each of the circuit's defrosts has room, as they
                    // move together at fixed distances. One full minute in any of them moves the
                    // whole set by ten minutes.
                    int failures = 0;
                    for (;;) {
                        bool room = true;
                        for (int c = 0; c < count && room; ++c)
                            room = run.Room(run.next + c * (duration + gap), duration, limit);
                        if (room) break;
                        if (++failures >= AUTO_MAX_FAILURES) break;
                        run.next += AUTO_STEP_MINUTES;
                        if (run.next >= DAY_MINUTES) run.next = 0;
                        run.Fit(count, duration, gap);
                    }
                    if (failures >= AUTO_MAX_FAILURES) {
                        // A circuit without a place gets 0 in its start times and adds nothing to
                        // the counted minutes. The run goes on with the next circuit, and the
                        // candidate stays where the search stopped.
                        Db_putval(0, pnum, sg, ct, ALL);
                        if (run.error == 0) run.error = 2;
                        continue;
                    }
                    // Room has already checked the limit, so the result of Add is not used here.
                    // The minutes must be counted before the next electric circuit searches.
                    for (int c = 0; c < count; ++c) run.Add(run.next + c * (duration + gap), duration, 255);
                }
                run.Place(pnum, sg, ct, count, duration, gap);
            }
        }
    }
    scheduling = false;
    // Written on each run with a group, even with 0, because the hook of this parameter shows the
    // message and blanks it when the error has gone.
    if (last_group != 0) Db_putval(run.error, rfct_defr_auto_error, last_group);
}

// --- hooks -----------------------------------------------------------------------------------

int Rfct_defr_skip_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) == 0) Put(ctx, rfct_defr_skip_override, 0);
    return AOK;
}

int Rfct_generate_circuit_relay_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // The relay option and temperature control share the point rfct_temp_cntl. Turning the option
    // off frees the point only when temperature control is off as well; Rfct_temp_cntl_enabl_hook
    // makes the matching check from the other side.
    if (Hook_new(ctx) != 0) {
        Point(ctx, rfct_temp_cntl, true);
    } else if (Get(ctx, rfct_temp_cntl_enabl) == 0) {
        Point(ctx, rfct_temp_cntl, false);
    }
    return AOK;
}

int Rfct_num_of_circuits_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    // Only the circuits between the two counts are touched, in either direction: from 5 to 8 and
    // from 8 to 5 both reset circuits 6, 7 and 8 to type 0.
    const int32_t first = newn > oldn ? oldn + 1 : newn + 1;
    const int32_t last = newn > oldn ? newn : oldn;
    for (int32_t ct = first; ct <= last && ct <= MAX_CIRCUITS; ++ct) Db_forceval(0, rfct_type, Sg(ctx), ct);
    return AOK;
}

namespace {

// What the old circuit type used goes; a subcooled circuit gives back its subcooler.
void Clear_circuit_type(param_change_ctx* ctx, int32_t old_type, int32_t new_type, bool exists)
{
    switch (old_type) {
    case 0:
        // Writing 0 to the settings leaves it to their hooks to give back the points. The hook of
        // the case count, for example, frees the case temperatures from case 1 up to the old
        // count.
        for (uint16_t p : {rfct_clean_oi_enable, rfct_leak_monitor, rfct_num_of_sensors_per_circ,
                           rfct_temp_cntl_enabl, rfct_defr_type, rfct_antisweat_enable,
                           rfct_dual_temp_enable, rfct_fan_control_enable, rfct_box_door_enable}) {
            Put(ctx, p, 0);
        }
        Register_odp(ODP_UNREGISTER, rfct_current_target_temp, Sg(ctx), Ct(ctx));
        break;
    case 1: {
        // An existing circuit that is written as type 1 again keeps its subcooler, and
        // Set_up_circuit_type then finds the index still valid and uses it again.
        if (exists && new_type == 1) break;
        const int32_t s = Get(ctx, rfct_subc_index);
        if (s < 1 || s > MAX_SUBCOOLERS) break;  // no subcooler to give back
        Db_putval(0, rfsc_num_of_valves, s);
        Db_putval(HOOK_FREE, rfsc_temp, s);
        Put(ctx, rfct_subc_index, 0);
        // The number of subcoolers and the used mark go down together, matching the pair of writes
        // that took the subcooler. The number does not go below 0.
        const int32_t used = Db_getval(rfsc_num_of_subc);
        if (used > 0) Db_putval(used - 1, rfsc_num_of_subc);
        Db_putval(0, rfsc_subc_nums_used, s);
        Db_putval(0, rfsc_rk_sg_ct, s, ALL);
        break;
    }
    case 2:
        Put(ctx, rf52_num_of_qrc521s_in_circ, 0);
        Put(ctx, rf52_antisw_cntl, 0);
        Put(ctx, rf52_defr_cntl, 0);
        break;
    case 3: Put(ctx, rf52_defr_cntl, 0); break;
    case 4:
        Put(ctx, rfct_temp_cntl_enabl, 0);
        Put(ctx, rfdm_num_of_dm_in_circ, 0);
        break;
    case 5:
        Put(ctx, rfct_temp_cntl_enabl, 0);
        Put(ctx, rfdc_num_of_dc_in_circ, 0);
        break;
    case 6: Put(ctx, rfgn_num_of_gn_in_circ, 0); break;
    default: break;
    }
}

// Defaults a new case controller of the "Brevane" kind starts from.
constexpr int32_t dm_misc_times[10] = {5, 60, 5, 15, 20, 2, 0, 20, 30, 30};
constexpr float dm_antisweat_targets[2] = {40.0f, 30.0f};
constexpr int32_t dm_antisweat_duty[6] = {30, 50, 40, 60, 50, 70};

void Set_up_circuit_type(param_change_ctx* ctx, int32_t type)
{
    const int sg = Sg(ctx), ct = Ct(ctx);
    switch (type) {
    case 0:
        Put(ctx, rfct_clean_oi_enable, 0);
        Put(ctx, rfct_leak_monitor, 0);
        Put(ctx, rfct_num_of_sensors_per_circ, 1);
        Force(ctx, rfct_temp_cntl_enabl, 1);
        Force(ctx, rfct_defr_type, 0);
        Register_odp(ODP_REGISTER, rfct_current_target_temp, sg, ct);
        break;
    case 1: {
        int32_t s = Get(ctx, rfct_subc_index);
        // A circuit with a valid subcooler keeps it, so it is not counted twice. Otherwise the
        // lowest free one of the five is taken; if circuits hold 1 and 3, the new one gets 2.
        if (s < 1 || s > MAX_SUBCOOLERS) {
            s = MAX_SUBCOOLERS;
            for (int i = 1; i <= MAX_SUBCOOLERS; ++i) {
                if (Db_getval(rfsc_subc_nums_used, i) == 0) {
                    s = i;
                    break;
                }
            }
            Put(ctx, rfct_subc_index, s);
            Db_putval(1, rfsc_subc_nums_used, s);
            Db_putval(Db_getval(rfsc_num_of_subc) + 1, rfsc_num_of_subc);
        }
        Db_putval(1, rfsc_num_of_valves, s);
        Db_putval(HOOK_ALLOC, rfsc_temp, s);
        // The subcooler points back to its circuit by rack, group and circuit, which is why the
        // caller has to fill in the rack first.
        Db_putval(Rk(ctx), rfsc_rk_sg_ct, s, 1);
        Db_putval(sg, rfsc_rk_sg_ct, s, 2);
        Db_putval(ct, rfsc_rk_sg_ct, s, 3);
        break;
    }
    case 2:
        Put(ctx, rf52_num_of_qrc521s_in_circ, 1);
        Force(ctx, rf52_antisw_cntl, 0);
        Force(ctx, rf52_defr_cntl, 0);
        break;
    case 3: Put(ctx, rf52_defr_cntl, 1); break;
    case 4:
        Put(ctx, rfdm_num_of_dm_in_circ, 1);
        Put(ctx, rfdm_coord_defr, 0);
        Force(ctx, rfct_temp_cntl_enabl, 0);
        for (int i = 0; i < 10; ++i) Db_putval(dm_misc_times[i], rfdm_ref_misc_time, sg, ct, i + 1);
        for (int i = 0; i < 2; ++i) Db_putfval(dm_antisweat_targets[i], rfdm_ash_tergets, sg, ct, i + 1);
        for (int i = 0; i < 6; ++i) Db_putval(dm_antisweat_duty[i], rfdm_ash_duty_cycle, sg, ct, i + 1);
        break;
    case 5: Put(ctx, rfdc_num_of_dc_in_circ, 1); break;
    case 6: Put(ctx, rfgn_num_of_gn_in_circ, 1); break;
    default: break;
    }
}

}  // namespace

int Rfct_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    const int32_t newt = Hook_new(ctx), oldt = Hook_old(ctx);
    Put(ctx, rfct_box_door_enable, 0);
    Put(ctx, rfct_monitor_door_position, 0);
    Put(ctx, rfct_generate_circuit_relay, 0);
    // A sixth subcooled circuit is refused while five subcoolers are in use. A circuit that
    // already was of type 1 passes, since it holds one of the five.
    if (newt == 1 && oldt != 1 && Db_getval(rfsc_num_of_subc) > MAX_SUBCOOLERS - 1) return VAL;
    // A circuit numbered above the count, as after the count was lowered, only gives back what it
    // used. It gets no name and no new setup.
    const bool exists = Ct(ctx) <= Db_getval(rfct_num_of_circuits, Sg(ctx));
    Clear_circuit_type(ctx, oldt, newt, exists);
    if (!exists) return AOK;
    char name[16];
    // The default name is written before the setup, because setting the case count there names the
    // cases, and a user-defined fixture takes its text from this name.
    std::snprintf(name, sizeof name, "%.11s", Get_phrase_lang(FPH_Circuit, ctx->language));
    Db_puts(name, rfct_edited_name, Sg(ctx), Ct(ctx));
    Set_up_circuit_type(ctx, newt);
    return AOK;
}

int Rfct_num_of_sensors_per_circ_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    if (newn > oldn) {
        // Only the new cases get points, and only of the kinds the circuit uses now: from 2 to 5
        // cases this is cases 3 to 5. The termination input is analog for termination type 0 and
        // digital for type 2.
        const int32_t a = oldn + 1, b = newn;
        Cases(ctx, rfct_case_temp, a, b, HOOK_ALLOC);
        if (Get(ctx, rfct_box_door_enable) != 0) Cases(ctx, rfct_box_door, a, b, HOOK_ALLOC);
        if (Get(ctx, rfct_monitor_door_position) != 0) Cases(ctx, rfct_door_position, a, b, HOOK_ALLOC);
        if (Get(ctx, rfct_term_output_each_case) != 0) Cases(ctx, rfct_defr_term, a, b, HOOK_ALLOC);
        if (Get(ctx, rfct_term_input_each_case) != 0) {
            const int32_t t = Get(ctx, rfct_defr_term_type);
            if (t == 0) Cases(ctx, rfct_anlg_defr_term, a, b, HOOK_ALLOC);
            if (t == 2) Cases(ctx, rfct_digi_defr_term, a, b, HOOK_ALLOC);
        }
    } else if (newn < oldn) {
        const int32_t a = newn + 1, b = oldn;
        Cases(ctx, rfct_case_temp, a, b, HOOK_FREE);
        // Both kinds of termination input are freed without a look at the termination type, since
        // the analog one can also be held for the fan delay.
        Cases(ctx, rfct_digi_defr_term, a, b, HOOK_FREE);
        Cases(ctx, rfct_anlg_defr_term, a, b, HOOK_FREE);
        Put(ctx, rfct_defr_term_method, 0);
        if (Get(ctx, rfct_box_door_enable) != 0) Cases(ctx, rfct_box_door, a, b, HOOK_FREE);
        if (Get(ctx, rfct_monitor_door_position) != 0) Cases(ctx, rfct_door_position, a, b, HOOK_FREE);
        if (Get(ctx, rfct_term_output_each_case) != 0) Cases(ctx, rfct_defr_term, a, b, HOOK_FREE);
        // Inputs or outputs per case make sense only with two cases or more, so with fewer the
        // circuit goes back to shared ones.
        if (newn < 2) {
            Put(ctx, rfct_term_input_each_case, 0);
            Put(ctx, rfct_term_output_each_case, 0);
        }
    }
    // A case whose point a user named before it joined the circuit (a store imported with its
    // points named first) keeps that name.
    if (newn > 0) Name_circuit_cases(ctx, true);
    return AOK;
}

int Rfct_temp_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t v = Hook_new(ctx);
    // The circuit relay may still need rfct_temp_cntl when temperature control changes to the
    // other output or goes off, so the point is freed only without it. Mode 1 uses rfct_temp_cntl
    // and mode 2 uses rfct_temp_cntl_vo.
    const bool relay_kept = Get(ctx, rfct_generate_circuit_relay) != 0;
    if (v == 1) {
        Point(ctx, rfct_temp_cntl_vo, false);
        Point(ctx, rfct_temp_cntl, true);
    } else if (v == 2) {
        if (!relay_kept) Point(ctx, rfct_temp_cntl, false);
        Point(ctx, rfct_temp_cntl_vo, true);
    } else if (v == 0) {
        if (!relay_kept) Point(ctx, rfct_temp_cntl, false);
        Point(ctx, rfct_temp_cntl_vo, false);
    }
    Ct_fan_point(ctx);
    return AOK;
}

int Rfct_monitor_door_position_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) != 0) {
        int32_t n = 0;
        const int32_t type = Get(ctx, rfct_type);
        if (type == 0) n = Case_count(ctx);
        if (type == 2) n = Get(ctx, rf52_num_of_qrc521s_in_circ);
        Cases(ctx, rfct_door_position, 1, n, HOOK_ALLOC);
    } else {
        // Freeing covers the full 15 cases and not the current count, because the type or the
        // count may have changed since the points were allocated.
        Cases(ctx, rfct_door_position, 1, MAX_CASES, HOOK_FREE);
    }
    return AOK;
}

int Rfct_defr_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Dimlist_set_rack(ctx);
    Ct_fan_point(ctx);
    Ct_defrost_point(ctx);
    Rack_hot_gas_valve_point(ctx);
    const int32_t v = Hook_new(ctx);
    if (v == 0 || v == 2) Put(ctx, rfct_min_defr_enable, 0);
    // Without a defrost, the settings that depend on one are reset. Termination type 3 is the one
    // without inputs, and its own hook then clears the method and the input per case.
    if (v == 0) {
        Put(ctx, rfct_defr_num_per_day, 0);
        Put(ctx, rfct_fan_control_enable, 0);
        Put(ctx, rfct_defr_term_type, 3);
        Put(ctx, rfct_generate_circuit_relay, 0);
        Put(ctx, rfct_defr_skip_enable, 0);
    } else if (Get(ctx, rfct_defr_num_per_day) == 0) {
        Put(ctx, rfct_defr_num_per_day, 1);
    }
    // Last, so that the scheduler works with the count and the settings written above.
    Auto_schedule_rack_defrosts(ctx);
    return AOK;
}

int Defrost_setting_changed(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Auto_schedule_rack_defrosts(ctx);
    return AOK;
}

int Defrost_count_changed(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // The spread comes first: the scheduler counts the fixed starts of electric circuits, and in
    // the other order it would work around the old times.
    Spread_circuit_defrosts(ctx, false);
    Auto_schedule_rack_defrosts(ctx);
    return AOK;
}

int Defrost_start_written(param_change_ctx* ctx, bool even_unchanged)
{
    if (ctx->flag == 0 && !even_unchanged) return AOK;
    // Only start 1 moves the others. A write to a later start changes that one alone, so a user
    // can adjust single times after the spread.
    if (Idx(ctx, 2) == 1) Spread_circuit_defrosts(ctx, true);
    Auto_schedule_rack_defrosts(ctx);
    return AOK;
}

int Rfct_defr_dripdown_interval_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

int Rfct_defr_term_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Sg(ctx);
    const int32_t n = Case_count(ctx), oldt = Hook_old(ctx), newt = Hook_new(ctx);
    if (oldt == 2) Cases(ctx, rfct_digi_defr_term, 1, n, HOOK_FREE);
    if (oldt == 4) {
        bool used = false;
        // The hot gas return sensor belongs to the group, so it is freed only when no circuit
        // there with defrost type 1 still ends its defrost by it. This circuit does not hold it
        // back, provided its new type is already stored.
        for (int ct = 1; ct <= MAX_CIRCUITS && !used; ++ct)
            used = Db_getval(rfct_defr_type, sg, ct) == 1 && Db_getval(rfct_defr_term_type, sg, ct) == 4;
        if (!used) Db_putval(HOOK_FREE, rfsg_hot_gas_return, sg);
    }
    if (oldt == 0) {
        // The fan delay may use the same analog inputs to start the fans by temperature. They stay
        // allocated while fan control and the delay are on and the start by time is off.
        const bool kept_for_fan_delay = Get(ctx, rfct_fan_control_enable) != 0 &&
                                        Get(ctx, rfct_defr_fan_delay_cntl) != 0 &&
                                        Get(ctx, rfct_defr_strt_fan_ontime) == 0;
        if (!kept_for_fan_delay) Cases(ctx, rfct_anlg_defr_term, 1, n, HOOK_FREE);
    }
    const bool each = Get(ctx, rfct_term_input_each_case) != 0;
    if (newt == 0 || newt == 2) {
        const uint16_t p = newt == 0 ? rfct_anlg_defr_term : rfct_digi_defr_term;
        // Without an input per case, a single input on case 1 serves the whole circuit, and method
        // 1 goes with it.
        Cases(ctx, p, 1, each ? n : 1, HOOK_ALLOC);
        if (!each) Put(ctx, rfct_defr_term_method, 1);
    } else if (newt == 3) {
        Put(ctx, rfct_defr_term_method, 0);
        Put(ctx, rfct_term_input_each_case, 0);
    } else if (newt == 4) {
        Db_putval(HOOK_ALLOC, rfsg_hot_gas_return, sg);
        if (!each) Put(ctx, rfct_defr_term_method, 1);
        Put(ctx, rfct_term_input_each_case, 0);
    } else {
        Put(ctx, rfct_term_input_each_case, 0);
    }
    return AOK;
}

int Rfct_defr_num_per_day_hook(param_change_ctx* ctx) { return Defrost_count_changed(ctx); }
int Rfct_defr_interval_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

// Runs also for an equal value: writing start 1 again re-spreads the day.
int Rfct_defr_start_time_hook(param_change_ctx* ctx) { return Defrost_start_written(ctx, true); }

int Rfct_defr_term_method_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 3) return AOK;
    // Method 3 works case by case, so it is refused without an output per case. It needs an input
    // per case too, except for termination type 1, which gets no input points.
    if (Get(ctx, rfct_term_output_each_case) == 0) return VAL;
    if (Get(ctx, rfct_defr_term_type) != 1 && Get(ctx, rfct_term_input_each_case) == 0) return VAL;
    return AOK;
}

int Rfct_shutdown_oi_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t v = Hook_new(ctx);
    if (v == 0) Point(ctx, rfct_shutdown_circ, false);
    if (v == 1) Point(ctx, rfct_shutdown_circ, true);
    return AOK;
}

int Rfct_dual_temp_ro_needed_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Put(ctx, rfct_dual_temp_ro, Count_change_op(ctx));
    return AOK;
}

int Rfct_fixture_type_num_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t type = Hook_new(ctx);
    if (type != 0) Put(ctx, rfct_box_door_enable, 0);
    // A name outside the new type's block is replaced by the last name of that block. Going from
    // type 0 with name 5 to type 2, whose block is 26 to 38, gives 38; a name already inside the
    // block stays.
    if (type >= 0 && type <= 5 && !Name_in_block(type, Get(ctx, rfct_fixture_name_num))) {
        Put(ctx, rfct_fixture_name_num, type == 5 ? FIXTURE_TYPE5_LAST_NAME : fixture_blocks[type].last);
    }
    return AOK;
}

int Rfct_fixture_name_num_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (!Name_in_block(Get(ctx, rfct_fixture_type_num), Hook_new(ctx))) return VAL;
    Name_circuit_cases(ctx);
    return AOK;
}

int Rfct_antisweat_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ct_antisweat_point(ctx);
    Ct_anlg_antisweat_point(ctx);
    return AOK;
}

int Rfct_edited_name_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Name_circuit_cases(ctx);
    return AOK;
}

int Rfct_dual_temp_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ct_dual_temp_point(ctx);
    if (Hook_new(ctx) == 0) Put(ctx, rfct_dual_temp_ro_needed, 0);
    return AOK;
}

int Rfct_fan_control_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ct_fan_point(ctx);
    if (Hook_new(ctx) == 0) Put(ctx, rfct_defr_fans_on_during_def, 0);
    return AOK;
}

int Rfct_defr_fans_on_during_def_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // The fans-on and the fan-delay setting both end here: any value but 0 selects the start by
    // time. The hook of rfct_defr_strt_fan_ontime then gives back or takes the analog inputs.
    Put(ctx, rfct_defr_strt_fan_ontime, Hook_new(ctx) != 0 ? 1 : 0);
    return AOK;
}

int Rfct_defr_fan_delay_cntl_hook(param_change_ctx* ctx) { return Rfct_defr_fans_on_during_def_hook(ctx); }

int Rfct_defr_strt_fan_ontime_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // With termination type 0 the analog inputs belong to the termination and must not be touched.
    // For other types they serve only the fan start, so a start by time frees them and a start by
    // temperature allocates them.
    if (Get(ctx, rfct_defr_term_type) != 0) {
        Cases(ctx, rfct_anlg_defr_term, 1, Case_count(ctx), Hook_new(ctx) != 0 ? HOOK_FREE : HOOK_ALLOC);
    }
    return AOK;
}

int Rfct_term_input_each_case_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t n = Case_count(ctx), t = Get(ctx, rfct_defr_term_type);
    // Both kinds are freed over the whole circuit before the wanted ones are allocated. Going from
    // an input per case to a shared one with four cases thus leaves only the input of case 1.
    Cases(ctx, rfct_anlg_defr_term, 1, n, HOOK_FREE);
    Cases(ctx, rfct_digi_defr_term, 1, n, HOOK_FREE);
    const int32_t last = Hook_new(ctx) != 0 ? n : 1;
    if (t == 0) Cases(ctx, rfct_anlg_defr_term, 1, last, HOOK_ALLOC);
    if (t == 2) Cases(ctx, rfct_digi_defr_term, 1, last, HOOK_ALLOC);
    if (Hook_new(ctx) == 0 && (t == 0 || t == 2)) Put(ctx, rfct_defr_term_method, 1);
    return AOK;
}

int Rfct_term_output_each_case_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t n = Case_count(ctx);
    if (Hook_new(ctx) != 0) {
        Cases(ctx, rfct_defr_term, 1, n, HOOK_ALLOC);
    } else {
        // Method 3 depends on an output per case, so it is dropped before those outputs are freed.
        if (Get(ctx, rfct_defr_term_method) == 3) Put(ctx, rfct_defr_term_method, 0);
        Cases(ctx, rfct_defr_term, 1, n, HOOK_FREE);
    }
    return AOK;
}

int Rfct_dewpoint_method_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    uint16_t kind = 0, other = 0;
    switch (Hook_new(ctx)) {
    case 1: kind = hvac_num_humi_sensors, other = hvac_num_dept_sensors; break;
    case 2: kind = hvac_num_dept_sensors, other = hvac_num_humi_sensors; break;
    default: return AOK;
    }
    // The chosen method needs at least one sensor of its kind. The count of the other kind is
    // cleared only when hvac_num_of_ahu is 0, and a count already set for the chosen kind is kept.
    if (Db_getval(kind) == 0) Db_putval(1, kind);
    if (Db_getval(hvac_num_of_ahu) == 0) Db_putval(0, other);
    return AOK;
}

int Rfct_defr_stop_fan_ontemp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // With the stop by temperature off, the fan start goes over to time as well, which lets the
    // next hook free analog inputs the termination does not use.
    if (Hook_new(ctx) == 0) Put(ctx, rfct_defr_strt_fan_ontime, 1);
    return AOK;
}

int Rfct_box_door_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) != 0) {
        Cases(ctx, rfct_box_door, 1, Case_count(ctx), HOOK_ALLOC);
    } else {
        Cases(ctx, rfct_box_door, 1, MAX_CASES, HOOK_FREE);
        Put(ctx, rfct_box_door_shutdown, 0);
    }
    return AOK;
}

int Rfct_box_door_shutdown_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    if (Hook_new(ctx) != 0) {
        // The shutdown by the door needs both fan control and temperature control, so they are
        // turned on with it. Turning the shutdown off leaves them as they are.
        Put(ctx, rfct_fan_control_enable, 1);
        Put(ctx, rfct_temp_cntl_enabl, 1);
    }
    return AOK;
}

int Rfct_antisweat_digi_anlg_hook(param_change_ctx* ctx) { return Rfct_antisweat_enable_hook(ctx); }
int Rfct_defr_auto_include_drip_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }

int Rfct_defr_auto_error_hook(param_change_ctx* ctx)
{
    // Runs on every write: the scheduler's verdict is shown each time it runs.
    switch (Hook_new(ctx)) {
    case 1: ui_effects.message_phrase(FPH_Exceeded_defrost_limit); break;
    case 2: ui_effects.message_phrase(FPH_Failed_auto_configure); break;
    default: ui_effects.message_phrase(FPH_BLANK); break;
    }
    ui_effects.message_timeout(AUTO_ERROR_SHOW_SECONDS);
    return AOK;
}

int Rfct_defr_auto_sched_enable_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }
int Rfct_defr_auto_sched_max_hook(param_change_ctx* ctx) { return Defrost_setting_changed(ctx); }
int Rfct_defr_auto_sched_on_circ_hook(param_change_ctx* ctx) { return Defrost_count_changed(ctx); }

int Rfct_soft_alarm_duration_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Db_putval(3, rfct_soft_alarm_override, DIMLIST, ctx->dims);
    return AOK;
}

int Rfct_clean_oi_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int32_t v = Hook_new(ctx);
    Point(ctx, rfct_clean, v == 1);
    // Values other than 0 and 1 also free the clean input but keep the stored index; only 0 and 1
    // clear it.
    if (v == 0 || v == 1) Put(ctx, rfct_clean_oi_bpidx, 0);
    return AOK;
}

int Rfct_leak_monitor_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    // Without leak monitoring, the options built on it go off too. Clearing the horn and strobe
    // options gives back their relays through their own hooks.
    for (uint16_t p : {rfct_leak_shutdown, rfct_leak_horn_enable, rfct_leak_strobe_enable, rfct_leak_zone_monitor})
        Put(ctx, p, 0);
    return AOK;
}

int Rfct_leak_horn_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Point(ctx, rfct_leak_horn_relay, Hook_new(ctx) != 0);
    return AOK;
}

int Rfct_leak_strobe_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Point(ctx, rfct_leak_strobe_relay, Hook_new(ctx) != 0);
    return AOK;
}

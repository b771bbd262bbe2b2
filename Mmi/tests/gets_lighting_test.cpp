// The lighting, schedule, destination and HVAC stage value functions against configured
// states: schedule lines of standard and relative schedules around midnight and on holidays,
// the zone overview and detail rows, the zone and breaker modes, the rebuild a zone's delay
// asks for, alarm destination names and the stage counts and labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "network/devices/device_slot.h"
#include "Database/board_points.h"
#include "Database/point_tables.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_lighting_test_file {

namespace {

using cond_test::Conditions_fixture;
using cond_test::setting;

constexpr int ZONE = 1;
constexpr int MONDAY = 2, SATURDAY = 64, SUNDAY = 1;

class LightingGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        ASSERT_EQ(Db_putval(1, syst_mmiunits_time), AOK);  // 24-hour clock: "hh:mm"
    }
    // Serves the member on item offset o and returns the text it leaves.
    std::string Text(void (*member)(), uint16_t o = 1)
    {
        line.o = o;
        Reset_line_value();
        member();
        return line_value.text;
    }
    static void Apply_all(const std::vector<setting>& settings)
    {
        for (const auto& s : settings) ASSERT_EQ(cond_test::Put(s), AOK) << s.pnum << " " << s.value;
    }
public:
    // A schedule of the zone: type 10 standard, 11 relative; times hours x 100 + minutes.
    struct schedule {
        int type, on, off, days, hdays;
    };

protected:
    static void Schedules(const std::vector<schedule>& list)
    {
        ASSERT_EQ(Db_putval(int(list.size()), lite_num_of_scheds, ZONE), AOK);
        int i = 1;
        for (const auto& s : list) {
            ASSERT_EQ(Db_putval(s.type, lite_sched_type, ZONE, i), AOK);
            ASSERT_EQ(Db_putval(s.on, lite_sched_ontime, ZONE, i), AOK);
            ASSERT_EQ(Db_putval(s.off, lite_sched_offtime, ZONE, i), AOK);
            ASSERT_EQ(Db_putval(s.days, lite_sched_days, ZONE, i), AOK);
            ASSERT_EQ(Db_putval(s.hdays, lite_sched_hdays, ZONE, i), AOK);
            ++i;
        }
    }
};

// ---- schedule lines ----

struct schedule_case {
    const char* name;
    std::vector<LightingGets::schedule> schedules;
    int now;       // minutes since midnight
    int bit_day;   // holiday bits << 8 | weekday bit
    int dow;       // today's entry of the building hours
    const char* current;
    const char* next;
};

TEST_F(LightingGets, ScheduleLinesFollowDayTimeAndHolidays)
{
    // Building hours of day 2: 07:00 to 22:00; holiday type 1: 09:00 to 17:00.
    ASSERT_EQ(Db_putval(700, syst_building_hours_open, 2), AOK);
    ASSERT_EQ(Db_putval(2200, syst_building_hours_closed, 2), AOK);
    ASSERT_EQ(Db_putval(700, syst_building_hours_open, 7), AOK);
    ASSERT_EQ(Db_putval(2200, syst_building_hours_closed, 7), AOK);
    ASSERT_EQ(Db_putval(900, syst_hol_open_time, 1), AOK);
    ASSERT_EQ(Db_putval(1700, syst_hol_close_time, 1), AOK);
    const LightingGets::schedule day{10, 700, 2100, MONDAY, 0};
    const std::vector<schedule_case> cases = {
        {"no schedules", {}, 600, MONDAY, 2, "   No schedule active today", ""},
        {"no schedules on a holiday", {}, 600, 0x100, 2, " Holiday - No schedule active today", ""},
        {"running", {day}, 600, MONDAY, 2, "Current :  07:00  To  21:00", ""},
        // Equal on and off times switch the zone on the whole day: the schedule is current (and
        // its next start is still ahead).
        {"equal times run all day", {{10, 1800, 1800, MONDAY, 0}}, 600, MONDAY, 2, "Current :  18:00  To  18:00",
         "Next    :  18:00  To  18:00"},
        {"ended today", {day}, 1300, MONDAY, 2, "Previous:  07:00  To  21:00", ""},
        {"later today", {day}, 300, MONDAY, 2, "   No schedule active today", "Next    :  07:00  To  21:00"},
        {"not on this weekday", {day}, 600, SATURDAY, 7, "   No schedule active today", ""},
        {"holiday type enabled", {{10, 700, 2100, 0, 1}}, 600, 0x100, 2, "Current :  07:00  To  21:00", ""},
        {"relative across both midnights", {{11, -800, 300, MONDAY, 0}}, 600, MONDAY, 2,
         "Current :  23:00(Y)  To  01:00(T)", ""},
        {"relative on holiday hours", {{11, 100, -100, 0, 1}}, 600, 0x100, 2, "Current :  10:00  To  16:00", ""},
        {"Sunday schedule begins Saturday evening", {{11, -800, 0, SUNDAY, 0}}, 1400, SATURDAY, 7,
         "Current :  23:00(Y)  To  22:00", ""},
        {"Sunday schedule not yet begun", {{11, -800, 0, SUNDAY, 0}}, 1300, SATURDAY, 7,
         "   No schedule active today", ""},
        // Relative schedules are offered as next also on days they are not enabled.
        {"Saturday schedule runs on past midnight", {{11, 0, 300, SATURDAY, 0}}, 50, SUNDAY, 2,
         "Current :  07:00  To  01:00(T)", "Next    :  07:00  To  01:00(T)"},
        {"later of two equal ends is previous", {{10, 100, 1200, MONDAY, 0}, {10, 600, 1200, MONDAY, 0}}, 800,
         MONDAY, 2, "Previous:  06:00  To  12:00", ""},
        {"earlier of two equal starts is next", {{10, 1300, 1400, MONDAY, 0}, {10, 1300, 1500, MONDAY, 0}}, 600,
         MONDAY, 2, "   No schedule active today", "Next    :  13:00  To  14:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schedules(c.schedules);
        Apply_all({{syst_current_day_min, c.now}, {syst_current_bit_day, c.bit_day}, {syst_current_dow, c.dow}});
        EXPECT_EQ(Text(Get_previous_schedule), c.current);
        EXPECT_EQ(Text(Get_next_schedule), c.next);
    }
}

// ---- zone overview and detail rows ----

TEST_F(LightingGets, ZoneOverviewLines)
{
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    ASSERT_GE(user, 0);
    Apply_all({{lite_zone_name_type, user, ZONE},
               {syst_current_tot_sec, 100000},
               {lite_timed_on_stop, 100000 + 3723, ZONE}});
    ASSERT_EQ(Db_puts("Sales Floor", lite_zone_edited_name, ZONE), AOK);
    struct row {
        int state;
        int32_t stop;
        const char* line;
    };
    const std::vector<row> rows = {
        {0, 0, "Sales Floor  On"},
        {9, 100000 + 3723, "Sales Floor  Timed On   01:02:03"},
        {9, 99000, "Sales Floor  Timed On   00:00:00"},  // stop passed: never negative
        {8, 0, "Sales Floor  Down - Dem Limit"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.state);
        Apply_all({{lite_zone_status, r.state, ZONE}, {lite_timed_on_stop, r.stop, ZONE}});
        At(1);
        std::string s = Text(Get_lighting_zone_name_and_status);
        EXPECT_EQ(s, (std::string(r.line) + std::string(35, ' ')).substr(0, 35));
    }
}

TEST_F(LightingGets, ZoneDetailRows)
{
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    Apply_all({{lite_zone_name_type, user, ZONE}, {syst_current_tot_sec, 5000}});
    ASSERT_EQ(Db_puts("Deli", lite_zone_edited_name, ZONE), AOK);
    // Rows: 1 zone header, 2 relay 1 without a point, 3 a panel breaker, 4 an offline breaker,
    // 5 the dimmer without a point, 6 an unknown kind.
    const std::vector<setting> rows = {
        {list_nodetype, 255, 1}, {list_arg1, ZONE, 1},
        {list_nodetype, 1, 2},   {list_arg1, ZONE, 2}, {list_arg2, 1, 2}, {list_level, 1, 2},
        {list_nodetype, 14, 3},  {list_arg2, 2, 3},    {list_arg3, 5, 3}, {list_level, 1, 3},
        {list_nodetype, 7, 4},   {list_arg2, 1, 4},    {list_arg3, 3, 4}, {list_level, 0, 4},
        {list_nodetype, 3, 5},   {list_arg1, ZONE, 5}, {list_level, 1, 5},
        {list_nodetype, 42, 6},
    };
    Apply_all(rows);
    Apply_all({{lite_cutler_ovr, 0, 2, 5}, {lite_cutler_state, 1, 2, 5}});
    struct row {
        const char* name;
        int o;
        std::vector<setting> state;
        const char* line;
    };
    const std::vector<row> cases = {
        {"header in manager override", 1, {{lite_zone_status, 7, ZONE}}, "Deli        ------ Manager's Override"},
        {"header with a timed manual override", 1,
         {{lite_zone_status, 7, ZONE}, {movr_zones_selected, 1, 3, ZONE}, {movr_timer_remaining, 3661, 3}},
         "Deli        ------ Mgr Override 01:01:01"},
        {"header timed on", 1, {{lite_zone_status, 9, ZONE}, {lite_timed_on_stop, 5000 + 59, ZONE}},
         "Deli        ------ Timed On  00:00:59"},
        {"header other state", 1, {{lite_zone_status, 10, ZONE}}, "Deli        ------ Off (pre delay)"},
        {"relay without a point", 2, {}, "            Relay1 Not configured"},
        {"breaker on", 3, {}, "      Breaker 2-05 On"},
        {"breaker manual off", 3, {{lite_cutler_ovr, 2, 2, 5}}, "      Breaker 2-05 Manual Off"},
        {"breaker offline", 4, {}, "      Breaker 1-03 Offline"},
        {"dimmer without a point", 5, {}, "            Dimmer Not configured"},
        {"unknown row kind", 6, {}, ""},
        {"beyond the list", 700, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply_all(c.state);
        At(uint16_t(c.o));
        EXPECT_EQ(Text(Get_lighting_zone_list_info, uint16_t(c.o)), c.line);
    }
}

// ---- modes, delays and the rebuild on a changed delay ----

TEST_F(LightingGets, ZoneModeAndDelayTexts)
{
    struct row {
        int state;
        int32_t num;
        const char* mode;
        const char* delay;
    };
    const std::vector<row> rows = {
        {0, 5, "Auto-On", ""},  {1, 4, "Auto-Off", ""},    {2, 1, "Manual On", ""},  {3, 2, "Manual Off", ""},
        {8, 4, "Auto-Off", ""}, {9, 3, "Timed On", ""},    {10, 5, "Auto-On", "Pre delay"},
        {11, 5, "Auto-On", "Min off"}, {12, 5, "Auto-On", "Post delay"}, {13, 5, "Auto-On", "Min on"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.state);
        Apply_all({{lite_zone_status, r.state, ZONE}});
        EXPECT_EQ(Text(Get_zone_auto_man), r.mode);
        EXPECT_EQ(line_value.value, r.num);
        EXPECT_EQ(Text(Get_lite_zone_dly_str), r.delay);
    }
}

TEST_F(LightingGets, BreakerModeOfEitherPanelKind)
{
    struct row {
        int first_kind, ovr, state;
        int32_t num;
        const char* text;
    };
    const std::vector<row> rows = {
        {7, 1, 0, 1, "Manual On"}, {7, 2, 1, 2, "Manual Off"}, {7, 0, 1, 3, "Auto-On"}, {14, 0, 0, 4, "Auto-Off"},
        {14, 1, 0, 1, "Manual On"},
    };
    cur_dim.index[DIM_LP] = 2;
    cur_dim.index[DIM_CH] = 3;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.first_kind) + " " + std::to_string(r.ovr));
        const bool pl = r.first_kind == 7;
        Apply_all({{list_arg2, r.first_kind, 1},
                   {pl ? lite_powerlink_ovr : lite_cutler_ovr, r.ovr, pl ? 2 : 3, 4},
                   {pl ? lite_powerlink_state : lite_cutler_state, r.state, pl ? 2 : 3, 4}});
        EXPECT_EQ(Text(Get_pwrlk_auto_man, 4), r.text);
        EXPECT_EQ(line_value.value, r.num);
    }
}

TEST_F(LightingGets, ZoneStatusRebuildsOnlyWhenADelayStartsOrEnds)
{
    line.pnum = lite_zone_status;
    // (zone state, delay seconds left, rebuild asked): entering a delay, staying in it, leaving
    // it, entering a timed override.
    struct step {
        int state, delay;
        bool rebuild;
    };
    const std::vector<step> steps = {
        {0, 0, false}, {10, 30, true}, {10, 20, false}, {11, 10, false}, {0, 0, true}, {0, 0, false}, {9, 0, true},
    };
    Apply_all({{lite_zone_status, 0, ZONE}, {lite_delay_time_left, 0, ZONE}});
    Text(Get_lite_zone_status);  // whatever was remembered before, start from the zone as it is
    for (const auto& [state, delay, rebuild] : steps) {
        SCOPED_TRACE(state);
        Apply_all({{lite_zone_status, state, ZONE}, {lite_delay_time_left, delay, ZONE}});
        extra_refresh = 0;
        Text(Get_lite_zone_status);
        EXPECT_EQ(line_value.value, state);
        EXPECT_EQ(extra_refresh != 0, rebuild);
    }
}

// The zone's state reads as the words of its override or mode.
TEST_F(LightingGets, ZoneStatusInWords)
{
    line.pnum = lite_zone_status;
    const std::vector<std::pair<int, const char*>> states = {
        {0, "On"}, {1, "Off"}, {2, "Manual On"}, {3, "Manual Off"}, {4, "Override Switch"}, {5, "Burglar Override"},
        {6, "Fire Override"}, {7, "Manager Override"}, {8, "Down - Dem Limit"}, {9, "Timed On"},
        {10, "Off (pre delay)"}, {11, "Off (min off)"}, {12, "On (post delay)"}, {13, "On (min on)"}, {14, ""},
    };
    for (const auto& [state, words] : states) {
        Apply_all({{lite_zone_status, state, ZONE}});
        EXPECT_EQ(Text(Get_lite_zone_status), words) << state;
    }
    extra_refresh = 0;
}

// ---- counts, numbers and the language ----

TEST_F(LightingGets, CountsNumbersAndLanguage)
{
    Apply_all({{syst_hol_config, 1, 2}, {syst_hol_config, 1, 5}, {syst_hol_config, 3, 8}});
    Text(Get_number_of_holidays);
    EXPECT_EQ(line_value.value, 3);

    At(2, 2, 4);  // second page of four lines a page
    Text(Get_holiday_number, 2);
    EXPECT_EQ(line_value.value, 6);
    Text(Get_lighting_zone_number, 2);
    EXPECT_EQ(line_value.value, 12);
    Text(Get_light_sched_number, 2);
    EXPECT_EQ(line_value.value, 4);
    EXPECT_EQ(Text(Get_page_num), "2");
    EXPECT_EQ(Text(Get_page_num_minus_1), "1");

    sram_language = 9;
    db_image[IMG_LANG_ID] = 9;
    Text(Get_language);
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(sram_language, 0);
    EXPECT_EQ(db_image[IMG_LANG_ID], Mmi_lang_index_map(0));
}

TEST_F(LightingGets, MinuteCountsAndClearedDate)
{
    line.pnum = lite_timed_on_stop;  // any integer parameter of the zone
    Apply_all({{lite_timed_on_stop, 125, ZONE}});
    cur_dim.index[DIM_LZ] = ZONE;
    line.b = 0;
    Text(Get_hour);
    EXPECT_EQ(line_value.value, 2);
    EXPECT_EQ(Text(Get_min), "05");
    Apply_all({{lite_timed_on_stop, 261207, ZONE}});
    EXPECT_EQ(Text(Get_last_cleared_date), "26/12/07") << "no line break on the LCD line";
}

// ---- photocell line and dew point ----

TEST_F(LightingGets, PhotocellLineReadsThePointOfTheZonesPhotocell)
{
    struct row {
        int type, share;
        uint16_t pnum, b;
    };
    const std::vector<row> rows = {
        {1, 1, lite_calc_level, 0},
        {1, 0, lite_calc_level, lite_inside_photo},
        {2, 0, lite_calc_level, lite_outside_photo},
        {3, 0, lite_calc_level, lite_skylight_photo},
        {0, 0, lite_calc_level, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.share));
        Apply_all({{lite_photo_type, r.type, ZONE}, {lite_share_photocells, r.share}});
        line.pnum = lite_calc_level;
        line.b = 0;
        Text(Get_photocell_board);
        EXPECT_EQ(line.pnum, r.pnum);
        EXPECT_EQ(line.b, r.b);
    }
}

TEST_F(LightingGets, DewPointInStoredUnits)
{
    const float dew = 48.5f;
    ASSERT_EQ(Db_putf(&dew, hvdh_calculated_dewpoint, 1), AOK);
    Text(Get_dewpoint);
    EXPECT_FLOAT_EQ(Line_value_float(), 48.5f);
}

// ---- alarm destinations ----

TEST_F(LightingGets, DestinationNames)
{
    ASSERT_EQ(Db_puts("Service", comm_phone_name, 1), AOK);
    ASSERT_EQ(Db_puts("5551234", comm_phone_number, 2), AOK);
    ASSERT_EQ(Db_puts("Head office", comm_phone_name, 4), AOK);
    ASSERT_EQ(Db_puts("10.0.0.7", comm_phone_number, 6), AOK);
    ASSERT_EQ(Db_puts("night.crew@example.com", acfg_email_send_to, 2, 2), AOK);  // destination 5
    ASSERT_EQ(Db_puts("ops@example.com", acfg_email_send_to, 4, 1), AOK);  // destination 7
    ASSERT_EQ(Db_puts("late@example.com", acfg_email_send_to, 4, 3), AOK);
    Apply_all({{comm_ethernet_type, 0, 4}, {comm_ethernet_type, 1, 6}});
    struct row {
        int o;
        const char* phone;
        const char* net;
    };
    const std::vector<row> rows = {
        {1, "Service", "Service"},
        {2, "5551234", "5551234"},
        {4, "", "Head office"},            // e-mail type without an address shows nothing
        {5, "night.crew", ""},             // first address found, cut at the at sign
        {6, "10.0.0.7", "10.0.0.7"},       // network destination: its number
        {7, "ops", ""},                    // the first of two addresses
        {9, "", ""},                       // beyond the destinations
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.o);
        EXPECT_EQ(Text(Get_phone_name_or_number, uint16_t(r.o)), r.phone);
        EXPECT_EQ(Text(Get_net_name_or_address, uint16_t(r.o)), r.net);
    }
}

// ---- HVAC stages ----

TEST_F(LightingGets, StageCountsAndLabels)
{
    struct row {
        const char* name;
        int method, cool, aux_heat;
        int32_t heat_extra, cool_count;
    };
    const std::vector<row> rows = {
        {"plain unit", 1, 2, 1, 1, 2},
        {"fixed cooling", 3, 2, 2, 2, 4},
        {"fixed cooling without stages", 3, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Apply_all({{hvac_cntl_mthd, r.method, 3},
                   {hvcl_num_of_cool_stages, r.cool, 3},
                   {hvht_num_of_aux_heat_stages, r.aux_heat, 3}});
        At(1, 2, 2);  // air handler (2 - 1) x 2 + 1 = 3
        cur_dim.index[DIM_AH] = 3;
        line.pnum = hvcl_num_of_cool_stages;
        line.b = 0;
        Text(Get_number_of_cool_stages, 1);
        EXPECT_EQ(line_value.value, r.cool_count);
        line.pnum = hvht_num_of_htrm_stages;
        Text(Get_number_of_heat_stages, 1);
        EXPECT_EQ(line_value.value, Db_getval(hvht_num_of_htrm_stages, 3) + r.heat_extra);
    }

    // Cool-stage labels with precondition coils: on another screen, on a stage row of the cooling
    // settings (ten wide), and over a delay column there (four wide, the short form).
    cur_dim.index[DIM_AH] = 1;
    screen_rec settings{};
    settings.group = 2;
    settings.number = 102;
    struct label {
        int stages, coils, o;
        const char* other;
        const char* on_settings;
    };
    const std::vector<label> labels = {
        {4, 2, 3, "OA1", " OA  1"}, {4, 2, 4, "OA2", " OA  2"}, {4, 1, 4, "OA", " OA"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.o);
        Apply_all({{hvcl_num_of_cool_stages, l.stages, 1}, {hvcl_num_precond_coils, l.coils, 1}});
        current_screen = nullptr;
        line.width = 10;
        EXPECT_EQ(Text(Get_cool_stage_label, uint16_t(l.o)), l.other);
        current_screen = &settings;
        EXPECT_EQ(Text(Get_cool_stage_label, uint16_t(l.o)), l.on_settings);
        line.width = 4;
        EXPECT_EQ(Text(Get_cool_stage_label, uint16_t(l.o)), l.other) << "a delay column's heading";
    }
    current_screen = nullptr;
}

// A panel line names the zone and relay its code (zone x 8 + relay) selects; zones of more
// than one relay get the relay's letter within 15 characters.

// A networked unit (method 7) shows the device's own stage counts when its description is of a
// kind that counts them: the value of the parameter the description names for each count. Air
// handler 3's device is the node at board-point index 4 (network address 6); its description
// in slot 2 names parameter 11 for the cool stages and 12 for the heat stages.
TEST_F(LightingGets, NetworkedUnitsShowTheDeviceStageCounts)
{
    constexpr int AH = 3, NODE = 4, ADDRESS = 6, FILE_SLOT = 2;
    device_slot& d = *Device_slot(FILE_SLOT);
    char saved_id[sizeof d.device_id];
    std::memcpy(saved_id, d.device_id, sizeof saved_id);
    const hvac_keys saved_keys = d.family.hvac;
    struct row {
        const char* name;
        bool node;
        const char* kind;
        int32_t cool, heat;
    };
    const row rows[] = {
        {"no device", false, "DT000016_003x", 0, 0},
        {"a counting kind", true, "DT000016_003x", 3, 2},
        {"another counting kind", true, "VKE274_010x", 3, 2},
        {"a kind that does not count keeps the configured counts", true, "DT001216_001", 2, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh_database();
        Apply_all({{hvac_cntl_mthd, 7, AH}, {hvcl_num_of_cool_stages, 2, AH}, {hvht_num_of_htrm_stages, 1, AH},
                   {hvht_num_of_aux_heat_stages, 2, AH}});
        if (r.node) {
            // The node's point number is its network address (the board-point tables).
            const point_type_def& t = point_type_rec[pdef[Db_pidx(hvgn_addr)].point_type];
            ASSERT_EQ(Db_putval(ADDRESS, t.pnum[0], BPINDEX, NODE), AOK);
            ASSERT_EQ(Db_putval(FILE_SLOT, octl_generic_file_idx, BPINDEX, NODE), AOK);
            Apply_all({{hvgn_addr, NODE, AH}, {octl_generic_value, 3, NODE, 11}, {octl_generic_value, 2, NODE, 12}});
        }
        std::snprintf(d.device_id, sizeof d.device_id, "%s", r.kind);
        d.family.hvac.index[4] = 11;
        d.family.hvac.index[5] = 12;
        At(1, 2, 2);  // air handler (2 - 1) x 2 + 1 = 3
        cur_dim.index[DIM_AH] = AH;
        line.pnum = hvcl_num_of_cool_stages;
        Text(Get_number_of_cool_stages, 1);
        EXPECT_EQ(line_value.value, r.cool);
        line.pnum = hvht_num_of_htrm_stages;
        Text(Get_number_of_heat_stages, 1);
        EXPECT_EQ(line_value.value, r.heat);
    }
    std::memcpy(d.device_id, saved_id, sizeof saved_id);
    d.family.hvac = saved_keys;
}
TEST_F(LightingGets, PanelLinesNameTheirZoneAndRelay)
{
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    struct row {
        const char* name;
        int first_kind, code, zone_type, relays, name_type;
        const char* zone_name;
        const char* text;
    } rows[] = {
        {"one relay: the name alone", 7, 3 * 8 + 1, 0, 1, user, "Bakery", "Bakery"},
        {"user name, second relay", 7, 3 * 8 + 2, 0, 2, user, "Bakery", "Bakery b"},
        {"list name, second relay", 14, 3 * 8 + 2, 0, 2, 0, "Bakery", "-- 3b"},
        {"a name of full length keeps its letter", 7, 3 * 8 + 2, 0, 2, user, "Produce Section", "Produce Sec b"},
        {"no zone", 7, 2, 0, 2, user, "Bakery", "Not configured"},
        {"zone of the kind without relays", 7, 3 * 8 + 1, 1, 2, user, "Bakery", "Not configured"},
        {"relay beyond the zone's relays", 14, 3 * 8 + 3, 0, 2, user, "Bakery", "Not configured"},
    };
    cur_dim.index[DIM_LP] = 2;
    cur_dim.index[DIM_CH] = 4;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool pl = r.first_kind == 7;
        Apply_all({{list_arg2, r.first_kind, 1},
                   {pl ? lite_powerlink_zone : lite_cutler_zone, r.code, pl ? 2 : 4, 5},
                   {lite_zone_type, r.zone_type, 3},
                   {lite_num_of_relays, r.relays, 3},
                   {lite_zone_name_type, r.name_type, 3}});
        ASSERT_EQ(Db_puts(r.zone_name, lite_zone_edited_name, 3), AOK);
        At(5, 1, 0);
        EXPECT_EQ(Text(Get_powerlink_zone_name, 5), r.text);
    }
}

TEST_F(LightingGets, ZoneNamesByPageAndSelection)
{
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    Apply_all({{lite_zone_name_type, user, 2}, {lite_zone_name_type, user, 5}, {lite_zone_name_type, 0, 6}});
    ASSERT_EQ(Db_puts("Deli", lite_zone_edited_name, 2), AOK);
    ASSERT_EQ(Db_puts("Parking", lite_zone_edited_name, 5), AOK);
    At(2, 2, 3);  // page 2 of three lines a page: zone 5
    EXPECT_EQ(Text(Get_lighting_zone_name, 2), "Parking");
    At(3, 2, 3);
    EXPECT_EQ(Text(Get_lighting_zone_name, 3), "--");
    cur_dim.index[DIM_LZ] = 2;
    EXPECT_EQ(Text(Get_lite_zone_name), "Deli");
}

// Stage targets of an air handler of its own control: night setback lowers the heating and
// raises the cooling targets unless the manager overrides; precondition coils show their
// enable temperatures.
TEST_F(LightingGets, StageTargetsFollowNightSetback)
{
    Apply_all({{hvcl_num_of_cool_stages, 4, 1}, {hvcl_num_precond_coils, 1, 1}});
    ASSERT_EQ(Db_putfval(68.0f, hvht_aux_target, 1, 2), AOK);
    ASSERT_EQ(Db_putfval(74.0f, hvcl_target, 1, 2), AOK);
    ASSERT_EQ(Db_putfval(4.0f, hvht_nsetbk_offset, 1), AOK);
    ASSERT_EQ(Db_putfval(3.0f, hvcl_nsetbk_offset, 1), AOK);
    ASSERT_EQ(Db_putfval(55.0f, hvcl_precond1_enable_tmp, 1), AOK);
    struct row {
        const char* name;
        int active, override_on;
        float heat, cool;
    } rows[] = {
        {"no setback", 0, 0, 68.0f, 74.0f},
        {"setback", 1, 0, 64.0f, 77.0f},
        {"setback overridden", 1, 1, 68.0f, 74.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Apply_all({{hvht_nsetbk_active, r.active, 1}, {hvcl_nsetbk_active, r.active, 1},
                   {hvac_manager_override, r.override_on, 1}});
        At(2);
        line.pnum = hvht_aux_target;
        line.b = 0;
        Text(Get_heat_target, 2);
        EXPECT_FLOAT_EQ(Line_value_float(), r.heat);
        At(2);
        line.pnum = hvcl_target;
        Text(Get_cool_target, 2);
        EXPECT_FLOAT_EQ(Line_value_float(), r.cool);
        At(4);
        line.pnum = hvcl_target;
        Text(Get_cool_target, 4);
        EXPECT_FLOAT_EQ(Line_value_float(), 55.0f) << "stage 4 is the precondition coil";
    }
}

}  // namespace

}  // namespace gets_lighting_test_file

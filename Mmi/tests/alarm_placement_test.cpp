// Acknowledging a line of the network alarm log pages: the entry of the line is found among
// the entries its page lists, by the page's screen. The communication alarm action line.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_placement_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int ACTIVE = 1;
constexpr int ACKNOWLEDGED = 3;

class NetworkAlarmAcknowledge : public Conditions_fixture {
protected:
    void TearDown() override
    {
        current_screen_id = saved_screen;
        Conditions_fixture::TearDown();
    }
    // Entries 1 and 2 of the ring (entry 2 the newest), with their states.
    static void Log(int older, int newer)
    {
        Db_putval(2, alog_network_count);
        Db_putval(2, alog_network_index);
        Db_putval(older, alog_network_data, 1, 4);
        Db_putval(newer, alog_network_data, 2, 4);
    }
    static int State(int entry) { return int(Db_getval(alog_network_data, entry, 4)); }
    uint16_t saved_screen = current_screen_id;
};

TEST_F(NetworkAlarmAcknowledge, TheLineOfTheShownPageIsAcknowledged)
{
    struct row {
        const char* name;
        uint16_t screen;
        uint16_t line;
        int older, newer;
        int want_older, want_newer;
        int32_t page = 1, per_page = 0;  // the line's page of a list of that many lines a page
    } rows[] = {
        {"active page, first line: the newest active entry", SCN_04_0402, 1, ACTIVE, ACTIVE, ACTIVE, ACKNOWLEDGED},
        {"active page, second line", SCN_04_0402, 2, ACTIVE, ACTIVE, ACKNOWLEDGED, ACTIVE},
        {"active page skips an acknowledged entry", SCN_04_0402, 1, ACTIVE, ACKNOWLEDGED, ACKNOWLEDGED, ACKNOWLEDGED},
        {"acknowledged page: already acknowledged, left alone", SCN_04_0403, 1, ACTIVE, ACKNOWLEDGED, ACTIVE, ACKNOWLEDGED},
        {"a line past the page's entries", SCN_04_0402, 2, ACKNOWLEDGED, ACTIVE, ACKNOWLEDGED, ACTIVE},
        {"another screen lists nothing", SCN_02_1187, 1, ACTIVE, ACTIVE, ACTIVE, ACTIVE},
        {"second page of one line: the second entry", SCN_04_0402, 1, ACTIVE, ACTIVE, ACKNOWLEDGED, ACTIVE, 2, 1},
    };
    for (const row& r : rows) {
        Fresh_database();
        Log(r.older, r.newer);
        current_screen_id = r.screen;
        At(r.line, r.page, r.per_page);
        Alarm_acknowledge();
        EXPECT_EQ(State(1), r.want_older) << r.name;
        EXPECT_EQ(State(2), r.want_newer) << r.name;
    }
}

// The action of a listed point's communication alarm is a number: its line edits it as one, and
// the entered number is stored for the point and shown again.
TEST_F(NetworkAlarmAcknowledge, CommAlarmActionLineEditsANumber)
{
    bdpt_list[0] = {};
    bdpt_list[0].kind = 1;
    bdpt_list[0].index[0] = 3;
    bdpt_list_len = 1;
    At(1);
    Reset_line_value();
    Get_alarm_io_comm_action();
    EXPECT_EQ(line_value.kind & 0xFF00, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 0);
    line_value.value = 2;
    Put_alarm_io_comm_action();
    EXPECT_EQ(Db_getval(alms_io_comm_error, 2, 3), 2);
    Reset_line_value();
    Get_alarm_io_comm_action();
    EXPECT_EQ(line_value.value, 2);
    bdpt_list_len = 0;
}

}  // namespace

}  // namespace alarm_placement_test_file

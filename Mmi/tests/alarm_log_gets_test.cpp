// The alarm logs beside this controller's own: the log of alarms received from other units,
// picked by the state of the page shown, and the transmission log, newest first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "alarms/point_alarm.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_log_gets_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int ENTRY = 125;
// 2026-03-04 05:06:00 UTC
constexpr uint32_t WHEN = 1772600760u;

class AlarmLogGets : public Conditions_fixture {
protected:
    void TearDown() override
    {
        current_screen_id = 0;
        Conditions_fixture::TearDown();
    }
    // Slot (0-based) holds an entry of state flags whose texts carry its name.
    static void Entry(int slot, uint8_t flags, const char* name)
    {
        uint8_t e[ENTRY] = {};
        e[3] = flags;
        for (int i = 0; i < 4; ++i) e[8 + i] = uint8_t(WHEN >> (8 * i));
        std::snprintf(reinterpret_cast<char*>(e + 12), 41, "Point %s", name);
        std::snprintf(reinterpret_cast<char*>(e + 53), 25, "Unit %s", name);
        std::snprintf(reinterpret_cast<char*>(e + 78), 41, "Value %s", name);
        ASSERT_EQ(Db_puta(e, alog_network_data, slot + 1, ALL), AOK);
    }
    std::string Line(void (*member)(), uint16_t o, uint16_t b)
    {
        At(o);
        line.b = b;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(AlarmLogGets, NetworkLogCountsTheEntriesOfThePageState)
{
    // Newest first from the slot before the write position: e, d, c, b, a.
    const struct {
        uint8_t flags;
        const char* name;
    } entries[] = {{1, "a"}, {3, "b"}, {0, "c"}, {1, "d"}, {2, "e"}};
    for (int i = 0; i < 5; ++i) Entry(i, entries[i].flags, entries[i].name);
    ASSERT_EQ(Db_putval(5, alog_network_index), AOK);
    ASSERT_EQ(Db_putval(5, alog_network_count), AOK);
    struct {
        uint16_t screen;
        uint16_t o;
        const char* point;
    } cases[] = {
        {SCN_04_0402, 1, "Point d"}, {SCN_04_0402, 2, "Point a"}, {SCN_04_0402, 3, ""},
        {SCN_04_0403, 1, "Point e"}, {SCN_04_0403, 2, "Point b"}, {SCN_04_0404, 1, "Point c"},
        {SCN_04_0404, 2, ""},        {SCN_02_1130, 1, ""},
    };
    for (const auto& c : cases) {
        current_screen_id = c.screen;
        EXPECT_EQ(Line(Get_network_alarm_log, c.o, 1), c.point) << c.screen << " row " << c.o;
    }
    // Slots beyond the count hold no entry of the log, whatever they still contain.
    ASSERT_EQ(Db_putval(3, alog_network_count), AOK);
    current_screen_id = SCN_04_0402;
    EXPECT_EQ(Line(Get_network_alarm_log, 1, 1), "Point d");
    EXPECT_EQ(Line(Get_network_alarm_log, 2, 1), "");
}

TEST_F(AlarmLogGets, NetworkLogLinesOfAnEntry)
{
    Entry(99, 3, "x");  // the ring wraps: index 0 shows slot 99 first
    Entry(98, 0, "y");
    Entry(97, 2, "z");  // acknowledged and back to normal
    Entry(96, 1, "w");  // tripped, not acknowledged
    ASSERT_EQ(Db_putval(0, alog_network_index), AOK);
    ASSERT_EQ(Db_putval(4, alog_network_count), AOK);
    current_screen_id = SCN_04_0403;
    EXPECT_EQ(Line(Get_network_alarm_log, 1, 3), "Value x*Trip");
    const std::string when = Line(Get_network_alarm_log, 1, 2);
    ASSERT_EQ(when.size(), 40u);
    EXPECT_EQ(when.substr(0, 9), "03/04/26 ");
    EXPECT_EQ(when.substr(9, 7), "05:06AM");
    EXPECT_EQ(when.substr(16, 6), "Unit x");
    current_screen_id = SCN_04_0404;
    EXPECT_EQ(Line(Get_network_alarm_log, 1, 3), "Value y  OK");
    // The mark follows the acknowledgement, the word the trip.
    current_screen_id = SCN_04_0403;
    EXPECT_EQ(Line(Get_network_alarm_log, 2, 3), "Value z* OK");
    current_screen_id = SCN_04_0402;
    EXPECT_EQ(Line(Get_network_alarm_log, 1, 3), "Value w Trip");
}

TEST_F(AlarmLogGets, TransmissionLogNewestFirstWithItsResult)
{
    // Three steps written with the cursor wrapping past the ring's end.
    const struct {
        int element, code;
    } steps[] = {{ALMI_RING_SIZE - 1, 1}, {ALMI_RING_SIZE, 25}, {1, 18}};
    for (const auto& s : steps) {
        ASSERT_EQ(Db_putval(s.code, almi_stat, s.element), AOK);
        ASSERT_EQ(Db_putval(int32_t(WHEN), almi_secs, s.element), AOK);
    }
    ASSERT_EQ(Db_putval(2, almi_cursor), AOK);
    ASSERT_EQ(Db_putval(3, almi_count), AOK);
    struct {
        uint16_t o;
        const char* result;
    } cases[] = {{1, "E-Mail sent"}, {2, "Error"}, {3, "Attempt to connect"}, {4, nullptr}};
    for (const auto& c : cases) {
        const std::string text = Line(Get_alarm_tx_log_str, c.o, 0);
        if (!c.result) {
            EXPECT_EQ(text, "") << "past the count";
            continue;
        }
        EXPECT_EQ(text, std::string("03/04/26 05:06AM  ") + c.result) << c.o;
    }
}

}  // namespace

}  // namespace alarm_log_gets_test_file

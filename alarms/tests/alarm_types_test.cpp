// The alarm type table against the facts every row must keep: which types are status types,
// the codes, the fixed-setting types and the rows that stay inert.
#include <gtest/gtest.h>

#include <set>

#include "alarms/alarm_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_types_test_file {

namespace {

bool Listed_status_type(int t)
{
    const std::pair<int, int> ranges[] = {{2, 17}, {66, 72}, {118, 125}, {145, 153},
                                          {157, 161}, {166, 166}, {176, 177}, {183, 184},
                                          {191, 191}, {193, 193}, {200, 200}, {202, 204},
                                          {206, 206}, {225, 225}};
    for (auto [first, last] : ranges)
        if (t >= first && t <= last)
            return true;
    return false;
}

TEST(Alarm_types, RowsKeepTheirKindClassAndCode)
{
    std::set<uint16_t> codes;
    for (int t = 0; t < ALARM_TYPE_COUNT; ++t) {
        const alarm_type_rec& r = alarm_types[t];
        SCOPED_TRACE("type " + std::to_string(t));
        EXPECT_EQ(Is_status_alarm_type(t), Listed_status_type(t));
        EXPECT_LE(r.alarm_class, 27);
        EXPECT_LE(r.value_kind, 2);
        EXPECT_EQ(r.fixed_setting, (t == 139 || t == 165 || t == 178) ? 1 : 0);
        if (t >= 194 && t <= 199) {
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.setting_pnum, 0);
            EXPECT_EQ(r.status_pnum, 0);
            continue;
        }
        EXPECT_GE(r.code, 100);
        EXPECT_LE(r.code, 756);
        EXPECT_TRUE(codes.insert(r.code).second) << "code " << r.code << " twice";
        EXPECT_EQ(Alarm_type_of_code(r.code), t);
        if (t >= 129 && t <= 137) {
            EXPECT_EQ(r.code, t);
            EXPECT_EQ(r.alarm_class, 19);
            EXPECT_EQ(r.setting_pnum, 0);
        } else {
            EXPECT_NE(r.setting_pnum, 0);
        }
        if (r.value_kind == ALARM_VALUE_COUNT) {
            EXPECT_TRUE(r.test_kind == 8 || r.test_kind == 11);
        }
        if (r.status_pnum != 0) {
            EXPECT_EQ(r.value_kind, ALARM_VALUE_ON_OFF);
        }
        const bool device = (t >= 94 && t <= 113) || t == 126;
        if (!device) {
            EXPECT_EQ(r.device_value, 0);
        }
    }
    EXPECT_EQ(Alarm_type_of_code(0), -1);
    EXPECT_EQ(Alarm_type_of_code(999), -1);
}

}  // namespace

}  // namespace alarm_types_test_file

// The display-format puts keep the settings file and the parameter together; the node-list
// type that first returns to page 1 and stores nothing for type 16.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/shell.h"

namespace {

using cond_test::Conditions_fixture;

std::map<std::string, int32_t> written;

int Capture_setting(const char* key, int32_t value)
{
    written[key] = value;
    return 0;
}

class FormatPuts : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        written.clear();
        Shell_services s{};
        s.write_window_setting = Capture_setting;
        Install_shell_services(s);
    }
    void TearDown() override
    {
        Reset_shell_services();
        Conditions_fixture::TearDown();
    }
    static void Enter(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
};

TEST_F(FormatPuts, EachFormatGoesToTheSettingsFileAndTheDatabase)
{
    struct row {
        void (*member)();
        const char* key;
        uint16_t pnum;
        int32_t v;
    } rows[] = {
        {Put_pressure_format, "PresFormat", syst_mmiunits_pres, 2},
        {Put_temperature_format, "TempFormat", syst_mmiunits_temp, 4},
        {Put_date_format, "DateFormat", syst_mmiunits_pres, 1},
        {Put_time_format, "TimeFormat", syst_mmiunits_temp, 3},
    };
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        line.pnum = r.pnum;
        Enter(r.v);
        r.member();
        EXPECT_EQ(written[r.key], r.v) << r.key;
        EXPECT_EQ(Db_getval(r.pnum), r.v) << r.key;
    }
}

TEST_F(FormatPuts, NodeListTypeSixteenStoresNothing)
{
    struct row {
        int32_t v;
        bool stored, init_cleared;
    } rows[] = {{10, true, false}, {21, true, false}, {16, false, false}, {5, true, true}};
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        line.pnum = rfct_manual_defr_interval;
        ASSERT_EQ(Db_putval(1, syst_init_stat_display), AOK);
        const int32_t before = Db_getval(rfct_manual_defr_interval, DIMLIST, &cur_dim);
        Enter(r.v);
        Set_node_list_type();
        EXPECT_EQ(Db_getval(rfct_manual_defr_interval, DIMLIST, &cur_dim), r.stored ? r.v : before) << r.v;
        EXPECT_EQ(Db_getval(syst_init_stat_display), r.init_cleared ? 0 : 1) << r.v;
    }
}

}  // namespace

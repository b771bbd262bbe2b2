// Lines of an air handler's screens that show what only they show, for the unit chosen by keys
// on AH Selections in a site of three units: the type of the rooftop controller's on/off inputs 3
// and 4 beside their modes, and the smart coil's optimum leaving air temperature on the
// dehumidify status. The other units' settings differ, so a line that read another unit shows it.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/painter.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace unit_subject_lines_test_file {

namespace {

constexpr int UNIT = 2;

class UnitSubjectLines : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Reject_trace_errors();
        ASSERT_EQ(Db_putval(3, hvac_num_of_ahu), AOK);
        Db_putval(0, syst_auth_level, int(this_uconn));
        ASSERT_EQ(Run("advance 2\n"), 0);
    }
    // Chooses unit `unit` by keys: Enter on its name on AH Selections (the HVAC menu opens).
    void Choose_unit(int unit)
    {
        ASSERT_EQ(Run("show 02-1103\nselect row " + std::to_string(3 + unit) + " 20\nkey Enter\nadvance 1\n"), 0);
        ASSERT_EQ(cur_dim.index[DIM_AH], uint32_t(unit));
        ASSERT_EQ(current_screen_id, SCN_02_0001) << Row(2);
    }
};

// RTC Auto/Man Inputs of unit 2: input 3 of its controller is taken for Heat 1 and input 4 for
// a clogged filter; units 1 and 3 take theirs for Cool 2 and the smoke detector.
TEST_F(UnitSubjectLines, InputTypesOfTheChosenUnitsController)
{
    for (int u = 1; u <= 3; ++u) {
        ASSERT_EQ(Db_putval(u == UNIT ? 1 : 0, rtc_oi_3_type_config, u), AOK);
        ASSERT_EQ(Db_putval(u == UNIT ? 1 : 0, rtc_oi_4_type_config, u), AOK);
    }
    Choose_unit(UNIT);
    ASSERT_EQ(Run("show 02-0138\nadvance 1\n"), 0);
    EXPECT_EQ(Row(6).substr(29, 11), "Heat 1     ") << Row(6);
    EXPECT_EQ(Row(7).substr(29, 11), "Clogd Filte") << Row(7);
    EXPECT_EQ(Row(4).substr(29), std::string(11, ' ')) << "inputs 1 and 2 have no type: " << Row(4);
    Choose_unit(1);
    ASSERT_EQ(Run("show 02-0138\nadvance 1\n"), 0);
    EXPECT_EQ(Row(6).substr(29, 11), "Cool 2     ") << Row(6);
    EXPECT_EQ(Row(7).substr(29, 11), "Smoke Det  ") << Row(7);
}

// Dehumidify Status of unit 2 (dehumidifying), named below the title: its optimum leaving air
// temperature, the entering dew point 57.5 less its coil constant 12.0; a unit that does not
// dehumidify has no such line.
TEST_F(UnitSubjectLines, OptimumLeavingAirOfTheChosenUnit)
{
    for (int u = 1; u <= 3; ++u) {
        ASSERT_EQ(Db_puts(("Unit " + std::string(1, char('A' + u - 1))).c_str(), hvac_unit_name, u), AOK);
        ASSERT_EQ(Db_putval(u == UNIT ? 1 : 0, hvdh_num_stages, u), AOK);
        ASSERT_EQ(Db_putfval(u == UNIT ? 57.5f : 70.0f, hvac_calc_dewpoint_entering, u), AOK);
        ASSERT_EQ(Db_putfval(u == UNIT ? 12.0f : 5.0f, hvac_smart_coil_constant, u), AOK);
    }
    Choose_unit(UNIT);
    ASSERT_EQ(Run("show 02-0707\nadvance 1\n"), 0);
    EXPECT_NE(Row(3).find("Unit B"), std::string::npos) << Row(3);
    EXPECT_NE(Row(8).find("Optimum LAT"), std::string::npos) << Row(8);
    EXPECT_NE(Row(8).substr(24, 10).find("45.5"), std::string::npos) << Row(8);
    Choose_unit(3);
    ASSERT_EQ(Run("show 02-0707\nadvance 1\n"), 0);
    EXPECT_NE(Row(3).find("Unit C"), std::string::npos) << Row(3);
    EXPECT_EQ(Row(8).find("Optimum LAT"), std::string::npos) << Row(8);
}

}  // namespace

}  // namespace unit_subject_lines_test_file

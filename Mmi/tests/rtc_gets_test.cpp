// The rooftop controller's lines of the current air handler: outputs and inputs as manual or
// automatic on/off from the mode words, the kind of on/off inputs 3 and 4, and sensor inputs
// read by their configured type (CO2 whole), editable only while in manual mode.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rtc_gets_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int AH = 2;

class RtcGets : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        cur_dim.index[DIM_AH] = AH;
    }
    void Serve(void (*member)(), uint16_t o)
    {
        At(o);
        line.n = 1;
        Reset_line_value();
        member();
    }
};

TEST_F(RtcGets, OutputsAndInputsManualOrAutomatic)
{
    ASSERT_EQ(Db_putval(1, wkrt_fan, AH), AOK);
    ASSERT_EQ(Db_putval(0, wkrt_damper, AH), AOK);
    ASSERT_EQ(Db_putval(1, wkrt_heat3, AH), AOK);
    ASSERT_EQ(Db_putval(1, wkrt_oi2_proof, AH), AOK);
    ASSERT_EQ(Db_putval(0x02 | 0x80, wkrt_mode_params2, AH), AOK);  // damper and heat 3 manual
    ASSERT_EQ(Db_putval(1 << 9, wkrt_mode_params1, AH), AOK);       // on/off input 2 manual
    struct {
        const char* name;
        void (*member)();
        uint16_t o;
        int32_t value;
        const char* text;
    } cases[] = {
        {"fan auto on", Get_RTC_RO_auto_man, 1, 4, "Auto-On"},
        {"damper manual off", Get_RTC_RO_auto_man, 2, 2, "Manual Off"},
        {"cool 1 auto off", Get_RTC_RO_auto_man, 3, 3, "Auto-Off"},
        {"heat 3 manual on", Get_RTC_RO_auto_man, 8, 1, "Manual On"},
        {"output 9 is none", Get_RTC_RO_auto_man, 9, 2, ""},
        {"input 1 auto off", Get_RTC_OI_auto_man, 1, 3, "Auto-Off"},
        {"input 2 manual on", Get_RTC_OI_auto_man, 2, 1, "Manual On"},
        {"input 5 is none", Get_RTC_OI_auto_man, 5, 2, ""},
    };
    for (const auto& c : cases) {
        Serve(c.member, c.o);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << c.name;
        EXPECT_EQ(line_value.value, c.value) << c.name;
        EXPECT_STREQ(line_value.text, c.text) << c.name;
    }
}

TEST_F(RtcGets, OnOffInputKind)
{
    ASSERT_EQ(Db_putval(2, rtc_oi_4_type_config, AH), AOK);
    struct {
        uint16_t o;
        uint32_t kind;
        int32_t value;
    } cases[] = {{3, LINE_KIND_INT, 0}, {4, LINE_KIND_INT, 1}, {1, LINE_KIND_GRAPHIC, 0}};
    for (const auto& c : cases) {
        At(c.o);
        Reset_line_value();
        line_value.kind = LINE_KIND_GRAPHIC;  // left alone on other lines
        Get_RTC_OI_type();
        EXPECT_EQ(line_value.kind, c.kind) << c.o;
        EXPECT_EQ(line_value.value, c.value) << c.o;
    }
}

TEST_F(RtcGets, SensorInputsByType)
{
    // Input 1 return air, input 2 CO2, input 3 unconfigured.
    ASSERT_EQ(Db_putval(1, rtc_si1_type_cfg, AH), AOK);
    ASSERT_EQ(Db_putval(9, rtc_si1_type_cfg + 1, AH), AOK);
    ASSERT_EQ(Db_putval(720, wkrt_co2_value, AH), AOK);
    const float return_air = 68.5f;
    ASSERT_EQ(Db_putf(&return_air, wkrt_return_temp, AH), AOK);

    Serve(Get_RTC_SI_current_val, 1);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_EQ(line.n, 0) << "automatic input is not editable";
    if (Display_units_are_stored()) {
        EXPECT_FLOAT_EQ(Line_value_float(), return_air);
    }
    ASSERT_EQ(Db_putval(1 << 7, wkrt_mode_params1, AH), AOK);  // return air manual
    Serve(Get_RTC_SI_current_val, 1);
    EXPECT_EQ(line.n, 1) << "manual input stays editable";
    Serve(Get_RTC_SI_auto_man, 1);
    EXPECT_EQ(line_value.value, 1);
    Serve(Get_RTC_SI_current_val, 2);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    EXPECT_EQ(line_value.value, 720);
    Serve(Get_RTC_SI_current_val, 3);
    EXPECT_EQ(line_value.value, 0);
}

// The screen is rebuilt once when the fan state passes into 13 and once when it leaves it.
TEST_F(RtcGets, FanStateThirteenRebuildsTheScreenOnEntryAndExit)
{
    ASSERT_EQ(Db_putval(0, wkrt_fan_status, AH), AOK);
    Serve(Get_RTC_fan_stat, 1);  // whatever an earlier screen left: now outside 13
    struct {
        int32_t state;
        uint8_t rebuild;
    } cases[] = {{2, 0}, {13, 5}, {13, 0}, {12, 5}, {14, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.state, wkrt_fan_status, AH), AOK);
        extra_refresh = 0;
        Serve(Get_RTC_fan_stat, 1);
        EXPECT_EQ(extra_refresh, c.rebuild) << c.state;
        EXPECT_EQ(line_value.value, c.state);
    }
    extra_refresh = 0;
}

}  // namespace

}  // namespace rtc_gets_test_file

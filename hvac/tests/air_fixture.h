// A fixture for the air side of an HVAC unit: one local unit (type 1) with a control pass every
// second, the store open all day, helpers that wire relays, on/off inputs and sensors of the
// unit, advance the cycle second by second, and see the alarm reports of the control.
#pragma once

#include <vector>

#include "hvac/tests/hvac_fixture.h"

namespace hvac_test {

// One alarm report of the control.
struct report {
    int type;
    int i1;
    int i2;
    double value;
};

// The reports since the test began (filled by the link wrapper of Report_alarm).
std::vector<report>& Reports();

// The last value reported for the alarm type and indexes; -1000 when none was.
double Last_report(int type, int i1, int i2 = 0);
int Report_count(int type, int i1, int i2 = 0);

class Air_fixture : public Hvac_fixture {
protected:
    void SetUp() override
    {
        Hvac_fixture::SetUp();
        Reports().clear();
        Units(1, 1);
        // Open all day: equal opening and closing times.
        ASSERT_EQ(Db_putval(0, syst_building_hours_open, TUESDAY), AOK);
        ASSERT_EQ(Db_putval(0, syst_building_hours_closed, TUESDAY), AOK);
    }

    template <class... I>
    int Relay(uint16_t reference, I... idx)
    {
        return Wire(POINT_RO, true, reference, idx...);
    }
    template <class... I>
    int Input(uint16_t reference, I... idx)
    {
        return Wire(POINT_OI, true, reference, idx...);
    }
    // An analog output: its reference admits any analog point, and allocating it takes a
    // sensor slot, whose value the control writes as it would an output's.
    template <class... I>
    int Output(uint16_t reference, I... idx)
    {
        return Wire(POINT_SI, true, reference, idx...);
    }
    template <class... I>
    int Sensor_at(float value, uint16_t reference, I... idx)
    {
        return Sensor(value, false, reference, idx...);
    }

    static void Set(int bp, int value) { ASSERT_EQ(Db_putval(value, digi_current_value, BPINDEX, bp), AOK); }
    static void Set_override(int bp, int value, int status)
    {
        ASSERT_EQ(Db_putval(value, digi_current_value, BPINDEX, bp), AOK);
        ASSERT_EQ(Db_putval(status, digi_override_status, BPINDEX, bp), AOK);
    }
    static int Value(int bp) { return Db_getval(digi_current_value, BPINDEX, bp); }
    static void Set_analog(int bp, float v) { ASSERT_EQ(Db_putfval(v, anlg_current_value, BPINDEX, bp), AOK); }
    static float Analog(int bp) { return Db_getfval(anlg_current_value, BPINDEX, bp); }

    // The control passes of the given number of seconds.
    static void Seconds(int n)
    {
        for (int i = 0; i < n; ++i) Hvac_cycle();
    }

    static int Unit_status() { return Db_getval(hvac_status, 1); }
    static int Fan_status() { return Db_getval(hvac_fan_status, 1); }
    static int Cool_status(int s) { return Db_getval(hvac_cool_status, 1, s); }
};

}  // namespace hvac_test

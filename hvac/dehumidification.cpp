// Dehumidification demand of a local HVAC unit, and the stand-alone dehumidifier.
#include "hvac/dehumidification.h"

#include <cmath>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "control/analog_inputs.h"
#include "control/psychrometrics.h"
#include "hvac/cooling.h"
#include "hvac/hvac_task.h"
#include "hvac/sensors.h"
#include "hvac/unit_points.h"

float hvac_dehum_offset;

namespace {

constexpr int METHOD_HUMIDITY = 0;
constexpr int METHOD_ZONE_DEWPOINT = 1;
constexpr int METHOD_DEWPOINT_SENSORS = 2;
constexpr int METHOD_OUTSIDE = 3;
constexpr int METHOD_OUTSIDE_DEWPOINT = 4;
constexpr int TYPE_COOLING_STAGES = 1;
constexpr int TYPE_STAND_ALONE = 2;

int32_t Stage_value(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &hvac_dims); }

// The unit's settings the demand of every cooling stage asks for, read once a unit pass.
hvac_points::unit_pass_value<int32_t> pass_method;
hvac_points::unit_pass_value<int32_t> pass_type;
hvac_points::unit_pass_value<float> pass_deadband;

int Method()
{
    return pass_method.Get([] { return int32_t(Db_getval(hvdh_cntl_mthd, int(hvac_unit))); });
}

bool Input_on(uint16_t reference)
{
    const int bp = Db_checkbp(reference, int(hvac_unit));
    return bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) != 0;
}

// The dew point of the method (1 to 4); false when a value it needs is missing.
bool Method_dewpoint(int method, float* dp)
{
    switch (method) {
    case METHOD_ZONE_DEWPOINT: {
        float t = 0;
        float rh = 0;
        if (!Hvac_control_temp(&t, 1) || !Hvac_humidity(&rh)) return false;
        *dp = Dew_point_f(t, rh);
        return true;
    }
    case METHOD_DEWPOINT_SENSORS:
    case METHOD_OUTSIDE_DEWPOINT:
        return Hvac_dewpoint_sensors(dp) != 0;
    case METHOD_OUTSIDE: {
        float t = 0;
        float rh = 0;
        if (!Analog_input_value(Db_checkbp(glob_outside_air_temp), &t)) return false;
        if (!Analog_input_value(Db_checkbp(hvdh_outside_humidity), &rh)) return false;
        *dp = Dew_point_f(t, rh);
        return true;
    }
    default:
        return false;
    }
}

// The stand-alone dehumidifier: on above the dead band, off below minus the dead band, off
// while a fault input is on; left alone while its relay is overridden.
void Stand_alone(float e, float db)
{
    const int unit = hvac_unit;
    const int relay = Db_checkbp(hvdh_outp, unit);
    if (relay != 0 && Db_getval(digi_override_status, BPINDEX, relay) != 0) return;
    if (!(std::fabs(e) > db)) return;
    const bool fault = Input_on(hvdh_desiccant_fault) || Input_on(hvdh_compressor_fault);
    const int v = e > 0 && !fault ? 1 : 0;
    Gl_putval(v, hvac_dehum_status, DIMLIST, &hvac_dims);
    if (relay != 0) Gl_putval(v, digi_current_value, BPINDEX, relay);
}

}  // namespace

float Hvac_dehum_error()
{
    const int method = Method();
    const float offset = hvac_dehum_offset;
    if (method == METHOD_HUMIDITY) {
        float rh = 0;
        if (!Hvac_humidity(&rh)) return 0.0f;
        return rh - (float(Stage_value(hvdh_humid_target)) + offset);
    }
    float dp = 0;
    if (!Method_dewpoint(method, &dp)) return 0.0f;
    Gl_putfval_changed(dp, hvdh_calculated_dewpoint, int(hvac_unit));
    return dp - (Db_getfval(hvdh_dewpt_target, DIMLIST, &hvac_dims) + offset);
}

int Hvac_dehum_demand()
{
    const int unit = hvac_unit;
    const bool humidity = Method() == METHOD_HUMIDITY;
    // The dead band follows the method, itself read once a pass.
    const float db = pass_deadband.Get([unit, humidity] {
        return humidity ? float(Db_getval(hvdh_humid_target_deadband, unit))
                        : Db_getfval(hvdh_dewpt_target_deadband, unit);
    });
    const float e = Hvac_dehum_error();
    switch (pass_type.Get([unit] { return int32_t(Db_getval(hvdh_type, unit)); })) {
    case TYPE_COOLING_STAGES: {
        float t = 0;
        float low_limit = 0;
        if (Hvac_control_temp(&t, 1) && Db_getf(&low_limit, hvdh_cool_lolim_target, unit) == AOK && t <= low_limit)
            return 0;
        if (Stage_value(hvac_cool_status) == COOL_DEHUMIDIFYING) return e > -db ? 1 : 0;
        return e > db ? 1 : 0;
    }
    case TYPE_STAND_ALONE:
        Stand_alone(e, db);
        return 0;
    default:
        return 0;
    }
}

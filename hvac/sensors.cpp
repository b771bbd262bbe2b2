// The HVAC unit's sensor combiner and calculated values.
#include "hvac/sensors.h"

#include <cmath>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "alarms/alarms.h"
#include "control/analog_inputs.h"
#include "control/psychrometrics.h"
#include "hvac/hvac_task.h"
#include "hvac/unit_points.h"

namespace {

constexpr int ALARM_HI_ZONE_TEMP = 55;
constexpr int ALARM_LO_ZONE_TEMP = 56;
constexpr int ALARM_HI_SUPPLY_TEMP = 60;
constexpr int HEAT_STAGE_LOCKED_OUT = 13;
constexpr int TYPE_SEQUENCED = 3;

constexpr int METHOD_MINIMUM = 0;
constexpr int METHOD_MAXIMUM = 1;
constexpr int METHOD_AVERAGE = 2;
constexpr int METHOD_FIRST_SINGLE = 3;

// Where a combination takes its sensors from. A count parameter of 0 means one sensor.
struct sensor_source {
    uint16_t count;
    uint16_t method;
    uint16_t reference;
    uint16_t output;
};

enum class on_valid { none, supply, zone };

int32_t Unit_value(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &hvac_dims); }

// The sensor count and method of one source, as the unit's settings give them.
struct source_settings {
    uint16_t count_pnum;
    uint16_t method_pnum;
    int count;
    int method;
};

// The settings of the sources combined so far in the open unit pass: the control steps combine
// the same sources several times a pass, and a unit's settings do not change inside its pass.
constexpr int PASS_SOURCES = 8;
// The control temperature for heating (0) and cooling (1) as the pass worked it out: the steps
// ask for it again (per cooling stage, for heating), and a second working out would read the
// same sensors and settings and leave the same stored values.
struct control_temp_record {
    bool known = false;
    int result = 0;
    float value = 0;
};
struct sensor_pass_record {
    bool open = false;
    uint8_t unit = 0;
    int sources = 0;
    source_settings source[PASS_SOURCES];
    control_temp_record control[2];
    // The humidity and the return air the same way: their outputs are written by their own
    // combinations alone, which have nothing else to do.
    control_temp_record humidity;
    control_temp_record return_air;
} sensor_pass;

bool Pass_open() { return sensor_pass.open && sensor_pass.unit == hvac_unit; }

// The answer of a value of the pass: worked out at the first call, given again at the later
// ones (*out set only when valid, as the working out does).
template <class Work>
int Pass_answer(control_temp_record& known, float* out, Work work)
{
    if (Pass_open() && known.known) {
        if (known.result) *out = known.value;
        return known.result;
    }
    const int result = work(out);
    if (Pass_open()) known = {true, result, *out};
    return result;
}

source_settings Read_settings(const sensor_source& src)
{
    source_settings set{src.count, src.method, 0, METHOD_FIRST_SINGLE};
    set.count = src.count ? Unit_value(src.count) : 1;
    // The method is read only when there is more than one sensor to combine.
    if (set.count > 1) set.method = Unit_value(src.method);
    return set;
}

source_settings Settings_of(const sensor_source& src)
{
    if (!Pass_open()) return Read_settings(src);
    for (int k = 0; k < sensor_pass.sources; ++k) {
        const source_settings& set = sensor_pass.source[k];
        if (set.count_pnum == src.count && set.method_pnum == src.method) return set;
    }
    const source_settings set = Read_settings(src);
    if (sensor_pass.sources < PASS_SOURCES) sensor_pass.source[sensor_pass.sources++] = set;
    return set;
}

// Sensor j of a reference; `unwired` the reference's row as Unwired_row gave it.
bool Sensor(uint16_t reference, uint64_t unwired, int j, float* v)
{
    hvac_dims.index[DIM_HS] = j;
    if (hvac_points::Row_unwired(unwired, j) || hvac_points::Unwired(reference)) return false;
    return Analog_input_value(Db_checkbp(reference, DIMLIST, &hvac_dims), v);
}

void Valid_sensor(on_valid what, int j, float v)
{
    const auto unit = hvac_unit;
    if (what == on_valid::supply) {
        Report_alarm(ALARM_HI_SUPPLY_TEMP, unit, uint8_t(j), 0, v);
        hvac_high_supply = uint8_t(Hvac_high_supply_test(v));
    } else if (what == on_valid::zone) {
        Report_alarm(ALARM_LO_ZONE_TEMP, unit, uint8_t(j), 0, v);
        Report_alarm(ALARM_HI_ZONE_TEMP, unit, uint8_t(j), 0, v);
    }
}

int Combine(const sensor_source& src, float* out, on_valid what = on_valid::none)
{
    const source_settings set = Settings_of(src);
    const int count = set.count;
    if (count <= 0) return 0;
    const int method = set.method;
    int valid = 0;
    // The sensors naming no point, read once for a combination of more than one.
    const uint64_t unwired =
        method >= METHOD_FIRST_SINGLE ? 0 : hvac_points::Unwired_row(src.reference, DIM_HS, count);
    if (method >= METHOD_FIRST_SINGLE) {
        const int j = method - 2;
        float v = 0;
        if (Sensor(src.reference, unwired, j, &v)) {
            ++valid;
            Valid_sensor(what, j, v);
            Gl_putfval_changed(v, src.output, DIMLIST, &hvac_dims);
        }
    } else {
        float result = method == METHOD_MINIMUM ? 800.0f : method == METHOD_MAXIMUM ? -800.0f : 0.0f;
        for (int j = 1; j <= count; ++j) {
            float v = 0;
            if (!Sensor(src.reference, unwired, j, &v)) continue;
            ++valid;
            Valid_sensor(what, j, v);
            if (method == METHOD_MINIMUM && v < result) result = v;
            if (method == METHOD_MAXIMUM && v > result) result = v;
            if (method == METHOD_AVERAGE) result += v;
        }
        if (method == METHOD_AVERAGE) result /= float(valid > 0 ? valid : 1);
        Gl_putfval_changed(result, src.output, DIMLIST, &hvac_dims);
    }
    if (valid == 0) return 0;
    *out = Db_getfval(src.output, DIMLIST, &hvac_dims);
    return 1;
}

sensor_source Humidity_source(bool dewpoint_only)
{
    const uint16_t output = dewpoint_only ? hvac_calc_dewpoint_zone : hvac_calc_humidity;
    switch (Unit_value(hvdh_cntl_mthd)) {
    case 1:
        if (dewpoint_only) break;
        return {hvac_num_humi_sensors, hvac_calc_dept_use_humi_sens, glob_inside_humidity, output};
    case 2:
        if (dewpoint_only) break;
        return {hvac_num_dept_sensors, hvac_humi_cntl_method, glob_inside_humidity, output};
    case 3:
        return {0, 0, hvdh_outside_humidity, output};
    case 4:
        return {0, 0, hvdh_outside_dewpoint, output};
    default:
        break;
    }
    if (dewpoint_only) return {hvac_num_dept_sensors, hvac_humi_cntl_method, glob_dewpoint_sensor, output};
    return {hvac_num_humi_sensors, hvac_humi_cntl_method, glob_inside_humidity, output};
}

int Zone_temp(float* out, int cooling);
int Control_temp(float* out, int cooling);

// Tenths of a stored float setting of the unit, as the database holds it.
int Tenths(uint16_t pnum) { return int(std::lround(Db_getfval(pnum, hvac_unit) * 10.0f)); }

// The value of the analog point a reference of the unit names; v is left on failure.
void Point_value(uint16_t reference, float* v)
{
    float value = 0;
    if (Db_cgetf(&value, anlg_current_value, reference, int(hvac_unit)) != 0) *v = value;
}

}  // namespace

namespace {

// A pass of the current unit that knows nothing yet (the settings kept are forgotten by the
// count alone).
void Start_sensor_pass(bool open)
{
    sensor_pass.open = open;
    sensor_pass.unit = hvac_unit;
    sensor_pass.sources = 0;
    sensor_pass.control[0] = {};
    sensor_pass.control[1] = {};
    sensor_pass.humidity = {};
    sensor_pass.return_air = {};
}

}  // namespace

// A traced read is made each time, as the trace shows every read.
void Hvac_sensor_pass_open() { Start_sensor_pass(!Db_read_trace_on()); }

void Hvac_sensor_pass_close() { Start_sensor_pass(false); }

int Hvac_return_air(float* out)
{
    return Pass_answer(sensor_pass.return_air, out, [](float* v) {
        return Combine({hvac_num_retn_sensors, hvac_retn_cntl_method, hvac_return_air_snsr, hvac_calc_retn_temp}, v);
    });
}

int Hvac_supply_air(float* out)
{
    hvac_high_supply = 0;
    return Combine({hvac_num_supp_sensors, hvac_supp_cntl_method, hvac_supply_air_snsr, hvac_calc_supp_temp},
                   out, on_valid::supply);
}

int Hvac_zone_temp(float* out, int cooling)
{
    // The zone combination writes the output the control temperature writes last: the pass's
    // control temperature must be worked out again after it.
    sensor_pass.control[cooling ? 1 : 0].known = false;
    return Zone_temp(out, cooling);
}

namespace {

int Zone_temp(float* out, int cooling)
{
    if (cooling)
        return Combine({hvac_num_zone_sensors, hvac_cool_cntl_method, hvac_zone_temp, hvac_calc_cool_temp}, out,
                       on_valid::zone);
    return Combine({hvac_num_zone_sensors, hvac_heat_cntl_method, hvac_zone_temp, hvac_calc_heat_temp}, out,
                   on_valid::zone);
}

}  // namespace

int Hvac_humidity(float* out)
{
    return Pass_answer(sensor_pass.humidity, out, [](float* v) { return Combine(Humidity_source(false), v); });
}

int Hvac_dewpoint_sensors(float* out) { return Combine(Humidity_source(true), out); }

int Hvac_control_temp(float* out, int cooling)
{
    return Pass_answer(sensor_pass.control[cooling ? 1 : 0], out,
                       [cooling](float* v) { return Control_temp(v, cooling); });
}

namespace {

int Control_temp(float* out, int cooling)
{
    const int unit = hvac_unit;
    float result = 0;
    int source = 0;
    if (Zone_temp(&result, cooling)) {
        source = 2;
    } else if (Hvac_return_air(&result)) {
        source = 1;
        if (!cooling) Gl_putval_changed(1, hvac_calc_heat_cntl, unit);
    }
    if (source != 0) {
        if (cooling) {
            Gl_putfval_changed(result, hvac_calc_cool_temp, unit);
            float humidity = 0;
            if (Hvac_humidity(&humidity)) Gl_putfval_changed(Enthalpy_f(result, humidity), hvac_inside_enthalpy, unit);
        } else {
            Gl_putfval_changed(result, hvac_calc_heat_temp, unit);
        }
        *out = result;
    } else if (cooling) {
        Gl_putfval_changed(0.0f, hvac_calc_cool_temp, unit);
    } else {
        Gl_putval_changed(0, hvac_calc_heat_cntl, unit);
        Gl_putfval_changed(0.0f, hvac_calc_heat_temp, unit);
    }
    if (cooling) Gl_putval_changed(source, hvac_calc_cool_cntl, unit);
    return source != 0;
}

}  // namespace

int Hvac_high_supply_test(float value)
{
    const int unit = hvac_unit;
    if (Db_getval(hvac_high_supply_lockout, unit) == 0) return 0;
    const int setpoint = Tenths(hvac_high_supply_setpoint);
    const int half_band = Tenths(hvac_high_supply_deadband) / 2;
    // Tenths truncated toward zero; the float is rounded to six digits first so that a
    // reading such as 151.1 counts as 1511 tenths and not 1510.999.
    const int v = int(std::trunc(double(value) * 10.0 + (value >= 0 ? 1e-4 : -1e-4)));
    if (hvac_dims.index[DIM_AHHRS] == 0) hvac_dims.index[DIM_AHHRS] = 1;
    if (Db_getval(hvac_heat_status, DIMLIST, &hvac_dims) == HEAT_STAGE_LOCKED_OUT) return v >= setpoint - half_band;
    return v > setpoint + half_band;
}

void Hvac_dewpoints()
{
    const int unit = hvac_unit;
    if (hvac_points::Control_method_of_unit() != TYPE_SEQUENCED) return;
    float t = 0;
    float h = 0;
    Hvac_zone_temp(&t, 1);
    Hvac_humidity(&h);
    Gl_putfval_changed(Dew_point_f(t, h), hvac_calc_dewpoint_zone, unit);
    Point_value(hvac_entering_air_temp, &t);
    Point_value(hvac_entering_air_hum, &h);
    Gl_putfval_changed(Dew_point_f(t, h), hvac_calc_dewpoint_entering, unit);
    Point_value(hvac_discharge_air_temp, &t);
    Point_value(hvac_discharge_air_hum, &h);
    Gl_putfval_changed(Dew_point_f(t, h), hvac_calc_dewpoint_discharge, unit);
    t = Db_getfval(hvcl_target, unit, 1);
    h = float(Db_getval(hvdh_humid_target, unit, 1));
    Gl_putfval_changed(Dew_point_f(t, h), hvac_calc_dewpoint_setpoint, unit);
}

float Enthalpy_f(float t, float rh)
{
    if (t < 30.0f || t > 140.0f || rh < 0.0f) return 0.0f;
    const float phi = rh / 100.0f;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float t4 = t3 * t;
    float p = 0.07784305f - 0.003147887f * t;
    p += 0.000135552f * t2;
    p -= 1.138045e-6f * t3;
    p += 9.67433e-9f * t4;
    const float pw = phi * p;
    const float w = 0.622f * pw / (14.7f - pw);
    const float h = 0.241f * t + w * (1061.0f + 0.444f * t);
    return h;
}

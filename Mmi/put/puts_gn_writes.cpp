// The entry of one value of a generic networked device from a screen line. The device
// description loaded into a slot names, per parameter, its value list, unit kind and limits;
// the devices keep pressures in psi and temperatures in degrees F, floats in tenths. The value
// is sent to the node with acknowledgement and, once sent, cached in octl_generic_value for the
// screens.
#include "Mmi/put/puts_gn_writes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "network/network.h"

namespace {

// Screens whose generic device is the HVAC unit's, and the two pack grids.

constexpr int NODES = 120;

// Display units that differ from the devices' own.
constexpr int32_t TEMP_DEGREES_C = 4;
constexpr int32_t PRES_BAR = 2;

// The point reference that names the current screen's generic device.
uint16_t Device_reference()
{
    switch (current_screen_id) {
    case SCN_HVAC_GENERIC_PARAMETERS:
    case SCN_DISTECH_HVAC_STATUS_PAGE_1:
    case SCN_SMART_COIL_CONFIG:
    case SCN_MUNTERS_HVAC_CFG:
    case SCN_MUNTERS_HVAC_SETTINGS:
        return hvgn_addr;
    case SCN_PACK_GRID_CONFIG:
    case SCN_PACK_DETAIL_GRID:
        return rfgn_pack;
    default:
        return rfgn_addr;
    }
}

bool Is_temperature(int units) { return units == 3 || units == 4; }
bool Is_pressure(int units) { return units == 1 || units == 2; }
bool Is_difference(int units) { return units == 15 || units == 16; }

// An integer converter's result taken from tenths back to units, half away from zero.
int64_t Tenths_to_units(int32_t tenths) { return (int64_t(tenths) + (tenths < 0 ? -5 : 5)) / 10; }

// v, an integer in display units, in the device's unit; false when it would not fit.
bool Integer_to_device(int64_t& v, int units)
{
    const bool temp_c = Db_getval(syst_mmiunits_temp) == TEMP_DEGREES_C;
    const bool bar = Db_getval(syst_mmiunits_pres) == PRES_BAR;
    if (Is_pressure(units) && bar) {
        // bar to psi by the same factor as a float entry takes; the 0.145 scaling of the
        // integer converters would turn 2 bar into 0 psi.
        if (v > INT32_MAX / 15 || v < INT32_MIN / 15) return false;
        v = int64_t(std::round(double(v) * 14.5));
        return true;
    }
    int32_t (*convert)(int32_t) = nullptr;
    if (Is_temperature(units) && temp_c) convert = Degc_int_to_degf;
    else if (Is_difference(units) && temp_c) convert = Degcd_int_to_degfd;
    if (!convert) return true;
    // The converters take tenths; keep their products inside 32 bits.
    if (v > INT32_MAX / 20 || v < INT32_MIN / 20) return false;
    v = Tenths_to_units(convert(int32_t(v * 10)));
    return true;
}

// f, tenths in display units, in the device's unit.
double Tenths_to_device(double f, int units)
{
    const bool temp_c = Db_getval(syst_mmiunits_temp) == TEMP_DEGREES_C;
    if (Is_temperature(units) && temp_c) return f * 9 / 5 + 320;
    if (Is_pressure(units) && Db_getval(syst_mmiunits_pres) == PRES_BAR) return f * 14.5;
    if (Is_difference(units) && temp_c) return f * 9 / 5;
    return f;
}

// The entered value as a float, whichever way the line holds it.
double Entered_float()
{
    if ((line_value.kind & 0xFF00) == LINE_KIND_FLOAT) {
        float f = 0;
        std::memcpy(&f, &line_value.value, sizeof f);
        return f;
    }
    return line_value.value;
}

// Half away from zero, as std::round does; false for a value no 32-bit word holds.
bool Round_to_word(double x, int64_t& out)
{
    if (!std::isfinite(x) || x > INT32_MAX || x < INT32_MIN) return false;
    out = int64_t(std::round(x));
    return true;
}

// A value the device cannot take: the user is told why on the message line, nothing is written.
bool Refused(int phrase)
{
    Show_phrase_centered(phrase);
    return false;
}

// The limit a value too large in size for a device word lies past, by its sign.
int Past_limit(double entered)
{
    return entered < 0 ? FPH_Invalid_Less_than_min : FPH_Invalid_Greater_than_max;
}

// The write of Put_generic_device_value; *changed as it returns. True when the node was sent the
// value (and the cache took it).
bool Device_value_put(char* out, int size, int kind, int slot, int param, uint16_t reference, int* changed)
{
    *changed = 0;
    if (kind < GN_PUT_ONOFF || kind > GN_PUT_FLOAT) {
        Show_phrase_centered(FPH_Error);
        return false;
    }
    // A line that holds no number (a text or a picture, as a grid line before its value was
    // edited) has nothing to write.
    const uint32_t line_kind = line_value.kind & 0xFF00;
    if (line_kind != LINE_KIND_INT && line_kind != LINE_KIND_FLOAT) return 0;
    const device_slot* d = Device_slot(slot);
    if (!d || param < 0 || param >= DEV_MAX_PARAMS) return Refused(FPH_Error);
    bp_addr a{};
    if (Bp_addr_get(&a, reference, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) return 0;
    const int node = a.bpidx;
    if (node <= 0 || node > NODES) return 0;

    const int list = d->par_list[param];
    const int units = d->par_units[param];
    int64_t v = line_value.value;
    if (list != 0 && kind != GN_PUT_FLOAT) {
        // The line holds the position chosen in the list; the device takes the list's value.
        if (list > DEV_DYN_LISTS) return Refused(FPH_Error);
        const dyn_list_rec& values = d->dyn_list[list - 1];
        if (v < 0) return Refused(FPH_Invalid_Less_than_min);
        if (v >= values.count || v >= DEV_DYN_ENTRIES) return Refused(FPH_Invalid_Greater_than_max);
        v = values.value[v];
    } else if (kind == GN_PUT_INTEGER) {
        // A value too large for a device word once converted lies past either limit.
        if (!Integer_to_device(v, units)) return Refused(Past_limit(double(line_value.value)));
    } else if (kind == GN_PUT_FLOAT) {
        const double entered = Entered_float();
        if (std::isnan(entered)) return Refused(FPH_Error);
        if (!Round_to_word(entered * 10, v)) return Refused(Past_limit(entered));
        if (!Round_to_word(Tenths_to_device(double(v), units), v)) return Refused(Past_limit(entered));
    }
    if (kind == GN_PUT_ONOFF) {
        v = v != 0 ? 1 : 0;
    } else if (v < d->par_min[param]) {
        return Refused(FPH_Invalid_Less_than_min);
    } else if (v > d->par_max[param]) {
        return Refused(FPH_Invalid_Greater_than_max);
    }

    const int32_t value = int32_t(v);
    const bool differs = value != Db_getval(octl_generic_value, node, param + 1);
    // A value the node did not get (a node request waits for its answer: the device is not
    // ready) is neither cached nor shown as the node's: the line says so.
    if (!Node_value_write_cached(node - 1, param, slot - 1, value, 2)) {
        Show_phrase_centered(FPH_Error);
        return false;
    }
    if (differs) {
        *changed = 1;
        if (out && size > 0) {
            if (kind == GN_PUT_FLOAT) std::snprintf(out, size_t(size), "%0.1f", value / 10.0);
            else std::snprintf(out, size_t(size), "%d", value);
        }
    }
    return true;
}

}  // namespace

int Put_generic_device_value(char* out, int size, int kind, int slot, int param)
{
    int changed = 0;
    Device_value_put(out, size, kind, slot, param, Device_reference(), &changed);
    return changed;
}

bool Send_generic_device_value(int kind, int slot, int param, uint16_t reference)
{
    int changed = 0;
    return Device_value_put(nullptr, 0, kind, slot, param, reference, &changed);
}

// Point and parameter access of the current HVAC unit for the control steps.
#include "hvac/unit_points.h"

#include <algorithm>
#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "control/analog_inputs.h"
#include "hvac/hvac_task.h"

namespace hvac_points {

uint32_t unit_pass_now;
uint32_t units_pass_now;

namespace {

// A point read through a reference that names no slot: what the read would answer (not
// allocated, the status left for the caller), without the read.
bool Not_allocated()
{
    last_get_err = BPALLO;
    return false;
}

}  // namespace

namespace {

uint32_t pass_count;

// A number no pass had before; 0 while the read trace is on.
uint32_t New_pass()
{
    if (Db_read_trace_on()) return 0;
    if (++pass_count == 0) ++pass_count;
    return pass_count;
}

// A site value read once in a pass over the units: the answer and the status it left.
template <class T>
struct site_value {
    uint32_t pass = 0;
    bool allocated = false;
    T value{};
    int status = AOK;

    template <class Read>
    bool Get(T* out, Read read)
    {
        if (units_pass_now == 0 || pass != units_pass_now) {
            T v{};
            allocated = read(&v);
            value = v;
            status = last_get_err;
            pass = units_pass_now;
        }
        last_get_err = status;
        if (allocated) *out = value;
        return allocated;
    }
};

}  // namespace

void Unit_pass_open() { unit_pass_now = New_pass(); }
void Unit_pass_close() { unit_pass_now = 0; }

void unwired_relays::Start()
{
    pass_ = unit_pass_now;
    unit_ = hvac_unit;
    bits_ = 0;
}

void unwired_relays::Read(uint16_t ref, int dim)
{
    Start();
    if (pass_ != 0) bits_ = uint32_t(Unwired_row(ref, dim));
}

void unwired_relays::Note(int n) { bits_ |= uint32_t(1) << (n - 1); }


void units_setting::Look_up()
{
    pass_ = units_pass_now;
    rec_ = nullptr;
    if (pass_ == 0) return;
    const db_plain_rec* r = db_short::Record(pnum_);
    const int dims = dim_ >= 0 ? 2 : 1;
    if (!r || r->dim_count != dims || r->dim_ids[0] != DIM_AH || (dim_ >= 0 && r->dim_ids[1] != dim_)) return;
    rec_ = r;
}

void Units_pass_open() { units_pass_now = New_pass(); }
void Units_pass_close() { units_pass_now = 0; }

bool Unwired_point(uint16_t ref) { return Unwired(ref) && !Not_allocated(); }

bool Unwired(uint16_t ref)
{
    if (Db_read_trace_on()) return false;
    int32_t slot = -1;
    return db_short::Read_long(&slot, ref, DIMLIST, &hvac_dims) && slot == 0;
}

namespace {

// The record of a setting of two dimensions, the unit and dim, whose elements 1 to n of the
// current unit's row can be read in one go the short way, and the row's first element; none
// while the read trace is on (every read is then made, to be seen) or for a setting not stored so.
const db_plain_rec* Row_record(uint16_t pnum, int dim, int n, const uint8_t** first)
{
    if (Db_read_trace_on()) return nullptr;
    const db_plain_rec* r = db_short::Record(pnum);
    if (!r || r->dim_count != 2 || r->dim_ids[0] != DIM_AH || r->dim_ids[1] != dim) return nullptr;
    const int32_t unit = hvac_dims.index[DIM_AH];
    if (unit < 1 || unit > r->counts[0] || n < 0 || n > r->counts[1]) return nullptr;
    *first = r->value + size_t(unit - 1) * r->counts[1] * r->width;
    return r;
}

}  // namespace

bool Get_row(uint16_t pnum, int dim, int n, int32_t* out)
{
    const uint8_t* at = nullptr;
    const db_plain_rec* r = Row_record(pnum, dim, n, &at);
    if (!r || r->storage == 2) return false;
    for (int k = 0; k < n; ++k) out[k] = db_short::Load(*r, at + size_t(k) * r->width);
    last_get_err = AOK;
    return true;
}

bool Getf_row(uint16_t pnum, int dim, int n, float* out)
{
    const uint8_t* at = nullptr;
    const db_plain_rec* r = Row_record(pnum, dim, n, &at);
    if (!r) return false;
    for (int k = 0; k < n; ++k) {
        const int32_t v = db_short::Load(*r, at + size_t(k) * r->width);
        out[k] = r->storage == 2 ? float(double(v) / 10.0) : float(v);
    }
    last_get_err = AOK;
    return true;
}

uint64_t Unwired_row(uint16_t ref, int dim, int n)
{
    const uint8_t* at = nullptr;
    const db_plain_rec* r = Row_record(ref, dim, 0, &at);
    if (!r || r->storage != 0) return 0;
    // Slot numbers are bytes: the unit's row is its counts[1] bytes in a row.
    n = std::min({n, int(r->counts[1]), 64});
    uint64_t unwired = 0;
    for (int k = 0; k < n; ++k) unwired |= uint64_t(at[size_t(k) * r->width] == 0) << k;
    return unwired;
}

bool Row_unwired(uint64_t row, int n)
{
    if (n < 1 || n > 64 || (row >> (n - 1) & 1u) == 0) return false;
    // As the read of the slot number leaves it.
    last_get_err = AOK;
    return true;
}

bool Configured(uint16_t ref) { return !Unwired(ref) && Db_checkbp(ref, DIMLIST, &hvac_dims) != 0; }

bool Digital_allocated(uint16_t ref, uint8_t* value)
{
    if (Unwired(ref)) return Not_allocated();
    uint8_t v = 0;
    if (Db_agetb(&v, digi_current_value, ref, DIMLIST, &hvac_dims) == 0) return false;
    *value = v;
    return true;
}

bool Digital_configured(uint16_t ref, uint8_t* value)
{
    if (Unwired(ref)) return Not_allocated();
    uint8_t v = 0;
    if (Db_cgetb(&v, digi_current_value, ref, DIMLIST, &hvac_dims) == 0) return false;
    *value = v;
    return true;
}

bool On_configured(uint16_t ref)
{
    uint8_t v = 0;
    return Digital_configured(ref, &v) && v != 0;
}

bool On_allocated(uint16_t ref)
{
    uint8_t v = 0;
    return Digital_allocated(ref, &v) && v != 0;
}

bool Override_of(uint16_t ref, uint8_t* status)
{
    if (Unwired(ref)) return Not_allocated();
    uint8_t v = 0;
    if (Db_agetb(&v, digi_override_status, ref, DIMLIST, &hvac_dims) == 0) return false;
    *status = v;
    return true;
}

void Put_relay(uint16_t ref, int value)
{
    uint8_t now = 0;
    if (!Digital_allocated(ref, &now) || now == value) return;
    Gl_putval(value, digi_current_value, ref, DIMLIST, &hvac_dims);
}

void Put_relay_override(uint16_t ref, int value, int override_status)
{
    uint8_t now = 0;
    if (!Digital_allocated(ref, &now)) return;
    Gl_putval(value, digi_current_value, ref, DIMLIST, &hvac_dims);
    Gl_putval(override_status, digi_override_status, ref, DIMLIST, &hvac_dims);
}

bool Sensor(uint16_t ref, float* out)
{
    if (Unwired(ref)) return false;
    const uint8_t bp = Db_checkbp(ref, DIMLIST, &hvac_dims);
    return bp != 0 && Analog_input_value(bp, out);
}

bool Analog_allocated(uint16_t ref, float* out)
{
    if (Unwired(ref)) return Not_allocated();
    float v = 0;
    if (Db_agetf(&v, anlg_current_value, ref, DIMLIST, &hvac_dims) == 0 || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

void Put_analog(uint16_t ref, float value)
{
    if (Unwired(ref)) {
        Not_allocated();
        return;
    }
    float now = 0;
    if (Db_agetf(&now, anlg_current_value, ref, DIMLIST, &hvac_dims) == 0 || now == value) return;
    Gl_putfval(value, anlg_current_value, ref, DIMLIST, &hvac_dims);
}

int32_t Get(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &hvac_dims); }

float Getf(uint16_t pnum) { return Db_getfval(pnum, DIMLIST, &hvac_dims); }

namespace {
unit_pass_value<int32_t> control_method;
}  // namespace

int32_t Control_method()
{
    return control_method.Get([] { return Get(hvac_cntl_mthd); });
}

int32_t Control_method_of_unit()
{
    return control_method.Get([] { return int32_t(Db_getval(hvac_cntl_mthd, int(hvac_unit))); });
}

int32_t Damper_enabled()
{
    static unit_pass_value<int32_t> enabled;
    return enabled.Get([] { return Get(hvdm_damper_enabled); });
}

int Get_float(float* out, uint16_t pnum)
{
    // A plain element is read inline; anything else the full way.
    if (db_short::Read_float(out, pnum, DIMLIST, &hvac_dims)) return AOK;
    return Db_getf(out, pnum, DIMLIST, &hvac_dims);
}

int Tenths(uint16_t pnum) { return int(std::lround(Getf(pnum) * 10.0f)); }

void Put(uint16_t pnum, int32_t value)
{
    if (Get(pnum) != value || last_get_err != AOK) Gl_putval(value, pnum, DIMLIST, &hvac_dims);
}

void Put_changed(uint16_t pnum, int32_t stored, int32_t value)
{
    if (stored != value) Gl_putval(value, pnum, DIMLIST, &hvac_dims);
}

void Putf(uint16_t pnum, float value)
{
    if (Getf(pnum) != value || last_get_err != AOK) Gl_putfval(value, pnum, DIMLIST, &hvac_dims);
}

int32_t Drive_value(uint16_t pnum) { return Db_getval(pnum, hvfn_inv_vfx, DIMLIST, &hvac_dims); }

void Put_drive(uint16_t pnum, int32_t value)
{
    if (Drive_value(pnum) != value || last_get_err != AOK) Gl_putval(value, pnum, hvfn_inv_vfx, DIMLIST, &hvac_dims);
}

bool Outside_temp(float* out)
{
    static site_value<float> known;
    return known.Get(out, [](float* v) {
        return Db_agetf(v, anlg_current_value, glob_outside_air_temp) != 0 && std::isfinite(*v);
    });
}

bool Fire_input(uint8_t* value)
{
    static site_value<uint8_t> known;
    return known.Get(value, [](uint8_t* v) { return Db_agetb(v, digi_current_value, hvac_mntr_fire) != 0; });
}

}  // namespace hvac_points

// Reading and writing the points and parameters of the current HVAC unit (hvac_unit), for the
// control steps. A point is named by its point-reference parameter and read with the task's
// index list hvac_dims, whose unit entry is the current unit and whose stage entries the steps
// set. "Allocated": the reference names a point slot, with or without an address;
// "configured": the point also has an address.
#pragma once

#include <cstdint>

#include "Database/db_access.h"
#include "hvac/hvac_task.h"

namespace hvac_points {

// The unit pass of hvac_unit's control, opened and closed around it (no pass while the read
// trace is on): a step may keep what it learnt of its points in the pass for the output stage of
// the same pass.
void Unit_pass_open();
void Unit_pass_close();

// The number of the open unit pass; 0 without one (or while the read trace is on).
extern uint32_t unit_pass_now;
inline uint32_t Unit_pass() { return unit_pass_now; }

// A setting of the unit read once in the open unit pass: the first Get of the pass reads it,
// the later ones give the same value and leave last_get_err as the read left it. Without a
// pass (or with the read trace on) every Get reads.
template <class T>
class unit_pass_value {
public:
    template <class Read>
    T Get(Read read)
    {
        const uint32_t now = Unit_pass();
        if (now == 0 || now != pass_) {
            value_ = read();
            status_ = last_get_err;
            pass_ = now;
        } else {
            last_get_err = status_;
        }
        return value_;
    }

private:
    uint32_t pass_ = 0;
    T value_{};
    int status_ = 0;
};

// The number of the open control pass over all units (Units_pass_open); 0 without one (or while
// the read trace is on).
extern uint32_t units_pass_now;

// A setting of the units whose first dimension is the unit (and, for a row, whose second is
// `dim`), read in the open control pass over the units where it is stored: its definition record
// is looked up at the pass's first read, and each read of the pass is then a load. None while the
// read trace is on, outside a pass, or for a setting the short way does not take: Read is false
// and the caller reads it the usual way.
class units_setting {
public:
    // A setting of the unit alone (dim -1) or of a row along dim.
    constexpr units_setting(uint16_t pnum = 0, int dim = -1) : pnum_(pnum), dim_(int16_t(dim)) {}

    // The element that a dimension list naming the unit (and k, for a row) picks, into *out as
    // Db_getval reads it, last_get_err AOK; false, nothing read, when the short way does not
    // take it.
    bool Read(int32_t* out, int unit, int k = 1)
    {
        const db_plain_rec* r = Record();
        if (!r) return false;
        const uint32_t u = uint32_t(unit - 1);
        const uint32_t i = uint32_t(k - 1);
        const bool row = r->dim_count == 2;
        if (u >= r->counts[0] || (row && i >= r->counts[1])) return false;
        const int32_t v = db_short::Load(*r, r->value + u * r->strides[0] + (row ? i * r->strides[1] : 0));
        // Tenths rounded half away from zero, as the engine reads a float as a long.
        *out = r->storage == 2 ? int32_t((int64_t(v) + (v >= 0 ? 5 : -5)) / 10) : v;
        last_get_err = AOK;
        return true;
    }

    // Db_getval(pnum, unit) (and with k, Db_getval(pnum, unit, k)): where it is stored when
    // Read takes it, else that read.
    int32_t Getval(int unit)
    {
        int32_t v = 0;
        return dim_ == -1 && Read(&v, unit) ? v : Db_getval(pnum_, unit);
    }
    int32_t Getval(int unit, int k)
    {
        int32_t v = 0;
        return dim_ >= 0 && Read(&v, unit, k) ? v : Db_getval(pnum_, unit, k);
    }
    // Db_getfval(pnum, unit) the same way.
    float Getfval(int unit)
    {
        const db_plain_rec* r = Record();
        const uint32_t u = uint32_t(unit - 1);
        if (!r || dim_ != -1 || u >= r->counts[0]) return Db_getfval(pnum_, unit);
        const int32_t v = db_short::Load(*r, r->value + u * r->strides[0]);
        last_get_err = AOK;
        return r->storage == 2 ? float(double(v) / 10.0) : float(v);
    }

private:
    const db_plain_rec* Record()
    {
        if (pass_ != units_pass_now) Look_up();
        return rec_;
    }
    void Look_up();

    uint16_t pnum_;
    int16_t dim_;
    uint32_t pass_ = 0;
    const db_plain_rec* rec_ = nullptr;
};

// The unit's control method (hvac_cntl_mthd) and damper enable (hvdm_damper_enabled), asked
// by many steps of a unit pass: read once a unit pass, as Get reads them.
int32_t Control_method();
int32_t Damper_enabled();
// The control method the same way, read (when read) by the unit's index rather than through the
// dimension list: the same value, the trace shows the read as the caller makes it.
int32_t Control_method_of_unit();

// The control pass over all units of an HVAC cycle, the same way: site values (the outside
// temperature, the fire input) read once in it serve every unit.
void Units_pass_open();
void Units_pass_close();

// Relays of a family (cooling stages, condenser fans) whose reference names no point, as the
// control step of a unit pass found them: the output stage of the same pass leaves them out.
class unwired_relays {
public:
    // A new pass of the control step: nothing known yet.
    void Start();
    // A new pass of the control step knowing the family's row at once: the elements of the current
    // unit's row of ref (the unit and dim) that name no slot (Unwired_row).
    void Read(uint16_t ref, int dim);
    // Relay n (1 to 32) was found naming no point.
    void Note(int n);
    // True when relay n is known, in this unit pass, to name no point.
    bool Known(int n) const
    {
        return pass_ != 0 && pass_ == unit_pass_now && unit_ == hvac_unit && (bits_ >> (n - 1) & 1u) != 0;
    }

private:
    uint32_t pass_ = 0;
    uint8_t unit_ = 0;
    uint32_t bits_ = 0;
};

// True when the reference names no point slot, as its stored slot number shows (never while the
// read trace is on: the reads are then made to be seen). The point reads below answer such a
// reference as the database does (not allocated, BPALLO left in last_get_err; not configured)
// without going through the point read.
bool Unwired(uint16_t ref);
// As Unwired, leaving last_get_err as a point read through the reference would (BPALLO) when
// it names no slot.
bool Unwired_point(uint16_t ref);
// The elements of the current unit's row of a reference of two dimensions, the unit and dim,
// that name no point slot, read in one go from the stored slot numbers: bit k - 1 for element k,
// elements 1 to n (at most 64). 0 (nothing known) while the read trace is on, or for a reference
// not stored that way: the caller then asks each element the usual way.
uint64_t Unwired_row(uint16_t ref, int dim, int n = 64);
// True when element n is in the row as naming no slot, with last_get_err as Unwired leaves it.
bool Row_unwired(uint64_t row, int n);
bool Configured(uint16_t ref);
// The on/off value of a digital point into *value: true when the point is allocated
// (configured), false with *value untouched otherwise.
bool Digital_allocated(uint16_t ref, uint8_t* value);
bool Digital_configured(uint16_t ref, uint8_t* value);
// A configured (allocated) digital point that is on.
bool On_configured(uint16_t ref);
bool On_allocated(uint16_t ref);
// The override status of a digital point into *status: true when the point is allocated,
// false with *status untouched otherwise.
bool Override_of(uint16_t ref, uint8_t* status);
// Writes a relay's value (an allocated point only).
void Put_relay(uint16_t ref, int value);
// Writes a relay's value and its override status (an allocated point only).
void Put_relay_override(uint16_t ref, int value, int override_status);
// A configured sensor without a value error: true and *out set.
bool Sensor(uint16_t ref, float* out);
// The current value of an allocated analog point (input or output): true and *out set.
bool Analog_allocated(uint16_t ref, float* out);
// Writes an analog output's value (an allocated point only).
void Put_analog(uint16_t ref, float value);

// Elements 1 to n of the current unit's row of a setting of two dimensions (the unit and dim),
// as Get (Get_row) or Getf (Getf_row) would read them one by one, read in one go into out[0] to
// out[n - 1]. False, with nothing read, while the read trace is on or for a setting not stored
// that way: the caller then reads each the usual way.
bool Get_row(uint16_t pnum, int dim, int n, int32_t* out);
bool Getf_row(uint16_t pnum, int dim, int n, float* out);
// A parameter of the current unit (and stage) as a long, a float and in tenths of its stored
// unit (a float setting of one decimal).
int32_t Get(uint16_t pnum);
// The same into *out with the read's status (AOK when read), as Db_getf gives it.
int Get_float(float* out, uint16_t pnum);
float Getf(uint16_t pnum);
int Tenths(uint16_t pnum);
// Global writes of a parameter of the current unit (and stage), made only when the value changes.
void Put(uint16_t pnum, int32_t value);
// The same when the stored value is known (read earlier in the pass): no read.
void Put_changed(uint16_t pnum, int32_t stored, int32_t value);
void Putf(uint16_t pnum, float value);

// A value of the drive node the unit's hvfn_inv_vfx names, and its global write (only when it
// changes).
int32_t Drive_value(uint16_t pnum);
void Put_drive(uint16_t pnum, int32_t value);

// The site outside-air temperature (glob_outside_air_temp), when its point is allocated.
bool Outside_temp(float* out);
// The site fire input (hvac_mntr_fire), when its point is allocated.
bool Fire_input(uint8_t* value);

}  // namespace hvac_points

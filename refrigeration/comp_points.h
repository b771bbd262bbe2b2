// Reading and writing the points of the current refrigeration element (private to the
// compressor control, its safeties and supervision, the condenser control and the circuit
// control).
//
// A point is named by its point-reference parameter (rfcp_outp, rfsg_sctn_psi, ...) and read
// with the walk's dimension list. A point without an address counts as not configured: a
// sensor then has no value and an input or relay reads off. A sensor that reports a value
// error or holds no finite number has failed and is treated as not configured.
#pragma once

#include <cstdint>

#include "refrigeration/refr_walk.h"

namespace comp_points {

// Sets one entry of the walk's dimension list `dims` for the life of the object, so that a
// step can read a point of another element (a fan, a valve, a stage) and leave the walk as it
// found it.
class Dim_entry {
public:
    Dim_entry(int dim, int32_t value) : dim_(dim), old_(dims.index[dim]) { dims.index[dim] = value; }
    ~Dim_entry() { dims.index[dim_] = old_; }
    Dim_entry(const Dim_entry&) = delete;
    Dim_entry& operator=(const Dim_entry&) = delete;

private:
    int dim_;
    int32_t old_;
};

// The board-point index of the point that reference ref names at the current element, 0 when
// it has none or no address (Db_checkbp).
uint8_t Checkbp(uint16_t ref);
// The point that reference ref names at the current element has an address.
bool Configured(uint16_t ref);
// The on/off state of a configured digital point; false when not configured.
bool On(uint16_t ref);
// Reads a configured, working sensor into *value; false (and *value untouched) otherwise.
bool Sensor(uint16_t ref, float* value);
// The override status of a digital point (0 when not configured).
uint8_t Override(uint16_t ref);
// Global writes of a digital point's value and override status; a value write is left out
// when the point already holds the value.
void Put_value(uint16_t ref, uint8_t value);
void Put_override(uint16_t ref, uint8_t status);
// The writes that leave a point alone while the user holds it (a value write also when the
// point already holds the value).
void Put_value_unless_overridden(uint16_t ref, uint8_t value);
void Put_override_unless_overridden(uint16_t ref, uint8_t status);
void Put_analog_unless_overridden(uint16_t ref, float value);
// The two value writes above for a configured point only: nothing for a reference without one.
void Put_configured_value(uint16_t ref, uint8_t value);
void Put_configured_value_unless_overridden(uint16_t ref, uint8_t value);

// The same for unloader u (1-4) of the current compressor.
bool Unloader_on(int u);
uint8_t Unloader_override(int u);
void Put_unloader_unless_overridden(int u, uint8_t value);
void Put_unloader_override_unless_overridden(int u, uint8_t status);

// The board-point indexes that per-case reference ref names for cases 1..n (n at most 15) of
// the current circuit, into out[0..n-1]; 0 where the point is not configured. The row is read
// at once, so a circuit whose cases have no such points costs one read.
void Case_points(uint16_t ref, int n, uint8_t* out);

// As Db_untraced_elements for elements 1..n of the third dimension of a parameter of suction
// group sg and circuit ct; while a Group_rows of that group lives and sg and ct are the current ones,
// found through the group's rows without a search.
const uint8_t* Circuit_run(uint16_t pnum, uint8_t storage, int n, int sg, int ct);

// The on/off state of the digital point at board-point index bp (false for 0).
bool On_at(uint8_t bp);

// Reads of a parameter of the current element: as a long and as a float.
int32_t Get(uint16_t pnum);
float Getf(uint16_t pnum);
// Reads and global writes of a parameter of the current circuit, one element per suction group
// and circuit, addressed by its indexes (cheaper than the dimension list). The integer writes
// here and below are left out when the element already holds the value (Gl_putval_changed,
// Gl_putfval_changed): the working values they write have no change hook that acts on an
// unchanged value, so hooks, forwarding and the screens still see every change.
int32_t Ct_get(uint16_t pnum);
float Ct_getf(uint16_t pnum);
void Ct_put(uint16_t pnum, int32_t value);
void Ct_putf(uint16_t pnum, float value);
// As Ct_putf, left out when the element already reads that value (Gl_putfval_changed).
void Ct_putf_changed(uint16_t pnum, float value);

// While one lives, the reads of Ct_get and Ct_getf of a circuit 1 to `count` of suction group
// sg look at the parameter's row of the group where it is stored, found at the first read of
// the parameter and kept for the object's life, instead of reading through the database each
// time. A look sees the value stored at that moment, as a read would. A parameter whose reads a
// look would not tell (traced, with a read hook, not one element per group and circuit), any
// other circuit, and a float read as a long are read through the database as before. Made by a
// walk over the group's circuits, which changes none of what the looks depend on (the trace,
// the watches, the read hooks, the language); one at a time (a second one while one lives
// changes nothing).
class Group_rows {
public:
    Group_rows(uint8_t sg, int count);
    ~Group_rows();
    Group_rows(const Group_rows&) = delete;
    Group_rows& operator=(const Group_rows&) = delete;

private:
    bool owner_;
};

// Global writes of a parameter of the current element, left out when it already holds the value.
void Put(uint16_t pnum, int32_t value);
void Putf(uint16_t pnum, float value);

}  // namespace comp_points

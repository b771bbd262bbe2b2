// Services shared by the change hooks; see hook_support.h.
#include "hooks/hook_support.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"
#include "kernel/ui_effects.h"

namespace {

uint32_t Get32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace


int32_t Time_unit_factor(int32_t unit) { return unit == 0 ? 1 : unit == 1 ? 60 : 3600; }

uint8_t* Element_bytes(uint16_t pnum, int i1, int i2, int i3)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) {
        PcPrintf("ERROR: direct store: PNUM %u undefined\n", unsigned(pnum));
        return nullptr;
    }
    const pdef_rec& r = pdef[pidx];
    const int idx[3] = {i1, i2, i3};
    int d = 0;
    const int32_t element = Pdef_element_at(r, idx, &d);
    if (element < 0) {
        PcPrintf("ERROR: direct store: %u index %d outside 1..%d\n", unsigned(pnum), idx[d],
                 int(dim_table[r.dim_ids[d]].count));
        return nullptr;
    }
    return r.value + uint32_t(element) * r.esize;
}

bool Store_raw_direct(uint16_t pnum, const uint8_t* in, int size, int i1, int i2)
{
    uint8_t* p = Element_bytes(pnum, i1, i2);
    if (!p || pdef[Db_pidx(pnum)].esize != size) return false;
    if (std::memcmp(p, in, size_t(size)) != 0) {
        std::memcpy(p, in, size_t(size));
        Db_count_change(pnum);
    }
    return true;
}

int Force_raw_element(const uint8_t* in, uint16_t pnum, int i1, int i2)
{
    intptr_t slots[DB_ARG_SLOTS] = {i1, i2};
    Db_pass_index_count(2);
    const int status = Db_write(OP_DB_FORCEVAL, DB_RAW, in, pnum, nullptr, slots);
    Db_pass_index_count(-1);
    return status;
}

namespace {

// The numeric element at p of a record, as a signed value (floats in tenths).
int32_t Numeric_at(const pdef_rec& r, const uint8_t* p)
{
    switch (r.storage) {
    case DB_BYTE: return p[0];
    case DB_WORD: return get_u16ne(p);
    case DB_SWORD: return int16_t(get_u16ne(p));
    case DB_FLOAT: return r.esize == 2 ? int16_t(get_u16ne(p)) : int32_t(Get32(p));
    default: return int32_t(Get32(p));
    }
}

}  // namespace

bool Store_direct(uint16_t pnum, int32_t value, int i1, int i2, int i3)
{
    uint8_t* p = Element_bytes(pnum, i1, i2, i3);
    if (!p) return false;
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    if (r.storage > DB_LONG) {
        PcPrintf("ERROR: direct store: %u is not numeric\n", unsigned(pnum));
        return false;
    }
    const int32_t old = Numeric_at(r, p);
    if (r.esize == 1) p[0] = uint8_t(value);
    else if (r.esize == 2) put_u16ne(p, uint16_t(value));
    else put_u32ne(p, uint32_t(value));
    if (Numeric_at(r, p) != old) Db_count_change(pnum);
    return true;
}

bool Screen_shown(uint16_t screen) { return screen != 0 && ui_effects.shown_screen() == screen; }

void Refresh_if_shown(uint8_t level, std::initializer_list<uint16_t> screens)
{
    for (const uint16_t s : screens)
        if (Screen_shown(s)) {
            ui_effects.raise_refresh(level);
            return;
        }
}

namespace {
constexpr int PENDING_BYTES = 28;
constexpr int PENDING_BITS = 208;

// True when every bit of mask is already pending, as the pending set's stored words show (an ALL
// read copies them as stored, so they compare byte for byte with a mask so read): ORing
// it in would change nothing. Looked at only while no read is traced (a traced read is made, to
// be seen); false whenever the look cannot tell.
bool Mask_already_pending(const uint8_t* mask)
{
    if (Db_read_trace_on()) return false;
    const uint8_t* pending = Db_untraced_elements(dbsy_calc_pt_pending, DB_LONG, PENDING_BYTES / 4);
    if (!pending) return false;
    for (int i = 0; i < PENDING_BYTES; ++i)
        if ((mask[i] & ~pending[i]) != 0) return false;
    last_get_err = AOK;
    return true;
}
}  // namespace

void Mark_recalc_bit(int n)
{
    if (n < 0 || n >= PENDING_BITS) {
        PcPrintf("ERROR: recalculation bit %d outside 0..%d\n", n, PENDING_BITS - 1);
        return;
    }
    uint8_t pending[PENDING_BYTES] = {};
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    Bit_set_msb(pending, unsigned(n));
    Db_puta(pending, dbsy_calc_pt_pending, ALL);
}

void Mark_recalc_mask(const uint8_t* mask)
{
    if (Mask_already_pending(mask)) return;
    uint8_t pending[PENDING_BYTES] = {};
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    bool any = false;
    for (int i = 0; i < PENDING_BYTES; ++i) {
        any = any || (mask[i] & ~pending[i]) != 0;
        pending[i] |= mask[i];
    }
    if (any) Db_puta(pending, dbsy_calc_pt_pending, ALL);
}

// Loading transferred parameters: the receiver's side of each decoded record.
//
// The decoder (transfer.cpp) calls Load_start after the header, Load_begin_record after each
// record's shape, Load_value for each element and Load_end_record / Load_finish. Here the
// criteria pick what is applied, records are renamed and matched, and each value is fitted to
// the running definition (type, limits, shape) or, with a forwarding record or in an image
// restore, stored as received. Every write is bounded by its parameter's element, the
// forwarding buffer or the value area.
#include "Database/load.h"

#include <cstring>
#include <vector>

#include "Database/conversion.h"
#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/image.h"
#include "Database/repair.h"
#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"

// The scratch area the file conversion and the image restore decode records into while they run.
alignas(4) uint8_t temp_buf[TEMP_BUF_SIZE];

namespace {

// One load runs at a time; these belong to it.
uint8_t changed[PARAM_COUNT];
uint32_t restore_esize;     // element size the current restored record is stored with
uint32_t restore_bytes;     // its bytes in the value area
bool restore_esize_known;   // parm_esize has arrived
constexpr uint32_t RESTORE_SPACE_FIRST = 40000;
// temp_buf during a restore: the record sizes (int32 each), then the element size used for
// each record (one byte each).
int32_t* Restore_sizes() { return reinterpret_cast<int32_t*>(temp_buf); }
uint8_t* Restore_used_esize() { return temp_buf + 4 * IMG_MAX_RECORDS; }

uint8_t* Area() { return db_image + DB_IMAGE_HEADER_SIZE; }

// Records an image restore receives that the image's own layout did not keep but the running
// definition keeps in the image: the image was written before the record moved into it (a
// working value that became a setting). The stream holds their values all the same; they are
// carried here until the conversion of the image has run, then fitted like a transfer
// (Db_apply_carried_records).
// Bound of the carried values: every value of a whole image at 4 bytes each.
constexpr uint64_t CARRY_MAX = 4ull * DB_VALUE_AREA_SIZE;
struct carry_head {
    uint16_t pnum;
    uint8_t storage, esize, record_class, dim_count;
    int32_t counts[3];
    uint32_t bytes;  // values that follow: 4 each, or esize each for class 3
};
// Held only from the restore to the end of the start-up check that follows it.
std::vector<uint8_t> carry;
uint32_t carry_used;
bool carrying;         // the current record is being carried
bool carry_refused;    // a record did not fit (said once per restore)
uint32_t carry_write;  // next byte of the current record's values

int32_t Get_i32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Put_i32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

bool Is_controller() { return unit_type == UNIT_CONTROLLER; }

void Count_changes()
{
    if (!Is_controller()) return;
    const uint8_t* prl = pdef[Db_pidx(quik_prl)].value;
    uint8_t* prc = pdef[Db_pidx(quik_prc)].value;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        if (!changed[p] || get_u16ne(prl + 2 * p) == 0) continue;
        const uint16_t n = get_u16ne(prc + 2 * p);
        if (n < 0xFFFF) {
            const uint16_t m = uint16_t(n + 1);
            std::memcpy(prc + 2 * p, &m, 2);
        }
    }
}

// Runs the default function of element e of record pidx. Numeric: returns the value; text and
// raw: computes into bytes (esize bytes).
int32_t Run_default(int pidx, uint32_t e, param_default_func func, uint8_t* bytes)
{
    const pdef_rec& r = pdef[pidx];
    dimension_list list;
    std::memset(&list, 0, sizeof list);
    int32_t idx[3];
    Db_element_indexes(pidx, e, idx);
    for (int d = 0; d < r.dim_count; ++d) list.index[r.dim_ids[d]] = idx[d];
    param_change_ctx ctx{};
    ctx.pnum = r.pnum;
    ctx.pidx = pidx;
    ctx.dims = &list;
    const bool numeric = r.storage != DB_TEXT && r.storage != DB_RAW;
    ctx.value = numeric ? intptr_t(r.dflt) : reinterpret_cast<intptr_t>(bytes);
    func(&ctx);
    return numeric ? int32_t(ctx.value) : 0;
}

void Store_numeric(uint8_t* at, int storage, int esize, int64_t x)
{
    const uint32_t low = uint32_t(x);
    switch (storage) {
    case DB_BYTE: at[0] = uint8_t(low); break;
    case DB_WORD:
    case DB_SWORD: {
        const uint16_t w = uint16_t(low);
        std::memcpy(at, &w, 2);
        break;
    }
    case DB_FLOAT:
        if (esize == 2) {
            const uint16_t w = uint16_t(low);
            std::memcpy(at, &w, 2);
        } else {
            std::memcpy(at, &low, 4);
        }
        break;
    default: std::memcpy(at, &low, 4); break;
    }
}

// Fits one received element into element e of the target parameter.
void Fit_value(const xfer_ctx* c, uint32_t e, int32_t v)
{
    const int pidx = c->pidx;
    const pdef_rec& r = pdef[pidx];
    uint8_t* at = r.value + size_t(e) * r.esize;
    const param_default_func func = Db_default_func(pidx);
    const bool received_bytes = c->record_class == 3;
    if (r.storage <= DB_LONG) {
        int64_t x = v;
        bool use_default = received_bytes;
        if (!use_default) {
            if (c->record_class == 2 && r.storage != DB_FLOAT) x = x >= 0 ? (x + 5) / 10 : (x - 5) / 10;
            else if (c->record_class != 2 && r.storage == DB_FLOAT) x *= 10;
            use_default = x != r.dflt && (x < r.min || x > r.max);
        }
        if (use_default) {
            x = func ? Run_default(pidx, e, func, nullptr) : r.dflt;
            changed[pidx] = 1;
        }
        Store_numeric(at, r.storage, r.esize, x);
        return;
    }
    const uint8_t fill = uint8_t(r.dflt);
    if (!received_bytes) {
        std::memset(at, fill, r.esize);
        if (r.storage == DB_TEXT) at[r.esize - 1] = 0;
        if (func) {
            uint8_t bytes[XFER_ELEMENT_MAX];
            std::memcpy(bytes, at, r.esize);
            Run_default(pidx, e, func, bytes);
            std::memcpy(at, bytes, r.esize);
            if (r.storage == DB_TEXT) at[r.esize - 1] = 0;
        }
        return;
    }
    if (r.storage == DB_TEXT) {
        int i = 0;
        for (; i < r.esize - 1 && i < XFER_ELEMENT_MAX && c->elem[i]; ++i) {
            uint8_t ch = c->elem[i];
            if (ch != fill && (int32_t(ch) < r.min || int32_t(ch) > r.max)) {
                ch = fill;
                changed[pidx] = 1;
            }
            at[i] = ch;
        }
        std::memset(at + i, 0, size_t(r.esize - i));
        return;
    }
    const int n = c->esize < r.esize ? c->esize : r.esize;
    for (int i = 0; i < n; ++i) {
        uint8_t b = c->elem[i];
        if (b != fill && (int32_t(b) < r.min || int32_t(b) > r.max)) {
            b = fill;
            changed[pidx] = 1;
        }
        at[i] = b;
    }
    if (n < r.esize) std::memset(at + n, fill, size_t(r.esize - n));
}

// Stores one element as received (forwarding record, image restore).
void Store_as_received(const xfer_ctx* c, uint8_t* at, uint32_t esize, int32_t v)
{
    if (c->record_class == 3) {
        std::memcpy(at, c->elem, esize);
        if (c->storage == DB_TEXT) at[esize - 1] = 0;
    } else if (esize == 1) {
        at[0] = uint8_t(v);
    } else if (esize == 2) {
        const uint16_t w = uint16_t(v);
        std::memcpy(at, &w, 2);
    } else {
        std::memcpy(at, &v, 4);
    }
}

// ---- Image restore (criteria 5) ----

int Restore_start(xfer_ctx* c)
{
    const int scheme = Db_scheme_of_version(c->version);
    if (scheme < 2) return LDFMT;
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
    put_u32le(db_image + IMG_VERSION, uint32_t(c->version));
    db_image[IMG_SCHEME_NUM] = uint8_t(scheme);
    put_u32le(db_image + IMG_DB_OFFSET, DB_IMAGE_HEADER_SIZE);
    put_u32le(db_image + IMG_SRAM_VER_EXT, uint32_t(c->ext_version));
    put_u16le(db_image + IMG_B38_BLOCKS, 0);
    put_u16le(db_image + IMG_L38_BLOCKS, 0);
    Put_i32(Area(), 0);
    c->restore_n = 0;
    c->restore_ptr = 0;
    restore_esize_known = false;
    Db_drop_carried_records();
    carrying = carry_refused = false;
    return AOK;
}

// Starts carrying the current record when the running definition keeps it in the image.
void Carry_begin(const xfer_ctx* c, uint32_t count)
{
    const int pidx = c->received_pnum >= PNUM_FIRST ? Db_pidx(c->received_pnum) : -1;
    // Settings only (kinds C, P and K): logs, statistics and kept state (V, H) a conversion
    // does not carry, as for the records the old image did keep.
    if (pidx < 0 || (pdef[pidx].cls[0] != 'C' && pdef[pidx].cls[0] != 'P' && pdef[pidx].cls[0] != 'K')) return;
    const uint64_t bytes = uint64_t(count) * uint32_t(c->record_class == 3 ? c->esize : 4);
    const uint64_t end = carry_used + sizeof(carry_head) + bytes;
    if (c->dim_count < 0 || c->dim_count > 3 || c->esize < 1 || c->esize > XFER_ELEMENT_MAX || end > CARRY_MAX) {
        if (!carry_refused)
            PcPrintf("ERROR: the image's value of %d (now kept in the image) is too large to carry over; it starts "
                     "at its default\n", c->received_pnum);
        carry_refused = true;
        return;
    }
    carry_head h{};
    h.pnum = uint16_t(c->received_pnum);
    h.storage = uint8_t(c->storage);
    h.esize = uint8_t(c->esize);
    h.record_class = uint8_t(c->record_class);
    h.dim_count = uint8_t(c->dim_count);
    for (int d = 0; d < 3; ++d) h.counts[d] = d < c->dim_count ? c->recv_counts[d] : 1;
    h.bytes = uint32_t(bytes);
    if (carry.size() < end) carry.resize(size_t(end));
    std::memcpy(carry.data() + carry_used, &h, sizeof h);
    carry_write = carry_used + uint32_t(sizeof h);
    carrying = true;
}

void Carry_value(const xfer_ctx* c, int32_t v)
{
    carry_head h;
    std::memcpy(&h, carry.data() + carry_used, sizeof h);
    const uint32_t width = h.record_class == 3 ? h.esize : 4;
    if (carry_write + width > carry_used + sizeof h + h.bytes) return;
    if (h.record_class == 3) std::memcpy(carry.data() + carry_write, c->elem, width);
    else std::memcpy(carry.data() + carry_write, &v, 4);
    carry_write += width;
}

void Carry_end()
{
    if (!carrying) return;
    carrying = false;
    carry_head h;
    std::memcpy(&h, carry.data() + carry_used, sizeof h);
    carry_used += uint32_t(sizeof h) + h.bytes;
}

uint32_t Elements_of(const xfer_ctx* c)
{
    uint32_t n = 1;
    for (int d = 0; d < c->dim_count; ++d) n *= uint32_t(c->recv_counts[d]);
    return n;
}

int Restore_begin(xfer_ctx* c)
{
    const int32_t n = c->restore_n;
    if (n >= IMG_MAX_RECORDS) return LDFMT;
    if (n == 0 && c->received_pnum != parm_offset) return LDFMT;
    c->pnum = 0;
    const int32_t stored_at = Get_i32(Area() + 4 * n);
    const uint32_t count = Elements_of(c);
    if (n > 0 && stored_at < 0) Carry_begin(c, count);
    if (n > 0 && (stored_at < 0 || stored_at >= int32_t(DB_VALUE_AREA_SIZE))) return AOK;
    uint32_t esize;
    if (c->record_class == 0) esize = 1;
    else if (c->record_class == 3) esize = uint32_t(c->esize);
    else if (restore_esize_known) {
        const int32_t pidx = get_u16le(db_image + IMG_PARM_PIDX);
        const int32_t at = Get_i32(Area() + 4 * (pidx + 5));
        if (at < 0 || uint32_t(at) + IMG_MAX_RECORDS > DB_VALUE_AREA_SIZE) return LDFMT;
        esize = Area()[at + n];
        if (esize != 2 && esize != 4) return LDFMT;
    } else {
        const uint32_t space = n == 0 ? RESTORE_SPACE_FIRST : uint32_t(Restore_sizes()[n]);
        esize = space / count < 4 ? 2 : 4;
    }
    if (c->received_pnum == parm_number) put_u16le(db_image + IMG_PARM_PIDX, uint16_t(n));
    uint32_t ptr = c->restore_ptr;
    if (esize == 2) ptr = (ptr + 1) & ~1u;
    if (esize == 4) ptr = (ptr + 3) & ~3u;
    const uint64_t bytes = uint64_t(count) * esize;
    if (ptr + bytes > DB_VALUE_AREA_SIZE) return LDFMT;
    if (n == 0 && bytes < 4 * IMG_MAX_RECORDS) return LDFMT;
    Put_i32(Area() + 4 * n, int32_t(ptr));
    c->restore_ptr = ptr;
    restore_esize = esize;
    restore_bytes = uint32_t(bytes);
    Restore_used_esize()[n] = uint8_t(esize);
    c->pnum = c->received_pnum;
    return AOK;
}

// After parm_offset arrived: the space of each stored record is the distance to the next.
int Restore_sizes_from_offsets()
{
    const uint8_t* offs = Area();
    if (Get_i32(offs) != 0) return LDFMT;
    int32_t* sizes = Restore_sizes();
    for (int k = 0; k < IMG_MAX_RECORDS; ++k) {
        const int32_t off = Get_i32(offs + 4 * k);
        sizes[k] = 0;
        if (off > int32_t(DB_VALUE_AREA_SIZE)) return LDFMT;
        // Negative: not stored; the size of the area: the end of the layout.
        if (off < 0 || off == int32_t(DB_VALUE_AREA_SIZE)) continue;
        int32_t next = int32_t(DB_VALUE_AREA_SIZE);
        for (int j = k + 1; j < IMG_MAX_RECORDS; ++j) {
            const int32_t o = Get_i32(offs + 4 * j);
            if (o >= 0 && o <= int32_t(DB_VALUE_AREA_SIZE)) {
                next = o;
                break;
            }
        }
        sizes[k] = next > off ? next - off : 0;
    }
    return AOK;
}

// Records before parm_number whose stored element size is 2 but which were placed with 4-byte
// elements (a one-element record with room for 4) are shrunk, and everything after them is
// moved down, keeping 2-byte elements even and 4-byte elements on multiples of 4.
int Restore_repair(xfer_ctx* c)
{
    uint8_t* area = Area();
    const int32_t pidx = get_u16le(db_image + IMG_PARM_PIDX);
    const uint8_t* arr[6];
    for (int i = 0; i < 6; ++i) {
        const int32_t at = Get_i32(area + 4 * (pidx + i));
        if (at < 0 || uint32_t(at) + 2u * IMG_MAX_RECORDS > DB_VALUE_AREA_SIZE) return LDFMT;
        arr[i] = area + at;
    }
    const int32_t last = c->restore_n;
    uint8_t* used = Restore_used_esize();
    bool moving = false;
    uint32_t end = 0;
    for (int32_t k = 0; k <= last; ++k) {
        const int32_t off = Get_i32(area + 4 * k);
        if (off < 0) continue;
        uint64_t count = 1;
        for (int d = 0; d < 3; ++d) count *= get_u16ne(arr[1 + d] + 2 * k);
        const uint32_t esize = used[k];
        uint32_t new_esize = esize;
        if (k < pidx && esize == 4 && arr[5][k] == 2 && get_u16ne(arr[1] + 2 * k) == 1 &&
            Restore_sizes()[k] > 3)
            new_esize = 2;
        const uint64_t bytes = k == last ? restore_bytes / esize * new_esize : count * esize;
        if (new_esize != esize || moving) {
            moving = true;
            uint32_t to = end;
            if (new_esize == 2) to = (to + 1) & ~1u;
            if (new_esize == 4) to = (to + 3) & ~3u;
            const uint64_t n_el = bytes / new_esize;
            if (uint64_t(off) + n_el * esize > DB_VALUE_AREA_SIZE ||
                uint64_t(to) + n_el * new_esize > DB_VALUE_AREA_SIZE)
                return LDFMT;
            for (uint64_t e = 0; e < n_el; ++e)
                std::memmove(area + to + e * new_esize, area + off + e * esize, new_esize);
            Put_i32(area + 4 * k, int32_t(to));
            used[k] = uint8_t(new_esize);
            end = to + uint32_t(n_el * new_esize);
        } else {
            end = uint32_t(off) + uint32_t(count * esize);
        }
        if (k == last) c->restore_ptr = end;
    }
    return AOK;
}

}  // namespace

int Db_load_changed(int pidx) { return pidx >= 0 && pidx < PARAM_COUNT ? changed[pidx] : 0; }

namespace {

int Apply_carried_records()
{
    static xfer_ctx x;
    int applied = 0;
    for (uint32_t at = 0; at + sizeof(carry_head) <= carry_used;) {
        carry_head h;
        std::memcpy(&h, carry.data() + at, sizeof h);
        const uint8_t* values = carry.data() + at + sizeof h;
        at += uint32_t(sizeof h) + h.bytes;
        std::memset(&x, 0, sizeof x);
        x.criteria = 4;
        x.received_pnum = h.pnum;
        x.storage = h.storage;
        x.esize = h.esize;
        x.record_class = h.record_class;
        x.dim_count = h.dim_count;
        for (int d = 0; d < 3; ++d) x.recv_counts[d] = h.counts[d];
        if (Load_begin_record(&x) != AOK || x.pnum == 0) continue;
        const uint32_t width = h.record_class == 3 ? h.esize : 4;
        for (uint32_t k = 0; k + width <= h.bytes; k += width) {
            int32_t v = 0;
            if (h.record_class == 3) std::memcpy(x.elem, values + k, width);
            else std::memcpy(&v, values + k, 4);
            Load_value(&x, v);
        }
        ++applied;
    }
    Db_drop_carried_records();
    return applied;
}

}  // namespace

void Db_drop_carried_records()
{
    carry_used = 0;
    std::vector<uint8_t>().swap(carry);
}

int Load_start(xfer_ctx* c)
{
    if (c->criteria == 5) return Restore_start(c);
    Db_xfer_old_renames(c);
    if (c->forward || !Is_controller()) return AOK;
    if (c->criteria == 4) {
        std::memset(changed, 0, sizeof changed);
        return AOK;
    }
    for (int p = 0; p < PARAM_COUNT; ++p)
        if (c->selection[p] != 2) Db_default_pidx(p, 0);
    std::memset(changed, 1, sizeof changed);
    return AOK;
}

int Load_begin_record(xfer_ctx* c)
{
    if (c->criteria == 5) return Restore_begin(c);
    const int received = c->received_pnum;
    const int renamed = Xfer_renamed(c, received);
    c->renamed = renamed >= 0;
    const int target = renamed >= 0 ? renamed : received;
    const int pidx = target >= PNUM_FIRST ? Db_pidx(target) : -1;
    bool skip = pidx < 0;
    if (!skip && (c->criteria == 0 || c->criteria == 1)) skip = c->selection[pidx] != 1;
    if (!skip && c->criteria == 3) skip = pdef[pidx].cls[1] != 'G';
    if (skip) {
        c->pnum = 0;
        c->pidx = -1;
        --c->record_count;
        return AOK;
    }
    c->pnum = target;
    c->pidx = pidx;
    if (c->forward) {
        xfer_record* f = c->forward;
        const uint64_t bytes = uint64_t(Elements_of(c)) * uint64_t(c->esize);
        if (!f->values || bytes > f->capacity) return LDFMT;
        f->pnum = uint16_t(received);
        f->storage = uint8_t(c->storage);
        f->esize = uint8_t(c->esize);
        f->dim_count = uint8_t(c->dim_count);
        for (int d = 0; d < 3; ++d) f->counts[d] = uint16_t(c->recv_counts[d]);
        return AOK;
    }
    const pdef_rec& r = pdef[pidx];
    bool fits = r.dim_count == c->dim_count;
    for (int d = 0; d < 3; ++d) {
        c->own_counts[d] = d < r.dim_count ? dim_table[r.dim_ids[d]].count : 1;
        if (d < c->dim_count && d < r.dim_count && c->own_counts[d] != c->recv_counts[d])
            fits = false;
    }
    c->shape_mismatch = !fits;
    if (fits) {
        if (c->criteria == 4) changed[pidx] = 1;
        else if (!c->renamed && c->storage == r.storage) changed[pidx] = 0;
    } else if (c->criteria == 4) {
        if (Is_controller()) Db_default_pidx(pidx, 0);
        changed[pidx] = 1;
    }
    return AOK;
}

int Load_value(xfer_ctx* c, int32_t v)
{
    const uint32_t i = c->value_offset++;
    if (c->criteria == 5 && carrying) Carry_value(c, v);
    if (c->pnum == 0) return AOK;
    if (c->criteria == 5) {
        Store_as_received(c, Area() + c->restore_ptr + size_t(i) * restore_esize, restore_esize, v);
        return AOK;
    }
    if (c->forward) {
        Store_as_received(c, c->forward->values + size_t(i) * uint32_t(c->esize), uint32_t(c->esize), v);
        return AOK;
    }
    // The received position, last dimension fastest; kept only inside the parameter's shape.
    bool inside = true;
    uint32_t e = 0;
    for (int d = 0; d < 3; ++d) {
        if (c->cur_idx[d] >= c->own_counts[d]) inside = false;
        e = e * uint32_t(c->own_counts[d]) + uint32_t(c->cur_idx[d]);
    }
    for (int d = 2; d >= 0; --d) {
        const int32_t count = d < c->dim_count ? c->recv_counts[d] : 1;
        if (++c->cur_idx[d] < count) break;
        c->cur_idx[d] = 0;
    }
    if (inside) Fit_value(c, e, v);
    return AOK;
}

int Load_end_record(xfer_ctx* c)
{
    if (c->criteria != 5) return AOK;
    Carry_end();
    const int32_t n = c->restore_n++;
    if (c->pnum == 0) return AOK;
    c->restore_ptr += restore_bytes;
    if (n == 0) {
        Put_i32(Area(), 0);
        if (Restore_sizes_from_offsets() != AOK) return LDFMT;
    }
    if (c->pnum == parm_esize) {
        c->restore_n = n;
        c->restore_ptr -= restore_bytes;
        if (Restore_repair(c) != AOK) return LDFMT;
        c->restore_n = n + 1;
        restore_esize_known = true;
    }
    return AOK;
}

void Load_finish(xfer_ctx* c)
{
    if (c->criteria == 5) return;
    if (!c->forward) {
        if (c->criteria == 0) {
            // A conversion of a restored image: the settings its layout kept outside the image
            // join the rest before the arrays are remapped and the derived values rebuilt.
            const int carried = Apply_carried_records();
            if (carried > 0) PcPrintf("Carried %d records of the old layout into the image\n", carried);
            Db_remap_param_arrays("RV");
            Count_changes();
        } else if (c->criteria == 2) {
            Db_remap_param_arrays("");
        } else if (c->criteria == 4) {
            Count_changes();
        }
    }
    Db_convert_after_load(c);
}

int Db_xfer_file(int file, uint8_t* out, int32_t* length, int criteria)
{
    static uint8_t block[XFER_CARRY + XFER_FILE_BLOCK];
    static xfer_ctx rx;
    static xfer_ctx tx;
    if (!length) return BUFLEN;
    const int32_t room = *length;
    *length = 0;
    if (!out) return BUFLEN;
    int st = Db_prepare_to_load(&rx, block + XFER_CARRY, XFER_FILE_BLOCK, criteria);
    if (st != AOK) return st;
    static xfer_record forward;
    forward = xfer_record{};
    forward.values = temp_buf;
    forward.capacity = TEMP_BUF_SIZE;
    rx.forward = &forward;
    st = Db_prepare_to_save(&tx, out, room - XFER_SLACK, XFER_KIND_FORWARD, &forward);
    if (st != AOK) return st;
    tx.records_left = 10000;
    int taken = 0;
    bool header_taken = false;
    bool flushed = false;
    for (;;) {
        const int n = File_read(file, block + XFER_CARRY, XFER_FILE_BLOCK);
        if (n <= 0) {
            flushed = true;
            rx.data_end = 0;
        } else if (n < XFER_FILE_BLOCK) {
            rx.data_end = n;
        }
        int ld;
        while ((ld = Db_load(&rx)) == XFER_FORWARDED) {
            const int sv = Db_save(&tx);
            if (sv == XFER_FORWARDED) {
                taken += header_taken;
                header_taken = true;
                continue;
            }
            return sv == XFER_BLOCK ? BUFLEN : sv == XFER_FINISHED ? LDFMT : sv;
        }
        if (ld == XFER_FINISHED) break;
        if (ld != XFER_BLOCK) return ld;
        if (flushed) return LDFMT;
    }
    tx.records_left = 0;
    st = Db_save(&tx);
    if (st != XFER_FINISHED) return st == XFER_BLOCK ? BUFLEN : st;
    put_u16be(out + 2, uint16_t(taken));
    *length = tx.last_block_length;
    return AOK;
}

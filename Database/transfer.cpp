// The parameter transfer stream: selection of the records to send, the encoder and the
// decoding half of the receiver.
//
// Both directions run as a small state machine over one block at a time (13 header, 11 record
// byte, 12 shape and element size, 10 values, 14 end), so a record, a value or a code may
// cross a block boundary. Sender and receiver keep the same coder state: the width (1, 2 or 4
// bytes), the previous value, the pending value run, the previous text or raw element and its
// pending run, and the 12-entry shape cache. Everything the receiver reads is checked against
// the block and the record before use; a malformed stream answers LDFMT.
#include "Database/transfer.h"

#include <cstring>

#include "Database/conversion.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/load.h"
#include "Database/pdef.h"
#include "kernel/bytes.h"
#include "kernel/date_rec.h"
#include "kernel/timer.h"

namespace {

// The seven codes are contiguous because Is_code tests them as a range. A number whose first byte
// falls in that range has to be preceded by a code, or the receiver would take the byte itself for
// one.
constexpr uint8_t CODE_W4 = 0x79;
constexpr uint8_t CODE_W2 = 0x7A;
constexpr uint8_t CODE_W1 = 0x7B;
constexpr uint8_t CODE_RUN2 = 0x7C;
constexpr uint8_t CODE_RUN1 = 0x7D;
constexpr uint8_t CODE_REPEAT = 0x7E;
constexpr uint8_t CODE_ESCAPE = 0x7F;

// Internal answer of the receiver's steps: the block is used up (Db_load answers XFER_BLOCK).
constexpr int MORE = -1;

bool Is_code(uint8_t b) { return b >= CODE_W4 && b <= CODE_ESCAPE; }

// The result goes into two bits of the record byte: 0 bytes, 1 integers, 2 floats, 3 text and raw.
// The receiver learns no more than this about a numeric record, so Read_record_byte maps class 1
// back to DB_LONG whatever integer type was sent.
int Class_of(int storage)
{
    switch (storage) {
    case DB_BYTE: return 0;
    case DB_FLOAT: return 2;
    case DB_TEXT:
    case DB_RAW: return 3;
    default: return 1;
    }
}

// The index is not checked, so pnum must be a defined number; Db_pidx answers a negative index for
// an unknown one.
const uint8_t* Value_of(uint16_t pnum) { return pdef[Db_pidx(pnum)].value; }

// Copies the bytes instead of casting the pointer, so p may have any alignment. The value is read
// in the machine's own byte order, unlike the numbers of the stream, which are big-endian.
int32_t Get_i32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- Shape cache (identical on both sides) ----

void Cache_push(xfer_ctx* c, const uint16_t counts[3])
{
    // n is the highest slot that gets filled by the shift. With 12 shapes already present n is 11,
    // so entries 0 to 10 move up by one and the oldest is dropped.
    const int n = c->shape_count < XFER_SHAPES ? c->shape_count : XFER_SHAPES - 1;
    for (int i = n; i > 0; --i) std::memcpy(c->shapes[i], c->shapes[i - 1], sizeof c->shapes[0]);
    std::memcpy(c->shapes[0], counts, sizeof c->shapes[0]);
    if (c->shape_count < XFER_SHAPES) ++c->shape_count;
}

// The record byte names a shape by its position, so sender and receiver must do this same
// reordering at the same record; one missed move makes later positions mean different shapes.
void Cache_to_front(xfer_ctx* c, int i)
{
    uint16_t keep[3];
    std::memcpy(keep, c->shapes[i], sizeof keep);
    for (int k = i; k > 0; --k) std::memcpy(c->shapes[k], c->shapes[k - 1], sizeof keep);
    std::memcpy(c->shapes[0], keep, sizeof keep);
}

// Both directions call this right after the header. A prev_elem_size of 0 means there is no
// previous element yet: the sender then finds nothing to repeat, and the receiver refuses an
// element run.
void Reset_coder(xfer_ctx* c)
{
    c->shape_count = 0;
    std::memset(c->shapes, 0, sizeof c->shapes);
    c->run_count = 0;
    c->elem_run_count = 0;
    c->prev_value = 0;
    c->prev_elem_size = 0;
    c->width = 1;
}

// The field layout of raw elements of a PNUM whose definition has that element size.
const void* Layout_for(int pidx, int storage, int esize)
{
    // A null answer means the element is passed through without turning any fields. That covers a
    // PNUM that is not defined here and one whose definition has another storage or element size.
    if (storage != DB_RAW || pidx < 0 || pdef[pidx].storage != DB_RAW || pdef[pidx].esize != esize)
        return nullptr;
    return Db_raw_layout(pdef[pidx].pnum);
}

// ---- Sender ----

// The record the sender works on.
struct send_rec {
    // Counts beyond dim_count are 0. The values pointer is borrowed from the database, the stored
    // image or the forwarded record, and must stay valid until the record is fully encoded.
    uint16_t pnum;
    uint16_t counts[3];
    int dim_count;
    int storage;
    int esize;
    uint8_t* values;
};

// Where the stored image describes itself.
struct stored_layout {
    const uint8_t* area;
    const uint8_t* offs;
    int32_t count;
    const uint8_t* numbers;
    const uint8_t* dims[3];
    const uint8_t* dtype;
    const uint8_t* esize;
};

// The image starts with a table of 4-byte offsets, one per record. Entry 1 leads to the record
// count, and the header's index names the first of six consecutive records that hold the numbers,
// the three dimension counts, the storage types and the element sizes.
bool Read_stored_layout(stored_layout* s)
{
    s->area = db_image + DB_IMAGE_HEADER_SIZE;
    s->offs = s->area;
    const int32_t pidx = get_u16le(db_image + IMG_PARM_PIDX);
    const int32_t count_at = Get_i32(s->offs + 4);
    // The count must lie behind the full offset table and inside the value area, or the next read
    // would leave the area.
    if (count_at < 4 * IMG_MAX_RECORDS || count_at + 2 > int32_t(DB_VALUE_AREA_SIZE)) return false;
    s->count = get_u16ne(s->area + count_at);
    if (s->count > IMG_MAX_RECORDS || pidx < 2 || pidx + 6 > s->count) return false;
    const uint8_t* parts[6];
    for (int i = 0; i < 6; ++i) {
        const int32_t off = Get_i32(s->offs + 4 * (pidx + i));
        // The numbers and dimension counts are 2-byte entries, the types and sizes single bytes.
        // Room is checked for IMG_MAX_RECORDS entries, so any k below count can later be read
        // without another check. The 64-bit sum cannot overflow.
        const int32_t width = i < 4 ? 2 : 1;
        if (off < 0 || int64_t(off) + int64_t(width) * IMG_MAX_RECORDS > DB_VALUE_AREA_SIZE)
            return false;
        parts[i] = s->area + off;
    }
    s->numbers = parts[0];
    for (int d = 0; d < 3; ++d) s->dims[d] = parts[1 + d];
    s->dtype = parts[4];
    s->esize = parts[5];
    return true;
}

// Fills r from stored record k; false when it does not describe a sane record.
bool Stored_record(const stored_layout& s, int k, send_rec* r)
{
    const int32_t off = Get_i32(s.offs + 4 * k);
    r->pnum = get_u16ne(s.numbers + 2 * k);
    r->storage = s.dtype[k];
    r->esize = s.esize[k];
    if (r->storage >= DB_TYPE_COUNT || r->esize == 0 || r->esize > XFER_ELEMENT_MAX) return false;
    if (r->storage == DB_BYTE && r->esize != 1) return false;
    if (Class_of(r->storage) == 1 || r->storage == DB_FLOAT) {
        if (r->esize != 2 && r->esize != 4) return false;
    }
    if (r->storage == DB_TEXT && r->esize < 2) return false;
    // 64 bits are needed here: three counts of 65535 already exceed 32 bits before the element
    // size is multiplied in.
    uint64_t n = 1;
    r->dim_count = 0;
    for (int d = 0; d < 3; ++d) {
        r->counts[d] = get_u16ne(s.dims[d] + 2 * k);
        if (r->counts[d] == 0) return false;
        n *= r->counts[d];
        // The image stores no number of dimensions, so it is taken as the last one whose count is
        // not 1. Counts 5,1,1 give 1 dimension, 1,4,1 give 2, and 1,1,1 give 0, a single value.
        if (r->counts[d] != 1) r->dim_count = d + 1;
    }
    for (int d = r->dim_count; d < 3; ++d) r->counts[d] = 0;
    if (off < 0 || uint64_t(off) + n * uint64_t(r->esize) > DB_VALUE_AREA_SIZE) return false;
    // The const is cast away to fit send_rec, which also carries database values; the sender only
    // reads through this pointer.
    r->values = const_cast<uint8_t*>(s.area) + off;
    return true;
}

// Stored record k is sent under kind 0.
bool Stored_selected(const xfer_ctx* c, const stored_layout& s, int k)
{
    // An offset of -1 marks a record without a stored value, which is skipped and not treated as
    // an error.
    if (Get_i32(s.offs + 4 * k) == -1) return false;
    int pnum = get_u16ne(s.numbers + 2 * k);
    // Xfer_renamed answers 0 for a number that is dropped, a positive new number, or -1 when
    // nothing changes. The new number serves just to look up the selection; Stored_record still
    // sends the number found in the image.
    const int renamed = Xfer_renamed(c, pnum);
    if (renamed == 0) return false;
    if (renamed > 0) pnum = renamed;
    const int pidx = Db_pidx(pnum);
    return pidx >= 0 && c->selection[pidx] == 1;
}

void Definition_record(int pidx, send_rec* r)
{
    const pdef_rec& d = pdef[pidx];
    r->pnum = d.pnum;
    r->storage = d.storage;
    r->esize = d.esize;
    r->dim_count = d.dim_count;
    // The counts come from the dimension table at the time of the call, so the record is sent with
    // the current sizes.
    for (int i = 0; i < 3; ++i)
        r->counts[i] = i < d.dim_count ? dim_table[d.dim_ids[i]].count : 0;
    r->values = d.value;
}

bool Kind_selects(const xfer_ctx* c, int pidx)
{
    const pdef_rec& d = pdef[pidx];
    switch (c->kind) {
    case XFER_KIND_DATABASE: return d.cls[0] != 'R' && d.cls[0] != 'V';
    case XFER_KIND_ALL: return true;
    case XFER_KIND_CHANGES: {
        if (d.cls[1] == 'I') return true;
        if (d.cls[1] != 'G') return false;
        const int32_t level = get_u16ne(Value_of(quik_prl) + 2 * pidx);
        return level > c->threshold;
    }
    default: return false;
    }
}

// The next record of the selection; false when none is left.
bool Next_record(xfer_ctx* c, send_rec* r)
{
    switch (c->kind) {
    case XFER_KIND_IMAGE: {
        stored_layout s;
        if (!Read_stored_layout(&s)) return false;
        // The cursor lives in the context and moves before the test, so the next call goes on
        // behind this record. A selected record that is not sane ends the selection;
        // Db_prepare_to_save has already refused images that contain one.
        while (c->cursor < s.count) {
            const int k = c->cursor++;
            if (Stored_selected(c, s, k)) return Stored_record(s, k, r);
        }
        return false;
    }
    case XFER_KIND_LIST: {
        const int count = c->list[0];
        if (c->cursor >= count) return false;
        // Db_prepare_to_save has checked that every listed number is defined, so the index is not
        // tested again.
        Definition_record(Db_pidx(c->list[1 + c->cursor++]), r);
        return true;
    }
    case XFER_KIND_FORWARD: {
        // The same xfer_record is read for each record, so the caller has to refill it whenever
        // Db_save answers XFER_FORWARDED. This case never answers false; Db_save ends such a
        // stream when records_left is used up.
        const xfer_record* f = c->forward;
        r->pnum = f->pnum;
        r->storage = f->storage;
        r->esize = f->esize;
        r->dim_count = f->dim_count;
        for (int i = 0; i < 3; ++i) r->counts[i] = i < f->dim_count ? f->counts[i] : 0;
        r->values = f->values;
        return true;
    }
    default:
        while (c->cursor < PARAM_COUNT) {
            const int pidx = c->cursor++;
            if (Kind_selects(c, pidx)) {
                Definition_record(pidx, r);
                return true;
            }
        }
        return false;
    }
}

// There is no bounds check. Db_save tests the position before a step, not within it, so a step may
// write past the limit and the buffer needs room behind block_length. The surplus moves to the
// front at the next call.
void Put(xfer_ctx* c, uint8_t b) { c->buffer[c->position++] = b; }

// Writes a run length in the shortest of four forms. With the value-run codes, 1 becomes 7E, 200
// becomes 7D C8, 300 becomes 7C 01 2C, and 70000 becomes 7C 7C 00 01 11 70. Get_long_count
// recognises the last form by the zero byte after the doubled code, so n must stay below 1 << 24.
void Put_count(xfer_ctx* c, uint8_t one, uint8_t byte_code, uint8_t word_code, uint32_t n)
{
    if (n == 1) {
        Put(c, one);
    } else if (n <= 255) {
        Put(c, byte_code);
        Put(c, uint8_t(n));
    } else if (n <= 65535) {
        Put(c, word_code);
        put_u16be(c->buffer + c->position, uint16_t(n));
        c->position += 2;
    } else {
        Put(c, word_code);
        Put(c, word_code);
        put_u32be(c->buffer + c->position, n);
        c->position += 4;
    }
}

// Has to run before anything other than a repeat is written, since the pending run belongs in
// front of it in the stream.
void Flush_run(xfer_ctx* c)
{
    if (c->run_count) Put_count(c, CODE_REPEAT, CODE_RUN1, CODE_RUN2, c->run_count);
    c->run_count = 0;
}

// Element runs borrow the three width codes. They cannot be confused, because the receiver looks
// for them between text or raw elements and refuses width codes inside one.
void Flush_elem_run(xfer_ctx* c)
{
    if (c->elem_run_count) Put_count(c, CODE_W1, CODE_W2, CODE_W4, c->elem_run_count);
    c->elem_run_count = 0;
}

// Codes one value: absolute (diff false) or as the difference from the previous value.
void Emit(xfer_ctx* c, int32_t v, bool diff)
{
    // A repeat writes nothing now and is merely counted; the count goes out with the next
    // different value or an explicit Flush_run.
    if (v == c->prev_value) {
        ++c->run_count;
        return;
    }
    Flush_run(c);
    // The subtraction is unsigned so that it wraps instead of overflowing. The receiver's unsigned
    // addition wraps the same way and restores the exact value.
    const uint32_t q = diff ? uint32_t(v) - uint32_t(c->prev_value) : uint32_t(v);
    int w;
    // Differences are signed and absolute values unsigned, so their width limits differ. From 100
    // to 40 the difference is -60, sent as the single byte C4; an absolute 200 also fits one byte.
    if (diff) {
        const int32_t d = int32_t(q);
        w = (d >= -128 && d <= 127) ? 1 : (d >= -32768 && d <= 32767) ? 2 : 4;
    } else {
        w = q <= 255 ? 1 : q <= 65535 ? 2 : 4;
    }
    uint8_t bytes[4];
    put_u32be(bytes, q);
    const uint8_t* first = bytes + 4 - w;
    // After a width code the receiver takes the next w bytes as a plain number, so no escape is
    // needed there. With an unchanged width the first byte could pass for a code: a difference of
    // 122 is 7A and goes out as 7F 7A. Later bytes of a number are never tested for codes.
    if (w != c->width) {
        Put(c, w == 1 ? CODE_W1 : w == 2 ? CODE_W2 : CODE_W4);
        c->width = w;
    } else if (Is_code(first[0])) {
        Put(c, CODE_ESCAPE);
    }
    for (int i = 0; i < w; ++i) Put(c, first[i]);
    c->prev_value = v;
}

int32_t Numeric_element(const xfer_ctx* c, uint32_t i)
{
    const uint8_t* p = c->src + size_t(i) * c->esize;
    // Signed types are sign-extended and the others zero-extended, so that Emit compares and
    // subtracts real values. A DB_FLOAT element is taken as the integer in its 2 or 4 bytes,
    // without conversion.
    switch (c->storage) {
    case DB_BYTE: return p[0];
    case DB_WORD: return get_u16ne(p);
    case DB_SWORD: return int16_t(get_u16ne(p));
    case DB_FLOAT: return c->esize == 2 ? int16_t(get_u16ne(p)) : Get_i32(p);
    default: return Get_i32(p);
    }
}

// Loads element i of a text or raw record into c->elem (normalised) and returns the number
// of bytes to send.
int Load_element(xfer_ctx* c, uint32_t i)
{
    const uint8_t* p = c->src + size_t(i) * c->esize;
    // The whole buffer is compared with prev_elem, so the bytes behind a short element must be
    // zero or equal elements would look different.
    std::memset(c->elem, 0, sizeof c->elem);
    if (c->storage == DB_RAW) {
        std::memcpy(c->elem, p, size_t(c->esize));
        // Raw fields travel big-endian.
        if (c->raw_layout) Swap_record_fields(c->elem, static_cast<const raw_layout*>(c->raw_layout));
        return c->esize;
    }
    int n = 0;
    while (n < c->esize - 1 && p[n]) {
        c->elem[n] = p[n];
        ++n;
    }
    // The closing zero is sent only when the text is shorter than esize - 1. With esize 10, "abc"
    // takes 4 bytes, while a text of 9 characters takes 9 and ends by its length, which
    // Read_values tests in the same way.
    return n < c->esize - 1 ? n + 1 : n;
}

void Write_header(xfer_ctx* c)
{
    uint8_t* h = c->buffer + c->position;
    date_rec now{};
    Read_clock(&now);
    // The layout must agree with Read_header, which checks the format byte, the kind and the
    // ranges of the date fields. The numbers are big-endian and the year keeps its last two
    // digits.
    h[0] = XFER_FORMAT;
    h[1] = uint8_t(c->kind);
    put_u16be(h + 2, uint16_t(c->record_count));
    put_u32be(h + 4, uint32_t(c->ext_version));
    h[8] = now.month;
    h[9] = now.day;
    h[10] = uint8_t(now.year % 100);
    h[11] = now.hour;
    h[12] = now.minute;
    c->position += XFER_HEADER_SIZE;
}

// Starts record r: record byte, PNUM part; the detail follows.
void Begin_send_record(xfer_ctx* c, const send_rec& r)
{
    // The distance is taken from the previously sent PNUM. Both sides start at 999, so a first
    // record with PNUM 1000 uses form 1.
    const int32_t d = int32_t(r.pnum) - c->pnum;
    int form;
    // Forms 1 and 2 need no further byte, form 0 adds the distance as one byte, and form 3 adds
    // the full number. Form 3 also takes zero and negative distances. Form 0 with distance 0 is
    // thus never produced for a record and can serve as the end mark.
    if (d == 1) form = 1;
    else if (d == 2) form = 2;
    else if (d >= 3 && d <= 255) form = 0;
    else form = 3;
    int shape = 0;
    c->shape_countdown = 0;
    if (r.dim_count > 0) {
        // Unused counts are set to 0 because cache entries are compared as a whole.
        const uint16_t counts[3] = {r.counts[0], uint16_t(r.dim_count > 1 ? r.counts[1] : 0),
                                    uint16_t(r.dim_count > 2 ? r.counts[2] : 0)};
        int found = -1;
        for (int i = 0; i < c->shape_count; ++i) {
            if (std::memcmp(c->shapes[i], counts, sizeof counts) == 0) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            // The low four bits of the record byte are 0 for a single value, 1 to 3 for a new
            // shape with that many dimensions, and 4 to 15 for cache position 0 to 11. The
            // position is the one before the entry moves to the front.
            shape = 4 + found;
            Cache_to_front(c, found);
        } else {
            shape = r.dim_count;
            Cache_push(c, counts);
            c->shape_countdown = r.dim_count;
        }
    }
    c->record_class = Class_of(r.storage);
    // For example, a text record whose PNUM follows directly and which brings a new
    // one-dimensional shape gives 40 + 30 + 1 = 71 in hexadecimal.
    Put(c, uint8_t((form << 6) | (c->record_class << 4) | shape));
    if (form == 0) Put(c, uint8_t(d));
    if (form == 3) {
        put_u16be(c->buffer + c->position, r.pnum);
        c->position += 2;
    }
    c->pnum = r.pnum;
    c->storage = r.storage;
    c->esize = r.esize;
    c->dim_count = r.dim_count;
    // The sender keeps the counts in the receiver's field because the detail step may have to
    // continue in a later block, when r no longer exists.
    for (int i = 0; i < 3; ++i) c->recv_counts[i] = r.counts[i];
    uint32_t n = 1;
    for (int i = 0; i < r.dim_count; ++i) n *= r.counts[i];
    c->elements_left = n;
    c->src = r.values;
    c->raw_layout = Layout_for(Db_pidx(r.pnum), r.storage, r.esize);
    // The width starts at 1 for each record on both sides. The previous value and previous element
    // are deliberately not touched here: the shape part continues from the last value, and an
    // element may repeat one from an earlier record.
    c->width = 1;
    c->state = XFER_ST_DETAIL;
}

// ---- Receiver ----

int Get(xfer_ctx* c, uint32_t* out)
{
    // The position may be negative, which addresses the bytes Carry has placed in front of the
    // buffer. Running into data_end is an error and not a request for a block, because callers
    // test the limit before starting a step.
    if (c->position >= c->data_end) return LDFMT;
    *out = c->buffer[c->position++];
    return AOK;
}

int Get_n(xfer_ctx* c, int n, uint32_t* out)
{
    if (c->position + n > c->data_end) return LDFMT;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | c->buffer[c->position++];
    *out = v;
    return AOK;
}

// A run count after a run code: 2 bytes, or the 4-byte form, recognised as the format of the
// stream demands (the 2-byte reading is 0x7C00 or 0x7900, more than 65535 are left, and the
// 4-byte number lies above 65535 and not above what is left).
int Get_long_count(xfer_ctx* c, uint8_t code, uint32_t left, uint32_t* n)
{
    if (Get_n(c, 2, n) != AOK) return LDFMT;
    // After 7C 7C 00 01 11 70 the code is consumed and the 2-byte reading is 7C00. The position
    // then stands one past the zero byte, so reading from position - 1 gives 70000, and 3 more
    // bytes are skipped.
    if (*n == uint32_t(code) << 8 && left > 65535 && c->position + 3 <= c->data_end) {
        const uint32_t big = get_u32be(c->buffer + c->position - 1);
        if (big > 65535 && big <= left) {
            *n = big;
            c->position += 3;
        }
    }
    return AOK;
}

// Decodes one value. left: values still expected here, including this one (bounds runs).
// no_width: inside a text or raw element, where width codes are not allowed.
int Read_value(xfer_ctx* c, bool diff, uint32_t left, bool no_width, int32_t* out)
{
    // A pending run delivers values without reading any bytes, which is why Read_values may
    // continue past the limit while one is open.
    if (c->run_count) {
        --c->run_count;
        *out = c->prev_value;
        return AOK;
    }
    uint32_t b;
    if (Get(c, &b) != AOK) return LDFMT;
    int w = c->width;
    bool has_first = false;
    switch (b) {
    case CODE_W4:
    case CODE_W2:
    case CODE_W1:
        if (no_width) return LDFMT;
        w = b == CODE_W4 ? 4 : b == CODE_W2 ? 2 : 1;
        // The new width stays in force for the following values, as it does in Emit.
        c->width = w;
        break;
    case CODE_RUN2:
    case CODE_RUN1:
    case CODE_REPEAT: {
        uint32_t n = 1;
        if (b == CODE_RUN1 && Get(c, &n) != AOK) return LDFMT;
        if (b == CODE_RUN2 && Get_long_count(c, CODE_RUN2, left, &n) != AOK) return LDFMT;
        // The bound keeps a run from reaching beyond the values still expected. The count stored
        // next is one less because this call already delivers the first repeat.
        if (n == 0 || n > left) return LDFMT;
        c->run_count = n - 1;
        *out = c->prev_value;
        return AOK;
    }
    // The width stays as it is; the escape just makes the next byte count as part of the number.
    case CODE_ESCAPE: break;
    default: has_first = true; break;
    }
    uint32_t q = 0;
    if (has_first) {
        uint32_t rest = 0;
        if (w > 1 && Get_n(c, w - 1, &rest) != AOK) return LDFMT;
        // The byte already read is the highest one of the number, so it is shifted above the w - 1
        // bytes that follow.
        q = (b << (8 * (w - 1))) | rest;
    } else if (Get_n(c, w, &q) != AOK) {
        return LDFMT;
    }
    if (diff) {
        // Narrow differences are sign-extended before the addition: C4 becomes -60, and with a
        // previous value of 100 the result is 40.
        if (w == 1) q = uint32_t(int32_t(int8_t(q)));
        else if (w == 2) q = uint32_t(int32_t(int16_t(q)));
        q += uint32_t(c->prev_value);
    }
    c->prev_value = int32_t(q);
    *out = int32_t(q);
    return AOK;
}

// Moves the unread tail in front of the buffer and asks for the next block.
int Carry(xfer_ctx* c)
{
    // The unread bytes end up directly before buffer[0], so the next block, written at the
    // buffer's start, continues them without a gap. The caller must therefore provide XFER_CARRY
    // writable bytes in front of the buffer.
    const int32_t n = c->data_end - c->position;
    if (n < 0 || n > XFER_CARRY) return LDFMT;
    std::memmove(c->buffer - n, c->buffer + c->position, size_t(n));
    c->position = -n;
    c->data_end = c->block_length;
    return MORE;
}

int Read_header(xfer_ctx* c)
{
    // The header must lie completely inside the first block; it is not put together from two.
    if (c->position < 0 || c->position + XFER_HEADER_SIZE > c->data_end) return LDFMT;
    const uint8_t* h = c->buffer + c->position;
    if (h[0] != XFER_FORMAT || h[1] > 5) return LDFMT;
    if (h[8] < 1 || h[8] > 12 || h[9] < 1 || h[9] > 31 || h[10] > 99 || h[11] > 23 || h[12] > 59)
        return LDFMT;
    version_info info;
    Db_version_info(&info, -1, int32_t(get_u32be(h + 4)));
    if (info.number < 0 || info.number > 99999 || info.ext_number < 0 || info.ext_number > 999999)
        return LDFMT;
    // The copy is kept because Db_load hands these bytes on when it is forwarding.
    std::memcpy(c->header, h, XFER_HEADER_SIZE);
    c->position += XFER_HEADER_SIZE;
    c->kind = h[1];
    c->record_count = get_u16be(h + 2);
    c->version = info.number;
    c->ext_version = info.ext_number;
    return AOK;
}

int Read_record_byte(xfer_ctx* c)
{
    uint32_t b;
    if (Get(c, &b) != AOK) return LDFMT;
    const int form = int(b >> 6);
    uint32_t d = 0;
    int32_t pnum = c->received_pnum;
    if (form == 0) {
        if (Get(c, &d) != AOK) return LDFMT;
        // Two zero bytes end the stream. A zero distance with any class or shape bits set is
        // malformed.
        if (d == 0) {
            if (b != 0) return LDFMT;
            c->last_block_length = c->position;
            c->state = XFER_ST_END;
            return XFER_FINISHED;
        }
        pnum += int32_t(d);
    } else if (form == 1) {
        pnum += 1;
    } else if (form == 2) {
        pnum += 2;
    } else {
        if (Get_n(c, 2, &d) != AOK) return LDFMT;
        pnum = int32_t(d);
    }
    if (pnum > 0xFFFF) return LDFMT;
    c->received_pnum = pnum;
    c->record_class = int((b >> 4) & 3);
    // Class 3 gets placeholders here, as Read_detail has yet to find out whether the record is
    // text or raw and how large its elements are.
    static const int8_t storage_of[4] = {DB_BYTE, DB_LONG, DB_FLOAT, -1};
    static const int8_t esize_of[4] = {1, 4, 4, 0};
    c->storage = storage_of[c->record_class];
    c->esize = esize_of[c->record_class];
    const int shape = int(b & 15);
    c->shape_countdown = 0;
    c->dim_count = 0;
    if (shape >= 1 && shape <= 3) {
        // The entry is pushed before its counts are known, at the same point where the sender
        // pushes the finished shape. Read_detail then fills shapes[0], and the zeros mark the
        // unused dimensions.
        const uint16_t zero[3] = {0, 0, 0};
        Cache_push(c, zero);
        c->dim_count = shape;
        c->shape_countdown = shape;
    } else if (shape >= 4) {
        const int i = shape - 4;
        // The stream can name only shapes already received, so an empty cache position is refused.
        if (i >= c->shape_count) return LDFMT;
        Cache_to_front(c, i);
        while (c->dim_count < 3 && c->shapes[0][c->dim_count]) ++c->dim_count;
    }
    c->width = 1;
    c->detail_step = 0;
    c->state = XFER_ST_DETAIL;
    return AOK;
}

// The shape part and the element-size part; AOK when complete, MORE at the block's end.
int Read_detail(xfer_ctx* c)
{
    while (c->shape_countdown > 0) {
        // Progress is kept in shape_countdown and detail_step, so the next call resumes at the
        // same number.
        if (c->position >= c->limit) return Carry(c);
        int32_t v;
        // A run may reach on into the element-size part.
        const uint32_t left = uint32_t(c->shape_countdown) + (c->record_class == 3 ? 2 : 0);
        if (Read_value(c, false, left, false, &v) != AOK) return LDFMT;
        if (v <= 0 || v > 65535) return LDFMT;
        // The counts arrive last dimension first, matching the order in which Db_save sends them.
        c->shapes[0][c->shape_countdown - 1] = uint16_t(v);
        --c->shape_countdown;
    }
    if (c->record_class == 3) {
        while (c->detail_step < 2) {
            if (c->position >= c->limit) return Carry(c);
            int32_t v;
            const uint32_t left = c->detail_step == 0 ? 2 : 1;
            if (Read_value(c, false, left, false, &v) != AOK) return LDFMT;
            // A text element has at least 2 bytes, so a first number of 2 or more is a text size
            // and a smaller one announces raw, with its size next. A text of 20 bytes sends 20; a
            // raw element of 12 bytes sends 0 and 12.
            if (c->detail_step == 0 && v >= 2) {
                c->storage = DB_TEXT;
                c->esize = v;
                c->detail_step = 2;
            } else if (c->detail_step == 0) {
                c->storage = DB_RAW;
                c->detail_step = 1;
            } else {
                c->esize = v;
                c->detail_step = 2;
            }
        }
        // This bound also protects c->elem, which Read_values fills by position up to esize.
        if (c->esize < 1 || c->esize > XFER_ELEMENT_MAX) return LDFMT;
    }
    // The sender closes its run at the end of this part, and prev_value is reset below, so a run
    // left over here cannot belong to a sound stream.
    if (c->run_count) return LDFMT;
    uint64_t n = 1;
    for (int d = 0; d < 3; ++d) {
        c->recv_counts[d] = d < c->dim_count ? c->shapes[0][d] : 0;
        if (d < c->dim_count) n *= c->recv_counts[d];
    }
    if (n > XFER_MAX_ELEMENTS) return LDFMT;
    c->elements_left = uint32_t(n);
    c->width = 1;
    // The sender resets its previous value at the same point. A record that begins with 0
    // therefore begins with a run.
    c->prev_value = 0;
    c->elem_bytes_left = 0;
    c->elem_pos = 0;
    c->value_offset = 0;
    for (int d = 0; d < 3; ++d) c->cur_idx[d] = 0;
    return AOK;
}

// The previous element stays in the stream's order; the applied copy is turned back to the
// machine's order.
int Complete_element(xfer_ctx* c)
{
    // The copy has to be taken before the fields are turned. Otherwise a repeat would start from
    // machine order and be turned a second time.
    std::memcpy(c->prev_elem, c->elem, sizeof c->elem);
    c->prev_elem_size = c->esize;
    c->elem_bytes_left = 0;
    if (c->raw_layout) Swap_record_fields(c->elem, static_cast<const raw_layout*>(c->raw_layout));
    // Text and raw data reach Load_value through c->elem, so the value argument is just 0 here.
    const int st = Load_value(c, 0);
    --c->elements_left;
    return st;
}

// Values of the current record; AOK when the record is complete, MORE at the block's end.
int Read_values(xfer_ctx* c)
{
    // Must match the sender's choice: integers and floats travel as differences, bytes, text and
    // raw data as absolute values.
    const bool diff = c->record_class == 1 || c->record_class == 2;
    while (c->elements_left > 0) {
        if (c->record_class != 3) {
            if (c->position >= c->limit && !c->run_count) return Carry(c);
            int32_t v;
            if (Read_value(c, diff, c->elements_left, false, &v) != AOK) return LDFMT;
            if (Load_value(c, v) != AOK) return LDFMT;
            --c->elements_left;
            continue;
        }
        if (c->elem_bytes_left == 0) {
            // Each repeat starts again from prev_elem, because Complete_element may have changed
            // the order of the fields in c->elem.
            if (c->elem_run_count) {
                --c->elem_run_count;
                std::memcpy(c->elem, c->prev_elem, sizeof c->elem);
                c->elem_bytes_left = 1;  // so that Complete_element sees a whole element
                if (Complete_element(c) != AOK) return LDFMT;
                continue;
            }
            if (c->position >= c->limit) return Carry(c);
            // Between elements the width codes mean element runs. An element whose own first byte
            // looks like one has an escape in front, so it does not match here.
            if (!c->run_count && c->position < c->data_end) {
                const uint8_t b = c->buffer[c->position];
                if (b == CODE_W1 || b == CODE_W2 || b == CODE_W4) {
                    ++c->position;
                    uint32_t n = 1;
                    if (b == CODE_W2 && Get(c, &n) != AOK) return LDFMT;
                    if (b == CODE_W4 && Get_long_count(c, CODE_W4, c->elements_left, &n) != AOK)
                        return LDFMT;
                    // A run needs a previous element to repeat and may not exceed what the record
                    // still lacks.
                    if (n == 0 || n > c->elements_left || c->prev_elem_size == 0) return LDFMT;
                    c->elem_run_count = n;
                    continue;
                }
            }
            std::memset(c->elem, 0, sizeof c->elem);
            c->elem_pos = 0;
            // On this side the field is a flag for an element in progress. It is not counted down
            // and stays set until Complete_element clears it, so an element can continue in the
            // next block.
            c->elem_bytes_left = c->esize;
        }
        if (c->position >= c->limit && !c->run_count) return Carry(c);
        int32_t v;
        // A value run may extend over the following elements, so the bound is all bytes the record
        // can still hold, capped at 32 bits.
        const uint64_t room = uint64_t(c->elements_left) * uint64_t(c->esize);
        const uint32_t left = room > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(room);
        if (Read_value(c, false, left, true, &v) != AOK) return LDFMT;
        c->elem[c->elem_pos++] = uint8_t(v);
        // Mirrors Load_element: a text ends with its zero or after esize - 1 characters, whose
        // last byte then remains zero from the memset.
        const bool text_end = c->storage == DB_TEXT && (v == 0 || c->elem_pos >= c->esize - 1);
        const bool raw_end = c->storage == DB_RAW && c->elem_pos >= c->esize;
        if ((text_end || raw_end) && Complete_element(c) != AOK) return LDFMT;
    }
    return AOK;
}

}  // namespace

// A binary search, so the renames must be sorted in ascending order of the old number. The answer
// is the new number as stored, or -1 when the number is not listed.
int Xfer_renamed(const xfer_ctx* ctx, int pnum)
{
    int lo = 0, hi = ctx->rename_count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int old = ctx->renames[mid][0];
        if (old == pnum) return ctx->renames[mid][1];
        if (old < pnum) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

int Db_prepare_to_save(xfer_ctx* ctx, uint8_t* buffer, int32_t block_length, int kind,
                       const void* argument)
{
    if (!ctx || !buffer || block_length < XFER_MIN_BLOCK) return BUFLEN;
    if (kind < 0 || kind > XFER_KIND_FORWARD) return CRITER;
    // The type behind argument depends on kind: an optional version_info for an image, an optional
    // 4-byte threshold for changes, a counted number list, or the xfer_record for forwarding.
    xfer_record* keep_forward = kind == XFER_KIND_FORWARD ? (xfer_record*)argument : nullptr;
    if (kind == XFER_KIND_FORWARD && !keep_forward) return CRITER;
    std::memset(ctx, 0, sizeof *ctx);
    ctx->buffer = buffer;
    ctx->block_length = block_length;
    // The sender fills the whole block, whereas the receiver's limit lies XFER_CARRY before the
    // end.
    ctx->limit = block_length;
    ctx->data_end = block_length;
    ctx->kind = kind;
    ctx->criteria = 255;
    ctx->pidx = -1;
    ctx->version = ctx->ext_version = XFER_SOFTWARE_VERSION;
    ctx->forward = keep_forward;
    int32_t count = 0;
    switch (kind) {
    case XFER_KIND_IMAGE: {
        const version_info* info = static_cast<const version_info*>(argument);
        if (info) {
            ctx->version = info->number;
            ctx->ext_version = info->ext_number;
        }
        for (int p = 0; p < PARAM_COUNT; ++p)
            ctx->selection[p] = pdef[p].cls[0] != 'R' && pdef[p].cls[0] != 'V';
        // Has to come before the counting loop, since Stored_selected looks up each number among
        // the renames.
        Db_xfer_old_renames(ctx);
        stored_layout s;
        if (!Read_stored_layout(&s)) return LDFMT;
        // A trial pass over the image: the header carries the record count and so needs it before
        // the first record is sent, and a damaged record is refused before any output exists.
        for (int k = 0; k < s.count; ++k) {
            if (!Stored_selected(ctx, s, k)) continue;
            send_rec r;
            if (!Stored_record(s, k, &r)) return LDFMT;
            ++count;
        }
        break;
    }
    case XFER_KIND_CHANGES:
        if (argument) std::memcpy(&ctx->threshold, argument, 4);
        [[fallthrough]];
    case XFER_KIND_DATABASE:
    case XFER_KIND_ALL:
        // Counts with the same test Next_record uses later, so that the number in the header
        // agrees with the records sent.
        for (int p = 0; p < PARAM_COUNT; ++p) count += Kind_selects(ctx, p);
        break;
    case XFER_KIND_LIST: {
        const uint16_t* list = static_cast<const uint16_t*>(argument);
        if (!list || list[0] == 0 || list[0] == 0xFFFF) return LSTLEN;
        for (int i = 1; i <= list[0]; ++i) {
            if (Db_pidx(list[i]) < 0) return PNUM;
            // Strictly ascending order also rules out duplicates.
            if (i > 1 && list[i] <= list[i - 1]) return LSTORD;
        }
        // The list is not copied, so the caller must keep it unchanged until the stream is
        // finished.
        ctx->list = list;
        count = list[0];
        break;
    }
    default:
        Db_xfer_old_renames(ctx);
        // The number of forwarded records is not known in advance; PARAM_COUNT is the upper bound.
        count = PARAM_COUNT;
        break;
    }
    ctx->record_count = count;
    ctx->records_left = count;
    ctx->state = XFER_ST_HEADER;
    return AOK;
}

int Db_save(xfer_ctx* c)
{
    if (!c || !c->buffer) return BUFLEN;
    // The caller has taken the full block by now, and what was written beyond the limit opens the
    // next one. With a limit of 1000 and a position of 1004, 4 bytes move to the front and the
    // position becomes 4.
    if (c->position >= c->limit) {
        const int32_t n = c->position - c->limit;
        std::memmove(c->buffer, c->buffer + c->limit, size_t(n));
        c->position = n;
    }
    for (;;) {
        switch (c->state) {
        case XFER_ST_HEADER:
            Reset_coder(c);
            c->pnum = 999;
            // When forwarding, the caller supplies the header in the record's values first. The
            // answer XFER_FORWARDED then tells it to put the first real record there.
            if (c->forward) {
                if (!c->forward->values || c->forward->capacity < XFER_HEADER_SIZE) return LDFMT;
                std::memcpy(c->buffer + c->position, c->forward->values, XFER_HEADER_SIZE);
                c->position += XFER_HEADER_SIZE;
                c->state = XFER_ST_RECORD;
                return XFER_FORWARDED;
            }
            Write_header(c);
            c->state = XFER_ST_RECORD;
            break;
        case XFER_ST_RECORD: {
            // The limit is tested before Next_record, which advances the cursor; leaving after it
            // would lose the record.
            if (c->position >= c->limit) return XFER_BLOCK;
            send_rec r;
            if (c->records_left <= 0 || !Next_record(c, &r)) {
                // These two zeros are the end mark that Read_record_byte recognises.
                Put(c, 0);
                Put(c, 0);
                c->state = XFER_ST_END;
                break;
            }
            Begin_send_record(c, r);
            break;
        }
        case XFER_ST_DETAIL:
            while (c->shape_countdown > 0) {
                if (c->position >= c->limit) return XFER_BLOCK;
                Emit(c, c->recv_counts[c->shape_countdown - 1], false);
                --c->shape_countdown;
            }
            // One test covers both numbers of a raw element size. No state remembers a
            // half-written size, so leaving between them would send the first number twice.
            if (c->position >= c->limit) return XFER_BLOCK;
            if (c->storage == DB_TEXT) Emit(c, c->esize, false);
            if (c->storage == DB_RAW) {
                Emit(c, 0, false);
                Emit(c, c->esize, false);
            }
            c->width = 1;
            // The run must be written while it still refers to the old previous value, hence
            // before the reset to 0.
            Flush_run(c);
            c->prev_value = 0;
            c->value_offset = 0;
            c->elem_bytes_left = 0;
            c->state = XFER_ST_VALUES;
            break;
        case XFER_ST_VALUES: {
            const bool text = c->storage == DB_TEXT || c->storage == DB_RAW;
            const bool diff = !text && c->storage != DB_BYTE;
            for (;;) {
                // Everything needed to resume is in the context, so a block may end between any
                // two values or between two bytes of an element.
                if (c->position >= c->limit) return XFER_BLOCK;
                if (c->elem_bytes_left > 0) {
                    Emit(c, c->elem[c->elem_pos++], false);
                    // Closing the run with the element leaves none open at the next element's
                    // start, where the receiver accepts element-run codes only if no value run is
                    // pending.
                    if (--c->elem_bytes_left == 0) Flush_run(c);
                    continue;
                }
                if (c->elements_left == 0) break;
                const uint32_t i = c->value_offset++;
                --c->elements_left;
                if (!text) {
                    Emit(c, Numeric_element(c, i), diff);
                    continue;
                }
                const int bytes = Load_element(c, i);
                // The size is compared as well as the bytes, because the zero padding can make
                // elements of different sizes look alike.
                if (c->prev_elem_size == c->esize &&
                    std::memcmp(c->prev_elem, c->elem, sizeof c->elem) == 0) {
                    ++c->elem_run_count;
                    continue;
                }
                // The repeats refer to the old prev_elem, so they have to be written before it is
                // replaced.
                Flush_elem_run(c);
                std::memcpy(c->prev_elem, c->elem, sizeof c->elem);
                c->prev_elem_size = c->esize;
                c->elem_pos = 0;
                c->elem_bytes_left = bytes;
            }
            Flush_run(c);
            // Element runs do not cross records: the receiver bounds them by the elements left in
            // the current one.
            Flush_elem_run(c);
            --c->records_left;
            c->state = XFER_ST_RECORD;
            if (c->kind == XFER_KIND_FORWARD) return XFER_FORWARDED;
            break;
        }
        case XFER_ST_END:
            // If the end mark fills the block exactly, this answers XFER_BLOCK first, and the next
            // call finishes with a last block length of 0.
            if (c->position < c->limit) {
                c->last_block_length = c->position;
                return XFER_FINISHED;
            }
            return XFER_BLOCK;
        default: return LDFMT;
        }
    }
}

int Db_prepare_to_load(xfer_ctx* ctx, uint8_t* buffer, int32_t block_length, int criteria)
{
    if (!ctx || !buffer || block_length < XFER_MIN_BLOCK) return BUFLEN;
    if (criteria < 0 || criteria > 5) return CRITER;
    std::memset(ctx, 0, sizeof *ctx);
    ctx->buffer = buffer;
    ctx->block_length = block_length;
    ctx->data_end = block_length;
    // The receiver starts no new step within the last XFER_CARRY bytes of a block. A step begun
    // before the limit thus has that many further bytes at hand, and what remains unread at the
    // limit fits into the carry area.
    ctx->limit = block_length - XFER_CARRY;
    ctx->state = XFER_ST_HEADER;
    ctx->pidx = -1;
    ctx->received_pnum = 999;
    ctx->criteria = criteria;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const char kind = pdef[p].cls[0];
        const bool wanted = kind != 'R' && kind != 'V';
        if (criteria == 0) ctx->selection[p] = wanted;
        // Under criteria 1, class H records are marked 2 instead of 1, and those with L as second
        // letter are left out. For the criteria above 1 the selection stays all zero here.
        if (criteria == 1) ctx->selection[p] = kind == 'H' ? 2 : (wanted && pdef[p].cls[1] != 'L');
    }
    return AOK;
}

int Db_load(xfer_ctx* c)
{
    if (!c || !c->buffer) return LDFMT;
    for (;;) {
        switch (c->state) {
        case XFER_ST_HEADER: {
            if (Read_header(c) != AOK) return LDFMT;
            const int st = Load_start(c);
            if (st != AOK) return st;
            Reset_coder(c);
            c->received_pnum = 999;
            c->state = XFER_ST_RECORD;
            // Db_prepare_to_load clears the context, so a caller that forwards must set this
            // pointer afterwards. The header is handed over on its own, before any record.
            if (c->forward) {
                if (!c->forward->values || c->forward->capacity < XFER_HEADER_SIZE) return LDFMT;
                std::memcpy(c->forward->values, c->header, XFER_HEADER_SIZE);
                return XFER_FORWARDED;
            }
            break;
        }
        case XFER_ST_RECORD: {
            if (c->position >= c->limit) {
                const int carried = Carry(c);
                return carried == MORE ? XFER_BLOCK : carried;
            }
            const int st = Read_record_byte(c);
            if (st == XFER_FINISHED) {
                Load_finish(c);
                return XFER_FINISHED;
            }
            if (st != AOK) return LDFMT;
            break;
        }
        case XFER_ST_DETAIL: {
            const int st = Read_detail(c);
            if (st == MORE) return XFER_BLOCK;
            if (st != AOK) return st;
            if (Load_begin_record(c) != AOK) return LDFMT;
            // Load_begin_record may leave no accepted index. The layout is then looked up by the
            // number as received, so that raw fields are still turned when that number is defined
            // here.
            c->raw_layout = Layout_for(c->pidx >= 0 ? c->pidx : Db_pidx(c->received_pnum),
                                       c->storage, c->esize);
            c->state = XFER_ST_VALUES;
            break;
        }
        case XFER_ST_VALUES: {
            const int st = Read_values(c);
            if (st == MORE) return XFER_BLOCK;
            if (st != AOK) return st;
            if (Load_end_record(c) != AOK) return LDFMT;
            c->state = XFER_ST_RECORD;
            // A record whose pnum is 0 is not handed over; the loop simply goes on with the next
            // one.
            if (c->forward && c->pnum != 0) return XFER_FORWARDED;
            break;
        }
        case XFER_ST_END: return XFER_FINISHED;
        default: return LDFMT;
        }
    }
}

int Db_load_flush(xfer_ctx* ctx)
{
    if (!ctx) return LDFMT;
    // With data_end at 0 only the bytes carried in front of the buffer can still be read. That
    // suffices when the end mark is among them.
    ctx->data_end = 0;
    const int st = Db_load(ctx);
    // Nothing more will come: a load still waiting for bytes is incomplete.
    return st == XFER_BLOCK ? LDFMT : st;
}

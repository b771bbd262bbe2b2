// Object-control records and the release-level record.
//
// Append_octl loads the caller's value into a work value (a wide integer, a float, or for text
// and raw values a byte buffer as large as any element), applies the temperature forms and the
// scale, converts to the object's wire type and writes id and value bytes in host order. Every
// size comes from the object list and the definition table and is checked against the payload
// limit before a byte is written.
#include "network/nodes/octl.h"

#include <cmath>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "kernel/shell.h"
#include "network/nodes/node_types.h"

namespace {

// Element sizes are one byte wide, so no object's value is larger than this.
constexpr int WORK_BYTES = 256;

enum class Work_kind { integer, floating, bytes };

struct work_value {
    Work_kind kind;
    int64_t i;
    double f;
    uint8_t bytes[WORK_BYTES];
};

const octl_object* Object_of(const node_type_rec* nt, int index)
{
    if (!nt || !nt->objects || index < 0 || index >= nt->object_count) return nullptr;
    return &nt->objects[index];
}

bool Is_16bit_form(uint8_t wire)
{
    return wire == OCTL_WIRE_WORD || wire == OCTL_WIRE_SWORD ||
           (wire >= OCTL_WIRE_WORD_A && wire <= OCTL_WIRE_DIFF_C);
}

// Nearest integer, halves away from zero; out-of-range values saturate so the conversion is
// always defined, and only the low bytes the wire type keeps are used afterwards.
int64_t Round_half_away(double v)
{
    if (std::isnan(v)) return 0;
    const double r = std::trunc(v < 0 ? v - 0.5 : v + 0.5);
    if (r >= 9.2e18) return INT64_MAX;
    if (r <= -9.2e18) return INT64_MIN;
    return int64_t(r);
}

void Refuse(int source_type, int at, int node_type, int object_index)
{
    PcPrintf("Append_octl() ERROR:  dtype=%d, datidx=%d, ntype=%d, oidx=%d\n", source_type, at,
             node_type, object_index);
}

// Puts the work value into out in the wire type's host-order form; for text it also returns
// the shortened size (text length + 1).
int Materialise(work_value& w, uint8_t wire, int size, uint8_t* out)
{
    std::memset(out, 0, WORK_BYTES);
    const int64_t as_int = w.kind == Work_kind::floating ? Round_half_away(w.f) : w.i;
    if (w.kind != Work_kind::bytes && wire == OCTL_WIRE_BYTE) {
        out[0] = uint8_t(uint64_t(as_int));
    } else if (w.kind != Work_kind::bytes && Is_16bit_form(wire)) {
        const uint16_t v = uint16_t(uint64_t(as_int));
        std::memcpy(out, &v, sizeof v);
    } else if (w.kind != Work_kind::bytes && wire == OCTL_WIRE_LONG) {
        const uint32_t v = uint32_t(uint64_t(as_int));
        std::memcpy(out, &v, sizeof v);
    } else if (w.kind != Work_kind::bytes && wire == OCTL_WIRE_FLOAT) {
        const float v = w.kind == Work_kind::floating ? float(w.f) : float(w.i);
        std::memcpy(out, &v, sizeof v);
    } else if (w.kind == Work_kind::bytes) {
        std::memcpy(out, w.bytes, WORK_BYTES);
    } else if (w.kind == Work_kind::floating) {
        const float v = float(w.f);
        std::memcpy(out, &v, sizeof v);
    } else {
        const uint32_t v = uint32_t(uint64_t(w.i));
        std::memcpy(out, &v, sizeof v);
    }
    if (wire == OCTL_WIRE_TEXT) {
        out[size - 1] = 0;
        size = int(std::strlen(reinterpret_cast<const char*>(out))) + 1;
    }
    return size;
}

}  // namespace

int Octl_object_size(int node_type, int object_index)
{
    const node_type_rec* nt = Node_type(node_type);
    const octl_object* obj = Object_of(nt, object_index);
    if (!obj) return -1;
    switch (obj->wire_type) {
    case OCTL_WIRE_BYTE: return 1;
    case OCTL_WIRE_FLOAT:
    case OCTL_WIRE_LONG: return 4;
    case OCTL_WIRE_TEXT:
    case OCTL_WIRE_RAW: {
        const int pnum = obj->pnum ? obj->pnum : nt->first_pnum + object_index;
        const int pidx = Db_pidx(pnum);
        if (pidx < 0 || pdef[pidx].esize == 0) return -1;
        return pdef[pidx].esize;
    }
    default: return Is_16bit_form(obj->wire_type) ? 2 : -1;
    }
}

namespace {

bool Escaped_id(int node_type, int object_index) { return node_type == NODE_TYPE_RTC && object_index >= 254; }

int Id_length(int node_type, int object_index)
{
    return node_type == NODE_TYPE_QMC || Escaped_id(node_type, object_index) ? 2 : 1;
}

int Value_size(int node_type, int object_index)
{
    return node_type == NODE_TYPE_QMC ? 2 : Octl_object_size(node_type, object_index);
}

}  // namespace

int Octl_record_size(int node_type, int object_index)
{
    const int size = Value_size(node_type, object_index);
    return size < 1 ? -1 : Id_length(node_type, object_index) + size;
}

uint8_t Append_octl(int source_type, uint8_t* buf, uint8_t at, int node_type, int object_index,
                    const void* value)
{
    const bool qmc = node_type == NODE_TYPE_QMC;
    const bool escaped = Escaped_id(node_type, object_index);
    const int id_len = Id_length(node_type, object_index);
    const int limit = qmc ? OCTL_PAYLOAD_LIMIT_QMC : OCTL_PAYLOAD_LIMIT;
    const node_type_rec* nt = Node_type(node_type);
    const octl_object* obj = Object_of(nt, object_index);
    int size = Value_size(node_type, object_index);

    // The escape form carries the index above 254 in one byte.
    const bool id_fits = !escaped || object_index - 254 <= 255;
    if (size < 1 || source_type < 0 || source_type > 6 || !obj || !id_fits || !buf || !value ||
        at + id_len + size > limit) {
        Refuse(source_type, at, node_type, object_index);
        return at;
    }

    static work_value w;
    w.kind = Work_kind::integer;
    w.i = 0;
    w.f = 0;
    std::memset(w.bytes, 0, sizeof w.bytes);
    const uint8_t wire = obj->wire_type;

    if (source_type == 6) {
        // Already in the wire type: the bytes go out as they are, unscaled and unconverted.
        w.kind = Work_kind::bytes;
        std::memcpy(w.bytes, value, size_t(size));
    } else {
        switch (source_type) {
        case 0: w.i = *static_cast<const uint8_t*>(value); break;
        case 1: {
            uint16_t v;
            std::memcpy(&v, value, sizeof v);
            w.i = v;
            break;
        }
        case 3: {
            int16_t v;
            std::memcpy(&v, value, sizeof v);
            w.i = v;
            break;
        }
        case 4: {
            int32_t v;
            std::memcpy(&v, value, sizeof v);
            w.i = v;
            break;
        }
        case 2: {
            float v;
            std::memcpy(&v, value, sizeof v);
            w.kind = Work_kind::floating;
            w.f = v;
            break;
        }
        default:
            // Text and raw values are as long as the object, whatever that is.
            w.kind = Work_kind::bytes;
            std::memcpy(w.bytes, value, size_t(size));
            break;
        }
        if ((wire == OCTL_WIRE_TEMP_C || wire == OCTL_WIRE_DIFF_C) && w.kind != Work_kind::bytes) {
            if (w.kind == Work_kind::integer) w.f = double(w.i);
            w.kind = Work_kind::floating;
            w.f = wire == OCTL_WIRE_TEMP_C ? (w.f - 32.0) / 1.8 : w.f / 1.8;
        }
        if (obj->scale > 1) {
            if (w.kind == Work_kind::floating) w.f *= obj->scale;
            else if (w.kind == Work_kind::integer) w.i *= obj->scale;
        }
    }

    static uint8_t out[WORK_BYTES];
    size = Materialise(w, wire, size, out);

    uint8_t* p = buf + at;
    if (qmc) {
        p[0] = obj->id[0];
        p[1] = obj->id[1];
    } else if (escaped) {
        p[0] = 254;
        p[1] = uint8_t(object_index - 254);
    } else {
        p[0] = obj->id[0];
    }
    std::memcpy(p + id_len, out, size_t(size));
    return uint8_t(at + id_len + size);
}

uint8_t Append_octl_long(uint8_t* buf, uint8_t at, int node_type, int object_index, int32_t value)
{
    return Append_octl(4, buf, at, node_type, object_index, &value);
}

uint8_t Append_octl_float(uint8_t* buf, uint8_t at, int node_type, int object_index, float value)
{
    return Append_octl(2, buf, at, node_type, object_index, &value);
}

uint8_t Append_octl_raw(uint8_t* buf, uint8_t at, int node_type, int object_index,
                        const void* value)
{
    return Append_octl(5, buf, at, node_type, object_index, value);
}

uint8_t Append_octl_native(uint8_t* buf, uint8_t at, int node_type, int object_index,
                           const void* value)
{
    return Append_octl(6, buf, at, node_type, object_index, value);
}

int Pack_release_levels(uint8_t* buf)
{
    uint16_t level = 0;
    int32_t created = 0;
    int32_t first_gateway = 0;
    uint8_t node_id[6] = {};
    Db_getw(&level, quik_rl_38);
    Db_geti(&created, quik_new_db_time);
    Db_geti(&first_gateway, quik_first_47_time);
    Db_getb(node_id, quik_38_neuron_id, ALL);
    std::memcpy(buf, &level, 2);
    std::memcpy(buf + 2, &created, 4);
    std::memcpy(buf + 6, &first_gateway, 4);
    std::memcpy(buf + 10, node_id, 6);
    return RELEASE_LEVEL_SIZE;
}

// The least form of the default values: each record is filled from its definition record's
// default (through its default function where it has one), element by element in storage
// order, or in one fill when the element image is one repeated byte. The default functions
// themselves and the callers of the start-up and clear come with the defaults module, which
// replaces this file.
#include <cstring>

#include "Database/converters.h"
#include "Database/defaults.h"
#include "Database/pdef.h"
#include "kernel/system.h"

namespace {

constexpr uint32_t MAX_ELEMENT = 64;

// The element image of a default value in its storage type.
void Build_image(const pdef_rec& r, intptr_t value, const uint8_t* bytes, uint8_t* image)
{
    const uint32_t e = r.esize;
    switch (r.storage) {
    case DB_TEXT:
        std::memcpy(image, bytes, e);
        image[e - 1] = 0;
        break;
    case DB_RAW: std::memcpy(image, bytes, e); break;
    default: {
        const int32_t v = int32_t(value);
        std::memcpy(image, &v, e <= 4 ? e : 4);
        break;
    }
    }
}

bool Is_tracked(int pidx)
{
    const uint8_t* prl = pdef[Db_pidx(quik_prl)].value + pidx * 2;
    return prl[0] != 0 || prl[1] != 0;
}

}  // namespace

void Db_default_pidx(int pidx, int count)
{
    if (pidx < 0 || pidx >= PARAM_COUNT) return;
    const pdef_rec& r = pdef[pidx];
    const uint32_t e = r.esize;
    if (e == 0 || e > MAX_ELEMENT) return;
    const uint32_t n = Pdef_element_count(pidx);
    bool counting = count && Is_tracked(pidx);
    bool changed = false;
    uint8_t fill[MAX_ELEMENT];
    std::memset(fill, r.dflt & 0xFF, e);
    if (r.storage == DB_TEXT) fill[e - 1] = 0;
    uint8_t image[MAX_ELEMENT];
    const param_default_func func = Db_default_func(pidx);

    if (func) {
        dimension_list list;
        std::memset(&list, 0, sizeof list);
        int32_t idx[3] = {1, 1, 1};
        for (uint32_t k = 0; k < n; ++k) {
            for (int d = 0; d < r.dim_count; ++d) list.index[r.dim_ids[d]] = idx[d];
            uint8_t bytes[MAX_ELEMENT];
            std::memcpy(bytes, fill, e);
            param_change_ctx ctx{};
            ctx.pnum = r.pnum;
            ctx.pidx = pidx;
            ctx.dims = &list;
            const bool numeric = r.storage != DB_TEXT && r.storage != DB_RAW;
            ctx.value = numeric ? intptr_t(r.dflt) : reinterpret_cast<intptr_t>(bytes);
            func(&ctx);
            Build_image(r, ctx.value, bytes, image);
            uint8_t* at = r.value + k * e;
            if (counting && !changed && std::memcmp(at, image, e) != 0) changed = true;
            std::memcpy(at, image, e);
            for (int d = r.dim_count - 1; d >= 0; --d) {
                if (idx[d] < dim_table[r.dim_ids[d]].count) {
                    ++idx[d];
                    break;
                }
                idx[d] = 1;
            }
        }
    } else {
        Build_image(r, r.dflt, fill, image);
        if (r.storage == DB_TEXT && (r.dflt & 0xFF) == 0) std::memset(image, 0, e);
        bool one_byte = true;
        for (uint32_t i = 1; i < e; ++i) one_byte = one_byte && image[i] == image[0];
        if (!counting && one_byte) {
            std::memset(r.value, image[0], size_t(n) * e);
        } else {
            for (uint32_t k = 0; k < n; ++k) {
                uint8_t* at = r.value + k * e;
                if (counting && !changed && std::memcmp(at, image, e) != 0) changed = true;
                std::memcpy(at, image, e);
            }
        }
    }
    if (counting && changed) Db_count_change(r.pnum);
}

void Db_default_pnum(int pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx >= 0) Db_default_pidx(pidx, unit_type == UNIT_CONTROLLER);
}

void Db_default_prefix(const char* prefix)
{
    if (!prefix) return;
    const size_t len = std::strlen(prefix);
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (pdef[pidx].cls[0] == 'H') continue;
        if (std::strncmp(Pdef_name(pidx), prefix, len) == 0)
            Db_default_pidx(pidx, unit_type == UNIT_CONTROLLER);
    }
}

void Db_fill_defaults()
{
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) Db_default_pidx(pidx, 0);
}

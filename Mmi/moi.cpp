// The object-id space, its names, and the one-time build of the name table and the cell-code
// map.
//
// Name parts come from pools of consecutive NUL-terminated texts, one per kind: the phrase
// names from the compiled phrase data, the function, icon and list names from the generated
// name data, and the screen names from "%02d_%04d" of each screen's group and number, written
// into an 8-byte slot per screen. Name_to_moi walks the pool of the name's kind in id order,
// so it works before the table is built (the phrase reader needs it during the build).
#include "Mmi/moi.h"

#include <cstdio>
#include <cstring>

#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "Mmi/screen_numbers.h"
#include "text/lcd_charset.h"
#include "Mmi/moi_names.h"
#include "text/phrase_source.h"
#include "text/phrases.h"

const Moi_range moi_ranges[MOI_KINDS] = {
    {0, 1, ""},
    {FIRST_FPH, COUNT_FPH, "FPH_"}, {FIRST_MPH, COUNT_MPH, "MPH_"},
    {FIRST_VIF, COUNT_VIF, "VIF_"}, {FIRST_GEF, COUNT_GEF, "GEF_"},
    {FIRST_PUF, COUNT_PUF, "PUF_"}, {FIRST_ICO, COUNT_ICO, "ICO_"},
    {FIRST_SCN, COUNT_SCN, "SCN_"}, {FIRST_LIS, COUNT_LIS, "LIS_"},
    {FIRST_ARF, COUNT_ARF, "ARF_"}, {FIRST_ENF, COUNT_ENF, "ENF_"},
    {FIRST_KEF, COUNT_KEF, "KEF_"}, {FIRST_EXF, COUNT_EXF, "EXF_"},
};

// The ranges tile 0..7092 without gap or overlap.
static_assert(FIRST_MPH == FIRST_FPH + COUNT_FPH && FIRST_VIF == FIRST_MPH + COUNT_MPH &&
              FIRST_GEF == FIRST_VIF + COUNT_VIF && FIRST_PUF == FIRST_GEF + COUNT_GEF &&
              FIRST_ICO == FIRST_PUF + COUNT_PUF && FIRST_SCN == FIRST_ICO + COUNT_ICO &&
              FIRST_LIS == FIRST_SCN + COUNT_SCN && FIRST_ARF == FIRST_LIS + COUNT_LIS &&
              FIRST_ENF == FIRST_ARF + COUNT_ARF && FIRST_KEF == FIRST_ENF + COUNT_ENF &&
              FIRST_EXF == FIRST_KEF + COUNT_KEF && LAST_MOI == FIRST_EXF + COUNT_EXF - 1);
static_assert(LAST_PHRASE_ID == FIRST_VIF - 1 && FIRST_MESSAGE_PHRASE == FIRST_MPH);
static_assert(COUNT_SCN == SCREEN_NUMBER_COUNT && COUNT_ICO == ICO_COUNT);

uint16_t mmicode_map[MMICODE_MAP_SIZE];

namespace {

const char* name_table[MOI_NAME_COUNT];
char screen_names[COUNT_SCN][8];
bool names_built = false;

// The pool of a kind, or null (phrases without compiled data, screens, none).
const char* Pool_of(Moi_kind kind)
{
    switch (kind) {
    case MOI_FPH: return compiled_phrases ? compiled_phrases->field_names : nullptr;
    case MOI_MPH: return compiled_phrases ? compiled_phrases->message_names : nullptr;
    case MOI_VIF: return moi_pool_vif;
    case MOI_GEF: return moi_pool_gef;
    case MOI_PUF: return moi_pool_puf;
    case MOI_ICO: return moi_pool_ico;
    case MOI_LIS: return moi_pool_lis;
    case MOI_ARF: return moi_pool_arf;
    case MOI_ENF: return moi_pool_enf;
    case MOI_KEF: return moi_pool_kef;
    case MOI_EXF: return moi_pool_exf;
    default: return nullptr;
    }
}

// The field-phrase pool begins with phrase 0's name part "?"; every other pool begins with
// its kind's first id.
mmi_object_id Pool_first_id(Moi_kind kind)
{
    return kind == MOI_FPH ? 0 : moi_ranges[kind].first;
}

void Screen_name_part(char* out, int index)
{
    const uint32_t key = screen_number_keys[index];
    std::snprintf(out, 8, "%02u_%04u", unsigned(key / 10000 % 100), unsigned(key % 10000));
}

void Build_name_table()
{
    name_table[0] = "";
    for (int kind = MOI_FPH; kind < MOI_KINDS; ++kind) {
        const Moi_range& r = moi_ranges[kind];
        if (kind == MOI_SCN) {
            for (int i = 0; i < r.count; ++i) {
                Screen_name_part(screen_names[i], i);
                name_table[r.first + i] = screen_names[i];
            }
            continue;
        }
        const char* p = Pool_of(Moi_kind(kind));
        mmi_object_id id = Pool_first_id(Moi_kind(kind));
        for (; id < r.first + r.count; ++id) {
            // Phrase 0 has the name part "?" whether or not the field pool is linked.
            const char* part = p ? p : (id == 0 ? "?" : "");
            if (id != 0 || kind == MOI_FPH) name_table[id] = part;
            if (p) p += std::strlen(p) + 1;
        }
    }
}

void Build_mmicode_map()
{
    std::memset(mmicode_map, 0, sizeof mmicode_map);
    for (int i = 0; i < LCD_FONT_GLYPHS; ++i) mmicode_map[lcd_font_small[i].code] = uint16_t(i);
    for (int i = 0; i < LCD_FONT_DBCS_GLYPHS; ++i) {
        const unsigned code = lcd_font_large_dbcs[i].lead * 256u + lcd_font_large_dbcs[i].trail;
        if (code < MMICODE_MAP_SIZE) mmicode_map[code] = uint16_t(i);
    }
    for (uint16_t icon = ICO_FIRST; icon <= ICO_LAST; ++icon) {
        const icon_rec* rec = Get_icon_rec(icon);
        if (!rec) continue;
        for (int k = rec->frames - 1; k >= 0; --k) {
            const unsigned code = rec->base_code + unsigned(k);
            if (code < MMICODE_MAP_SIZE) mmicode_map[code] = icon;
        }
    }
}

}  // namespace

Moi_kind Moi_kind_of(mmi_object_id id)
{
    if (id == 0 || id > LAST_MOI) return MOI_NONE;
    for (int kind = MOI_KINDS - 1; kind > MOI_NONE; --kind)
        if (id >= moi_ranges[kind].first) return Moi_kind(kind);
    return MOI_NONE;
}

const char* Moi_name_part(mmi_object_id id)
{
    if (id == 0) return "";
    if (id > LAST_MOI) return "?";
    if (names_built) return name_table[id];
    const Moi_kind kind = Moi_kind_of(id);
    if (kind == MOI_SCN) {
        static char part[8];
        Screen_name_part(part, id - FIRST_SCN);
        return part;
    }
    const char* p = Pool_of(kind);
    if (!p) return "";
    for (mmi_object_id i = Pool_first_id(kind); i < id; ++i) p += std::strlen(p) + 1;
    return p;
}

char* Moi_to_name(char* out, mmi_object_id id)
{
    if (id == 0) {
        out[0] = 0;
    } else if (id > LAST_MOI) {
        std::snprintf(out, MOI_NAME_SIZE, "?");
    } else {
        std::snprintf(out, MOI_NAME_SIZE, "%s%s", moi_ranges[Moi_kind_of(id)].prefix,
                      Moi_name_part(id));
    }
    return out;
}

char* Moi_to_text(char* out, mmi_object_id id)
{
    if (id == 0) {
        std::snprintf(out, MOI_NAME_SIZE, "(none)");
    } else if (id > LAST_MOI) {
        std::snprintf(out, MOI_NAME_SIZE, "?");
    } else if (id <= LAST_PHRASE_ID) {
        // Cut on a character boundary: a two-byte character is copied whole or not at all.
        const char* text = Get_phrase(id);
        int n = 0;
        while (text[n]) {
            const int step = Is_lcd_lead(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
            if (n + step > MOI_NAME_SIZE - 1) break;
            n += step;
        }
        std::memcpy(out, text, size_t(n));
        out[n] = 0;
    } else {
        std::snprintf(out, MOI_NAME_SIZE, "%s", Moi_name_part(id));
    }
    return out;
}

mmi_object_id Name_to_moi(const char* name)
{
    if (!name || std::strlen(name) < 4 || name[3] != '_') return 0;
    Moi_kind kind = MOI_NONE;
    for (int k = MOI_FPH; k < MOI_KINDS; ++k)
        if (std::strncmp(name, moi_ranges[k].prefix, 3) == 0) kind = Moi_kind(k);
    if (kind == MOI_NONE) return 0;
    const char* part = name + 4;
    const Moi_range& r = moi_ranges[kind];
    if (kind == MOI_SCN) {
        char own[8];
        for (int i = 0; i < r.count; ++i) {
            Screen_name_part(own, i);
            if (std::strcmp(own, part) == 0) return mmi_object_id(r.first + i);
        }
        return 0;
    }
    const char* p = Pool_of(kind);
    if (!p) return 0;
    for (mmi_object_id id = Pool_first_id(kind); id < r.first + r.count; ++id) {
        if (std::strcmp(p, part) == 0) return id;
        p += std::strlen(p) + 1;
    }
    return 0;
}

void Build_moi_names()
{
    if (names_built) return;
    Build_mmicode_map();
    Build_phrase_table();
    Build_name_table();
    names_built = true;
}

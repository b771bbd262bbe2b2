// Lookups over the alarm type table and access to a type's setting and status elements.
#include "alarms/alarm_types.h"

#include "Database/db_access.h"
#include "Database/param_info.h"

int Alarm_type_of_code(uint16_t code)
{
    if (code == 0)
        return -1;
    for (int t = 0; t < ALARM_TYPE_COUNT; ++t)
        if (alarm_types[t].code == code)
            return t;
    return -1;
}

namespace {

constexpr int OBJECT_CLASS_QUERY = 8;
constexpr int DIM_COUNT_QUERY = 11;
constexpr int32_t OBJ_CLASS_PER_BOARD_POINT = 2;

// A parameter with one element per board point (the case controllers' and devices' alarm
// settings) is addressed by the board-point index the alarm carries as its first index.
bool Per_board_point(uint16_t pnum)
{
    return Db_pinfo(OBJECT_CLASS_QUERY, pnum) == OBJ_CLASS_PER_BOARD_POINT;
}

// Calls access with the indexes of one element of pnum: the board-point index bp for a
// parameter with one element per board point, else as many of (i1, i2, i3) as the parameter has
// dimensions, first ones first. PNUM for no parameter or one of more than three dimensions.
template <class Access>
int At_element(uint16_t pnum, uint8_t bp, uint8_t i1, uint8_t i2, uint8_t i3, Access access)
{
    if (pnum == 0)
        return PNUM;
    if (Per_board_point(pnum))
        return access(BPINDEX, int(bp));
    switch (Db_pinfo(DIM_COUNT_QUERY, pnum)) {
    case 0: return access();
    case 1: return access(int(i1));
    case 2: return access(int(i1), int(i2));
    case 3: return access(int(i1), int(i2), int(i3));
    default: return PNUM;
    }
}

// Reads one element as a word; the alarm carries a board-point index as its first index. The
// control cycles ask for these on every pass: an element the short way reads, whose value a
// word holds, is taken from there; anything else (a value a word cannot hold, a refused or
// traced read) goes through the engine, which answers and records it.
int Get_element(uint16_t pnum, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t* out)
{
    *out = 0;
    return At_element(pnum, i1, i1, i2, i3, [&](auto... idx) {
        int32_t v = 0;
        if (db_short::Read_long(&v, pnum, idx...) && v >= 0 && v <= 0xFFFF) {
            *out = uint16_t(v);
            return int(AOK);
        }
        return Db_getw(out, pnum, idx...);
    });
}

int Put_element(uint16_t pnum, uint8_t i1, uint8_t i2, uint8_t i3, int32_t value)
{
    return At_element(pnum, i1, i1, i2, i3, [&](auto... idx) { return Gl_putval(value, pnum, idx...); });
}

}  // namespace

int Alarm_setting_get(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t* out)
{
    *out = 0;
    if (!Alarm_type_valid(type))
        return PNUM;
    return Get_element(alarm_types[type].setting_pnum, i1, i2, i3, out);
}

int Alarm_reading_get(int type, uint8_t i1, uint8_t i2, uint8_t bp, float* out)
{
    *out = 0;
    if (!Alarm_type_valid(type))
        return PNUM;
    const uint16_t pnum = alarm_types[type].reading_pnum;
    return At_element(pnum, bp, i1, i2, 0, [&](auto... idx) { return Db_getf(out, pnum, idx...); });
}

int Alarm_status_get(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t* out)
{
    *out = 0;
    if (!Alarm_type_valid(type))
        return PNUM;
    uint16_t w = 0;
    const int st = Get_element(alarm_types[type].status_pnum, i1, i2, i3, &w);
    *out = uint8_t(w);
    return st;
}

int Alarm_status_put(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t value)
{
    if (!Alarm_type_valid(type))
        return PNUM;
    return Put_element(alarm_types[type].status_pnum, i1, i2, i3, value);
}

int Alarm_setting_put(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value)
{
    if (!Alarm_type_valid(type))
        return PNUM;
    return Put_element(alarm_types[type].setting_pnum, i1, i2, i3, value);
}

bool Alarm_same_setting(int type_a, const uint8_t ia[3], int type_b, const uint8_t ib[3])
{
    if (!Alarm_type_valid(type_a) || !Alarm_type_valid(type_b)) return false;
    const uint16_t pnum = alarm_types[type_a].setting_pnum;
    if (pnum == 0 || pnum != alarm_types[type_b].setting_pnum) return false;
    int used = Per_board_point(pnum) ? 1 : int(Db_pinfo(DIM_COUNT_QUERY, pnum));
    if (used > 3) used = 3;
    for (int i = 0; i < used; ++i)
        if (ia[i] != ib[i]) return false;
    return true;
}

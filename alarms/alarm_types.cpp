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

// Reads one element as a word with as many indexes as the parameter has dimensions.
int Get_element(uint16_t pnum, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t* out)
{
    *out = 0;
    if (pnum == 0)
        return PNUM;
    if (Per_board_point(pnum))
        return Db_getw(out, pnum, BPINDEX, int(i1));
    switch (Db_pinfo(DIM_COUNT_QUERY, pnum)) {
    case 0: return Db_getw(out, pnum);
    case 1: return Db_getw(out, pnum, int(i1));
    case 2: return Db_getw(out, pnum, int(i1), int(i2));
    case 3: return Db_getw(out, pnum, int(i1), int(i2), int(i3));
    default: return PNUM;
    }
}

int Get_float_element(uint16_t pnum, uint8_t i1, uint8_t i2, uint8_t bp, float* out)
{
    *out = 0;
    if (pnum == 0)
        return PNUM;
    if (Per_board_point(pnum))
        return Db_getf(out, pnum, BPINDEX, int(bp));
    switch (Db_pinfo(DIM_COUNT_QUERY, pnum)) {
    case 0: return Db_getf(out, pnum);
    case 1: return Db_getf(out, pnum, int(i1));
    case 2: return Db_getf(out, pnum, int(i1), int(i2));
    default: return PNUM;
    }
}

int Put_element(uint16_t pnum, uint8_t i1, uint8_t i2, uint8_t i3, int32_t value)
{
    if (pnum == 0)
        return PNUM;
    if (Per_board_point(pnum))
        return Gl_putval(value, pnum, BPINDEX, int(i1));
    switch (Db_pinfo(DIM_COUNT_QUERY, pnum)) {
    case 0: return Gl_putval(value, pnum);
    case 1: return Gl_putval(value, pnum, int(i1));
    case 2: return Gl_putval(value, pnum, int(i1), int(i2));
    case 3: return Gl_putval(value, pnum, int(i1), int(i2), int(i3));
    default: return PNUM;
    }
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
    return Get_float_element(alarm_types[type].reading_pnum, i1, i2, bp, out);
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

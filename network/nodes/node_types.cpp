// The node-type table: codes, names and address parameters of the 17 types, and the object
// lists and configuration plans of the types whose objects are read and written by index (see
// node_types.h and node_plans.cpp).
#include "network/nodes/node_types.h"

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "network/nodes/node_plans.h"

namespace {

constexpr uint16_t QRC52X_FIRST = 6000;  // wk52_*: objects 0 to 299
constexpr uint16_t QRC52X_COUNT = 300;
constexpr uint16_t RTC_FIRST = 2300;     // wkrt_*: objects 0 to 349
constexpr uint16_t RTC_COUNT = 350;

// The manual values of a rooftop controller's sensor inputs (objects 72 to 79 and the CO2
// input's 286) mirror no parameter here: the sensor adjustment sends them as floats, the CO2
// reading as a 32-bit whole number.
constexpr uint16_t RTC_MANUAL_SENSOR_FIRST = 72;
constexpr uint16_t RTC_MANUAL_SENSOR_LAST = 79;
constexpr uint16_t RTC_MANUAL_CO2 = 286;

octl_object qrc52x_objects[QRC52X_COUNT];
octl_object rtc_objects[RTC_COUNT];
bool lists_ready = false;

// Object n of a type mirrored by the catalogue: parameter first + n, id n, no scale, the wire
// form of the parameter's storage type.
void Derive_objects(octl_object* list, uint16_t count, uint16_t first)
{
    for (uint16_t i = 0; i < count; ++i) {
        const int pidx = Db_pidx(first + i);
        const uint8_t wire = pidx >= 0 ? uint8_t(pdef[pidx].storage) : uint8_t(OCTL_WIRE_NONE);
        list[i] = octl_object{0, {uint8_t(i), 0}, 1, wire};
    }
}

bool Is_number_form(uint8_t wire)
{
    return wire == OCTL_WIRE_BYTE || wire == OCTL_WIRE_WORD || wire == OCTL_WIRE_FLOAT || wire == OCTL_WIRE_SWORD ||
           wire == OCTL_WIRE_LONG;
}

// The download sources and divisors of the objects that a plan names.
void Apply_sources(octl_object* list, uint16_t count, const plan_object* src, int n)
{
    for (int k = 0; k < n; ++k) {
        if (src[k].object >= count) continue;
        octl_object& o = list[src[k].object];
        o.src_pnum = src[k].pnum;
        o.src_index = src[k].index;
        o.elem = src[k].elem;
        if (src[k].divisor > 1) o.scale = src[k].divisor;
        static const uint8_t wire_of_elem[] = {OCTL_WIRE_BYTE,  OCTL_WIRE_WORD, OCTL_WIRE_FLOAT, OCTL_WIRE_SWORD,
                                               OCTL_WIRE_LONG,  OCTL_WIRE_TEXT, OCTL_WIRE_RAW};
        const uint8_t plan_wire = src[k].elem < sizeof wire_of_elem ? wire_of_elem[src[k].elem] : uint8_t(OCTL_WIRE_NONE);
        if (o.wire_type == OCTL_WIRE_NONE) {
            // No mirror parameter: the object goes in the form the plan reads it in.
            o.wire_type = plan_wire;
            if (o.wire_type == OCTL_WIRE_TEXT || o.wire_type == OCTL_WIRE_RAW) o.pnum = src[k].pnum;
        } else if (Is_number_form(o.wire_type) && Is_number_form(plan_wire)) {
            // A setting travels in the form the plan gives the object, whatever the form of the
            // copy kept here: a float the plan sends as a whole number goes as that number
            // (tenths where it has a divisor), which is what lets a plan message hold all of its
            // objects; a percentage kept here in a byte but taken by the controller as a 16-bit
            // count of tenths goes in 16 bits, or 45 % would leave as 450 cut to a byte. A
            // reply is read back in the same form, so a value sent and read again is the one
            // typed.
            o.wire_type = plan_wire;
        }
    }
}

}  // namespace

node_type_rec node_type_desc[NODE_TYPE_COUNT] = {
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {186, rfqm_addr, 255, QRC52X_FIRST, QRC52X_FIRST + QRC52X_COUNT - 1, qrc52x_objects,
     QRC52X_COUNT, QRC52X_FIRST, nullptr, 12},
    {2552, rtc_addr, 254, RTC_FIRST, RTC_FIRST + RTC_COUNT - 1, rtc_objects, RTC_COUNT, RTC_FIRST,
     rtc_plan, RTC_PLAN_ROWS},
    {3092, emon_addr, 849, 0, 0, meter_objects, METER_OBJECTS, 0, meter_plan, 1},
    {2323, lite_panel_addr, 851, 0, 0, nullptr, 0, 0},
    {3125, 0, 850, 0, 0, nullptr, 0, 0},
    {3038, rfcp_bitz, 852, 0, 0, nullptr, 0, 0},
    {1023, rfqm_addr, 848, 0, 0, nullptr, 0, 0, nullptr, 1},
    {817, rfdm_addr, 847, 0, 0, nullptr, 0, 0, nullptr, 10},
    {678, hvac_ct_addr, 870, 0, 0, nullptr, 0, 0, nullptr, 13},
    {767, rfdc_addr, 872, 0, 0, nullptr, 0, 0, nullptr, 11},
    {724, 0, 875, 0, 0, nullptr, 0, 0},
    {418, hvcr_addr, 879, 0, 0, nullptr, 0, 0},
    {1285, 0, 890, 0, 0, nullptr, 0, 0},
};

const node_type_rec* Node_type(int t)
{
    if (t < 0 || t >= NODE_TYPE_COUNT) return nullptr;
    if (!lists_ready) {
        Derive_objects(qrc52x_objects, QRC52X_COUNT, QRC52X_FIRST);
        Derive_objects(rtc_objects, RTC_COUNT, RTC_FIRST);
        Apply_sources(rtc_objects, RTC_COUNT, rtc_sources, rtc_source_count);
        for (uint16_t k = RTC_MANUAL_SENSOR_FIRST; k <= RTC_MANUAL_SENSOR_LAST; ++k)
            if (rtc_objects[k].wire_type == OCTL_WIRE_NONE) rtc_objects[k].wire_type = OCTL_WIRE_FLOAT;
        if (rtc_objects[RTC_MANUAL_CO2].wire_type == OCTL_WIRE_NONE) rtc_objects[RTC_MANUAL_CO2].wire_type = OCTL_WIRE_LONG;
        Apply_sources(qrc52x_objects, QRC52X_COUNT, qrc52x_sources, qrc52x_source_count);
        lists_ready = true;
    }
    return &node_type_desc[t];
}

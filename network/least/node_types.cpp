// The least form of the node-type descriptor table: the request codes of every type and the
// object lists of the case controllers and rooftop units, derived from the catalogue on first
// use (see node_types.h).
#include "network/least/node_types.h"

#include "Database/pdef.h"

namespace {

constexpr uint16_t QRC52X_FIRST = 6000;  // wk52_*: objects 0 to 299
constexpr uint16_t QRC52X_COUNT = 300;
constexpr uint16_t RTC_FIRST = 2300;     // wkrt_*: objects 0 to 349
constexpr uint16_t RTC_COUNT = 350;

octl_object qrc52x_objects[QRC52X_COUNT];
octl_object rtc_objects[RTC_COUNT];
bool lists_ready = false;

void Derive_objects(octl_object* list, uint16_t count, uint16_t first)
{
    for (uint16_t i = 0; i < count; ++i) {
        const int pidx = Db_pidx(first + i);
        const uint8_t wire = pidx >= 0 ? uint8_t(pdef[pidx].storage) : uint8_t(OCTL_WIRE_NONE);
        list[i] = octl_object{0, {uint8_t(i), 0}, 1, wire};
    }
}

}  // namespace

node_type_rec node_type_desc[NODE_TYPE_COUNT] = {
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 0, 0, 0, nullptr, 0, 0},
    {0, 0, 255, QRC52X_FIRST, QRC52X_FIRST + QRC52X_COUNT - 1, qrc52x_objects, QRC52X_COUNT,
     QRC52X_FIRST},
    {0, 0, 254, RTC_FIRST, RTC_FIRST + RTC_COUNT - 1, rtc_objects, RTC_COUNT, RTC_FIRST},
    {0, 0, 849, 0, 0, nullptr, 0, 0},
    {0, 0, 851, 0, 0, nullptr, 0, 0},
    {0, 0, 850, 0, 0, nullptr, 0, 0},
    {0, 0, 852, 0, 0, nullptr, 0, 0},
    {0, 0, 848, 0, 0, nullptr, 0, 0},
    {0, 0, 847, 0, 0, nullptr, 0, 0},
    {0, 0, 870, 0, 0, nullptr, 0, 0},
    {0, 0, 872, 0, 0, nullptr, 0, 0},
    {0, 0, 875, 0, 0, nullptr, 0, 0},
    {0, 0, 879, 0, 0, nullptr, 0, 0},
    {0, 0, 890, 0, 0, nullptr, 0, 0},
};

const node_type_rec* Node_type(int t)
{
    if (t < 0 || t >= NODE_TYPE_COUNT) return nullptr;
    if (!lists_ready) {
        Derive_objects(qrc52x_objects, QRC52X_COUNT, QRC52X_FIRST);
        Derive_objects(rtc_objects, RTC_COUNT, RTC_FIRST);
        lists_ready = true;
    }
    return &node_type_desc[t];
}

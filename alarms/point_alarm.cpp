// Point alarm state and the alarm information ring.
//
// The state of a point is read from the active entries of the ring in index order; the first
// entry that belongs to the point decides. Which entries belong depends on the entry's type:
// status alarms of case controllers and network devices carry the device's board-point index
// as their first index, system alarms carry their point in a form of their own, and configured
// alarms name their point in their configuration entry.
#include "alarms/point_alarm.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_elements.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "kernel/calendar.h"
#include "network/devices/device_views.h"

namespace {

constexpr uint8_t TEST_KIND_52X_STATUS = 13;
constexpr uint8_t POINT_TYPE_52X = 4;
constexpr uint8_t POINT_TYPE_SI = 2;
constexpr uint8_t POINT_TYPE_GENERIC = 16;
constexpr int GENERIC_ALARMS = 150;
constexpr int DEVICE_ALARM_NUMBER_MAX = 500;
constexpr int32_t ACKNOWLEDGED_ADD = 4;

// The device alarm list chosen by a category mode: 0 the general list, 1..4 a category list.
struct device_list {
    bool prepared = false;
    int node = 0;
    int count = 0;
    uint16_t numbers[DEVICE_ALARM_LIST_MAX] = {};
};

int Category_list_of_mode(int mode)
{
    switch (mode) {
    case 22: case 26: return 2;
    case 23: case 27: return 3;
    case 24: case 28: return 4;
    default: return 1;
    }
}

// Prepares the list of a generic device; false when the point names no node with a loaded
// description.
bool Prepare_list(const bp_addr* point, int mode, device_list* list)
{
    if (point->bpidx == 0) return false;
    const int slot = Alarm_element(octl_generic_file_idx, point->bpidx);
    if (last_get_err != AOK || !Device_slot_loaded(slot)) return false;
    const bool by_category = (Db_getval(octl_generic_category, slot, 1) & 1) != 0;
    list->prepared = true;
    list->node = point->bpidx;
    list->count = Device_slot_alarm_list(slot, by_category ? Category_list_of_mode(mode) : 0,
                                         list->numbers);
    if (list->count > DEVICE_ALARM_LIST_MAX) list->count = DEVICE_ALARM_LIST_MAX;
    if (list->count < 0) list->count = 0;
    return true;
}

// True when one listed device alarm number maps to the entry's alarm position (1..150).
bool Listed(const device_list& list, int32_t position)
{
    for (int i = 0; i < list.count; ++i) {
        const uint16_t g = list.numbers[i];
        if (g == 0 || g > DEVICE_ALARM_NUMBER_MAX) continue;
        for (int k = 1; k <= GENERIC_ALARMS; ++k) {
            if (Alarm_element(octl_generic_alarm_list, list.node, k) != g) continue;
            if (k == position) return true;
            break;  // the number's first position decides
        }
    }
    return false;
}

bool System_alarm_belongs(int type, const bp_addr* p, int32_t a1, int32_t a2)
{
    switch (type) {
    case 71: return p->type == POINT_TYPE_SI && p->bpidx == a1;
    case 69: return a1 == p->type + 1 && p->point == a2 && p->module == 0;
    case 166: return p->point == a1 && p->module == a2;
    case 183: return a1 == Bp_type_class(p->type) + 1 && p->bpidx == a2;
    case 184: return p->point == 0 && p->module == 0 && p->node == a1;
    default: return false;
    }
}

bool Configured_alarm_belongs(int slot, const bp_addr* p)
{
    const int32_t k = Db_getval(alog_config_index, slot + 1);
    if (!Acfg_index_valid(k)) return false;
    return Db_getval(acfg_node_type, k + 1) == p->type && Db_getval(acfg_bpindex, k + 1) == p->bpidx;
}

enum class belongs { no, yes, end };

belongs Entry_belongs(int slot, const bp_addr* p, const device_list& list, bool use_lists)
{
    const int type = Db_getval(alog_lookup, slot + 1);
    if (!Alarm_type_valid(type)) return belongs::no;
    const alarm_type_rec& t = alarm_types[type];
    const int32_t a1 = Db_getval(alog_arg1, slot + 1);
    const int32_t a2 = Db_getval(alog_arg2, slot + 1);
    if (t.test_kind == TEST_KIND_52X_STATUS)
        return p->type == POINT_TYPE_52X && p->bpidx == a1 ? belongs::yes : belongs::no;
    if (t.point_type == POINT_TYPE_GENERIC) {
        if (p->type != POINT_TYPE_GENERIC || p->bpidx != a1) return belongs::no;
        if (!use_lists) return belongs::yes;
        return Listed(list, a2) ? belongs::yes : belongs::end;
    }
    switch (t.point_type) {
    case 7: case 9: case 10: case 11: case 13:
        return p->type == t.point_type && p->bpidx == a1 ? belongs::yes : belongs::no;
    default: break;
    }
    if (Db_getval(alog_class, slot + 1) == ALARM_CLASS_SYSTEM)
        return System_alarm_belongs(type, p, a1, a2) ? belongs::yes : belongs::no;
    return Configured_alarm_belongs(slot, p) ? belongs::yes : belongs::no;
}

}  // namespace

uint8_t Get_point_alarm_state(const bp_addr* point, int category_mode, int use_lists)
{
    if (!point) return POINT_ALARM_NONE;
    device_list list;
    if (category_mode >= 0 && !Prepare_list(point, category_mode, &list)) return POINT_ALARM_NONE;
    const bool lists = use_lists && list.prepared;
    for (int slot = 0; slot < ALOG_SLOTS; ++slot) {
        if (Db_getval(alog_status, slot + 1) != 1) continue;
        switch (Entry_belongs(slot, point, list, lists)) {
        case belongs::no: continue;
        case belongs::end: return POINT_ALARM_NONE;
        case belongs::yes:
            return uint8_t(POINT_ALARM_ACTIVE +
                           (Db_getval(alog_acknowledge, slot + 1) ? ACKNOWLEDGED_ADD : 0));
        }
    }
    return POINT_ALARM_NONE;
}

uint8_t Point_alarm_state(const bp_addr* point) { return Get_point_alarm_state(point, -1, 0); }

void Almi_log(uint8_t event_code)
{
    int32_t cursor = Db_getval(almi_cursor);
    // A cursor outside the ring (a damaged value) starts again at its first element.
    if (cursor < 1 || cursor > ALMI_RING_SIZE) cursor = 1;
    Gl_putval(event_code, almi_stat, cursor);
    Gl_putval(int32_t(Secs_since_1970(nullptr)), almi_secs, cursor);
    Gl_putval(cursor >= ALMI_RING_SIZE ? 1 : cursor + 1, almi_cursor);
    const int32_t count = Db_getval(almi_count);
    if (count < ALMI_RING_SIZE) Gl_putval(count + 1, almi_count);
}

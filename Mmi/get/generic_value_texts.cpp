// The shared generic-device value texts (see generic_value_texts.h).
#include "Mmi/get/generic_value_texts.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "ids/field_phrases.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int UNIT_BAR = 2;
constexpr int UNIT_DEGC = 4;
constexpr uint16_t UNIT_TEXTS = 6464;

// Takes a 0-based slot, while Device_slot counts from 1. A slot that is not loaded comes back as
// null too, so callers need only one test.
const device_slot* Slot0(int slot0)
{
    const device_slot* s = Device_slot(slot0 + 1);
    return s && s->loaded ? s : nullptr;
}

}  // namespace

// Differences (15, 16) scale without the 32 offset: 18 degrees F becomes 10 degrees C, whereas a
// temperature of 50 becomes 10.
double Convert_generic_units(double x, int units)
{
    const bool celsius = Db_getval(syst_mmiunits_temp) == UNIT_DEGC;
    switch (units) {
    case 1:
    case 2:
        return Db_getval(syst_mmiunits_pres) == UNIT_BAR ? x / 14.5 : x;
    case 3:
    case 4:
        return celsius ? (x - 32) * 5 / 9 : x;
    case 15:
    case 16:
        return celsius ? x * 5 / 9 : x;
    default:
        return x;
    }
}

int Find_generic_list_entry(int slot0, int list0, int entry0, int node)
{
    const device_slot* s = Slot0(slot0);
    if (!s || list0 < 0 || list0 >= DEV_DYN_LISTS || entry0 < 0 || entry0 >= DEV_MAX_PARAMS) return GN_LIST_ABSENT;
    const int32_t v = Db_getval(octl_generic_value, node, entry0 + 1);
    // Checked before the search, so that the result of a failed read is not matched against the
    // list.
    if (last_get_err != AOK) return GN_LIST_ABSENT;
    const dyn_list_rec& l = s->dyn_list[list0];
    // Bounded by the array size as well as the stored count; among duplicate values the first
    // position wins.
    for (int k = 0; k < l.count && k < DEV_DYN_ENTRIES; ++k)
        if (l.value[k] == v) return k;
    return GN_LIST_ABSENT;
}

void Format_generic_value(int node, int slot0, int entry0, int* kind)
{
    // Cleared first, so the early return below leaves an empty text; it also leaves
    // line_value.value and *kind as they were.
    line_value.text[0] = 0;
    const device_slot* s = Slot0(slot0);
    if (!s || entry0 < 0 || entry0 >= DEV_MAX_PARAMS) return;
    const int32_t v = Db_getval(octl_generic_value, node, entry0 + 1);
    line_value.value = v;
    const int list = s->par_list[entry0];
    char* out = line_value.text;
    const size_t n = sizeof line_value.text;
    int k = 0;
    // par_list is 1-based with 0 for no list, and a list takes precedence over the type letter.
    if (list != 0) {
        k = GN_KIND_LIST;
        const int pos = Find_generic_list_entry(slot0, list - 1, entry0, node);
        if (pos == GN_LIST_ABSENT) {
            std::snprintf(out, n, "%s", "erx");
        } else {
            // The position was found in dyn_list but also indexes the user texts, so both lists
            // must keep the same order.
            const dyn_list_rec& texts = Db_getval(octl_gn_user_enable) ? s->user_dyn_list[list - 1] : s->dyn_list[list - 1];
            std::snprintf(out, n, "%8.*s", DEV_LIST_TEXT_LEN, texts.text[pos]);
        }
    } else if (s->par_type[entry0] == 'B') {
        k = GN_KIND_ONOFF;
        std::snprintf(out, n, "%8.8s", Get_phrase(v != 0 ? FPH_On : FPH_Off));
    } else if (s->par_type[entry0] == 'F') {
        k = GN_KIND_FLOAT;
        // Scaled to whole units before converting, because the 32 offset is in degrees: with
        // factor 1, 500 becomes 50.0 F, then 10.0 C.
        const double f = Convert_generic_units(double(v) * Generic_tenths_factor(*s, entry0) / 10, s->par_units[entry0]);
        if (f < -214748.3)
            std::snprintf(out, n, "%s", "NaN");
        else
            std::snprintf(out, n, "%8.1f", f);
    } else {
        k = GN_KIND_INT;
        const double x = Convert_generic_units(double(v), s->par_units[entry0]);
        // The cast truncates toward zero, so half is added away from zero first: 2.5 gives 3 and
        // -2.5 gives -3.
        const long r = long(x < 0 ? x - 0.5 : x + 0.5);
        std::snprintf(out, n, "%8ld", r);
    }
    if (kind) *kind = k;
}

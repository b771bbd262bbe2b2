// Point puts of the I/O point lists: a point's name and sensor offset, the manual override of
// an on/off point and of a lighting zone, and the node address typed on a node line.
//
// A list line names its point in one of two ways: by the board-point index list that the
// alarm-configuration and point lists keep (`list_bpindex`, field b = 1), or by an entry of the
// point list of the screen (`bdpt_list`), whose point-reference parameter names the point. An
// address the database refuses because another node holds it is explained on the message line.
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"

namespace {

constexpr int REFUSAL_SECONDS = 10;
constexpr uint16_t FIRST_POINT_NUMBER_PNUM = dbsy_digi_oi_bdpt_num;
constexpr uint8_t POINT_TYPE_LP = 7;
constexpr uint8_t POINT_TYPE_CH = 14;
constexpr int32_t CH_PANELS = 5;
constexpr uint8_t NODE_POINT_TYPES = 17;  // types 0 to 16 have a point-number parameter
constexpr int PINFO_POINT_TYPE = 9;

// Override states of an on/off point and of a lighting zone.
constexpr int32_t DIGI_AUTO = 0;
constexpr int32_t DIGI_MANUAL = 2;
constexpr int32_t ZONE_MANUAL_ON = 2;
constexpr int32_t ZONE_MANUAL_OFF = 3;
constexpr int32_t ZONE_AUTO_ON = 0;
constexpr int32_t ZONE_AUTO_OFF = 1;
constexpr int32_t ZONE_HELD = 9;

const bdpt_list_entry* Entry(int e)
{
    if (e < 0 || e >= bdpt_list_len || e >= BDPT_LIST_MAX) return nullptr;
    return &bdpt_list[e];
}

// The indexes a point reference takes: as many of the entry's three as the reference has
// dimensions.
int Reference_dims(int32_t ref)
{
    const int pidx = Db_pidx(uint16_t(ref));
    return pidx < 0 ? -1 : pdef[pidx].dim_count;
}

// Runs write(ref, indexes...) for the point an entry of the point list names. The local form
// passes the list's own selection (fixed_local: the form with an item number after it).
template <class Write>
int With_entry(int e, bool item_form, Write write)
{
    const bdpt_list_entry* en = Entry(e);
    if (!en) return BPPNUM;
    const uint16_t ref = uint16_t(en->pnum);
    if (en->form == 1) {
        if (item_form) return write(ref, DIMLIST_OVERRIDE, &local_dim, 0);
        return write(ref, DIMLIST, &local_dim);
    }
    const int i1 = en->index[0], i2 = en->index[1], i3 = en->index[2];
    switch (Reference_dims(en->pnum)) {
    case 0: return write(ref);
    case 1: return write(ref, i1);
    case 2: return write(ref, i1, i2);
    case 3: return write(ref, i1, i2, i3);
    default: return BPPNUM;
    }
}

int Put_bdpt_list_text(const char* text, int e, uint16_t p)
{
    return With_entry(e, false, [&](auto... idx) { return Gl_puts(text, p, idx...); });
}

int Put_bdpt_list_fval(float value, int e, uint16_t p)
{
    return With_entry(e, true, [&](auto... idx) { return Gl_putfval_display(value, p, idx...); });
}

// The override of one on/off point: 0 automatic, 1 manual on, 2 manual off (status first).
template <class Write>
void Override(int32_t v, Write write)
{
    if (v == 0) {
        write(DIGI_AUTO, digi_override_status);
        return;
    }
    write(DIGI_MANUAL, digi_override_status);
    write(v == 1 ? 1 : 0, digi_current_value);
}

// After an address write: a refusal (VAL) names the node of the line's point type that holds
// the address for ten seconds; anything else clears the message line.
void Explain_address(int status, uint16_t field_pnum, int32_t address)
{
    if (status == VAL && address >= 1 && address <= 255) {
        const int32_t type = Db_pinfo(PINFO_POINT_TYPE, field_pnum);
        if (type >= 0 && type < NODE_POINT_TYPES) {
            bp_addr a{};
            Bp_from_node(&a, uint8_t(type), uint8_t(address));
            if (a.type != BP_INVALID && a.bpidx != 0) {
                char name[40] = {};
                Bp_name_text(name, uint8_t(type), a.bpidx);
                Show_phrase_fmt_str(FPH_Address_used_by, name);
                Set_msg_timeout(REFUSAL_SECONDS);
                return;
            }
        }
    }
    Set_msg_timeout(0);
}

}  // namespace

int Put_bdpt_list_val(int32_t value, int e, uint16_t p)
{
    return With_entry(e, false, [&](auto... idx) { return Gl_putval(value, p, idx...); });
}

void Put_bdpt_name()
{
    const screen_field& f = *global_v_fld;
    char text[LINE_VALUE_TEXT_SIZE];
    std::memcpy(text, line_value.text, sizeof text);
    text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    Put_bdpt_list_text(text, Item_index_form_b(), f.pnum);
}

void Put_analog_offset()
{
    const screen_field& f = *global_v_fld;
    const int e = Item_index_form_b();
    const float v = Line_value_float();
    if (f.b == 1) {
        const int32_t bpidx = Db_getval(list_bpindex, e + 1);
        if (bpidx > 0) Gl_putfval_display(v, f.pnum, BPINDEX, int(bpidx));
        return;
    }
    Put_bdpt_list_fval(v, e, f.pnum);
}

void Put_octl_addr_via_bdpt_list()
{
    const screen_field& f = *global_v_fld;
    Raise_refresh_mode(REFRESH_CLEAR);
    const int32_t address = line_value.value;
    const int status = With_entry(Item_index_form_b(), false,
                                  [&](auto... idx) { return Gl_putval(address, 0, idx...); });
    Explain_address(status, f.pnum, address);
}

void Put_octl_addr_via_list_mmi_bp()
{
    const screen_field& f = *global_v_fld;
    Raise_refresh_mode(REFRESH_CLEAR);
    const int e = Item_index_form_b();
    const int32_t field_type = Db_pinfo(PINFO_POINT_TYPE, f.pnum);
    int32_t type = field_type;
    // The panel lists hold light panels and breaker panels together: each row is of its kind.
    if ((type == POINT_TYPE_LP || type == POINT_TYPE_CH) && e >= 0) {
        const int32_t kind = Db_getval(list_nodetype, e + 1);
        if (kind == POINT_TYPE_LP || kind == POINT_TYPE_CH) type = kind;
    }
    if (type < 0 || type >= NODE_POINT_TYPES || e < 0) {
        Set_msg_timeout(0);
        return;
    }
    // Row k (from 1) of the list: its slot in list_arg1[k], its point after the count byte
    // of list_mmi_bp.
    int32_t bpidx = 0;
    if (type == POINT_TYPE_CH) {
        const int32_t slot = Db_getval(list_arg1, e + 1);
        const uint16_t panels = field_type == POINT_TYPE_CH ? f.pnum : lite_ch_addr;
        if (slot >= 1 && slot <= CH_PANELS) bpidx = Db_getval(panels, int(slot));
    } else {
        bpidx = Db_getval(list_mmi_bp, e + 2);
    }
    const int32_t address = line_value.value;
    int status = BPPNUM;
    if (bpidx > 0) status = Gl_putval(address, uint16_t(FIRST_POINT_NUMBER_PNUM + type), BPINDEX, int(bpidx));
    Explain_address(status, f.pnum, address);
}

void Put_octl_addr_via_cur_dim()
{
    const screen_field& f = *global_v_fld;
    Raise_refresh_mode(REFRESH_CLEAR);
    const int32_t address = line_value.value;
    const int status = Gl_putval(address, 0, f.pnum, DIMLIST, &cur_dim);
    Explain_address(status, f.pnum, address);
}

void Put_zone_auto_man()
{
    const int32_t v = line_value.value;
    // A code that is no mode is refused in words rather than taken as off by hand.
    if (v < 0 || v > 3) {
        Refuse_entry();
        return;
    }
    Raise_refresh_mode(REFRESH_CLEAR);
    if (v != 0) {
        const int32_t status = v == 1 ? ZONE_MANUAL_ON : v == 3 ? ZONE_HELD : ZONE_MANUAL_OFF;
        Gl_putval(status, lite_zone_status, DIMLIST, &cur_dim);
        return;
    }
    const int32_t now = Db_getval(lite_zone_status, DIMLIST, &cur_dim);
    if (now == ZONE_MANUAL_ON) Gl_putval(ZONE_AUTO_ON, lite_zone_status, DIMLIST, &cur_dim);
    else if (now == ZONE_MANUAL_OFF) Gl_putval(ZONE_AUTO_OFF, lite_zone_status, DIMLIST, &cur_dim);
}

void Put_digital_auto_man()
{
    const screen_field& f = *global_v_fld;
    const int32_t v = line_value.value;
    const int k = List_item_of(f.o);
    // A code that is no mode is refused in words rather than taken as manual off.
    if (v < 0 || v > 2) {
        Refuse_entry();
        return;
    }
    if (f.b == 1) {
        const int32_t bpidx = Db_getval(list_bpindex, k);
        if (k < 1 || bpidx <= 0) return;
        Override(v, [&](int32_t x, uint16_t p) { Gl_putval(x, p, BPINDEX, int(bpidx)); });
    } else {
        if (!Entry(k - 1)) return;
        Override(v, [&](int32_t x, uint16_t p) { Put_bdpt_list_val(x, k - 1, p); });
    }
    Fill_override_cell();
}

void Put_digital_auto_man_no_bdpt()
{
    const screen_field& f = *global_v_fld;
    const int32_t v = line_value.value;
    if (f.pnum == 0) return;
    // A code that is no mode, or a reference that holds no point (the input is not in use), is
    // refused in words.
    const int32_t bp = Db_getval(f.pnum);
    if (v < 0 || v > 2 || last_get_err != AOK || bp <= 0 || bp > 255) {
        Refuse_entry();
        return;
    }
    Override(v, [&](int32_t x, uint16_t p) { Gl_putval(x, p, f.pnum); });
    Fill_override_cell();
}

void Reset_digital_auto_man()
{
    const screen_field& f = *global_v_fld;
    if (f.b == 1) {
        const int32_t count = Db_getval(list_count);
        for (int i = 1; i <= count; ++i) {
            const int32_t bpidx = Db_getval(list_bpindex, i);
            if (bpidx > 0) Gl_putval(DIGI_AUTO, digi_override_status, BPINDEX, int(bpidx));
        }
    } else {
        for (int e = 0; e < bdpt_list_len; ++e) Put_bdpt_list_val(DIGI_AUTO, e, digi_override_status);
    }
    Fill_override_cells();
}

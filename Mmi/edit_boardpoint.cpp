// The board-point editor.
//
// The user types the digits of an address; after every key the digits are read in the
// current form (board-channel, UWJ, I/O module 20 or controller 21) and turned into a point
// record with Bp_from_parts. An incomplete or impossible address is shown through a display
// record (number 0) so that the text grows as the user types. The '0' key and the full buffer
// follow the habits of each form, so that a node or board number with zeros can be typed
// without a separator. Fields of the parameters that accept calculated points offer, with the
// sign key, a pop-up of the calculated points whose units fit; the candidates are kept in the
// dynamic-list state of the pop-up module.
#include "Mmi/edit_boardpoint.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/msg_line.h"
#include "Mmi/point_ref_line.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/text_utils.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"

namespace {

constexpr int DIGITS_MAX = 5;
constexpr int CAL_POINTS = 96;
constexpr int DEPEND_WORDS = 7;         // 224 bits of dependencies per point
constexpr uint8_t BOARD_FORM = 0;       // `dbsy_bp_iotyp` of the board form
constexpr uint8_t CLASS_ONOFF = 0, CLASS_RELAY = 1, CLASS_SENSOR = 2, CLASS_VARIABLE = 3;
constexpr int NO_CHOICE = -1;

struct bp_editor {
    char digits[DIGITS_MAX + 1];
    int count;
    int max_digits;
    int last_key;
    bool choice_allowed;
    bool choice_active;
    uint8_t point_class;
    int wanted_units;
    int bpidx;             // the point the field names, 0 none
    int current_cal;       // calculated point of the value, 0 none
    const screen_field* field;  // the field of the open edit
};

bp_editor ed{};

int Iotyp() { return Db_getval(dbsy_bp_iotyp); }
bool Legacy() { return Db_getval(uwjo_legacy_iotype) == 1; }
bool Uwj_in_use() { return Legacy() && Iotyp() < 4; }

int Max_digits_of(int form)
{
    if (form == BP_FORM_XJT || form == BP_FORM_CTL) return 4;
    return Legacy() ? 5 : 3;
}

void Set_form(int form)
{
    Gl_putval(form, dbsy_bp_iotyp);
    ed.max_digits = Max_digits_of(form);
    // A shorter form keeps the newest digits.
    if (ed.count > ed.max_digits) {
        const int drop = ed.count - ed.max_digits;
        std::memmove(ed.digits, ed.digits + drop, size_t(ed.max_digits) + 1);
        ed.count = ed.max_digits;
    }
}

void Clear_digits()
{
    ed.count = 0;
    ed.digits[0] = 0;
}

void Append_digit(char c)
{
    if (ed.count >= DIGITS_MAX) return;
    ed.digits[ed.count++] = c;
    ed.digits[ed.count] = 0;
}

// Drops the oldest digit and the zeros that then lead.
void Drop_leading()
{
    int drop = ed.count > 0 ? 1 : 0;
    while (drop < ed.count && ed.digits[drop] == '0') ++drop;
    std::memmove(ed.digits, ed.digits + drop, size_t(ed.count - drop) + 1);
    ed.count -= drop;
}

void Append_part(int value, int digits)
{
    char part[8];
    std::snprintf(part, sizeof part, "%0*d", digits, value);
    for (const char* p = part; *p != 0; ++p) Append_digit(*p);
}

int Width_of(int value) { return value < 10 ? 1 : (value < 100 ? 2 : 3); }

// The digits that would type the address a.
void Digits_of_address(const bp_addr& a)
{
    Clear_digits();
    // Decoded for any type, a board or UWJ address carries no type of its own (its form is the
    // type asked for): it is the address with a point that is no XJT or Ctl address.
    const bool io_uwj = Legacy() && a.form != BP_FORM_XJT && a.form != BP_FORM_CTL && a.point != 0;
    int first, second, third;
    if (io_uwj) {
        first = (a.node + 15) / 16;
        second = a.node % 16;
        third = a.point;
    } else {
        first = a.node;
        second = a.module;
        third = (a.point >= 1 && a.point <= 28) ? (a.point - 1) % 8 + 1 : 0;
        if (a.form != BP_FORM_XJT && a.form != BP_FORM_CTL) third = a.point;
    }
    if (first != 0) Append_part(first, Width_of(first));
    if (second != 0 && a.module != 10)
        Append_part(second, second < 10 && !io_uwj ? 1 : 2);
    if (third != 0) Append_part(third, third < 10 && a.wide == 0 ? 1 : 2);
}

int D(int i) { return ed.digits[i] - '0'; }

void Display_record(bp_addr* out, uint8_t form, int node, int module, int point, bool wide)
{
    std::memset(out, 0, sizeof *out);
    out->type = form;
    out->form = form;
    out->node = uint8_t(node);
    out->module = uint8_t(module);
    out->point = uint8_t(point);
    out->wide = wide ? 1 : 0;
}

void Uwj_address(bp_addr* out)
{
    const int n = ed.count;
    int module = 0, address = 0, point = 0;
    bool wide = false;
    if (n == 1) address = D(0);
    else if (n == 2) address = D(0) * 10 + D(1);
    else if (n >= 3) {
        module = D(0);
        address = D(1) * 10 + D(2);
        if (n == 4) point = D(3);
        if (n == 5) {
            point = D(3) * 10 + D(4);
            wide = true;
        }
    }
    const uint8_t cls = ed.point_class;
    if (module >= 1 && module <= 6 && address >= 1 && address <= max_uwjmd[cls] && point != 0) {
        const int node = (module - 1) * 16 + address;
        // Points above 100 ask for the 16-channel form whatever the channel.
        Bp_from_parts(out, cls, uint8_t(node), 0, uint8_t(wide ? point + 100 : point));
        if (out->form == cls) return;
    }
    Display_record(out, cls, module, address + 100, point, wide);
}

void Typed_address(bp_addr* out)
{
    const int form = Iotyp();
    const int n = ed.count;
    int node = 0, module = 0, point = 0;
    if (form == BP_FORM_XJT) {
        if (n == 1) node = D(0);
        else if (n == 2) {
            if (D(1) == 0) node = D(0) * 10;
            else { node = D(0); module = D(1); }
        } else if (n == 3) {
            if (D(1) == 0) { node = D(0) * 10; module = D(2); }
            else { node = D(0); module = D(1); point = D(2); }
        } else if (n >= 4) {
            node = D(0) * 10 + D(1);
            module = D(2);
            point = D(3);
        }
    } else if (form == BP_FORM_CTL) {
        module = 10;
        if (n == 1) node = D(0);
        else if (n == 2) {
            if (D(1) == 0) node = D(0) * 10;
            else { node = D(0); point = D(1); }
        } else if (n == 3) {
            if (D(2) == 0) node = D(0) * 100 + D(1) * 10;
            else { node = D(0) * 10 + D(1); point = D(2); }
        } else if (n >= 4) {
            node = D(0) * 100 + D(1) * 10 + D(2);
            point = D(3);
        }
    } else {
        // Board-channel form.
        if (n == 1) node = D(0);
        else if (n == 2) {
            if (D(1) == 0) node = D(0) * 10;
            else { node = D(0); point = D(1); }
        } else if (n >= 3) {
            node = D(0) * 10 + D(1);
            point = D(2);
        }
    }
    if (form == BP_FORM_XJT || form == BP_FORM_CTL) {
        if (point == 9) point = 99;  // never valid, shown as 9
        else if (point >= 1 && point <= 8) point += min_devpt[ed.point_class] - 1;
    }
    Bp_from_parts(out, uint8_t(form), uint8_t(node), uint8_t(module), uint8_t(point));
    if (point == 99 || out->form != form)
        Display_record(out, uint8_t(form), node, module, point, false);
}

void Show_typed_address()
{
    bp_addr a{};
    if (Uwj_in_use()) Uwj_address(&a);
    else Typed_address(&a);
    edit_copy.value.value = a.number;
    std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", Bp_addr_text(&a));
}

// ---- calculated-point choice ----

void Choice_for_field(const screen_field& f, uint8_t* cls, int* wanted)
{
    *cls = CLASS_VARIABLE;
    *wanted = NO_CHOICE;
    switch (f.pnum) {
    case hvcr_si_recv_bdpt_config:
        *cls = CLASS_SENSOR;
        *wanted = f.o > 2 ? 10 : 7;
        break;
    case hvcr_oi_recv_bdpt_config:
    case rtc_oi_recv_bdpt_config:
    case dbsy_digi_oi_bdpt_num:
        *cls = CLASS_ONOFF;
        *wanted = 2;
        break;
    case rtc_si_recv_bdpt_config:
        *cls = CLASS_SENSOR;
        *wanted = f.o < 4 ? 9 : 7;
        break;
    case rfsg_float_on_bdpt:
        *cls = CLASS_SENSOR;
        if (Db_getval(rfsg_float_on_type, DIMLIST, &cur_dim) == 3) *wanted = 7;
        break;
    case rf52_suction_bdpt:
    case rf52_discharge_bdpt:
        *cls = CLASS_SENSOR;
        *wanted = 5;
        break;
    case dbsy_anlg_si_bdpt_num:
        *cls = CLASS_SENSOR;
        break;  // the units of the point decide, once the point is known
    case dbsy_digi_ro_bdpt_num:
        *cls = CLASS_RELAY;
        break;
    default:
        // An address line on a point reference takes the address of the point the reference
        // names: a channel of that point's own type (a relay's channel 1 is device point 9).
        if (f.type == FT_BD && f.b == 0 && Point_ref_type(f.pnum) <= CLASS_VARIABLE) *cls = Point_ref_type(f.pnum);
        break;
    }
}

int Point_of_field(const screen_field& f)
{
    if (f.pnum != dbsy_digi_oi_bdpt_num && f.pnum != dbsy_anlg_si_bdpt_num) return 0;
    const int item = List_item_of(f.o);
    const int p = f.b == 0 ? Db_getval(list_mmi_bp, item + 1)
                           : Db_getval(f.b, DIMLIST_OVERRIDE, &cur_dim, item);
    return p >= 1 && p <= 255 ? p : 0;
}

bool Depends_on_point(int cal)
{
    const uint8_t nc = Db_point_type_class(ed.point_class);
    int32_t words[DEPEND_WORDS] = {};
    if (Db_geti(words, cal_depend_per_bpidx, nc + 1, ed.bpidx, ALL) != AOK) return false;
    uint8_t bits[sizeof words];
    std::memcpy(bits, words, sizeof bits);  // the set is kept as bytes, first object first
    return Bit_test_msb(bits, unsigned(cal - 1)) != 0;
}

void Collect_candidates()
{
    dynlist_count = 0;
    dynlist_selected = 0;
    const bool digital = ed.point_class == CLASS_ONOFF || ed.point_class == CLASS_RELAY;
    bool received = false;
    if (ed.bpidx != 0)
        received = Db_getval(digital ? digi_bcast : anlg_bcast, BPINDEX, int(ed.bpidx)) == 2;
    const int received_style = digital ? '#' : '-';
    for (int i = 1; i <= CAL_POINTS && dynlist_count < DYNLIST_ITEMS_MAX; ++i) {
        if (Db_getval(cal_formula_units, i) != ed.wanted_units) continue;
        if (ed.bpidx != 0) {
            const int style = Db_getval(cal_formula_style, i);
            if (received ? style != received_style : (style == '#' || style == '-')) continue;
            if (Db_getval(dbsy_cal_bp_index, i) != 0 && i != ed.current_cal) continue;
            if (Depends_on_point(i)) continue;
        }
        if (i == ed.current_cal) dynlist_selected = dynlist_count;
        dynlist_items[dynlist_count++] = i;
    }
}

void Prepare_choice(const screen_field& f)
{
    Choice_for_field(f, &ed.point_class, &ed.wanted_units);
    ed.bpidx = Point_of_field(f);
    if (f.pnum == dbsy_anlg_si_bdpt_num) {
        const int units = Db_units_get(nullptr, anlg_current_value, BPINDEX, ed.bpidx);
        ed.wanted_units = (units == 1 || units == 2) ? 5 : ((units == 3 || units == 4) ? 7 : units + 4);
    }
    ed.choice_allowed = ed.wanted_units != NO_CHOICE;
    if (!ed.choice_allowed) return;
    popup_list = {};
    Clear_popup_row_actions();
    dynlist_width = f.width;
    Collect_candidates();
    if (dynlist_count == 0) {
        ed.choice_allowed = false;
        if (ed.choice_active) {
            ed.choice_active = false;
            edit_copy.value.value = 0;
        }
    }
}

void Fill_popup_rows()
{
    for (int r = 0; r < popup_list.visible_count && r < POPUP_ROWS; ++r) {
        const int index = popup_list.entry_index[r];
        const int cal = (index >= 0 && index < dynlist_count) ? dynlist_items[index] : 0;
        popup_list.marks[r] = '>';
        popup_row_actions[r] = Open_calpt_screen;
        popup_row_args[r] = cal;
        std::snprintf(popup_list.entry[r], sizeof popup_list.entry[r], "%-2.2s-%02d",
                      Get_phrase(FPH_Ca), cal);
        char label[48] = "";
        Point_label(label, cal, 1);
        label[POPUP_TEXT_MAX] = 0;
        std::memcpy(popup_list.help[r], label, POPUP_TEXT_MAX + 1);
    }
}

void Show_popup()
{
    const screen_field& f = *global_v_fld;
    if (dynlist_selected < 0 || dynlist_selected >= dynlist_count) dynlist_selected = 0;
    Build_popup_list(popup_list, f.column, f.row, f.width, dynlist_count, dynlist_selected,
                     f.row < 22 ? No_help : nullptr);
    if (popup_list.state != POPUP_CLOSED) arrow_keys = 0;
    Fill_popup_rows();
    ed.current_cal = dynlist_items[dynlist_selected];
    bp_addr a{};
    Bp_from_parts(&a, BP_FORM_CAL, 0, 0, uint8_t(ed.current_cal));
    edit_copy.value.value = a.number;
    const int row = popup_list.selected_row;
    if (popup_list.state != POPUP_CLOSED && row >= 0 && row < POPUP_ROWS)
        std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", popup_list.entry[row]);
}

// Keys while the pop-up is shown; false for a key that changes nothing.
bool Popup_key(int key)
{
    if (popup_list.state == POPUP_CLOSED) return true;  // built below
    int& index = dynlist_selected;
    const int last = dynlist_count - 1;
    const int capacity = popup_list.capacity > 0 ? popup_list.capacity : 1;
    switch (key) {
    case KEY_PGUP:
        index = index - capacity < 0 ? 0 : index - capacity;
        break;
    case KEY_PGDN:
        index = index + capacity > last ? last : index + capacity;
        break;
    case KEY_LEFT:
    case KEY_UP:
        index = index <= 0 ? last : index - 1;
        break;
    case KEY_RIGHT:
        if (Run_selected_row_action())
            break;
        [[fallthrough]];
    case KEY_DOWN:
        index = index >= last ? 0 : index + 1;
        break;
    case KEY_GOTO: {
        const int row = Clicked_popup_row(true);
        if (row < 0)
            break;
        index = popup_list.entry_index[row];
        Run_clicked_row_action(row);
        break;
    }
    case KEY_PLUSMINUS:
        break;
    default:
        return false;
    }
    return true;
}

// ---- typing ----

void Zero_key()
{
    const int form = Iotyp();
    if (ed.count == 0) return;
    if (ed.count == 1) {
        Append_digit('0');
        return;
    }
    if (form == BP_FORM_XJT) {
        if (ed.last_key == '0') Clear_digits();
        return;
    }
    if (ed.count >= ed.max_digits) {
        Clear_digits();
    } else if (Uwj_in_use()) {
        if (ed.last_key == '0' && ed.count != 3) Clear_digits();
        else Append_digit('0');
    } else if (ed.count == ed.max_digits - 2) {
        Append_digit('0');
    } else if (ed.digits[ed.count - 1] == '0') {
        Clear_digits();
    } else {
        Set_form(BP_FORM_XJT);
        Show_form_message();
    }
}

// Returns false for a key the typing ignores.
bool Typing_key(int key)
{
    const int form = Iotyp();
    if (key == KEY_F2 || key == 3) {
        const int wanted = key == KEY_F2 ? BP_FORM_XJT : BP_FORM_CTL;
        if (form == wanted) return true;
        Set_form(wanted);
        Show_form_message();
    } else if (key == 4) {
        if (form != BP_FORM_XJT && form != BP_FORM_CTL) return true;
        Set_form(BOARD_FORM);
        Show_form_message();
    } else if (key >= '1' && key <= '9') {
        if (ed.count >= ed.max_digits) Drop_leading();
        if (form == BP_FORM_CTL && ed.count == 3 && ed.digits[0] > '1') Drop_leading();
        Append_digit(char(key));
    } else if (key == '0') {
        Zero_key();
    } else if (key == '.') {
        const bool as_zero = form != BP_FORM_XJT && (ed.count == 2 || ed.count == 3) &&
                             ed.digits[ed.count - 1] != '0' && !Uwj_in_use();
        if (as_zero) Zero_key();
        ed.last_key = '0';
        return true;
    } else if (key == KEY_BACKSPACE) {
        if (ed.count > 0) ed.digits[--ed.count] = 0;
    } else if (key == KEY_DELETE) {
        Clear_digits();
    } else if (key != KEY_PLUSMINUS) {
        return false;
    }
    ed.last_key = key;
    return true;
}

void Leave_popup()
{
    ed.choice_active = false;
    arrow_keys = 1;
    popup_list = {};
    Raise_refresh_mode(4);
    Show_form_message();
}

bool Opens_edit(int key)
{
    return key == KEY_PLUSMINUS || key == KEY_BACKSPACE || key == KEY_DELETE ||
           (key >= '0' && key <= '9');
}

// Opens the edit on its first key. Returns false when the key does not open it.
bool Open_edit(int key)
{
    const uint16_t value = uint16_t(edit_copy.value.value & 0xFFFF);
    if (value == BP_FREE || !Opens_edit(key)) return false;
    ed = {};
    bp_addr a{};
    Bp_from_num(&a, 0xFF, value);
    int form;
    if (a.form == BP_FORM_CAL) {
        ed.current_cal = a.point;
        ed.choice_active = key == KEY_PLUSMINUS;
        if (!ed.choice_active) edit_copy.value.value = 0;
        form = Iotyp();
    } else {
        if (a.number != 0) Digits_of_address(a);
        if (a.form == BP_FORM_XJT || a.form == BP_FORM_CTL) form = a.form;
        else form = a.number == 0 ? Iotyp() : BOARD_FORM;
    }
    if (form != Iotyp()) Gl_putval(form, dbsy_bp_iotyp);
    Prepare_choice(*global_v_fld);
    ed.field = global_v_fld;
    edit_mode = EDIT_OPEN;
    ed.max_digits = Max_digits_of(form);
    if (ed.count > ed.max_digits) ed.count = ed.max_digits, ed.digits[ed.count] = 0;
    return true;
}

}  // namespace

bool Board_point_entry_incomplete()
{
    // The editor's state belongs to the open edit only when the cursor field is edited as a
    // board point (a BD field, or a dynamic list whose action chose the board-point editor).
    const screen_field* f = global_v_fld;
    const bool board_point = f != nullptr && (f->type == FT_BD || (f->type == FT_DY && dynlist_tkn == FT_BD));
    return board_point && edit_mode == EDIT_OPEN && ed.field == f && !ed.choice_active && ed.count > 0 &&
           (edit_copy.value.value & 0xFFFF) == 0;
}

void Edit_board_point(int key)
{
    if (key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD || key == '+' || key == '-')
        key = KEY_PLUSMINUS;
    if (edit_mode != EDIT_OPEN) {
        if (!Open_edit(key)) return;
        if (!ed.choice_active) {
            if (key >= '1' && key <= '9') {
                Clear_digits();
                Append_digit(char(key));
                ed.last_key = key;
                key = KEY_PLUSMINUS;
            } else if (key == '0') {
                // A first zero types nothing: the old address is replaced by an empty one.
                Clear_digits();
                ed.last_key = key;
                key = KEY_PLUSMINUS;
            }
            Typing_key(key);
            Show_typed_address();
            Show_form_message();
            return;
        }
    } else if (key == KEY_PLUSMINUS) {
        if (!ed.choice_allowed) return;
        if (ed.choice_active && popup_list.state != POPUP_CLOSED) {
            Leave_popup();
            Show_typed_address();
            return;
        }
        // Entering the pop-up, or reopening it after the screen was rebuilt.
        if (!ed.choice_active) Reset_msg_highlight();
        ed.choice_active = true;
    } else if (!ed.choice_active) {
        if (Typing_key(key)) Show_typed_address();
        return;
    }
    if (!Popup_key(key)) return;
    if (dynlist_count < 1) return;
    Show_popup();
}

void Show_form_message()
{
    int form = Iotyp();
    if (form != BP_FORM_XJT && form != BP_FORM_CTL && form != BOARD_FORM) {
        Gl_putval(BOARD_FORM, dbsy_bp_iotyp);
        form = BOARD_FORM;
    }
    const uint16_t phrase = Legacy() ? MPH_I_O_F2_QR7CM_F3_Controller_F4_3282 : MPH_I_O_F2_QR7CM_F3_Controller_F4;
    // A prompt already kept for this edit is replaced, not shadowed.
    msg_line.timeout = 0;
    Show_phrase_msg(phrase);
    Set_msg_timeout(MSG_KEEP_WHILE_EDITING);
    const char* label = form == BP_FORM_XJT ? " F2" : (form == BP_FORM_CTL ? " F3" : " F4");
    const char* at = std::strstr(msg_line.text, label);
    if (at == nullptr) return;
    const int col = int(at - msg_line.text) + 1;
    int end = col;
    while (end < MSG_LINE_WIDTH && msg_line.text[end] != ' ' && msg_line.text[end] != 0) ++end;
    msg_line.highlight_col = col;
    msg_line.highlight_count = end - col;
    msg_line.highlight_colour = 15;
    Paint_msg_line();
}

void No_help() {}

// The screen history and navigation: the stack of saved levels, the moves between fields,
// pages and screens, Escape, Home and the start screen.
//
// A level is pushed for every change to another screen and for every further page, so
// `page_num` - 1 levels of the current screen lie on the history and Escape pops them all.
// The neighbour table of the screen's fields drives the arrow keys; on paged lists with
// arrow navigation a move that wraps round turns the page instead.
#include "Mmi/history.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Mmi/icons.h"
#include "network/network.h"
#include "Mmi/access.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "Mmi/moi.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/message.h"
#include "kernel/timer.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"

// Decides which screen, page or field a key or click leads to, and saves what is needed to come
// back. A move typically runs the old screen's exit function, lets History_push save the present
// state, names the new screen through Make_current and sets refresh_mode for the redraw. The slot
// at scr_depth belongs to the screen now shown: its callback and return field can be set early,
// while its screen, cursor and page are filled in by the push. History_push reads
// current_screen_id and page_num, so it has to run before either changes.
history_entry screen_history[HISTORY_SIZE];
// Slots 0 .. scr_depth - 1 hold the saved levels; 0 means there is nothing to go back to.
int32_t scr_depth = 0;
dynlist_func history_list_callback = nullptr;
// Runs at the next History_push that is not refused, and only once; History_back drops it unused.
history_push_func history_push_callback = nullptr;
// Any value but 1 makes the next Go_to_screen replace the current screen without saving it; that
// call then sets the flag back to 1.
uint8_t put_screen_on_stack = 1;

namespace {


constexpr int CAPTION_SECONDS = 3;
constexpr int ENTER_NAV_TICKS = 2;
constexpr int START_RACKS = 5;
constexpr int START_GROUPS = 5;
constexpr uint8_t SCREEN_PAGED_LIST = 2;  // attribute of a paged list

// The return field is set to -1 for none, because 0 is a valid field index.
void Clear_level(int depth)
{
    screen_history[depth].list_callback = nullptr;
    screen_history[depth].return_field = -1;
}

// Assigns the id and the record only, not screen_copy, page_num or the cursor; callers set those
// as their move needs. The record may come back null, which is why readers such as Caption_of test
// current_screen.
void Make_current(uint16_t screen)
{
    current_screen_id = screen;
    current_screen = Get_screen_rec(screen);
}

// Takes the exit function from screen_copy rather than from current_screen, and is called before
// Make_current switches to the next screen.
void Exit_current_screen() { Call_exf(screen_copy.exf); }

// The grid and page-bar widgets are offered navigation keys first (Mmi/grid.h).
bool Widget_takes_move(int32_t direction) { return Widgets_take_move(direction); }
bool Widget_takes_enter() { return Widgets_take_enter(); }
bool Widget_takes_page(int32_t direction) { return Widgets_take_page(direction); }

// Asking for the start screen while already standing on it leads to the home screen instead, so
// the key still has an effect. When going idle the candidate is shown even if it is the current
// screen.
void Show_start_candidate(uint16_t screen)
{
    if (!going_idle && screen == current_screen_id)
        Make_current(HOME_SCREEN_ID);
    else
        Make_current(screen);
}

// The index of the dimension named name ("RK"), or -1.
int Dim_id(const char* name)
{
    for (int i = 0; i < DIM_TABLE_SIZE; ++i)
        if (std::strcmp(dim_table[i].name, name) == 0)
            return i;
    return -1;
}

void Set_cur_dim(const char* name, int32_t value)
{
    const int id = Dim_id(name);
    if (id >= 0)
        cur_dim.index[id] = value;
}

}  // namespace

// Turns a start-screen code into a suction group index by walking the existing racks in order. A
// result of 0 means the code names no group; Select_start_screen then falls back to the home
// screen.
int Start_screen_group(int32_t code)
{
    if (code < START_SCREEN_FIRST_GROUP) return 0;
    const int wanted = int(code) - (START_SCREEN_FIRST_GROUP - 1);
    const int racks = int(Db_getval(refr_num_of_racks));
    int seen_racks = 0, number = 0;
    for (int rack = 1; rack <= START_RACKS && seen_racks < racks; ++rack) {
        // Rack numbers may have gaps, so a missing rack is passed over without counting it. With 2
        // racks numbered 1 and 3, the walk takes rack 1, skips 2, takes 3 and then stops.
        if (Db_getval(refr_rack_exists, rack) == 0) continue;
        ++seen_racks;
        int groups = int(Db_getval(refr_num_of_sctn_grps_per_rack, rack));
        if (groups > START_GROUPS) groups = START_GROUPS;
        for (int pos = 1; pos <= groups; ++pos, ++number)
            if (number == wanted) return int(Db_getval(refr_sctn_grp_index, rack, pos));
    }
    return 0;
}

namespace {

// The rack overview of suction group `group`, with its rack and group selected; 0 when no rack
// holds the group.
uint16_t Suction_group_start(int32_t group)
{
    // Searches every rack and place for the group and stops at the first match. Without a match
    // cur_dim is left untouched, so the caller can still choose another screen.
    for (int rack = 1; rack <= START_RACKS; ++rack) {
        for (int pos = 1; pos <= START_GROUPS; ++pos) {
            if (Db_getval(refr_sctn_grp_index, rack, pos) != group)
                continue;
            // The overview's dimensions are selected here, before its screen is made current, so
            // that it opens on this rack and group.
            Set_cur_dim("RK", rack);
            Set_cur_dim("SG", group);
            Set_cur_dim("CP", 1);
            Set_cur_dim("CT", 1);
            if (Db_getval(rfcd_cond_style, rack) == 2)
                return SCN_01_0802;
            return Db_getval(rfcd_air_paired_fans, rack) != 0 ? SCN_01_0801
                                                              : SCN_01_0803;
        }
    }
    return 0;
}

bool Screen_has_menu_item()
{
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].type == FT_ME)
            return true;
    return false;
}

// Moves the cursor within the current screen and runs the field's arrival function. The index is
// not checked here; Move_cursor and Go_to_clicked_field test it against the field count first.
void Land_on(uint8_t target)
{
    Set_cursor_field(target);
    refresh_mode = REFRESH_ALL;
    Call_arf(v_fld[target].arf);
    Notify_field_reference();
}

struct icon_caption {
    const char* name;
    uint16_t phrase;
};

constexpr icon_caption captions[] = {
    {"ICO_AIR_HANDLING_UNIT", 2823}, {"ICO_ALARMS", 230}, {"ICO_AUTHORIZATION", 308},
    {"ICO_BITZER", 361}, {"ICO_CALC", 412}, {"ICO_CARRIER", 420}, {"ICO_CIRCUIT", 464},
    {"ICO_CONDENSER_FAN", 555}, {"ICO_CONFIGURATION", 2686}, {"ICO_CONFIGURE", 566},
    {"ICO_COOL", 655}, {"ICO_DAYLIGHT_SAVINGS", 765}, {"ICO_DEHUM", 824},
    {"ICO_ENERGY", 1079}, {"ICO_EVAPORATOR", 1118}, {"ICO_HEAT", 1326},
    {"ICO_HEAT_RECLAIM", 1315}, {"ICO_HISTORY", 1373}, {"ICO_IO_NETWORK", 1424},
    {"ICO_IP_NETWORK", 217}, {"ICO_LEAK_DETECT", 1595}, {"ICO_LIGHTING", 1612},
    {"ICO_LOUVERS", 747}, {"ICO_MODEM", 1863}, {"ICO_OCTL", 2194}, {"ICO_OI8_BOARDS", 2171},
    {"ICO_OPERATING_HOURS", 2187}, {"ICO_OVERRIDE", 1736}, {"ICO_PHONE_NUMBERS", 2289},
    {"ICO_PRINTER", 2349}, {"ICO_RECEIVER", 2453}, {"ICO_RO8_BOARDS", 2490},
    {"ICO_RTC", 2553}, {"ICO_SCHEDULE", 2614}, {"ICO_SI8_BOARDS", 2665},
    {"ICO_SQUARE_D", 1610}, {"ICO_SUCTION", 2859}, {"ICO_VO2_BOARDS", 3110},
    {"ICO_WCC", 3165}, {"ICO_GENERIC", 1285}, {"ICO_QRC_521_CONTROLS", 187},
    {"ICO_QNLAR", 481}, {"ICO_JQV_CONTROLS", 767}, {"ICO_BRVN_CONTROLS", 819},
    {"ICO_QMC", 1023}, {"ICO_XJT", 172}, {"ICO_VFX", 3125},
};

bool Icon_is(uint16_t icon, const char* name) { return Name_to_moi(name) == icon; }

// Icons whose caption depends on the screen or its group are tested first, the rest are looked up
// in the table. For example ICO_UNITS gives 2195 in group 9, 629 in group 11 and 1855 elsewhere.
// An icon found nowhere gets the blank phrase.
uint16_t Caption_of(uint16_t icon)
{
    const uint8_t group = current_screen ? current_screen->group : screen_copy.group;
    const bool detail_grid =
        current_screen_id == SCN_01_0281 || current_screen_id == SCN_01_0285;
    if (Icon_is(icon, "ICO_HOLIDAYS"))
        return group == 6 ? 1376 : 1804;
    if (Icon_is(icon, "ICO_HOST_NETWORK"))
        return group == 4 ? 2452 : 1383;
    if (Icon_is(icon, "ICO_UNITS"))
        return group == 9 ? 2195 : group == 11 ? 629 : 1855;
    if (Icon_is(icon, "ICO_OVERVIEW"))
        return detail_grid ? 2233 : 3088;
    if (Icon_is(icon, "ICO_SERVICE"))
        return detail_grid ? 566 : 2671;
    for (const icon_caption& c : captions)
        if (Icon_is(icon, c.name))
            return c.phrase;
    return FPH_BLANK;
}

}  // namespace

// Mode 1 saves the level for a move to another screen, other modes for a further page of the same
// list. Returns 1 with nothing changed when the history is full, else 0. The caller must switch
// screens and change page_num afterwards, since both are read here.
uint8_t History_push(uint8_t mode)
{
    if (scr_depth >= HISTORY_MAX_DEPTH)
        return 1;
    if (history_push_callback) {
        // The pointer is cleared before the call, so the callback runs once and may install a new
        // one for a later push.
        const history_push_func callback = history_push_callback;
        history_push_callback = nullptr;
        callback();
    }
    history_entry& level = screen_history[scr_depth];
    level.screen = current_screen_id;
    level.cursor = current_location;
    level.page = static_cast<uint8_t>(page_num);
    level.edit_restore = 0;
    if (edit_mode != EDIT_NONE) {
        // Only the high byte of the kind is compared, so the low byte does not matter. The value
        // has to be taken before End_edit_field below; an edit of another kind is ended without
        // being saved.
        if (((edit_copy.value.kind & 0xFFFF) & 0xFF00) == LINE_KIND_INT) {
            level.edit_restore = 1;
            level.saved_edit_value = edit_copy.value.value;
        }
        End_edit_field();
    }
    // This writes one slot above the level being saved, at most slot HISTORY_MAX_DEPTH, so the
    // array needs at least HISTORY_MAX_DEPTH + 1 entries.
    history_entry& above = screen_history[scr_depth + 1];
    if (mode == 1) {
        // With a dialog position on record, the cursor returns to the field saved there rather
        // than to the present one.
        if (dlg_save_location != -1)
            level.cursor = static_cast<uint8_t>(dlg_save_location);
        // A callback set by Set_return_callback becomes active for the screen about to open;
        // without one the active callback stays as it is.
        if (level.list_callback)
            history_list_callback = level.list_callback;
        above.list_callback = nullptr;
    } else {
        // A further page inherits the callback of the page before it, so it is kept however far
        // the user pages on.
        above.list_callback = level.list_callback;
    }
    above.return_field = -1;
    ++scr_depth;
    return 0;
}

// Goes back n levels and restores the screen, cursor and page saved there. With n above the depth
// it ends at level 0: from depth 3, n = 1 gives level 2 and n = 5 gives level 0. Returns 0 after
// going back and 2 when the history was already empty, where the screen itself decides what
// follows.
int32_t History_back(int32_t n)
{
    history_push_callback = nullptr;
    dlg_save_location = -1;
    End_dialog();
    if (scr_depth <= 0) {
        scr_depth = 0;
        Clear_level(0);
        history_list_callback = nullptr;
        switch (current_screen_id) {
        case SCN_01_0801:
        case SCN_01_0802:
        case SCN_01_0803:
            // These overviews can be start screens, with no menus saved beneath them. Two levels
            // are made up so that going back from SCN_00_0007 leads to SCN_01_0001 and then to the
            // home screen.
            screen_history[0] = {HOME_SCREEN_ID, 0, 1, nullptr, -1, 0, 0};
            screen_history[1] = {SCN_01_0001, 1, 1, nullptr, -1, 0, 0};
            Clear_level(2);
            scr_depth = 2;
            Make_current(SCN_00_0007);
            break;
        case SCN_02_0001:
        case SCN_03_0109:
        case SCN_ALARM_LOG:
        case SCN_11_0321:
        case SCN_01_0280:
        case SCN_01_0201:
        case SCN_07_0109:
            Make_current(HOME_SCREEN_ID);
            break;
        default:
            break;
        }
        page_num = 1;
        page_offset = 0;
        refresh_mode = REFRESH_REBUILD;
        return 2;
    }
    Exit_current_screen();
    // The depth is left unchanged here, so SCN_09_0101 remains the level below and the next step
    // back reaches it.
    if (current_screen_id == SCN_01_1003 &&
        screen_history[scr_depth - 1].screen == SCN_09_0101 &&
        Db_getval(refr_num_of_sctn_grps_per_rack, DIMLIST, &cur_dim) > 0) {
        // A rack with suction groups is configured through its own menu, not the rack list.
        Make_current(SCN_01_0906);
        current_location = current_screen ? current_screen->start_line : 0;
        page_num = 1;
        screen_history[scr_depth].return_field = -1;
    } else {
        scr_depth = n > 0 && n < scr_depth ? scr_depth - n : (n <= 0 ? scr_depth : 0);
        const history_entry& level = screen_history[scr_depth];
        Make_current(level.screen);
        current_location = level.cursor;
        page_num = level.page;
        // Reopens the whole-number edit that History_push interrupted, with the value typed so
        // far; otherwise -1 marks that no field is being edited.
        if (level.edit_restore == 1) {
            edit_location = level.cursor;
            edit_copy.value.value = level.saved_edit_value;
            edit_copy.value.kind = LINE_KIND_INT;
        } else {
            edit_location = -1;
        }
        history_list_callback = nullptr;
        if (scr_depth == 0) {
            Clear_level(0);
        } else {
            // The callback of the screen from which the current one, with all its pages,
            // was opened.
            bool passed_first_page = false;
            // The callback is tested before the page, so the level holding page 1 of the current
            // screen does not supply its own. With pages 1, 1, 2 at levels 1, 2, 3 and a return to
            // level 3, the walk passes 3, finds page 1 at 2 and takes the callback of level 1.
            for (int d = scr_depth; d >= 1; --d) {
                if (passed_first_page && screen_history[d].list_callback) {
                    history_list_callback = screen_history[d].list_callback;
                    break;
                }
                if (screen_history[d].page == 1)
                    passed_first_page = true;
            }
        }
    }
    refresh_mode = REFRESH_CLEAR;
    Set_msg_timeout(0);
    return 0;
}

// A screen on page 3 has two levels for its earlier pages and one for the screen that opened it,
// so going back page_num = 3 levels reaches the opener.
void Leave_screen() { History_back(page_num); }

// Drops all levels at once and shows the start screen. The exit function runs only when there were
// levels to drop. The depth is 0 before Select_start_screen is called, which resets the callbacks
// only in that case.
void History_clear()
{
    End_edit_field();
    dlg_save_location = -1;
    End_dialog();
    if (scr_depth > 0) {
        Exit_current_screen();
        scr_depth = 0;
        Clear_level(0);
        history_list_callback = nullptr;
    }
    page_num = 1;
    page_offset = 0;
    Select_start_screen();
}

// Searches the saved levels only; the current screen counts just when one of its earlier pages was
// pushed.
bool History_contains(uint16_t screen)
{
    for (int d = scr_depth - 1; d >= 0; --d)
        if (screen_history[d].screen == screen)
            return true;
    return false;
}

void History_back_to(uint16_t screen)
{
    for (int d = scr_depth - 1; d >= 0; --d) {
        if (screen_history[d].screen != screen)
            continue;
        const int k = scr_depth - 1 - d;
        if (k > 0)
            History_back(k);
        return;
    }
}

// Stores the callback in the slot of the current screen, so it must be called before the push that
// leaves that screen. History_push does not overwrite the two fields, and in mode 1 it makes the
// callback the active one. Returns 1 when the history is full, as that push would be refused too.
uint8_t Set_return_callback(dynlist_func cb)
{
    if (scr_depth >= HISTORY_MAX_DEPTH)
        return 1;
    screen_history[scr_depth].list_callback = cb;
    screen_history[scr_depth].return_field = current_location;
    return 0;
}

// Chooses between the authorization screen, a fixed screen for settings 1 to 6 and the overview of
// a suction group for higher ones. It neither runs an exit function nor changes the depth; callers
// do that beforehand.
void Select_start_screen()
{
    if (scr_depth == 0) {
        Clear_level(0);
        history_list_callback = nullptr;
    }
    if (Db_getval(syst_auth_view_enable) == 1 && Db_getval(syst_auth_view_validated) == 0) {
        Show_start_candidate(SCN_00_0003);
        refresh_mode = REFRESH_REBUILD;
        return;
    }
    static constexpr uint16_t by_value[] = {HOME_SCREEN_ID, SCN_02_0001, SCN_03_0109,
                                            SCN_07_0109, SCN_01_0201, SCN_04_1000,
                                            SCN_11_0321};
    // Values of 0 or below are handled before the table is used, so by_value is indexed with 1 ..
    // 6 only; 2 gives SCN_03_0109.
    const int32_t v = Db_getval(syst_main_screen);
    if (v <= 0) {
        Make_current(HOME_SCREEN_ID);
    } else if (v < 7) {
        Show_start_candidate(by_value[v]);
    } else {
        // The code names a group by its place among the racks' groups, as the start-screen
        // line and its list do.
        const int group = Start_screen_group(v);
        const uint16_t screen = group != 0 ? Suction_group_start(group) : 0;
        if (screen) {
            Show_start_candidate(screen);
        } else {
            // The group is gone: forget it without the hooks of a user's change.
            Make_current(HOME_SCREEN_ID);
            const int pidx = Db_pidx(syst_main_screen);
            if (pidx >= 0 && pdef[pidx].value)
                *pdef[pidx].value = 0;
        }
    }
    refresh_mode = REFRESH_REBUILD;
}

// Directions are 0 left, 1 up, 2 right and 3 down. The grid or page bar may use the key first; a
// move that finds no field leaves the cursor where it is and asks for no redraw.
void Move_cursor(int32_t direction)
{
    if ((grid_process_keys || pbar_process_keys) && Widget_takes_move(direction))
        return;
    if (direction < 0 || direction > 3) {
        refresh_mode = REFRESH_NONE;
        return;
    }
    const int count = screen_copy.field_count;
    const uint8_t start = current_location;
    if (start >= count || start >= SCREEN_FIELD_MAX) {
        refresh_mode = REFRESH_NONE;
        return;
    }
    // Walk until a field the cursor may land on, the end of the links or a loop.
    int reached = start;  // the field at which the walk ended; -1 none
    uint8_t at = start;
    // Fields with n = 0 are stepped over. The step limit ends a walk caught in a ring of such
    // fields that does not include the start, as in A to B to C and back to B.
    for (int steps = 0;; ++steps) {
        const uint8_t next = v_fld[at].neighbour[direction];
        if (next == NO_NEIGHBOUR || next >= count) {
            reached = -1;
            break;
        }
        at = next;
        reached = at;
        if (v_fld[at].n != 0 || at == start || steps + 1 > count)
            break;
    }
    // The walk stops at any non-zero n, but the cursor may land only where n is 1.
    const bool valid = reached >= 0 && v_fld[reached].n == 1;
    if (reached >= 0 && Db_getval(syst_arrow_nav) == 1 &&
        screen_copy.attribute == SCREEN_PAGED_LIST) {
        const screen_field& cur = v_fld[start];
        const screen_field& r = v_fld[reached];
        // A list whose only reachable field links back to itself yields the same cell, which
        // counts as wrapping round just like a jump against the direction.
        const bool same_cell = r.row == cur.row && r.column == cur.column;
        // Moving down from row 18 to a field in row 3 is a wrap, so the next page opens. While a
        // dialog is open the key is swallowed without turning the page. On the last page the
        // cursor wraps normally.
        if (direction == 3 && screen_copy.next_page && (r.row < cur.row || same_cell)) {
            if (!dialog_screen)
                Change_page(3);
            return;
        }
        if (direction == 1 && page_num > 1 && (r.row > cur.row || same_cell)) {
            if (!dialog_screen)
                Change_page(1);
            return;
        }
    }
    if (!valid) {
        refresh_mode = REFRESH_NONE;
        return;
    }
    const uint8_t target = static_cast<uint8_t>(reached);
    Land_on(target);
    if (grid_current)
        Update_grid_scroll_bar();
    const screen_field& f = v_fld[target];
    if ((f.type == FT_ME || f.type == FT_IC) && (f.row == 20 || f.row == 21))
        Show_icon_caption();
}

// Works in a fixed order: the field's check function may veto, then the put function runs, then
// the widgets may use the key, and last the link is followed. With run_put 0 the put is skipped,
// but its refusal is still tested.
void Enter_field(uint8_t run_put)
{
    screen_field& f = v_fld[current_location];
    Set_global_v_fld(&f);
    if (!Call_vif(f.vif))
        return;
    if (f.puf != 0) {
        // A line whose put the user may not run neither runs it nor leads on: a refused change
        // writes nothing, and a guard of the next screen cannot be passed by.
        if (const uint16_t refusal = Put_refusal(f.puf, f)) {
            f.link = 0;
            Refuse_put(refusal);
            return;
        }
        if (run_put != 0) Call_puf(f.puf);
    }
    if (f.type != FT_ME && (grid_process_keys || pbar_process_keys) && Widget_takes_enter())
        return;
    if (f.link == 0) {
        // A field without a link ends here. When Enter navigation is on, a timer of
        // ENTER_NAV_TICKS is started for fields with e = 1, except on the two screens named and
        // under the F2 dialog.
        const bool f2_dialog = Is_dialog(SCN_99_0002);
        if (Db_getval(syst_enter_nav) == 1 && f.e == 1 && !f2_dialog &&
            current_screen_id != SCN_05_0101 && current_screen_id != SCN_11_0502 &&
            mmi_timer_enter_nav != 0)
            Start_timer(mmi_timer_enter_nav, ENTER_NAV_TICKS);
        return;
    }
    // f refers to the live field, so this is the link as it stands after the put function has run.
    const uint16_t link = f.link;
    // A dialog opens over the screen the user stands on: that screen stays current, keeps its
    // page and is not pushed. It opens at the redraw that ends this key, so that a dialog which
    // closes on any key that leaves it unedited (F5 Select) sees its own first key; a dialog a
    // put function has just opened is left as it stands, one open already gives way at once.
    if (const screen_rec* to = Get_screen_rec(link); to && to->group == DIALOG_GROUP) {
        if (dialog_screen == to)
            return;
        if (dialog_screen)
            Open_dialog(to, 0);
        else
            Defer_dialog(to, 0);
        Raise_refresh_mode(REFRESH_TITLE);
        return;
    }
    if (f.type == FT_ME) {
        if (link == current_screen_id) {
            refresh_mode = REFRESH_NONE;
            return;
        }
        End_dialog();
        Exit_current_screen();
        if (special_push_stack == 0) {
            // The item's screen replaces the menu with all its pages.
            scr_depth -= page_num - 1;
            // On page 3 at depth 4 the two page levels are dropped and the new screen stands at
            // depth 2, so one step back leads to whatever opened the menu.
            if (scr_depth < 0) scr_depth = 0;
            page_num = 1;
            page_offset = 0;
        } else {
            History_push(1);
        }
        special_push_stack = 0;
        Make_current(link);
        refresh_mode = REFRESH_REBUILD;
        return;
    }
    // Go_to_screen does not look at the result of its push, so a full history has to be caught
    // here; otherwise the screen would change with no way back to this one.
    if (scr_depth >= HISTORY_MAX_DEPTH) {
        refresh_mode = REFRESH_NONE;
        return;
    }
    Go_to_screen(link);
}

// Direction 1 turns back and 3 forward; other values do nothing unless the grid uses them. Turning
// back is a plain History_back(1), because each forward turn pushed one level.
void Change_page(int32_t direction)
{
    if (grid_process_keys && Widget_takes_page(direction))
        return;
    if (direction == 1) {
        if (page_num > 1)
            History_back(1);
        else
            refresh_mode = REFRESH_NONE;
    } else if (direction == 3) {
        if (screen_copy.next_page == 0 || scr_depth >= HISTORY_MAX_DEPTH) {
            refresh_mode = REFRESH_NONE;
            return;
        }
        Exit_current_screen();
        // The exit function may have cleared next_page, so it is tested again before anything is
        // pushed.
        if (screen_copy.next_page == 0) {
            refresh_mode = REFRESH_NONE;
            return;
        }
        History_push(2);
        Make_current(screen_copy.next_page);
        refresh_mode = REFRESH_REBUILD;
        // Raised only after the push, so the saved level carries the page being left: going from
        // page 2 to 3 stores 2.
        ++page_num;
    }
}

// Ends any edit and dialog in every case. On a screen with menu items it goes on to the start
// screen only when the cursor stands on one of them.
void Go_home()
{
    End_edit_field();
    dlg_save_location = -1;
    End_dialog();
    const uint8_t at = current_location;
    const bool on_menu_item = at < screen_copy.field_count && v_fld[at].type == FT_ME;
    if (!on_menu_item && Screen_has_menu_item())
        return;
    History_clear();
}

// A click position outside the screen's fields is ignored. Land_on comes before the caption, which
// is chosen from the field at current_location.
void Go_to_clicked_field()
{
    if (goto_location < 0 || goto_location >= screen_copy.field_count ||
        goto_location >= SCREEN_FIELD_MAX)
        return;
    const uint8_t target = static_cast<uint8_t>(goto_location);
    Land_on(target);
    if (v_fld[target].type == FT_ME)
        Show_icon_caption();
}

// Opens a screen at its first page. The exit function and the push both run while the old screen
// is still current; a push refused for a full history does not stop the move, so callers check the
// depth if that matters.
void Go_to_screen(uint16_t screen)
{
    End_dialog();
    Exit_current_screen();
    if (put_screen_on_stack == 1)
        History_push(1);
    put_screen_on_stack = 1;
    page_num = 1;
    page_offset = 0;
    Make_current(screen);
    refresh_mode = REFRESH_REBUILD;
}

void Show_icon_caption()
{
    Show_phrase_centered(Caption_of(v_fld[current_location].object));
    Set_msg_timeout(CAPTION_SECONDS);
}

// Puts the whole navigation state back to its initial values without running any exit function,
// unlike History_clear, and goes to the home screen whatever start screen is set.
void History_reset()
{
    scr_depth = 0;
    std::memset(screen_history, 0, sizeof screen_history);
    // Zeroed memory would leave return_field at 0, a real field, so level 0 is set to none here;
    // higher levels get their -1 when the level below them is pushed.
    Clear_level(0);
    history_list_callback = nullptr;
    history_push_callback = nullptr;
    put_screen_on_stack = 1;
    special_push_stack = 0;
    page_num = 1;
    page_offset = 0;
    current_location = 0;
    Make_current(HOME_SCREEN_ID);
    refresh_mode = REFRESH_REBUILD;
}

// Entry functions of the audit-trail view and the lighting-zone list: stored records become
// the text lines and rows of their screens.
//
// The audit view writes up to 18 lines of 40 characters into list_view: entries from the
// selected one towards older ones, each a head line, its text in the user's language and a
// rule. An entry's text is a stream of bytes in the records after its head: 1 ends a line,
// 2 to 25 stand for that many blanks, 26 to 31 mark the start of another language's text.
// An entry that does not fit below the entries already on the page is left off.
//
// The lighting-zone list gives one row per zone and per output of the zone (dimmer, relays,
// panel breakers) with the communication state of the device that holds the output.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

int Format_audit_entry(uint16_t entry, int first_line);

namespace {

constexpr int VIEW_LINES = 18;
constexpr int LINE_CHARS = 40;
constexpr int AUDIT_TIME_CODE = 15;     // the 15-character date and time form
constexpr uint16_t CONTROL_ONE_NEWER = 103;
constexpr uint8_t REQUEST_TIMEOUT = 180;

char view[VIEW_LINES][AUDIT_LINE_SIZE];

void Put_view_line(int line, const char* text)
{
    char t[AUDIT_LINE_SIZE] = {};
    std::snprintf(t, sizeof t, "%s", text);
    Db_puts(t, list_view, line + 1);
}

bool Read_record(uint16_t n, audit_record& r)
{
    return n >= 1 && n <= AUDIT_RECORDS && Db_geta(r.b, audt_blocks, int(n)) == AOK;
}

// Walks the text stream of the entry whose head is at `head`, byte by byte, from the first
// text record; stops at the entry's end (0 or 255) or when visit returns false. The stream is
// at most the ring's length, so a ring without an end byte cannot loop.
template <class F>
void Walk_text(uint16_t head, F visit)
{
    uint16_t cursor = head;
    for (int k = 1; k < AUDIT_RECORDS; ++k) {
        audit_record r{};
        if (!Read_record(Audit_next_record(cursor), r)) return;
        for (int i = 0; i < AUDIT_RECORD_SIZE; ++i) {
            const uint8_t b = r.b[i];
            if (b == AUDIT_BYTE_FREE || b == AUDIT_BYTE_HEAD) return;
            if (!visit(b)) return;
        }
    }
}

}  // namespace

// Writes the entry at record `entry` from view line first_line on: its head line, its text
// lines, a rule. Returns the lines used, 0 when the entry is no head or does not fit.
int Format_audit_entry(uint16_t entry, int first_line)
{
    if (first_line >= VIEW_LINES - 1 || first_line < 0) return 0;
    audit_record head{};
    if (!Read_record(entry, head) || Audit_entry_number(entry) == 0) return 0;

    char lines[VIEW_LINES][AUDIT_LINE_SIZE] = {};
    char time[DATE_TEXT_SIZE] = {};
    Format_audit_time(time, head.b + AUDIT_HEAD_YEAR, AUDIT_TIME_CODE);
    char line[96] = {};
    std::snprintf(line, sizeof line, "%05d       %-15.15s %-7.7s %d-%02d", int(Audit_entry_number(entry)), time,
                  Get_list_text(LIS_LIST_6411, head.b[AUDIT_HEAD_ORIGIN]), int(head.b[AUDIT_HEAD_AUTH]),
                  int(head.b[AUDIT_HEAD_ACCOUNT]));
    std::memcpy(lines[first_line], line, LINE_CHARS);  // cut at the line's 40 characters
    lines[first_line][LINE_CHARS] = 0;
    int used = 1;

    // The user's language: its text follows its mark; without one the first text serves.
    const int language = sram_language;
    bool marked = false;
    if (language >= 1 && language <= 5) {
        const uint8_t mark = uint8_t(32 - language);
        Walk_text(entry, [&](uint8_t b) {
            if (b == mark) marked = true;
            return !marked;
        });
    }
    bool skipping = marked, fits = true;
    int current = -1, column = 0;
    const uint8_t mark = uint8_t(32 - language);
    Walk_text(entry, [&](uint8_t b) {
        if (skipping) {
            if (b == mark) skipping = false;
            return true;
        }
        if (b >= AUDIT_BYTE_MARK_MIN && b <= AUDIT_BYTE_MARK_MAX) return false;
        if (b == AUDIT_BYTE_EOL) {
            if (current >= 0 && column > 0) {
                current = -1;
                column = 0;
            }
            return true;
        }
        if (current < 0) {
            current = first_line + used;
            if (current >= VIEW_LINES - 1) {
                fits = false;
                return false;
            }
            ++used;
            column = 0;
        }
        if (b <= AUDIT_BYTE_RUN_MAX) {
            for (int s = 0; s < b && column < LINE_CHARS; ++s) lines[current][column++] = ' ';
        } else if (column < LINE_CHARS) {
            lines[current][column++] = char(b);
        }
        return true;
    });
    if (!fits) return 0;
    std::memset(lines[first_line + used], '_', LINE_CHARS);
    ++used;
    for (int k = 0; k < used; ++k) std::memcpy(view[first_line + k], lines[first_line + k], AUDIT_LINE_SIZE);
    return used;
}

void Init_audit_trail()
{
    if (Is_gateway_mode() && Db_getval(audt_is_here) == 0) {
        // The controller holds the ring: ask it once per visit; the lines fill on a later build.
        if (current_screen != previous_screen) {
            for (int k = 0; k < VIEW_LINES; ++k) Put_view_line(k, "");
            static const uint16_t wanted[] = {audt_blocks, audt_is_here};
            Request_unit_params(wanted, uint8_t(sizeof wanted), uint8_t(this_38_addr), REQUEST_TIMEOUT);
        }
        return;
    }
    std::memset(view, 0, sizeof view);
    const bool newest_first = Db_getval(audt_view_top) == 1;
    uint16_t e = Audit_current_entry();
    uint16_t stop = 0;
    if (!newest_first) {
        stop = e;
        Audit_page_forward(e);
    }
    int line = 0;
    // Each step moves to an older entry; the ring holds at most AUDIT_RECORDS of them.
    for (int guard = 0; e != 0 && guard < AUDIT_RECORDS; ++guard) {
        const int k = Format_audit_entry(e, line);
        if (k == 0) break;
        line += k;
        if (line > VIEW_LINES - 2 || e == stop) break;
        e = Audit_prev_entry(e);
    }
    for (int k = 0; k < VIEW_LINES; ++k) Put_view_line(k, k < line ? view[k] : "");
    if (!newest_first)
        for (int f = screen_copy.field_count - 1; f >= 0; --f)
            if (v_fld[f].o == CONTROL_ONE_NEWER) {
                screen_copy.start_line = uint8_t(f);
                break;
            }
}

// ---- lighting-zone list ----

namespace {

constexpr int ROW_RELAY = 1, ROW_DIMMER = 3, ROW_LIGHT_PANEL = 7, ROW_BREAKER_PANEL = 14, ROW_ZONE = 255;
constexpr int ZONE_PANELS = 0, ZONE_RELAYS = 1, ZONE_BREAKERS = 2;
constexpr int BREAKERS = 42;
constexpr int LIST_ROWS = 600;
constexpr int ZONE_ROWS_PER_PAGE = 16;
constexpr int RELAYS_PER_ZONE = 6;
constexpr int NODE_TYPES = 17;
constexpr int NODE_ADDRESSES = 120;

int rows = 0;

void Add_row(int type, int zone, int arg2, int arg3, int level)
{
    if (rows >= LIST_ROWS) return;
    const int r = ++rows;
    Db_putval(type, list_nodetype, r);
    Db_putval(zone, list_arg1, r);
    Db_putval(zone, list_lkup, r);  // the zone a row selects (Set_lighting_zone_from_list)
    Db_putval(arg2, list_arg2, r);
    Db_putval(arg3, list_arg3, r);
    Db_putval(level, list_level, r);
}

int Node_state(int node_type, int address)
{
    if (node_type < 0 || node_type >= NODE_TYPES || address < 1 || address > NODE_ADDRESSES) return 0;
    return int(Db_getval(dbsy_node_status, node_type + 1, address));
}

// The state of the device that holds output point bpidx of point type: its node's state, or
// for a point on an I/O board the state of that board module.
int Output_state(uint8_t point_type, int bpidx, int node_type)
{
    if (bpidx < 1 || bpidx > 255) return 0;
    bp_addr a{};
    Bp_from_bpidx(&a, point_type, uint8_t(bpidx));
    if (a.type == BP_INVALID || a.node == 0) return 0;
    if (a.form == BP_FORM_XJT && a.module != 0) {
        const int32_t s = Db_getval(dbsy_node_status_xjt, int(a.node), int(a.module));
        return last_get_err == AOK ? int(s) : 0;
    }
    return Node_state(node_type, a.node);
}

int Clamp(int32_t v, int max) { return v < 0 ? 0 : v > max ? max : int(v); }

int Count(uint16_t p, int max) { return Clamp(Db_getval(p), max); }

int Panel_node(uint16_t ref, int k)
{
    bp_addr a{};
    return Bp_addr_get(&a, ref, k) == AOK ? int(a.node) : 0;
}

}  // namespace

void Init_lite_zone_list_screen()
{
    page_offset = 0;
    flds_per_page = ZONE_ROWS_PER_PAGE;
    rows = 0;
    const int zones = Count(lite_num_of_zones, 255);
    const int panels = Count(lite_num_of_panels, 255);
    const int cutlers = Count(lite_num_of_cutlers, 255);
    const bool powerlink_by_panel = Db_getval(lite_powerlink_type) != 0;
    for (int z = 1; z <= zones && rows < LIST_ROWS; ++z) {
        Add_row(ROW_ZONE, z, 0, 0, 0);
        if (Db_getval(lite_dimmer_enable, z) != 0) {
            const int bp = int(Db_getval(lite_dimmer, z));
            Add_row(ROW_DIMMER, z, 0, bp, Output_state(3, bp, ROW_DIMMER));
        }
        switch (Db_getval(lite_zone_type, z)) {
        case ZONE_PANELS:
            for (int k = 1; k <= panels; ++k) {
                const int entry = powerlink_by_panel ? k : Panel_node(lite_panel_addr, k);
                for (int b = 1; b <= BREAKERS; ++b)
                    if ((Db_getval(lite_powerlink_zone, k, b) >> 3) == z)
                        Add_row(ROW_LIGHT_PANEL, z, k, b, Node_state(ROW_LIGHT_PANEL, entry));
            }
            break;
        case ZONE_RELAYS:
            for (int k = 1, n = Clamp(Db_getval(lite_num_of_relays, z), RELAYS_PER_ZONE); k <= n; ++k) {
                const int bp = int(Db_getval(lite_zone_relays, z, k));
                Add_row(ROW_RELAY, z, k, bp, Output_state(1, bp, ROW_RELAY));
            }
            break;
        case ZONE_BREAKERS:
            for (int k = 1; k <= cutlers; ++k) {
                const int node = Panel_node(lite_ch_addr, k);
                for (int b = 1; b <= BREAKERS; ++b)
                    if ((Db_getval(lite_cutler_zone, k, b) >> 3) == z)
                        Add_row(ROW_BREAKER_PANEL, z, k, b, Node_state(ROW_BREAKER_PANEL, node));
            }
            break;
        default: break;
        }
    }
    Db_putval(rows, list_count);
    if ((page_num - page_offset) * ZONE_ROWS_PER_PAGE >= rows) screen_copy.next_page = 0;
}

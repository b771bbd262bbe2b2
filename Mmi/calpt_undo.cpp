// The formula undo history of the calculated-point detail screen.
//
// The record `calpt_undo` and the ring `calpt_undo_ring` are stepped by Calpt_undo_step. The
// put functions only leave a step pending and ask for a redraw at level 4; the screen build
// then runs Init_calpt_detail, which carries the step out, so a step and the snapshot after a
// change are taken at one place. Restoring goes through the global restore command of the
// calculated points, so the peer unit restores the same formula.
#include "Mmi/calpt_undo.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/interim/calpt_restore_interim.h"
#include "Mmi/screens.h"
#include "kernel/bytes.h"

calpt_undo_rec calpt_undo;
calpt_snapshot calpt_undo_ring[CALPT_UNDO_SLOTS];

namespace {

constexpr uint16_t SCN_MISCELLANEOUS_MAIN = 6217;
constexpr uint16_t SCN_MISC_PTS_CFG_MAIN = 6210;
constexpr int CALPT_COUNT = 96;
constexpr int32_t GLOBAL_CMD_RESTORE_FORMULA = 21;
constexpr int GLOBAL_CMD_SIZE = 32;

int Calpt() { return cur_dim.index[DIM_CALPT]; }

bool Valid_point(int c) { return c >= 1 && c <= CALPT_COUNT; }

// The formula of point c as a snapshot; the description is zero-filled after its end, so two
// snapshots compare byte for byte.
void Read_formula(int c, calpt_snapshot& s)
{
    std::memset(&s, 0, sizeof s);
    s.units = uint8_t(Db_getval(cal_formula_units, c));
    s.style = uint8_t(Db_getval(cal_formula_style, c));
    char desc[CALPT_DESC_SIZE + 1] = {};
    Db_gets(desc, cal_formula_desc, c);
    std::memcpy(s.desc, desc, strnlen(desc, CALPT_DESC_SIZE));
    for (int k = 0; k < CALPT_FORMULA_LINES; ++k)
        Db_geta(s.lines[k], cal_formula_line, c, k + 1);
}

calpt_snapshot* Current_slot()
{
    const int32_t slot = calpt_undo.current;
    return slot >= 0 && slot < CALPT_UNDO_SLOTS ? &calpt_undo_ring[slot] : nullptr;
}

bool Formula_differs()
{
    const calpt_snapshot* slot = Current_slot();
    if (!slot || !Valid_point(Calpt()))
        return false;
    calpt_snapshot now;
    Read_formula(Calpt(), now);
    return std::memcmp(&now, slot, sizeof now) != 0;
}

void Save_new_state(int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    u.current += 1;
    u.newest = u.current;
    if (u.current == 1) {
        u.oldest = 0;
    } else if (u.current >= n) {
        u.current = u.newest = 1;
        if (u.oldest == 0)
            u.oldest = 2;
    }
    if (u.newest == u.oldest) {
        u.oldest += 1;
        if (u.oldest >= n)
            u.oldest = 1;
    }
    u.save();
}

void Step_back(int32_t s, int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    if (u.current == 0)
        return;
    if (u.current == u.oldest) {
        u.current = 0;
    } else if (u.current > u.oldest) {
        u.current += s;
        if (u.current < u.oldest)
            u.current = 0;
    } else {
        u.current += s;
        if (u.current < 1) {
            u.current += n - 1;
            if (u.current < u.oldest)
                u.current = 0;
        }
    }
    if (u.current < 0)
        u.current = 0;
    if (u.current == 0)
        pending_location = screen_copy.start_line;
    u.restore();
}

void Step_forward(int32_t s, int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    if (u.current == u.newest)
        return;
    if (u.current == 0 && u.oldest != 0)
        u.current = u.oldest - 1;
    if (u.current < u.newest) {
        u.current += s;
        if (u.current > u.newest)
            u.current = u.newest;
    } else {
        u.current += s;
        if (u.current >= n) {
            u.current -= n - 1;
            if (u.current > u.newest)
                u.current = u.newest;
        }
    }
    if (u.current == u.newest)
        pending_location = screen_copy.start_line;
    u.restore();
}

void Ask_step(int32_t step)
{
    calpt_undo.pending_step = step;
    Raise_refresh_mode(4);
}

}  // namespace

void Calpt_undo_step()
{
    calpt_undo_rec& u = calpt_undo;
    if (!u.save || !u.restore)
        return;
    const int32_t n = u.slot_count;
    // A slot count outside the ring would index past it.
    if (n < 2 || n > CALPT_UNDO_SLOTS)
        return;
    const int32_t s = u.pending_step;
    u.pending_step = 0;
    if (s == 0)
        Save_new_state(n);
    else if (s < 0)
        Step_back(s, n);
    else
        Step_forward(s, n);
}

void Calpt_undo_save()
{
    calpt_snapshot* slot = Current_slot();
    const int c = Calpt();
    if (slot && Valid_point(c))
        Read_formula(c, *slot);
}

void Calpt_undo_restore()
{
    const calpt_snapshot* slot = Current_slot();
    const int c = Calpt();
    if (!slot || !Valid_point(c))
        return;
    char desc[CALPT_DESC_SIZE + 1] = {};
    std::memcpy(desc, slot->desc, CALPT_DESC_SIZE);
    Gl_puts(desc, cal_restore_desc);
    for (int k = 0; k < CALPT_FORMULA_LINES; ++k)
        Gl_puta(slot->lines[k], cal_restore_line, k + 1);
    Attach_global_command_hook_least();
    uint8_t cmd[GLOBAL_CMD_SIZE] = {};
    put_u32le(cmd + 0, uint32_t(GLOBAL_CMD_RESTORE_FORMULA));
    put_u32le(cmd + 4, uint32_t(c));
    put_u32le(cmd + 8, slot->units);
    put_u32le(cmd + 12, slot->style);
    Gl_puta(cmd, dbsy_global_command);
}

void Init_calpt_detail()
{
    calpt_undo_rec& u = calpt_undo;
    if (History_contains(SCN_MISCELLANEOUS_MAIN) && !History_contains(SCN_MISC_PTS_CFG_MAIN)) {
        u = {};
        return;
    }
    if (current_screen != previous_screen || !u.save) {
        u = {};
        u.slot_count = CALPT_UNDO_SLOTS;
        u.save = Calpt_undo_save;
        u.restore = Calpt_undo_restore;
        u.save();
        return;
    }
    if (u.pending_step != 0 || Formula_differs())
        Calpt_undo_step();
}

void Undo() { Ask_step(-1); }

void Undo_all() { Ask_step(-calpt_undo.slot_count); }

void Redo() { Ask_step(+1); }

uint8_t Undoable() { return calpt_undo.current != 0 ? 1 : 0; }

uint8_t Redoable() { return calpt_undo.current != calpt_undo.newest ? 1 : 0; }

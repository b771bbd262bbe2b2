// Entry functions of the function-key dialogs and of the selection dialog. The local menu widens
// its 19- and 22-column lines to 26 and 29 columns (the frame of the wide form) and places itself
// again; the selection dialog takes its title, choice and widths from the list callback of the
// history level it was opened from (or the empty selection list); the help and search dialogs
// need no preparation.
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"

namespace {

constexpr uint8_t NARROW_LINE = 19, NARROW_LINE_WIDE = 26;
constexpr uint8_t MENU_LINE = 22, MENU_LINE_WIDE = 29;

uint8_t Widened(uint8_t width)
{
    if (width == NARROW_LINE) return NARROW_LINE_WIDE;
    if (width == MENU_LINE) return MENU_LINE_WIDE;
    return width;
}

// The dialog's records in the built arrays: count records from offset, cut at the end of what
// the build holds (built, at most capacity); a dialog that was not appended gives none.
int Dialog_range(int offset, int count, int built, int capacity)
{
    if (built < capacity) capacity = built;
    if (offset < 0 || count <= 0 || offset >= capacity) return 0;
    return count < capacity - offset ? count : capacity - offset;
}

}  // namespace

void Init_local_menu_dialog()
{
    if (!dialog_screen) return;
    const int texts = Dialog_range(dlg_f_fld_offset, dialog_screen->text_count, screen_copy.text_count,
                                   SCREEN_TEXT_MAX);
    for (int k = 0; k < texts; ++k) {
        screen_text& t = f_fld[dlg_f_fld_offset + k];
        t.width = Widened(t.width);
    }
    const int fields = Dialog_range(dlg_v_fld_offset, dialog_screen->field_count, screen_copy.field_count,
                                    SCREEN_FIELD_MAX);
    for (int k = 0; k < fields; ++k) {
        screen_field& f = v_fld[dlg_v_fld_offset + k];
        f.width = Widened(f.width);
    }
    Center_dialog();
}

void Init_select_dialog()
{
    (history_list_callback ? history_list_callback : Select_list_callback)(-1);
    Center_dialog();
}

void Init_help_dialog() {}

void Init_search_dialog() {}

// The LCD window's commands, task toggles, title, grid scroll and close request, without Qt.
//
// A command first settles what the system itself owns (the toggles, the console commands, the
// authorisation of "Make it so!") and then asks the window host for what needs a window. A
// toggle flips with its check mark before its console command runs, so a failing command
// leaves the item in step with the user's last choice rather than with the task.
#include "win/lcd_commands.h"

#include "win/staging.h"
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/grid.h"
#include "network/link_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "diag/console.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "win/program.h"
#include "win/settings.h"
#include "win/snapshot.h"
#include "win/shell_services.h"
#include "ids/message_phrases.h"

namespace {

constexpr int32_t AUTHORIZED_LEVEL = 257;
constexpr uint8_t KEY_DIALOG_CANCEL = 16;
constexpr int32_t OCTL_INITIALISING = 253;

// Set by a command that asked for a window, dialog or size this program does not have.
bool unavailable = false;

Lcd_command_host host = {};

struct Task_toggle {
    int command;
    const char* start;
    const char* stop;
    bool on;
};
Task_toggle toggles[] = {
    {LCMD_HVAC_TASK, "STARTH", "STOPH", false},
    {LCMD_LIGHTING_TASK, "STARTL", "STOPL", false},
    {LCMD_MISC_TASK, "STARTB", "STOPB", false},
    {LCMD_REFRIG_TASK, "STARTR", "STOPR", false},
};

void Check(int command, bool on)
{
    if (host.check_item) host.check_item(command, on);
}

void Redraw()
{
    if (host.redraw) host.redraw();
}

void Set_size(int which)
{
    if (host.set_size) {
        host.set_size(which);
    } else {
        PcPrintf("ERROR: the LCD window's size is not available in this program\n");
        unavailable = true;
    }
    Redraw();
}

void Flip_task(Task_toggle& t)
{
    t.on = !t.on;
    Check(t.command, t.on);
    Session_command(t.on ? t.start : t.stop, nullptr);
}

void Make_it_so()
{
    const int partner = First_partner_unit();
    if (partner != 0 && partner != int(this_uconn)) {
        Show_phrase_msg(MPH_Access_Denied_Other_user_authorized);
        return;
    }
    Gl_putval(AUTHORIZED_LEVEL, syst_auth_acct_level, int(this_uconn));
    if (Db_getval(syst_auth_acct_level, int(this_uconn)) == AUTHORIZED_LEVEL) {
        Redraw();
        Show_phrase_msg(MPH_User_Authorized);
    }
}

// Loading sends a database or files to the controller and resets it: a supervisor of this
// gateway's own connection only. The items are greyed for anyone else; a command that still
// arrives is refused in words.
bool Load_allowed()
{
    if (Load_menus_enabled()) return true;
    Show_phrase_msg(MPH_Access_Denied_Improper_auth);
    return false;
}

void Save_database()
{
    if (!Is_gateway_mode() && Ini_get_int("Win 38", "SaveRam") != 0) {
        // A failed store has said why in its error box; it is never announced as saved.
        if (Session_command("SAVERAM", nullptr)) Show_phrase_msg(MPH_Saved_RAM_file);
        return;
    }
    Run_save_database_dialog();
}

void Toggle_window(int command)
{
    if (!host.toggle_window) {
        PcPrintf("ERROR: the window of command %d does not exist in this program\n", command);
        unavailable = true;
        return;
    }
    Check(command, host.toggle_window(command));
}

void Call(void (*fn)(), const char* what)
{
    if (fn) {
        fn();
    } else {
        PcPrintf("ERROR: %s is not available in this program\n", what);
        unavailable = true;
    }
}

}  // namespace

void Run_save_database_dialog()
{
    if (host.save_database_dialog) host.save_database_dialog();
    else SaveDatabaseDialog(Desktop().lcd_window);
}

void Set_lcd_command_host(const Lcd_command_host& h) { host = h; }
const Lcd_command_host& Lcd_host() { return host; }

bool Lcd_task_toggle(int command)
{
    for (const Task_toggle& t : toggles)
        if (t.command == command) return t.on;
    return false;
}

void Reset_lcd_task_toggles()
{
    for (Task_toggle& t : toggles) t.on = false;
}

bool Lcd_command_unavailable() { return unavailable; }

bool Lcd_command(int id)
{
    unavailable = false;
    const bool controller = !Is_gateway_mode();
    switch (id) {
    case LCMD_SESSION: Call(host.toggle_session, "the session window"); return true;
    case LCMD_LOAD_DATABASE:
        if (controller) return false;
        if (!Load_allowed()) return true;
        // Without a window the wizard runs headless, answered by the test script.
        if (host.load_database_wizard) host.load_database_wizard();
        else LoadDatabaseWizard(nullptr);
        return true;
    case LCMD_LOAD_FILES:
        if (controller) return false;
        if (!Load_allowed()) return true;
        if (host.choose_load_files) host.choose_load_files();
        else ChooseLoadFiles(nullptr);
        return true;
    case LCMD_SAVE_DATABASE: Save_database(); return true;
    case LCMD_PRINT_SCREEN:
    case LCMD_PRINT_POINTS:
        if (host.print_with_dialog) host.print_with_dialog(id == LCMD_PRINT_SCREEN ? 0 : 1);
        else Call(nullptr, "printing");
        if (id == LCMD_PRINT_SCREEN) Redraw();
        return true;
    case LCMD_PRINT_SETUP: Call(host.print_setup, "Print Setup"); return true;
    case LCMD_PAGE_SETUP: Call(host.page_setup, "Page Setup"); return true;
    case LCMD_EXIT: ExitShell(); return true;
    case LCMD_FONT: Call(host.choose_font, "the font dialog"); return true;
    case LCMD_OPTIONS: Call(host.options_dialog, "the options dialog"); return true;
    case LCMD_SMALL_WINDOW: Set_size(LCD_SIZE_SMALL); return true;
    case LCMD_LARGE_WINDOW:
    case LCMD_SYS_MAXIMIZE: Set_size(LCD_SIZE_LARGE); return true;
    case LCMD_DEFROST_MAP: Toggle_window(id); return true;
    case LCMD_HVAC_TASK:
    case LCMD_LIGHTING_TASK:
    case LCMD_MISC_TASK:
    case LCMD_REFRIG_TASK:
        if (!controller) return false;
        for (Task_toggle& t : toggles)
            if (t.command == id) Flip_task(t);
        return true;
    case LCMD_RO_BOARD:
    case LCMD_SI_BOARD:
    case LCMD_OI_BOARD:
    case LCMD_CASE_SIM:
        if (!controller) return false;
        Toggle_window(id);
        return true;
    case LCMD_MAKE_IT_SO:
        if (!controller || Ini_get_int("Win 38", "SimMenu") == 0) return false;
        Make_it_so();
        return true;
    default: return false;
    }
}

void Build_lcd_window_title()
{
    if (!ok_to_access_db) return;
    // Both names are texts of at most 16 characters.
    char store[24] = "";
    char controller[24] = "";
    Db_gets(store, syst_store_name);
    Db_gets(controller, syst_qrc38_name);
    if (store[0] && controller[0])
        std::snprintf(szLcdDesc, sizeof szLcdDesc, "%s, %s", store, controller);
    else if (store[0])
        std::snprintf(szLcdDesc, sizeof szLcdDesc, "%s, Unit %d", store, int(this_38_addr));
    else if (controller[0])
        std::snprintf(szLcdDesc, sizeof szLcdDesc, "Win 430, %s", controller);
    else
        std::snprintf(szLcdDesc, sizeof szLcdDesc, "Win 430, Unit %d", int(this_38_addr));
    SetWindowTextF(Desktop().lcd_window, "%s", szLcdDesc);
}

bool Grid_scroll_arith(int position, int code, int thumb, int visible, int total,
                       grid_scroll_step* out)
{
    grid_scroll_step s{0, 0, position};
    switch (code) {
    case SB_LINEUP: s = {1, 1, position - 1}; break;
    case SB_LINEDOWN: s = {3, 1, position + 1}; break;
    case SB_PAGEUP: s = {1, visible, position - visible}; break;
    case SB_PAGEDOWN: s = {3, visible, position + visible}; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        s = {thumb > position ? 3 : 1, thumb > position ? thumb - position : position - thumb, thumb};
        break;
    case SB_TOP: s = {1, position, 0}; break;
    case SB_BOTTOM: s = {3, total - position, total}; break;
    default: return false;
    }
    if (out) *out = s;
    return true;
}

int Lcd_grid_scroll(int position, int code, int thumb)
{
    grid_rec* grid = Get_current_grid();
    if (dialog_screen) {
        Post_to_mmi(KEY_DIALOG_CANCEL);
        End_dialog();
    }
    // Without a grid the bar has nothing to move (it is hidden then anyway).
    if (!grid) return -1;
    grid_scroll_step s{};
    if (!Grid_scroll_arith(position, code, thumb, grid->visible_rows, grid->total_rows, &s)) return -1;
    if (s.rows > 0) Grid_scroll(s.direction, s.rows);
    refresh_mode = 3;
    Refresh_screen();
    return s.position;
}

namespace {

// The flag lives in the first element while the user interface initialises the networked
// controllers.
bool Initialising_controllers()
{
    return ok_to_access_db && Db_getval(octl_init_flag, BPINDEX, 1) == OCTL_INITIALISING;
}

}  // namespace

bool Lcd_close_request()
{
    if (Initialising_controllers()) {
        // "No" (also the cancel key and the close box) keeps the initialisation and the program.
        const int answer = ShowMessage(Desktop().lcd_window, MB_YESNO | MB_ICONQUESTION,
                                       "@Initialization Warning\nControllers are being initialized.\n"
                                       "Do you want to cancel initialization?");
        if (answer != IDYES) return false;
    }
    return ExitShell();
}

// Value functions of the device-file screens: the listing of the device directory (this unit's
// or, on a gateway, the controller's), the details of the selected file, whether a file differs
// between the two sides, the text-update files of the connections, and the user or
// configuration file chosen for a device. The listings are filled by the entry functions of
// the file screens (Mmi/put/txview_entry.cpp); these members only read them.
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "flash/file_layer.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"

char mmi_filepath[MMI_FILEPATH_SIZE] = {};

namespace {

constexpr int NAME_SIZE = 22;
constexpr int VERSION_SIZE = 13;
constexpr int DIR_FIRST_LINE = 38;
constexpr int UPDATE_NUMBER = 1;
constexpr int UPDATE_TIME = 3;
constexpr const char* NONE_TEXT = "None";

struct file_pos {
    int column;
    int row;
};

int Selected_row() { return cur_dim.index[DIM_FILES]; }

// The listing column this side shows.
int Listing_column()
{
    return !Is_gateway_mode() || Db_getval(octl_dir_location) != 0 ? 1 : int(this_uconn);
}

void Listed_name(char* out, int row, int column)
{
    out[0] = 0;
    Db_gets(out, octl_dir_result, row, column);
}

// The row (1-based) of column whose name equals name; 0 when none does.
int Find_in_column(const char* name, int column)
{
    const int n = Db_getval(octl_dir_result_num, column);
    for (int r = 1; r <= n; ++r) {
        char listed[NAME_SIZE];
        Listed_name(listed, r, column);
        if (std::strcmp(listed, name) == 0) return r;
    }
    return 0;
}

// Column and row of the file the details screen shows; row 0 when it is not listed there.
file_pos Find_file_details()
{
    const int f = Selected_row();
    const int line = global_v_fld ? global_v_fld->o : 0;
    if (!Is_gateway_mode()) return {1, f};
    const int u = int(this_uconn);
    char name[NAME_SIZE];
    if (Db_getval(octl_dir_location) == 0) {
        if (line != 1) return {u, f};
        Listed_name(name, f, u);
        const int r = Find_in_column(name, 1);
        return r != 0 ? file_pos{1, r} : file_pos{0, 0};
    }
    if (line == 1) return {1, f};
    Listed_name(name, f, 1);
    const int r = Find_in_column(name, u);
    return r != 0 ? file_pos{u, r} : file_pos{0, 0};
}

// Local date and time of a file time, in the format whose code is the field's width.
void File_time_text(uint32_t t)
{
    line_value.text[0] = 0;
    if (t == 0 || global_v_fld == nullptr) return;
    date_rec r{};
    if (Secs_to_local_date(t, &r) != 0) return;
    char date[DATE_TEXT_SIZE] = {};
    Format_date_time(date, &r, global_v_fld->width, Db_getval(syst_mmiunits_date),
                     Db_getval(syst_mmiunits_time));
    Copy_line_value_text(date);
}

void Text(const char* s) { Copy_line_value_text(s); }

// Integer r with the chosen name as text: the row of name in this side's listing, or 0 and
// "None".
int Row_with_name(const char* name)
{
    const int r = name[0] != 0 ? Find_in_column(name, Listing_column()) : 0;
    line_value.kind = LINE_KIND_INT;
    line_value.value = r;
    line_value.minimum = 0;
    return r;
}

void Field_phrase()
{
    Text(global_v_fld && global_v_fld->object != 0 ? Get_phrase(global_v_fld->object) : "");
}

}  // namespace

// No slot selected (a case or unit without a description): no user file.
void Get_user_dir_value()
{
    const int slot = int(cur_dim.index[DIM_DFILE]);
    char name[NAME_SIZE] = {};
    if (slot < 1 || slot > DEVICE_SLOTS) {
        Text(NONE_TEXT);
        return;
    }
    Db_gets(name, octl_generic_userfile, slot);
    Text(Row_with_name(name) != 0 ? name : NONE_TEXT);
}

// Rows past the listing's count are left from an earlier, longer listing: they show empty.
void Get_all_filenames()
{
    const int column = Db_getval(octl_dir_location) != 0 ? 1 : int(this_uconn);
    const int item = Line_item();
    char name[NAME_SIZE] = {};
    if (item >= 1 && item <= Db_getval(octl_dir_result_num, column)) Listed_name(name, item, column);
    Text(name);
}

void Get_dev_file_dir()
{
    const bool first = global_v_fld == nullptr || global_v_fld->o == 0;
    const char* dir = current_screen_id == SCN_WEB_FILE_LISTING ? WEB_FILE_FOLDER : device_file_dir;
    const size_t len = std::strlen(dir);
    Text(first ? dir : len > size_t(DIR_FIRST_LINE) ? dir + DIR_FIRST_LINE : "");
}

void Get_file_detail_name()
{
    const file_pos p = Find_file_details();
    char name[NAME_SIZE] = {};
    if (p.row != 0) Listed_name(name, p.row, p.column);
    Text(name);
}

void Get_file_detail_date()
{
    const file_pos p = Find_file_details();
    File_time_text(p.row != 0 ? uint32_t(Db_getval(octl_dir_result_date, p.row, p.column)) : 0);
}

void Get_file_detail_ver()
{
    const file_pos p = Find_file_details();
    char version[VERSION_SIZE] = {};
    if (p.row != 0) Db_gets(version, octl_dir_result_ver, p.row, p.column);
    Text(version);
}

void Get_file_detail_beta()
{
    const file_pos p = Find_file_details();
    Text(p.row != 0 && Db_getval(octl_dir_result_beta, p.row, p.column) != 0 ? "Beta" : "");
}

void Get_text_update_filename()
{
    const int u = global_v_fld ? global_v_fld->o : 0;
    if (Db_getval(syst_uconn_vals, u, UPDATE_TIME) != 0) {
        char name[16];
        Text(Text_update_filename(name, Db_getval(syst_uconn_vals, u, UPDATE_NUMBER)));
    } else {
        Field_phrase();
    }
}

void Get_text_update_filetime()
{
    const int u = global_v_fld ? global_v_fld->o : 0;
    File_time_text(uint32_t(Db_getval(syst_uconn_vals, u, UPDATE_TIME)));
}

void Determine_file_mismatch()
{
    line_value.text[0] = 0;
    if (!Is_gateway_mode()) return;
    const int f = Selected_row();
    const int u = int(this_uconn);
    const bool controller_side = Db_getval(octl_dir_location) != 0;
    const int own = controller_side ? 1 : u;
    const int other = controller_side ? u : 1;
    char name[NAME_SIZE];
    Listed_name(name, f, own);
    const int r = Find_in_column(name, other);
    if (r != 0) {
        char v1[VERSION_SIZE] = {}, v2[VERSION_SIZE] = {};
        Db_gets(v1, octl_dir_result_ver, f, own);
        Db_gets(v2, octl_dir_result_ver, r, other);
        if (Db_getval(octl_dir_result_beta, f, own) == Db_getval(octl_dir_result_beta, r, other) &&
            std::strcmp(v1, v2) == 0)
            return;
    }
    Field_phrase();
}

void Get_mmi_filepath() { Text(mmi_filepath); }

void Get_cfg_filename()
{
    if (Row_with_name(mmi_filepath) == 0) std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", NONE_TEXT);
    Text(mmi_filepath);
}

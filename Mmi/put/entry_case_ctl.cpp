// Entry functions of the case-controller screens (status, settings, defrost, shutdown, sensors,
// manual operation): each asks the case controller of the picked evaporator-list row for the
// objects its screen shows. Status screens read again every 10 seconds while they are shown;
// setting screens read once per entry, so that an answer never overwrites a value the user is
// editing.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/screens.h"
#include "network/network.h"

namespace {

constexpr uint16_t STATUS_REREAD = 10;  // seconds

bool First_entry() { return current_screen != previous_screen; }

template <size_t N>
void Ask(const uint8_t (&objects)[N], uint8_t count = N)
{
    Request_52x_data(objects, count);
}

template <size_t N>
void Ask_again(const uint8_t (&objects)[N], uint8_t count = N)
{
    Request_52x_data(objects, count);
    node_request.reread_period = STATUS_REREAD;
}

// The point of the case controller of the picked row (its board-point index); 0 when none.
int Picked_controller_point()
{
    const sel_list_entry* row = Sel_list_row(current_evaporator);
    if (!row || row->kind == 255 || row->sg == 0 || row->ct == 0 || row->ca == 0) return 0;
    const int32_t point = Db_getval(rf52_addr, int(row->sg), int(row->ct), int(row->ca));
    return point > 0 ? int(point) : 0;
}

}  // namespace

void Read_status1_data_from_521()
{
    static const uint8_t objects[] = {9,  19, 20,  21,  22,  23,  24,  26,  27,  28,  52,
                                      63, 98, 99, 114, 117, 120, 121, 122, 140, 164, 165};
    Ask_again(objects);
}

void Read_status2_data_from_521()
{
    // The last two objects exist on the 524 only.
    static const uint8_t objects[] = {20,  21,  23,  26,  27,  81,  82,  101, 116, 159, 164,
                                      201, 202, 203, 204, 205, 206, 207, 220, 221};
    Ask_again(objects, uint8_t(Case_controller_524() ? sizeof objects : sizeof objects - 2));
}

void Read_setting_data_from_521()
{
    if (!First_entry()) return;
    static const uint8_t objects[] = {31, 32, 36, 37, 46, 52, 54, 58, 59, 60, 61, 81, 82, 84, 221};
    Ask(objects, uint8_t(Case_controller_524() ? sizeof objects : sizeof objects - 1));
}

void Read_setting2_data_from_521()
{
    if (!First_entry()) return;
    static const uint8_t objects[] = {85, 86, 87, 88, 89, 90, 91, 92, 93, 94};
    Ask(objects);
}

void Read_defrost_data_from_521()
{
    // Controllers from version 4 on also report the defrost objects 247 to 250.
    static const uint8_t objects[] = {62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 247, 248, 249, 250};
    const int point = Picked_controller_point();
    const bool v4 = point != 0 && Db_getval(octl_qrc524_ver, BPINDEX, point) >= 4;
    Ask(objects, uint8_t(v4 ? sizeof objects : sizeof objects - 4));
}

void Read_manual_op_data_from_521()
{
    static const uint8_t objects[] = {96, 97, 98, 99, 100, 101, 102};
    Ask(objects);
}

void Prepare_case_man_op()
{
    screen_copy.next_page = 0;
    Read_manual_op_data_from_521();
}

void Read_shutdown_data_from_521()
{
    static const uint8_t objects[] = {106, 107, 108, 109};
    // Who receives the shutdown settings starts at "this controller" on every first entry.
    if (First_entry()) Gl_putval(0, wk52_dummy);
    Ask(objects);
}

void Read_status_data_from_525()
{
    static const uint8_t objects[] = {19, 20, 21, 22, 23, 24, 26, 32, 36, 37, 164, 165};
    Ask_again(objects);
}

void Read_sensor_data_from_521()
{
    static const uint8_t objects[] = {242, 243, 244, 245, 20, 21, 23, 24, 238, 239, 240, 241};
    Ask_again(objects);
}

void Read_sensor_automan_from_521()
{
    static const uint8_t objects[] = {238, 239, 240, 241, 20, 21, 23, 24};
    Ask_again(objects);
}

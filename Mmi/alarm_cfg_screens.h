// The alarm-configuration screens whose puts and gets follow rules of their own: which one is
// shown, and whether its lines name list entries by their item offset alone (single-entry
// screens, no paging).
#pragma once

#include <cstdint>

enum class alarm_cfg_screen : uint8_t {
    other,
    qr52x_circuit,       // "Alarm Cfg QR52x": the alarms of every 521 controller of the circuit
    qr52x_circuit_more,  // "Alarm Cfg QR52x": the same, without the empty-circuit rule
    qr52x_case,          // "Alarm Cfg QR52x": the alarms of the selected case's controller
    qr52x_line,          // "Alarm Cfg QR52x": the controller of one evaporator line
    brvn_evaps,          // "Config BRVN Evaps #7"
    jqv_evaps,           // "Config JQV Evaps #7"
    evap38_alarm,        // "Config 38evap alarm"
    yxo430_evap,         // "YXO 430 Evap Cfg"
    misc_52x,            // "Alarm Cfg Misc 52x"
    alarm_configuration, // "Alarm Configuration"
    misc_digi,           // "Alarm Cfg Misc Digi"
    alarm_menu,          // "RS_CNFG_ALRM_MENU"
};

// The role of the screen being shown (current_screen_id); other for any screen without one.
alarm_cfg_screen Shown_alarm_cfg_screen();

// The rack alarm list (class 10): list_class := 10; on a site of one rack each rack slot that
// has suction groups, in slot order, becomes the selected rack and the list's element
// (list_dim1), so that the one rack is selected (with several, the selection stays).
inline constexpr int ALARM_CLASS_RACK = 10;
void Select_rack_alarm_list();

// True on the screens whose lines name list entry o alone.
bool Single_entry_alarm_screen(alarm_cfg_screen s);

// True for a line of Alarm Configuration or its Alarm Points page that shows a field of the
// row's own configuration entry.
bool Alarm_list_entry_line(uint16_t pnum);

// The index a list line's parameter takes alone (the list-line "direct" members), for row k of
// the list: on Alarm Configuration and its Alarm Points page a field of an alarm configuration
// entry is the row's entry's (its database index; 0 when the row has no entry), since those rows
// name their entries; any other parameter, and any row of another screen, takes the row's board
// point (list_bpindex).
int Alarm_list_direct_index(uint16_t pnum, int k);

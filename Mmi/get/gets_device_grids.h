// What the device grids share with other value functions and the remote data interface: the
// texts of a networked generic device's cached values, its alarm state and the requests that
// ask it again for values that have grown old.
//
// A node is the point index of a point of type 16; its value cache is octl_generic_value and
// octl_generic_timestamp per description entry (1-300). A cached value older than 60 s shows
// as stale; one older than 10 s is asked for again.
#pragma once

#include <cstdint>

inline constexpr int GENERIC_STALE_SECONDS = 60;
inline constexpr int GENERIC_REASK_SECONDS = 10;
inline constexpr int GENERIC_REFRESH_CALLS = 15;

// Group selected on the page bar of the device grids (0 none; kept by the screen puts).
extern uint8_t group_selection;

// Writes entry e (0-based) of node's cached value into line_value (text and number) by its
// type letter; returns the display kind (4 on/off, 5 list, 6 integer, 7 float), 0 when the node
// has no loaded description.
int Format_generic_value(int node, int slot0, int e);
// Text of entry e (0-based) of node when it is chosen from a value list; returns out (at least
// 18 bytes).
char* Format_generic_list_value(char* out, int node, int e);
// Text of one summary value of node (sel, index as the grids use them); returns out (at least
// 44 bytes). line_value.value keeps the number of a numeric summary.
char* Format_generic_summary(char* out, int node, int sel, int index);
// The unit text of entry e (0-based) of slot (1-10) into out (at least 16 bytes).
char* Generic_unit_text(char* out, int slot, int e);
// Shows the limits of entry e of slot (1-10) on the message line for 5 seconds.
void Show_generic_limits(int slot, int e);
// 0 when the device point is valid, online and without an active alarm; else 1.
int Node_alarm_state(uint16_t pnum, int i1, int i2, int i3, int addr);
// Adds entry e (1-based) of node to a read request when its value is older than 10 s.
void Add_stale_entry(uint8_t* buf, int node, int* n, int e);
// The refresh requests of the overview grids and the detail grids (every 15th call, or at once
// while update_qr7_now is set).
void Request_list_grid_values(uint16_t pnum);
void Request_detail_grid_values(uint16_t pnum);
// Row n of the pack list (0-based): true with the pack's suction group in *pack.
bool Get_pack_list_node(int n, int* pack, bool sorted);
// The node (its point index) of the grid's device: the pack controller of the selected suction
// group on the pack grids, else the controller of the selected case; 0 when none is set.
int Grid_device_node();
// The description slot of that node; 0 none.
int Grid_device_slot();
// Fills the detail grid of the node that pnum (rfgn_addr or rfgn_pack) names at the selection.
void Fill_detail_grid(uint16_t pnum);

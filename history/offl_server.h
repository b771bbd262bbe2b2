// The logged-point server, task OFFL: another unit or a tool reads this controller's history
// without the trend screens. Message 920 asks for the directory of the logged data points
// (answered with 921, records packed one after the other), 922 for the page of one point that
// holds a time (answered with 923). Every answer goes back in the request's own buffer.
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr uint16_t CODE_LDP_DIRECTORY = 920;
inline constexpr uint16_t CODE_LDP_DIRECTORY_REPLY = 921;
inline constexpr uint16_t CODE_LDP_PAGE = 922;
inline constexpr uint16_t CODE_LDP_PAGE_REPLY = 923;

// A directory record: fixed part, then the point's name and its terminating zero.
inline constexpr int LDP_DIR_FIXED = 20;
// The directory stops after the record that takes it beyond this length.
inline constexpr int LDP_DIR_LIMIT = 480;

// The task entry: 920 and 922 are answered, anything else is released.
void Offl_task(task_msg* msg);
// Turns the buffer round to its sender as function code `code` with `length` payload bytes and
// routes it.
void Offl_reply(task_msg* msg, uint16_t code, uint16_t length);
// The item code of logged data point index 0-599 (what the value is of its device).
uint8_t Offl_item_code(int ldp_index);
// Registers the task entry.
void Offl_install();

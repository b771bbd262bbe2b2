// Small request services of the link task: single parameter elements of another unit read and
// written (828), the unit information that also sets the language of remote requests (810),
// the list of controller units (815) and the start and end of a case-controller flash (818).
// Each rewrites the request into its answer in place; +13 carries the status.
#pragma once

struct task_msg;

// Payload of 828: request type, spare, PNUM, board-point index, three indexes, then values.
inline constexpr int PARAM_ACCESS_HEADER = 12;

void Serve_param_read(task_msg* msg);
void Serve_param_write(task_msg* msg);
void Serve_unit_info(task_msg* msg);
void Serve_controller_list_read(task_msg* msg);
void Serve_controller_list_write(const task_msg* msg);
void Serve_flash_start(task_msg* msg);
void Serve_flash_end();

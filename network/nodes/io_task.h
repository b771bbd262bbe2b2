// The I/O task IOID (213). There is no field network in this edition: the task makes every
// configured module and point look alive, runs the periodic I/O jobs on a timer of 7 ticks
// (each when its countdown, loaded from its interval parameter in ticks, runs out; 0 disables
// the job), and answers the messages sent to the field-network nodes, keeping each simulated
// node's objects in a file "OCTL-<type code>.<node>" (255 records of 24 bytes, and as many more
// as the objects above 254 that hold a value need) in the working folder, so that values
// written to a node can be read back, also after a restart. Besides the object-control nodes,
// the rooftop controllers of type CT keep the messages of their download (and answer them in
// read mode) and the QMC case controllers keep the 16-bit objects written to them (and answer
// their reads); see io_task.cpp.
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr int NODE_STORE_RECORDS = 255;
inline constexpr int NODE_STORE_RECORD = 24;
inline constexpr int NODE_STORE_SIZE = NODE_STORE_RECORDS * NODE_STORE_RECORD;  // 6120
inline constexpr int NODE_STORE_RECORDS_MAX = 350;  // the rooftop unit's objects
inline constexpr int NODE_ANSWER_LIMIT = 500;
inline constexpr uint8_t NODE_RC_DONE = 0x20;
inline constexpr uint8_t NODE_RC_READ_FAILED = 0x21;
inline constexpr uint8_t NODE_RC_WRITE_FAILED = 0x22;

void Ioid_task(task_msg* msg);
// Sets the task entry and forgets the timer and the countdowns (the firmware start).
void Ioid_install();
void Ioid_timer_callback(int timer_id);
void Ioid_create_timer();
void Ioid_start_timer(int ticks);

void Update_input_nodes();
void Update_output_nodes();
void Update_octl_nodes();
void Update_broadcast_points();
void Clear_node_statuses();
void Init_io_simulation();

// The node file name of node `node` of point type `type` into out (at least 16 bytes); false
// for a type without a two-letter code.
bool Node_file_name(int type, int node, char* out, int size);

// Coordination of the case controllers on the device network: the object writes and node
// requests sent to them, the case-lights override, the site humidity and dew point, the
// dew-point broadcast, and the circuit steps of JQV, timed coordinated, global-setpoint
// coordinated and generic-node circuits.
//
// A circuit's case controllers are the points of the circuit's point type whose tag contains
// "SGggCTcc" (group and circuit numbers); a controller takes part only while its node answers
// (its dbsy_node_status entry, indexed by point type + 1 and node address, is non-zero).
#pragma once

#include <cstdint>

// Point types of the case controllers.
inline constexpr int NODE_TYPE_52X = 4;
inline constexpr int NODE_TYPE_QM = 10;
inline constexpr int NODE_TYPE_DM = 11;
inline constexpr int NODE_TYPE_DC = 13;
inline constexpr int NODE_TYPE_GN = 16;

// Sends an object write (a sequence of object bytes, each followed by its value) from REFR:
// kind 0 to node `node` of this unit (sequence 23), kind 1 to the node's sub-address
// (sequence 24), kind 2 to all objects of node 1 of this unit; other kinds send nothing.
// Returns 1 when the message was routed.
int Node_command(int kind, int node, int sub_address, int length, const uint8_t* payload);
// A node request (function code 848), kind 1 only: to the node's sub-address, sequence 24.
int Node_request(int kind, int node, int sub_address, int length, const uint8_t* payload);

// The node address of a case-controller point (type, bpidx); 0 when it has none.
int Node_of_point(int type, int bpidx);
// True while node `node` of the point type answers on its network.
bool Node_answers(int type, int node);
// The points of a type whose tag contains "SG%02dCT%02d" (pattern "#SG%02dCT%02d" with
// addressed_only) of suction group sg and circuit ct: a count byte, then the bpidx of each
// (256 bytes).
void Circuit_nodes(uint8_t* list, int type, int sg, int ct, bool addressed_only = false);
// The close-evaporator condition of suction group sg (1-5) on rack rk (1-5).
bool Close_evaporators(uint8_t rk, uint8_t sg);

// Step 4 of the control cycle.
void Case_lights_override();
// The site humidity (percent) or dew point (degrees F): 1 with the value, 0 when no sensor
// gives one.
int Site_humidity(float* value);
int Site_dewpoint(float* value);
// Sends the case controllers the dew-point record (message 874).
void Dewpoint_broadcast();
// Circuit steps for the current circuit. flags: bit 0 the 20-minute mark, bit 1 the group's
// evaporators are to close; first: 1 for the first circuit of its type in the pass.
void Jqv_step(uint8_t flags);
void Timed_coord_defrost(uint8_t first);
void Generic_shutdown_step();
// The coordinated defrost of global setpoint gsp (1-based).
void Gsp_coord_defrost(int gsp);
// Forgets the module's own state (the case-lights override, the last timed-defrost minute, the
// global setpoints' defrost flags).
void Case_coordination_reset();
// Per suction group and circuit: the shut-down command state; per case: its valve is open.
extern uint8_t shutdown_circuit[5][40];
extern uint8_t open_valve[5][40][15];

// The steps of the HVAC unit cycle that the control sequence and the output stage call, by
// what they control. Each works on hvac_unit and hvac_dims (hvac/hvac_task.h).
#pragma once

#include <cstdint>

// Safety shutdowns. Hvac_safeties returns 1 when it asserted a shutdown in this call.
// Hvac_shutdown_action: what the control sequence does in a shutdown (gas heat off);
// Hvac_shutdown_outputs: the output stage of a unit whose status is a shutdown (below 4).
int Hvac_safeties();
void Hvac_shutdown_action();
void Hvac_shutdown_outputs();

// Supply fan: proof and fan alarms first in the sequence, the status machine last, and the
// relays and inverter outputs in the output stage.
void Hvac_fan_proof();
void Hvac_fan_control();
bool Hvac_fan_running();
void Hvac_fan_outputs();

// Outside-air and bypass dampers.
void Hvac_damper();
void Hvac_damper_outputs();

// Condenser fans.
void Hvac_condenser_fans();
void Hvac_condenser_outputs();

// Cooling stages.
void Hvac_cool_control();
void Hvac_cool_outputs();

// Heat reclaim and auxiliary heat stages.
void Hvac_heat_control();
void Hvac_reclaim_outputs();
void Hvac_aux_outputs();

// Rooftop controllers on the device network.
void Rtc_status_update(int unit);
void Rtc_send_safeties(int unit);
void Rtc_send_values();

// CT, CR and generic-device units on the device network.
void Ct_send_group_temps(int unit);
void Ct_send_schedules(int unit, int node);
void Cr_update(int unit, int node, uint32_t cycle_count);
void Hvac_generic_device();

// The current value of a logged data point, as the sampler codes it into the page.
#pragma once

#include <cstdint>

// Set while the HVAC CT and JQV device records they name hold values from the device.
extern uint8_t have_ct_status;
extern uint8_t have_ct_temps;
extern uint8_t have_ct_channels;
extern uint8_t have_jqv_status;
extern uint8_t have_jqv_sys_temps;
extern uint8_t have_jqv_val1;
extern uint8_t have_jqv_val2;

// The value (or a no-data value), data type and deadband (0 or 5) of LDP index 0..599.
void Hist_read_ldp_value(int32_t* value, uint8_t* data_type, uint8_t* deadband, int ldp);

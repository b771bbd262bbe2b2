// The protections and auxiliaries that the compressor control runs for a rack or a suction group
// before it walks the compressors: phase loss, the shutdown input, discharge and suction
// pressure, suction temperature and superheat, desuperheating of two-stage racks, the low side
// shut down by its high side, and the oil pump, fan and heater of screw racks.
//
// They work on `rack` and `suction_group` and set the flags of compressor_control.h. They live
// in namespace refr because several of their names are also the names of the menu conditions
// that show their settings.
#pragma once

#include <cstdint>

namespace refr {

// Margin below the discharge cut-out from which the rack unloads, in pressure units.
inline constexpr float DISCHARGE_UNLOAD_MARGIN = 15.0f;

void Phase_loss_check();
void Rack_shutdown_input();
void Discharge_pressure_safety();
void Dropleg_alarm();
void Desuperheat_alarm();
void Suction_temp_and_superheat();
void Suction_cutout();
void Desuperheat_control();
void Low_side_shutdown_check();
// d: the smallest discharge minus suction pressure of the rack's screw groups.
void Oil_pump_control(float d);
void Oil_fan_control();
void Oil_heater_control();

// The high-side group of the current rack: its first group, or its second when the first is a
// low-side group; 0 when the rack has none.
uint8_t High_side_group();
// Writes a compressor status to every compressor of group g (1-5), or of every group of the
// current rack with g 0.
void Set_group_comp_status(uint8_t g, uint8_t status);

}  // namespace refr

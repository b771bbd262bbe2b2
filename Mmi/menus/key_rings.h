// Screen changes and element steppers of the key functions of list screens.
//
// The previous (13) and next (14) keys walk rings of screens or the elements of a dimension in
// `cur_dim`; the steppers below move the selection and the key functions show the screen that
// belongs to the new element.
#pragma once

#include <cstdint>

// Closes an open dialog, runs the shown screen's exit function, makes scn current on page 1 and
// asks for a rebuild; the screen history is not pushed. An id without a screen changes nothing
// (0 then, else 1).
uint8_t Goto_screen(uint16_t scn);
// Goto_screen(scn) and 1 when scn is non-zero; else the key is posted again and 0.
uint8_t Goto_screen_or_repost(uint16_t scn, uint8_t key);

// Steppers for keys 13 and 14 (wrapping); other keys leave the selection. 0 when the current
// element is not found (nothing changed), else 1. Step_rack also moves the suction group onto
// the new rack (its first group) when the group was another rack's.
uint8_t Step_rack(uint8_t key);
uint8_t Step_suction_group(uint8_t key, bool packs_only);
uint8_t Step_ahu(uint8_t key);
// The networked device of the current air handler (by its control method: the room controller,
// the rooftop controller, the Carrier unit or the generic device) becomes the node selection,
// and that node's description slot the slot selection; both 0 when the unit has none. Every
// choice of an air handler runs it, so that the device screens show the chosen unit's device.
void Select_ahu_device();
uint8_t Step_zone(uint8_t key);
// Walks all evaporators of the site; type and position (1-based within its rack) of the new one.
uint8_t Step_evaporator(uint8_t key, int32_t* type, int32_t* position);

// The text viewer's first shown column and line, and the text's width and length; the view
// shows 40 columns and 20 lines.
extern int32_t txview_x;
extern int32_t txview_y;
extern int32_t txview_width;
extern int32_t txview_length;

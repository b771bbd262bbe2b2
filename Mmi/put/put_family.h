// The put-function family: what its members share beyond the engine's globals.
//
// Put functions (object ids 5099-5513) take the value of the served line (`line_value`) and
// turn it into a database write, a command or a screen change; the engine runs them through
// Call_puf (Mmi/dispatch.h). A member chooses the next screen by writing the SCN_ id into the
// link of `global_v_fld`; 0 keeps the user where he is.
#pragma once

#include <cstdint>
#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"

// The item index of a list line, form B (0-based): o + (page_num - 1) x flds_per_page - 1.
// Form A, 1-based and counted from the page offset, is List_item_of (Mmi/value_format.h).
int Item_index_form_b();

// Writes a float the user entered in display units: converted back to the stored unit by the
// element's data format unless the stored units are shown, then written globally with the
// same index arguments. Returns the database status.
template <class... I>
int Gl_putfval_display(float value, uint16_t pnum, I... idx)
{
    if (!Display_units_are_stored()) {
        uint8_t format = 0;
        Db_counted_call(sizeof...(I), [&] { return Db_units_get(&format, pnum, idx...); });
        value = Fmt_from_display(value, format);
    }
    return Gl_putf(&value, pnum, idx...);
}

// The global write of the value the user entered, by its kind (only the high byte counts):
// text, integer, or a float in display units; index arguments idx as the database takes them.
// Graphic and unknown kinds write nothing and give TYPE.
template <class... I>
int Write_entered_value(uint16_t pnum, I... idx)
{
    switch (line_value.kind & 0xFF00) {
    case LINE_KIND_TEXT: {
        char text[LINE_VALUE_TEXT_SIZE];
        std::memcpy(text, line_value.text, sizeof text);
        text[LINE_VALUE_TEXT_SIZE - 1] = 0;
        return Gl_puts(text, pnum, idx...);
    }
    case LINE_KIND_INT:
        return Gl_putval(line_value.value, pnum, idx...);
    case LINE_KIND_FLOAT:
        return Gl_putfval_display(Line_value_float(), pnum, idx...);
    default:
        return TYPE;
    }
}

// Writes value to parameter p of the point that entry e (0-based) of the point list names,
// through the entry's point reference (its local selection for the local form). Returns the
// database status; BPPNUM for an entry past the list.
int Put_bdpt_list_val(int32_t value, int e, uint16_t p);

// Explains on the message line (10 seconds) why a point number of point type type (0 OI,
// 1 RO, 2 SI, 3 VO) was refused: the point that already uses that address, or the digit
// rule of a legacy 8- or 16-point board. 1 when a message was written, else 0.
int Explain_point_refusal(uint8_t type, uint16_t number);

// Writes `text` into every element of the one-dimension text parameter pnum (a write with ALL
// reads one element per index from its buffer, so a single text cannot go to all at once).
void Put_text_every_element(const char* text, uint16_t pnum);

// A screen id the empty-configuration checks remember for Go_to_pending_screen.
extern uint16_t pending_snum;

// The two views of the device detail grids: closes an open dialog, selects view mode
// (settings or measurements), asks for fresh values, resets the grid's rows and rebuilds the
// screen at once, then steps the cursor onto a selectable line when a cursor line is set.
void Switch_qr7_detail_view(int32_t mode);

// The status screen of the selected HVAC unit (cur_dim AH) by its control method into *out;
// flag chooses the overview screens of methods 4 to 6. A method above 7 leaves *out alone.
void Hvac_menu_screen_for_unit(uint16_t* out, uint8_t flag);
// The configuration screen of a networked generic HVAC unit (method 7 with a device-file
// slot) into *out; any other unit leaves *out alone.
void Hvac_cfg_screen_for_unit(uint16_t* out);

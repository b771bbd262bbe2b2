// The small texts of an alarm: time and date, the name of its type, the equipment or point that
// raised it, the point's board address, the condition that trips it, who acknowledged it and
// whether a notification went out. Shared by the detail text, the list and log lines, the alarm
// report and the alarm entry sent to other units.
//
// Every function writes a NUL-terminated text of at most ALARM_TEXT_SIZE bytes (terminator
// included) into the caller's buffer, which must hold that many, and returns the buffer. A
// function that takes a language builds its text in that language (alm_lang) and restores
// alm_lang before it returns.
#pragma once

#include <cstdint>

// Size of every buffer the alarm text functions write into.
inline constexpr int ALARM_TEXT_SIZE = 160;
// Width of a type name in the list line.
inline constexpr int ALARM_TYPE_NAME_WIDTH = 17;

// Time of a seconds-since-1970 value (0: now): "hh:mmAM"/"hh:mmPM" when hour24 is 0, else the
// hour 0..23 and two blanks.
char* Alarm_time_text(char* out, uint32_t seconds, int hour24);
// Date of a seconds value (0: now): "mm/dd/yy" for orders 0 and 1, else "dd/mm/yy".
char* Alarm_date_text(char* out, uint32_t seconds, int date_order);

// Name of an alarm type, at most 17 characters. Type 206 (a generic device's own alarm) needs
// the ring slot (0..99) of the entry, else the text is "type error".
char* Alarm_type_text(char* out, int type, int slot, int language);
// The equipment an alarm belongs to ("***" when it cannot be identified); index is the
// configuration entry or, for the network classes, the node. flag is ignored.
char* Alarm_equipment_text(char* out, int index, int type, int flag);
// Rewrites out (holding the type name) with the failed sensor's name of a 52x case controller
// node, then cuts it to 17 characters.
char* Alarm_sensor_fail_text(char* out, int node, int type);
// Name of an I/O point by board-point index and point type, in language.
char* Alarm_point_name(char* out, int bpindex, int point_type, int language);
// Name of the device kind (0..16) of an I/O communication alarm of board or node `node`: a
// sensor board of the legacy I/O configuration is named by the channel type of the board (a
// sixteen-point sensor board "SI16 Board", a sixteen-point input board "OI8 Board"); kind 16
// is the generic device's own name; other kinds "**".
char* Alarm_board_kind_text(char* out, int kind, int node);
// Board address text of a point; index 0 gives a placeholder.
char* Alarm_value_text(char* out, int point_type, int bpindex);
// The two-letter label of a point type ("SI", "Cal"), in alm_lang; "" for a type without one (a
// calculated point never given a point), where the label list would answer "?".
const char* Alarm_point_type_label(int point_type);

// What trips configured entry cfg of alarm type, then its delay, in language.
char* Alarm_setpoint_text(char* out, int cfg, int type, int bpindex, int language);
// Who acknowledged ring slot: form 0 long, 1 short, other "level-account".
char* Alarm_ack_text(char* out, int slot, int form, int language);
// Result of the notification of ring slot to destination 0..7.
char* Alarm_dial_result_text(char* out, int slot, int destination);
// Unit of the electrical alarm types, empty for others.
char* Alarm_code_unit_text(char* out, int type);
// Unit shown beside the set point of row item (0-based) of the configuration edit list.
char* Alarm_cfg_unit_text(char* out, int item);
// Writes the defaults of a new row item (0-based) of the configuration edit list of that type.
void Alarm_list_defaults(int type, int item);

// The lines of the alarm screens: the one-line summary of a ring entry, the lines of a log
// entry chosen by its place in the filtered list, and the lines of the configuration list.
// Buffers hold ALARM_TEXT_SIZE bytes.
#pragma once

// "%-17.17s %-15.15s %-6.6s": type name, source name, address of ring slot, in language.
char* Alarm_list_line(char* out, int slot, int language);
// The address column of Alarm_list_line alone.
char* Alarm_address_text(char* out, int slot, int language);
// Line `field` (1..10) of a log entry in the user-interface language; slot >= 0 names the
// entry, a negative slot selects it by nth through the log filter list_dim1.
char* Format_alarm_log_entry(char* out, int nth, int field, int slot);
// The number of entries the log shows under its filter list_dim1 (active, or cleared for 0xFF),
// counting only those whose type is a status type or whose configuration is enabled.
int Alarm_log_count();
// The ring slot of the nth (1-based) entry the log shows; -1 when there are fewer.
int Alarm_log_slot(int nth);
// Whether ring slot `slot` holds one of the alog_count newest entries. A slot the log has not
// reached (every slot of a fresh log) is no alarm: nothing is shown, cleared or acknowledged
// there.
bool Alarm_slot_in_use(int slot);

// Line `field` (1..3) of the nth (from 0) enabled configuration entry, counted back from
// acfg_cursor.
char* Alarm_state_text(char* out, int nth, int field);

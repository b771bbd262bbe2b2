// The text record of one active-alarm ring entry for the remote data interface: 18 lines, each
// ended by a line feed, in the interface's language rlm_lang.
#pragma once

// Size of the buffer Build_rlm_alarm_record writes into.
inline constexpr int RLM_ALARM_RECORD_SIZE = 1024;

// Writes the record of the n-th newest ring entry (1 the newest) into text
// (RLM_ALARM_RECORD_SIZE bytes); empty when n is 0 or beyond alog_count. Returns text.
char* Build_rlm_alarm_record(char* text, int n);
// The trip line of ring slot (ALARM_TEXT_SIZE bytes).
char* Alarm_trip_text(char* text, int slot);

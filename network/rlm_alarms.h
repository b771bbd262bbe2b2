// Alarm-log requests of the remote data interface: the log summaries, entry texts, acknowledge
// and clear. Each handler takes the whole request record (header and data, served in place) and
// returns the data length of its reply.
#pragma once

#include <cstdint>

// Data bytes of the log summary and of the extended summary.
constexpr int RLM_LOG_SUMMARY = 103;
constexpr int RLM_LOG_SUMMARY2 = 203;

int Rlm_alarm_ack(uint8_t* rec);
int Rlm_alarm_log(uint8_t* rec);
int Rlm_alarm_clear(uint8_t* rec);
int Rlm_alarm_log2(uint8_t* rec);
int Rlm_alarm_texts(uint8_t* rec);

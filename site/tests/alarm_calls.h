// Every alarm report and system alarm event the site logic makes during a test, recorded in
// place of the alarm module (the site tests link with the three calls wrapped).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace site_test {

struct alarm_call {
    char kind;  // 'R' Report_alarm, 'T' Report_alarm_tenths, 'E' Send_alarm_event
    int type;
    int i1, i2, i3;
    double value;  // the value, the tenths, or the state
    bool operator==(const alarm_call&) const = default;
};

std::vector<alarm_call>& Alarm_calls();
// The value Report_alarm returns to the site logic (0 by default).
extern uint8_t alarm_report_result;

}  // namespace site_test

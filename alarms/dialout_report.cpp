#include "alarms/dialout_report.h"

int Report_next_line(char* text, int)
{
    if (text) text[0] = 0;
    return 0;
}
dialout_report_view Dialout_report_state() { return {0, -1}; }

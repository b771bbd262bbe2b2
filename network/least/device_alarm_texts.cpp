/*
 * Answers every alarm text request with an empty string and false.
 */
#include "network/least/device_alarm_texts.h"

bool Device_slot_alarm_text(int, int, char* out)
{
    out[0] = 0;
    return false;
}

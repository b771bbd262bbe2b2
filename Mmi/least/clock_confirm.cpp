// Least form of the clock-setting confirmation (see clock_confirm.h).
#include "Mmi/least/clock_confirm.h"

#include <cstring>

#include "kernel/calendar.h"
#include "kernel/date_rec.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"

int32_t pending_system_time = 0;

int Confirm_system_time(uint8_t key)
{
    if (key == '1' || key == '2') {
        date_rec r{};
        Secs_to_date_time(&r, uint32_t(pending_system_time));
        // Seconds are dropped, not rounded: 10:15:42 goes out as 10:15:00.
        r.second = 0;
        // Retries with a delay until a buffer comes, so the callback blocks here while none is
        // free.
        task_msg* msg = nullptr;
        while (!Get_buffer(0, &msg)) Task_delay(0, 0, 5, 0);
        std::memset(msg->bytes, 0, TASK_MSG_HEADER);
        Msg_set_kind(msg, MSG_KIND_DATA);
        Msg_set_code(msg, 790);
        // Unit in the high byte, task in the low: unit 2, task 5 gives 517.
        Msg_set_src(msg, uint16_t(this_unit_addr * 256 + mmiid));
        Msg_set_dst(msg, uint16_t(this_38_addr * 256 + rtcid));
        Msg_set_flags(msg, uint8_t((this_38_connport & 3) << 6));
        Msg_set_rc(msg, 2);
        // Zeroed first, so payload bytes beyond the date record go out as 0.
        std::memset(Msg_payload(msg), 0, 12);
        std::memcpy(Msg_payload(msg), &r, sizeof r);
        Msg_set_len(msg, 12);
        Route_message(msg);
    }
    pending_system_time = 0;
    return 0;
}

// The rooftop fan status screen reads its values on entry. A rooftop controller answers a text
// object cut to its terminated length (its firmware version among them), so the stored reply
// holds the text up to its NUL and the next object right after it; only a text that fills its
// whole size without a NUL and runs past the reply's end is cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "network/nodes/node_requests.h"
#include "network/nodes/node_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rtc_fan_status_placement_test_file {

namespace {

class RtcTextReply : public ui_test::Ui_task_fixture {
protected:
    // The first object of the rooftop type of the given wire type whose parameter mirrors it.
    static int Object_of(uint8_t wire)
    {
        const node_type_rec* t = Node_type(NODE_TYPE_RTC);
        for (int i = 0; i < t->object_count && i < 254; ++i) {
            const uint16_t pnum = uint16_t(t->first_pnum + i);
            const int size = Octl_object_size(NODE_TYPE_RTC, i);
            if (t->objects[i].wire_type == wire && pnum <= t->last_data_pnum && Db_pidx(pnum) >= 0 &&
                (wire != OCTL_WIRE_TEXT || size > 4))
                return i;
        }
        return -1;
    }
    static int Store(const std::vector<uint8_t>& payload)
    {
        task_msg* m = kernel_test::New_message(255);
        EXPECT_NE(m, nullptr);
        if (!m) return -1;
        Msg_set_src(m, uint16_t(7));
        std::memcpy(Msg_payload(m), payload.data(), payload.size());
        Msg_set_len(m, uint16_t(payload.size()));
        const int n = Store_node_values(NODE_TYPE_RTC, m);
        Release_buffer(m, 0);
        return n;
    }
};

TEST_F(RtcTextReply, TextEndsAtItsNulAndTheNextObjectFollows)
{
    const int text = Object_of(OCTL_WIRE_TEXT);
    const int byte = Object_of(OCTL_WIRE_BYTE);
    ASSERT_GE(text, 0);
    ASSERT_GE(byte, 0);
    const node_type_rec* t = Node_type(NODE_TYPE_RTC);
    const int size = Octl_object_size(NODE_TYPE_RTC, text);
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        int stored;
        const char* text;
        int byte_value;
        int errors;
    } cases[] = {
        {"short text, then a byte", {uint8_t(text), 'V', '1', '2', 0, uint8_t(byte), 9}, 2, "V12", 9, 0},
        {"empty text, then a byte", {uint8_t(text), 0, uint8_t(byte), 4}, 2, "", 4, 0},
        {"text without its NUL cut by the end", {uint8_t(text), 'A', 'B'}, 0, "keep", 1, 1},
    };
    for (const auto& c : cases) {
        kernel_test::Log_clear();
        ASSERT_EQ(Db_puts("keep", uint16_t(t->first_pnum + text)), AOK);
        ASSERT_EQ(Db_putval(1, uint16_t(t->first_pnum + byte)), AOK);
        EXPECT_EQ(Store(c.payload), c.stored) << c.name;
        char got[64] = {};
        Db_gets(got, uint16_t(t->first_pnum + text));
        EXPECT_EQ(std::string(got), c.text) << c.name;
        EXPECT_EQ(Db_getval(uint16_t(t->first_pnum + byte)), c.byte_value) << c.name;
        EXPECT_EQ(kernel_test::Log_count("ERROR: node"), c.errors) << c.name;
    }
    EXPECT_GT(size, 4);
}

}  // namespace

}  // namespace rtc_fan_status_placement_test_file

// Least form of the node requests' sequence numbers (complete as it stands).
#include "network/least/msg_sequence.h"

namespace {
uint8_t last_seq = 0;
constexpr uint8_t LAST_SEQUENCE = 15;
}  // namespace

uint8_t Next_msg_seq()
{
    last_seq = last_seq >= LAST_SEQUENCE ? 1 : uint8_t(last_seq + 1);
    return last_seq;
}

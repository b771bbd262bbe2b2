// Fuzz target: what arrives on a link socket. The bytes are cut into frames as a stream would
// deliver them (the first byte sets the size of the pieces); each frame is checked as the
// receiving side checks it: connect records decoded, pokes handed to the instance's callback
// (link messages only as far as their checks, since routing them is the firmware's own road).
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "platform/link_socket.h"
#include "win/dde_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 100000) return 0;
    static bool ready = false;
    if (!ready) {
        fuzz::Install_quiet_services();
        ready = true;
    }
    const size_t piece = size_t(data[0] % 64) + 1;
    platform::Link_frame_reader reader;
    for (size_t at = 1; at < size; at += piece) {
        reader.Feed(data + at, std::min(piece, size - at));
        for (;;) {
            platform::Link_frame f;
            std::string reason;
            const auto r = reader.Next(f, reason);
            if (r == platform::Link_frame_reader::Result::need_more) break;
            if (r == platform::Link_frame_reader::Result::broken) return 0;
            if (r == platform::Link_frame_reader::Result::bad_frame) continue;
            if (f.kind == platform::LINK_FRAME_CONNECT) {
                platform::Link_connect_info info;
                if (platform::Link_decode_connect(f.data, info, reason))
                    DdeCallback(XTYP_CONNECT, 0, 0, info.topic.c_str(), f.name.c_str(), nullptr, 0, 0);
            } else if (f.kind == platform::LINK_FRAME_POKE) {
                const Dde_data d{f.data.data(), uint32_t(f.data.size())};
                const int index = LookupDdeItem(f.name.c_str()).index;
                if (index == 4) Dde_link_record_ok(d.bytes, d.size);
                else if (index != 7) DdeCallback(XTYP_POKE, f.format, 1, "MsgTopic", f.name.c_str(), &d, 0, 0);
            }
        }
    }
    return 0;
}

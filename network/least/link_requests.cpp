// Least form of the remote data interface; see link_requests.h.
#include "network/least/link_requests.h"

#include "network/link_task.h"

int Rlm_request(uint16_t requester, uint8_t*, int len)
{
    Link_log("Remote data request of %d bytes from unit %d not answered on this unit\n", len,
             requester >> 8);
    return 0;
}

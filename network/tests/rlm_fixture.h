// A fixture for the remote data requests: a fresh database on the virtual clock, this unit at
// address 3, and a helper that sends one request record through the interface and hands back
// the reply's header fields and data.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/point_tables.h"
#include "Mmi/audit.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/rlm.h"
#include "network/rlm_access.h"
#include "testsupport/held_hooks.h"

namespace rlm_test {

inline constexpr int UNIT = 3;
inline constexpr uint16_t REQUESTER = 100 * 256 + 200;  // a front end on unit 100

struct reply {
    int unit = 0;
    int sub = 0;
    int total = 0;
    std::vector<uint8_t> data;
    uint8_t operator[](size_t i) const { return i < data.size() ? data[i] : 0xEE; }
};

// Sends one request (data bytes as given) and returns the reply.
inline reply Ask(uint16_t sub, const std::vector<uint8_t>& data, int unit = UNIT)
{
    uint8_t rec[RLM_RECORD_SIZE] = {};
    rec[0] = uint8_t(unit);
    put_u16le(rec + 4, sub);
    put_u16le(rec + 6, uint16_t(data.size()));
    if (!data.empty()) std::memcpy(rec + RLM_HEADER_SIZE, data.data(), data.size());
    const int total = Rlm_request(REQUESTER, rec, int(RLM_HEADER_SIZE + data.size()));
    reply r;
    r.unit = rec[0];
    r.sub = get_u16le(rec + 4);
    r.total = get_u16le(rec + 2);
    const int n = get_u16le(rec + 6);
    EXPECT_EQ(total, n + RLM_HEADER_SIZE);
    r.data.assign(rec + RLM_HEADER_SIZE, rec + RLM_HEADER_SIZE + n);
    return r;
}

// Logs the front end (REQUESTER) in with an access code and an account number, as the operator
// types them; returns the reply text ("auth:ssaa").
inline std::string Log_in(int code, int account)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d%03d", code, account);
    const reply r = Ask(RLM_LOGIN, std::vector<uint8_t>(digits, digits + 8));
    return r.data.empty() ? std::string() : std::string(r.data.begin(), r.data.end() - 1);
}

// The users of the tests: slot s has the access code 11111 x s and lists the account number
// 40 + s at position USER_ACCOUNT.
inline constexpr int USER_ACCOUNT = 2;
inline void Add_user(int slot)
{
    Db_putval(11111 * slot, syst_auth_codes, slot);
    Db_putval(40 + slot, syst_acct_codes, slot, USER_ACCOUNT);
}
inline std::string Log_in_as(int slot) { return Log_in(11111 * slot, 40 + slot); }

// The user bytes (slot, account) of the newest audit entry, or {0, 0} when there is none.
inline std::pair<int, int> Audit_user()
{
    const uint16_t rec = Audit_last_entry();
    if (rec == 0) return {0, 0};
    uint8_t head[AUDIT_RECORD_SIZE] = {};
    Db_geta(head, audt_blocks, rec);
    return {head[AUDIT_HEAD_AUTH], head[AUDIT_HEAD_ACCOUNT]};
}

// The point tables, so that tests can wire points (undo with Points_off): the slots keep their
// hook; the references take their points as wired, without the hook that sets a value type.
inline void Points_on()
{
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (pdef[pidx].change_hook == Point_value_type_hook) db_change_hook_override[pidx] = test_hooks::Accept_every_value;
        if (pdef[pidx].change_hook == Bdpt_num_hook) db_change_hook_override[pidx] = nullptr;
    }
    Db_rebuild_points();
}
inline void Points_off() { std::memset(db_change_hook_override, 0, sizeof db_change_hook_override); }

// Allocates a point of the type for the reference element, gives it the address number and
// returns its point item; *bpidx receives its board-point index.
template <class... I>
std::vector<uint8_t> Wire(int* bpidx, int type, int number, uint16_t reference, I... idx)
{
    EXPECT_EQ(Db_putval(BP_ALLOCATE, reference, idx...), AOK);
    const int slot = Db_getval(reference, idx...);
    EXPECT_EQ(Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot), AOK);
    bp_addr a;
    Bp_from_bpidx(&a, uint8_t(type), uint8_t(slot));
    *bpidx = slot;
    return {uint8_t(type), a.node, a.module, a.point};
}

class Rlm_fixture : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        saved_unit = this_unit_addr;
        this_unit_addr = UNIT;
        this_38_addr = UNIT;
        Points_on();
        Rlm_access_reset();
        // The replies are read from a database the tests set by hand.
        test_hooks::Hold_config_hooks({""});
    }
    void TearDown() override
    {
        Points_off();
        this_unit_addr = saved_unit;
        Kernel_fixture::TearDown();
    }
    int saved_unit = 0;
};

}  // namespace rlm_test

// Writes of a benchmark's set-up that must all be accepted: each status is checked, the first
// refusal is kept, and the benchmark is then stopped with an error naming the parameter, so
// that it never measures less of a plant than it names.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Database/db_access.h"

namespace bench {

inline std::string setup_refusal;

inline int Check_write(int status, uint16_t pnum)
{
    if (status != AOK && setup_refusal.empty())
        setup_refusal = "set-up write of PNUM " + std::to_string(pnum) + " refused with status " +
                        std::to_string(status);
    return status;
}

template <class... I>
int Put(int32_t value, uint16_t pnum, I... idx)
{
    return Check_write(Db_putval(value, pnum, idx...), pnum);
}

template <class... I>
int Putf(float value, uint16_t pnum, I... idx)
{
    return Check_write(Db_putfval(value, pnum, idx...), pnum);
}

// True (and the benchmark marked as failed) when a set-up write was refused since the last call.
inline bool Setup_refused(benchmark::State& state)
{
    if (setup_refusal.empty()) return false;
    state.SkipWithError(setup_refusal.c_str());
    setup_refusal.clear();
    return true;
}

}  // namespace bench

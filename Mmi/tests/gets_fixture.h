// A line served by one value function against a database of defaults: the line's parameter,
// fixed index and item offset are chosen per call, and the unit mode is put back afterwards.
#pragma once

#include <string>

#include "Mmi/dispatch.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"

namespace gets_test {

class Gets_fixture : public cond_test::Conditions_fixture {
protected:
    int saved_unit_type = 0;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        saved_unit_type = unit_type;
    }
    void TearDown() override
    {
        unit_type = saved_unit_type;
        Conditions_fixture::TearDown();
    }
    // Serves member on a line of parameter pnum, fixed index b and item offset o.
    void Serve(void (*member)(), uint16_t pnum = 0, uint16_t o = 0, uint16_t b = 0)
    {
        line.pnum = pnum;
        line.o = o;
        line.b = b;
        Reset_line_value();
        member();
    }
    std::string Text() const { return line_value.text; }
};

}  // namespace gets_test

// A line served by one value function against a database of defaults: the line's parameter,
// fixed index and item offset are chosen per call, and the unit mode is put back afterwards.
#pragma once

#include <string>

#include "Mmi/dispatch.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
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
    // Serves the line of screen `screen` whose get function is `gef` at item offset o, as the
    // screen holds it (parameter, fixed index, phrase), and formats it for its field. False when
    // the screen has no such line.
    bool Serve_line(uint16_t screen, const char* gef, uint16_t o)
    {
        static screen_field fields[256];
        const int n = Unpack_screen_fields(fields, 256, Get_screen_rec(screen));
        const mmi_object_id id = Name_to_moi(gef);
        for (int i = 0; i < n; ++i) {
            if (fields[i].gef != id || fields[i].o != o) continue;
            line = fields[i];
            Set_global_v_fld(&line);
            Call_gef(id);
            return true;
        }
        return false;
    }
};

}  // namespace gets_test

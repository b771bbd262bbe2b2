// Packs screen records for tests with the screen compiler's own packer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Mmi/screen_files.h"
#include "Mmi/screens.h"

namespace screen_packing {

// The packed field list of the fields, every record written whole.
inline std::vector<uint8_t> Pack_fields(const std::vector<screen_field>& fields)
{
    std::vector<uint8_t> out(fields.size() * 64 + 16);
    const int n = Pack_screen_fields(fields.data(), int(fields.size()), out.data(), int(out.size()));
    EXPECT_GE(n, 0) << "fields the packed form cannot hold";
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
}

}  // namespace screen_packing

// Comparison of the LCD device picture with a reference picture in golden/ beside the tests.
//
// On a mismatch the first differing pixel is named and the actual picture is written as
// NAME.actual.png into the folder WIN38_GOLDEN_ACTUAL names, or else win38-golden-actual/ in the
// system's temporary folder (never into the source tree). WIN38_UPDATE_GOLDEN=1 writes the
// references instead (look at them before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "platform/files.h"
#include "testsupport/lcd_image.h"
#include "testsupport/source_dir.h"

namespace golden {

inline std::string Dir() { return std::string(Source_dir()) + "/Mmi/tests/golden/"; }

// Where the picture of a failed comparison goes: out of the source tree, so that a failing run
// leaves nothing to be committed by mistake.
inline std::string Actual_dir()
{
    const char* chosen = std::getenv("WIN38_GOLDEN_ACTUAL");
    std::error_code ec;
    const std::filesystem::path dir = (chosen && *chosen) ? std::filesystem::path(chosen)
                                                          : std::filesystem::temp_directory_path(ec) /
                                                                "win38-golden-actual";
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

// Compares the current device image with golden/NAME.png; with refresh, the frame is first
// rendered (Refresh_lcd), without it the image is taken as the shell would show it now.
inline void Expect_picture(const std::string& name, bool refresh = true)
{
    if (refresh) Refresh_lcd();
    lcd_image::rgb_image actual;
    ASSERT_TRUE(lcd_image::Device_image_rgb(lcd_output, actual));
    const std::string path = Dir() + name + ".png";
    const std::vector<uint8_t> png = lcd_image::Encode_png(actual);
    const char* update = std::getenv("WIN38_UPDATE_GOLDEN");
    if (update && *update == '1') {
        ASSERT_TRUE(lcd_image::Write_file(path, png, platform::PATH_HOST)) << path;
        return;
    }
    std::vector<uint8_t> bytes;
    lcd_image::rgb_image expected;
    std::string error;
    const bool have = lcd_image::Read_file(path, bytes) && lcd_image::Decode_png(bytes, expected, error);
    std::string where;
    if (!have) {
        where = "no readable reference " + path + " (" + error + ")";
    } else if (expected.width != actual.width || expected.height != actual.height) {
        where = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", reference " +
                std::to_string(expected.width) + "x" + std::to_string(expected.height);
    } else {
        for (size_t i = 0; i < actual.rgb.size() && where.empty(); i += 3) {
            if (std::memcmp(&actual.rgb[i], &expected.rgb[i], 3) == 0) continue;
            const size_t p = i / 3;
            char text[128];
            std::snprintf(text, sizeof text,
                          "first difference at pixel (%zu, %zu): %02X%02X%02X, reference %02X%02X%02X",
                          p % actual.width, p / actual.width, actual.rgb[i], actual.rgb[i + 1], actual.rgb[i + 2],
                          expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2]);
            where = text;
        }
    }
    if (!where.empty()) {
        const std::string actual_path = Actual_dir() + name + ".actual.png";
        lcd_image::Write_file(actual_path, png, platform::PATH_HOST);
        ADD_FAILURE() << name << ": " << where << "; actual picture written to " << actual_path;
    }
}

}  // namespace golden

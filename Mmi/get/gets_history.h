// What the history screens' value functions share with their tests: the codes the history side
// leaves in the display buffer instead of samples, and the texts and formats chosen for them.
#pragma once

#include <cstdint>

// Values below HIST_CODE_LIMIT in hist_disp_sample_buf are codes, not samples.
inline constexpr int32_t HIST_CODE_LIMIT = -2000000000;
inline constexpr int32_t HIST_CODE_SUSPENDED = -2000000005;
inline constexpr int32_t HIST_CODE_OFFLINE = -2000000004;
inline constexpr int32_t HIST_CODE_MASKED = -2000000003;
inline constexpr int32_t HIST_CODE_NO_DATA = -2000000002;
inline constexpr int32_t HIST_CODE_BLANK = -2000000001;

// The line text of a code (at most 6 characters and a NUL into out): suspended and off-line as
// a blank and their phrase, masked as stars, blank as nothing, any other value as dashes.
void Format_sample_code(char* out, int32_t code);
// The date and time format code of sample times spaced step seconds apart.
int Sample_time_code(int32_t step);

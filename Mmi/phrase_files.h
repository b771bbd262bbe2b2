// The phrase files: a complete phrase file ("phrases.tbl") or a text-update file
// ("tx%02d_%03d.upd") read into the phrase table while the controller runs.
#pragma once

#include <cstdint>

#include "text/phrases.h"

// Loads a phrase file: a complete table when full is non-zero, a text-update file when full is
// 0. Returns -1 when the file cannot be opened (nothing printed), 1 when the file was refused
// or its reading stopped at an error (texts stored before the error stay), 0 when it was read
// to the end. Every message goes to the output log.
int Reload_phrases(const char* path, int full);

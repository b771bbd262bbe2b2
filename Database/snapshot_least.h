// The shell's snapshot loading and the settings the database start reads from the shell, in
// their least working form inside the firmware until the shell offers them as services.
#pragma once

#include <cstdint>

// The snapshot file named on the command line (empty: none); the database start loads it
// and empties it.
constexpr int LOAD_FNAME_SIZE = 13;
extern char load_fname12[LOAD_FNAME_SIZE];
// The LCD window style setting; at 0xFF the boot boxes of the database start do not wait.
extern uint8_t LCDstyle;

// Loads szDbPath + name: its description (at most 30 characters and a NUL) into ld_filedesc,
// the upper-case base name (at most 8 characters) into ld_filename, the first 16 bytes of the
// stream into save_time (when given), then the 1000-byte blocks under criteria. True when the
// load reached its end mark; a failure is logged and the database keeps what was unpacked.
bool LoadSnapshot(const char* name, uint8_t* save_time, int criteria);

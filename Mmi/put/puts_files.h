// What the file and list puts offer to the entry functions.
#pragma once

// The ordering of the MLC screen's list for RSORT: the first 32-bit value of record a against
// that of record b; negative, zero or positive.
int Compare_int_ascending(const void* a, const void* b);

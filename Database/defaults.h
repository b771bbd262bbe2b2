// Default values of the parameter records.
#pragma once

#include <cstdint>

// Sets every element of record pidx (0 to 3010; other values do nothing) to its default. With
// count set and the record tracked by quik_prl, one change is counted when any stored byte
// changed. No change hook runs and nothing is forwarded.
void Db_default_pidx(int pidx, int count);
// Db_default_pidx of a PNUM, counting on a controller; an undefined PNUM does nothing.
void Db_default_pnum(int pnum);
// Db_default_pidx of every record whose name begins with prefix, except those of kind H.
void Db_default_prefix(const char* prefix);
// Every record to its default, nothing counted: a fresh database.
void Db_fill_defaults();

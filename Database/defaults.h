// Default values of the parameter records.
#pragma once

#include <cstddef>
#include <cstdint>

// Sets every element of record pidx (0 to 3010; other values do nothing) to its default. With
// count set and the record tracked by quik_prl, one change is counted when any stored byte
// changed. No change hook runs and nothing is forwarded.
void Db_default_pidx(int pidx, int count);
// The default of element `element` (linear, storage order) of record pidx, as it would be
// stored: through the record's default function when it has one, whatever its storage type.
// Writes the element size in bytes into out and returns it; returns 0 (out untouched) for a bad
// pidx or element, or when size is below the element size.
uint32_t Db_default_image(int pidx, uint32_t element, uint8_t* out, size_t size);
// Stores the default of one element (as Db_default_image); returns 1 when a stored byte changed,
// 0 when none did or the element does not exist. Counts nothing, runs no hook, forwards nothing.
int Db_default_element(int pidx, uint32_t element);
// Db_default_pidx of a PNUM, counting on a controller; an undefined PNUM does nothing.
void Db_default_pnum(int pnum);
// Db_default_pidx of every record whose name begins with prefix, except those of kind H.
void Db_default_prefix(const char* prefix);
// Every record to its default, nothing counted: a fresh database.
void Db_fill_defaults();
// Brackets a pass that sets every record (or most) to its default with Db_default_pidx and
// nothing else writing the value areas meanwhile: zero defaults are then not stored in pages
// of the areas the process has never touched (they hold zeros), which keeps those pages off
// its resident memory.
void Db_begin_default_pass();
void Db_end_default_pass();

// Value texts of generic devices read from their cached values and device descriptions.
#pragma once

#include <cstddef>

// The text of the cached value of description entry e (0-based) of the generic node at point
// index node (1-120), into out (size bytes); returns out. "error" for node 0, a node without a
// description slot or an entry outside the description, "Offline" when the node has no valid
// point or does not answer, "%-3d" of the value's low byte for an entry without a value list,
// else the list's text of that value ("erx" when the list does not hold it, " no list" for a
// blank text).
char* Format_generic_list_value(char* out, size_t size, int node, int e);

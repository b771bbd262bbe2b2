// The storage of the refrigeration walk's current element, until the refrigeration task that
// walks the plant exists.
#include "refrigeration/refr_walk.h"

uint8_t rack;
uint8_t suction_group;
uint8_t compressor;
uint8_t circuit;
dimension_list dims;

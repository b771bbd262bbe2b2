// What the rack value functions share with other value functions: the animated frame of an
// icon and the bits of a capacity pattern.
//
// A capacity pattern is a 16-bit word per pattern of a suction group. Each compressor owns its
// own bit followed by one bit per unloader: compressor n starts at bit B(n), the sum over the
// compressors before it of their unloader count plus one; its unloader u is bit B(n) + u.
#pragma once

#include <cstdint>

// syst_current_min_sec modulo the icon's frame count: a running icon steps once a second. 0 for
// an unknown icon or one without frames.
int32_t Animated_frame(uint16_t icon);

// The first bit B(comp) of compressor comp (1-based) of suction group sg in its patterns.
int Pattern_first_bit(int sg, int comp);

// True when bit `bit` of the word is set; bits outside 0 to 15 are never set.
bool Pattern_bit(uint16_t word, int bit);

// True while the capacity pattern pages (seven steps a page, after the compressor pages) show.
bool On_capacity_pattern_pages();

// The selection of a single-compressor rack line: for item n (non-zero) the n-th existing rack
// and that rack's first suction group (a rack of single compressors has its compressor in its
// group's first place); always compressor 1. An item without a rack keeps rack and group.
void Select_single_comp_rack(int item);

// Neutral-zone stepping of a suction group's capacity.
#include "refrigeration/neutral_zone.h"

nz_rec nz_records[REFR_MAX_GROUPS];

void Nz_reset(nz_rec* r)
{
    *r = nz_rec{};
    r->elapsed = 1;
    r->upper = 25;
    r->result = 1;
    r->zone_width = 2.0f;
    r->plus_width = 1.0f;
    r->minus_width = 1.0f;
    r->plus_time = 20;
    r->minus_time = 20;
    r->plus_fast_time = 10;
    r->minus_fast_time = 10;
    r->direction = 1;
}

void Nz_step(nz_rec*) {}
void Nz_zone(nz_rec*) {}
void Nz_direction(nz_rec*) {}
void Nz_count(uint16_t*, uint32_t) {}
float Nz_width(int) { return 0.0f; }
float Nz_minus_width(int) { return 0.0f; }
float Nz_plus_width(int) { return 0.0f; }
int Nz_regulate(float, float, int index, int, int) { return index; }

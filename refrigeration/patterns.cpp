#include "refrigeration/patterns.h"

void Rebuild_all_patterns() {}
int Setup_capacity_points() { return 0; }
void Generate_pattern(int, int) {}

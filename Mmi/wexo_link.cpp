// The field-reference editor link (see the header).
#include "Mmi/wexo_link.h"

uint8_t bLiveTracking = 0;

bool FindWexoWindow() { return false; }
void LaunchWexo() {}
int SendScreenToWexo(uint16_t, const screen_rec*, const screen_field*, const screen_text*, char, int) { return 0; }
void SendPhraseTablesToWexo() {}
void SendCursorItemToWexo(int) {}
void OnWexoCopyData(uint32_t, const uint8_t*, uint32_t) {}
void Init_wexo() {}

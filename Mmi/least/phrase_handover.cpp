// No field-reference editor runs beside the desktop edition yet: nothing to send.
#include "Mmi/least/phrase_handover.h"

void SendPhraseTablesToWexo() {}

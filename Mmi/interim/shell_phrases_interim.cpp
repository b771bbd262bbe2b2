// No field-reference editor runs beside the desktop edition yet: nothing to send.
#include "Mmi/interim/shell_phrases_interim.h"

void SendPhraseTablesToWexo() {}

// The field-reference editor's launcher in its least working form, until its own work lands:
// the session menu command writes one trace line saying it is not available, so the menu stays
// usable and nothing pretends to have worked. The phrase file tools of the same menu are built
// (Mmi/phrase_tools.h, included here for the menu's callers).
#pragma once

#include "Mmi/phrase_tools.h"

// Session menu 3473.
void LaunchWexo();

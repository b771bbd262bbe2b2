// What the windows need of the field-reference editor link and the phrase file tools of the
// session menu: the launcher, the export, the editor's records, and the phrase tools.
#pragma once

#include "Mmi/phrase_tools.h"
#include "Mmi/wexo_link.h"

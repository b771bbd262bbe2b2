// The shell's hand-over of the phrase tables to the field-reference editor, in its least form:
// there is no such editor on this host yet, so nothing is sent.
#pragma once

// Sends the conversion arena and the phrase table to the field-reference editor.
void SendPhraseTablesToWexo();

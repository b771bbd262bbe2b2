// The shell's side of the field-reference editor's records (see the header).
#include "win/wexo_port.h"

#include "kernel/system.h"

void Wexo_receive(uint32_t code_word, const uint8_t* data, uint32_t count)
{
    if ((code_word & 0xFFFF) == 61) {
        if (!Is_gateway_mode()) ReloadPhrases();
        return;
    }
    OnWexoCopyData(code_word, data, count);
}

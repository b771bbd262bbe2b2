// The output log in its least form: a pass-through to the developer trace.
#include "Mmi/interim/output_log.h"

#include <cstdarg>

#include "kernel/shell.h"

int Output_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = VPcPrintf(fmt, ap);
    va_end(ap);
    return n;
}

int Output_printf_at(int line, int column, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = VPcPrintf(fmt, ap);
    va_end(ap);
    return n;
}

// Leaks that belong to Qt's, fontconfig's and D-Bus's own caches, kept for the life of the
// process; LeakSanitizer asks the program for these at start.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Widgets\n"
           "leak:libQt6DBus\n"
           "leak:libglib\n"
           "leak:libdbus-1\n";
}

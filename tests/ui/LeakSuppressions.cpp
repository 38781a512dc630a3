// Fontconfig keeps its configuration for the life of the process and never frees it, and
// on an X display the D-Bus library keeps a buffer of its shared connection the same way;
// the leak checker of sanitizer builds is told so, and reports every other leak.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

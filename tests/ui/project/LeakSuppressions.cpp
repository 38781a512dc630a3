// Under LeakSanitizer: fontconfig keeps a cache it never frees once Qt has loaded the
// fonts; that is the library's, not ours, so the leak check leaves it out.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Leaks that LeakSanitizer reports in system libraries the window needs, not in our code:
// libdbus (which SDL's video start-up brings in) keeps a buffer it never frees. Read by LSan
// at start-up in sanitizer builds; no other build calls it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

// The runtime options of the sanitizer build, built into each of its programs, so that a test,
// a tool or the viewer run by hand checks exactly as under ctest, with no environment to set.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:abort_on_error=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks of the system libraries that Qt loads (fontconfig's caches) are not ours.
const char* __lsan_default_options() {
    return "suppressions=" TARNWICK_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

}  // extern "C"

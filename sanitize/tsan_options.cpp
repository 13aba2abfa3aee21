// The runtime options of the ThreadSanitizer build, built into each of its programs, so that a
// test run by hand checks exactly as under ctest. A report fails the program.

extern "C" {

const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" TARNWICK_TSAN_SUPPRESSIONS;
}

}  // extern "C"

// The sanitizers' options, built into every sanitized executable (the command, the tests, the
// benchmarks, the fuzz targets), so that a binary started by hand behaves as it does under ctest.
// A user's ASAN_OPTIONS and LSAN_OPTIONS are read after these and still win.
//
// intercept_tls_get_addr=0: GCC 12's runtime takes a dynamic TLS block that malloc placed 16 bytes
// past a page boundary for one of glibc 2.19 and reads its start and size from the 16 bytes before
// it, which are ASan's chunk header; the leak check at exit then scans that made-up range and its
// tracer dies of SIGSEGV. Which block lands there shifts with any change of heap use (llvmpipe's
// thread count, a text file read). The blocks are scanned all the same, through glibc's table of
// them that each thread's static TLS points to.
#define PARVEL_SANITIZER_DEFAULT __attribute__((visibility("default"), used))

extern "C" {

PARVEL_SANITIZER_DEFAULT const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

PARVEL_SANITIZER_DEFAULT const char* __lsan_default_options() {
  return "intercept_tls_get_addr=0";
}

// Mesa's drivers keep allocations until the process ends.
PARVEL_SANITIZER_DEFAULT const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libglapi\n"
         "leak:libLLVM\n"
         "leak:libdrm\n";
}

}  // extern "C"

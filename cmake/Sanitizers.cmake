# Sanitizer builds, each in a build folder of its own (scripts/test --sanitize):
#
#   -DVQ_SANITIZE=address   AddressSanitizer + UndefinedBehaviorSanitizer, with the
#                           float-to-integer overflow check that "undefined" leaves out
#                           (pixel mapping of huge or non-finite values)
#   -DVQ_SANITIZE=thread    ThreadSanitizer
#
# Everything is compiled with the sanitizer; the tests that run under it carry
# the label sanitize-address or sanitize-thread, and get the run-time options
# and the suppressions of tests/sanitizers (Qt, PulseAudio and fontconfig are
# not instrumented, so what they keep or race on inside is suppressed by name).
set(VQ_SANITIZE "" CACHE STRING "address (ASan + UBSan), thread (TSan) or empty")
set(VQ_SANITIZER_ENV "")
set(VQ_SANITIZER_DIR ${CMAKE_SOURCE_DIR}/tests/sanitizers)
if(NOT VQ_SANITIZE STREQUAL "")
  # A report needs files and lines only: line tables take a fraction of the
  # compile and link time of full debug information.
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " -g1 " CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()
if(VQ_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  set(VQ_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${VQ_SANITIZER_DIR}/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${VQ_SANITIZER_DIR}/ubsan.supp")
elseif(VQ_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(VQ_SANITIZER_ENV
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${VQ_SANITIZER_DIR}/tsan.supp")
elseif(NOT VQ_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VQ_SANITIZE must be address, thread or empty, not '${VQ_SANITIZE}'")
endif()

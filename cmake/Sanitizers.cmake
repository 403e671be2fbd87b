# Instrumented builds, each in a build folder of its own:
#  ORVEL_SANITIZE=ON  address and undefined-behaviour sanitizers (float-to-integer overflow
#                     included) on everything built here; the first finding stops the program.
#  ORVEL_FUZZ=ON      the fuzzing harnesses of tests/fuzz (clang only): every object carries the
#                     fuzzer's coverage instrumentation and the sanitizers.
option(ORVEL_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(ORVEL_FUZZ "Build the fuzzing harnesses (needs a compiler with -fsanitize=fuzzer)" OFF)

set(ORVEL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(ORVEL_SANITIZE OR ORVEL_FUZZ)
  # On every target, Qt's generated code and the test programs included, so that a buffer passed
  # between them is checked on both sides.
  add_compile_options(${ORVEL_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(ORVEL_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  check_cxx_source_compiles(
    "#include <cstddef>
     #include <cstdint>
     extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
    ORVEL_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT ORVEL_HAVE_LIBFUZZER)
    message(FATAL_ERROR "ORVEL_FUZZ needs a compiler with -fsanitize=fuzzer (clang with its runtime): "
                        "configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

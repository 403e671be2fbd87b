# Warning flags for our own code, carried by one INTERFACE target.
option(ORVEL_WERROR "Treat compiler warnings as errors" OFF)
option(ORVEL_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

add_library(orvel_warnings INTERFACE)
target_compile_options(orvel_warnings INTERFACE -Wall -Wextra -Wshadow)
if(ORVEL_WERROR)
  target_compile_options(orvel_warnings INTERFACE -Werror)
endif()
if(ORVEL_SANITIZE)
  target_compile_options(orvel_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(orvel_warnings INTERFACE -fsanitize=address,undefined)
endif()

# Warning flags for our own code, carried by one INTERFACE target.
option(ORVEL_WERROR "Treat compiler warnings as errors" OFF)

add_library(orvel_warnings INTERFACE)
target_compile_options(orvel_warnings INTERFACE -Wall -Wextra -Wshadow)
if(ORVEL_WERROR)
  target_compile_options(orvel_warnings INTERFACE -Werror)
endif()

# The warnings our own code is held to, per compiler family; third-party headers come in as system
# headers. They are warnings, not errors: the developer presets turn them into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR, so a packager's or a user's build never fails on a new compiler's
# new warning.
if(NOT TARGET pelmora_warnings)
    add_library(pelmora_warnings INTERFACE)
    if(MSVC)
        target_compile_options(pelmora_warnings INTERFACE /W4)
    else() # GCC, Clang and MinGW
        target_compile_options(pelmora_warnings INTERFACE -Wall -Wextra -Wpedantic)
    endif()
endif()

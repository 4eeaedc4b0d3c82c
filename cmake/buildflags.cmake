# SPDX-License-Identifier: MIT
# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on: stack
# protector, FORTIFY, format checks, RELRO with immediate binding. (PIE is the compiler's default
# there.) Like the flags Debian hands a package's build, they apply to everything compiled here,
# generated code included, and come on top of the project's own warnings.
#
# Optimisation and debug information stay the build type's: Debian's -O2 would override Release's
# -O3, which the benchmark measures. Its file-prefix maps, which only make builds reproducible,
# are left out too: they would leave debuggers without the source paths of a developer build.
#
# Off in a sanitizer build (FORTIFY's checked functions hide accesses from AddressSanitizer) and
# in a Debug build (FORTIFY needs optimisation, and glibc's warning about it fails -Werror).
find_program(PLORVIK_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(PLORVIK_DPKG_BUILDFLAGS_PROGRAM AND NOT PLORVIK_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL Debug)
    set(default ON)
else()
    set(default OFF)
endif()
option(PLORVIK_DPKG_BUILDFLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ${default})
unset(default)
if(NOT PLORVIK_DPKG_BUILDFLAGS)
    return()
endif()
if(NOT PLORVIK_DPKG_BUILDFLAGS_PROGRAM)
    message(FATAL_ERROR "PLORVIK_DPKG_BUILDFLAGS is on, but dpkg-buildflags (dpkg-dev) is missing")
endif()

function(plorvik_dpkg_buildflags variable out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${PLORVIK_DPKG_BUILDFLAGS_PROGRAM} --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g)|-prefix-map=")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

plorvik_dpkg_buildflags(CPPFLAGS cppflags)
plorvik_dpkg_buildflags(CXXFLAGS cxxflags)
plorvik_dpkg_buildflags(LDFLAGS ldflags)
message(STATUS "Debian build flags: ${cppflags} ${cxxflags} ${ldflags}")
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})

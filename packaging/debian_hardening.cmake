# Debian's hardening flags for every target defined after this file is included:
# stack protector, _FORTIFY_SOURCE, format-string checks, full RELRO and immediate
# binding. The flags come from dpkg-buildflags, so a build for the Debian package gets
# what Debian's own packages get, and DEB_*FLAGS_APPEND or DEB_BUILD_MAINT_OPTIONS in
# the environment still apply.
#
# Optimisation and debug information stay with the build type: dpkg-buildflags' -g and
# -O2 are left out, so a Debug build stays unoptimised. (_FORTIFY_SOURCE then has no
# effect, since glibc checks only in optimised code; the default RelWithDebInfo build
# and the package use -O2.)

option(VARNWATCH_DEBIAN_HARDENING
  "Compile and link with the flags of dpkg-buildflags (hardening=+all) when it exists" ON)

find_program(VARNWATCH_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(VARNWATCH_DPKG_BUILDFLAGS)

# Sets out_var to the flags dpkg-buildflags gives for one flag variable, as a list.
# It runs in the source directory, since the reproducibility flags map the directory
# it runs in to "." in debug information and __FILE__.
function(varnwatch_dpkg_buildflags flag_name out_var)
  # Options from the environment come last, so they can still switch a feature off.
  string(STRIP "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}" maint_options)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
            ${VARNWATCH_DPKG_BUILDFLAGS} --get ${flag_name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${flag_name} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

if(VARNWATCH_DEBIAN_HARDENING AND VARNWATCH_DPKG_BUILDFLAGS)
  varnwatch_dpkg_buildflags(CPPFLAGS hardening_cppflags)
  varnwatch_dpkg_buildflags(CXXFLAGS hardening_cxxflags)
  varnwatch_dpkg_buildflags(LDFLAGS hardening_ldflags)

  set(hardening_compile_options)
  foreach(flag IN LISTS hardening_cppflags hardening_cxxflags)
    if(NOT flag MATCHES "^-(g[0-9]*|O[0-9a-z]*)$")  # the build type chooses these
      list(APPEND hardening_compile_options ${flag})
    endif()
  endforeach()

  add_compile_options(${hardening_compile_options})
  add_link_options(${hardening_ldflags})
  list(JOIN hardening_compile_options " " shown_compile_options)
  list(JOIN hardening_ldflags " " shown_ldflags)
  message(STATUS "Debian hardening: compile ${shown_compile_options}; link ${shown_ldflags}")
elseif(VARNWATCH_DEBIAN_HARDENING)
  message(STATUS "Debian hardening: dpkg-buildflags not found, building without its flags")
endif()

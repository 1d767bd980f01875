# Debian's hardening for the program a player installs (the release preset and its .deb): fortified libc
# calls, stack protector, format checks, read-only relocations bound at start. The flags come from
# dpkg-buildflags with every hardening feature on, as a Debian package build would pass them; only the
# hardening ones are kept, so the preset's own optimisation and debug flags stay as they are. Without
# dpkg-buildflags the same set is written out.
option(TN_HARDEN "Build with Debian's hardening flags" OFF)
if(TN_HARDEN)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  set(hardening_compile "")
  set(hardening_link "")
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      foreach(flag ${flags})
        if(kind STREQUAL "LDFLAGS")
          list(APPEND hardening_link ${flag})
        elseif(flag MATCHES "^(-D_FORTIFY_SOURCE=|-fstack-protector|-fstack-clash-protection|-fcf-protection|-Wformat|-Werror=format-security)")
          list(APPEND hardening_compile ${flag})
        endif()
      endforeach()
    endforeach()
  else()
    set(hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
    set(hardening_link -Wl,-z,relro -Wl,-z,now)
  endif()
  message(STATUS "Hardening: ${hardening_compile} ${hardening_link}")
  add_compile_options(${hardening_compile})
  add_link_options(${hardening_link})
endif()

# Included into the project by the release's builds (tools/dist.sh passes it
# as CMAKE_PROJECT_INCLUDE).
#
# The same bytes from a build in any folder, at any time: no path of the
# source or build tree in the objects, and for Windows no link time in the
# executable's header.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
add_compile_options("-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # The hardening a distribution's own packages carry; it changes nothing
  # in what the programs print.
  add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # Older systems: the C++ runtime linked in needs the C library's newest
  # symbols only in code the programs never call (std::random_device wants
  # arc4random, of glibc 2.36), which the linker drops; and the unwinder
  # linked in wants _dl_find_object (glibc 2.35), where the shared libgcc_s,
  # on every system since long before, does without. So the programs need
  # glibc 2.34, not the build machine's.
  add_link_options(-Wl,--gc-sections)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
                 CALL handodds_release_shared_libgcc)
  function(handodds_release_shared_libgcc)
    foreach(program handodds handodds-exact)
      if(TARGET ${program})
        get_target_property(options ${program} LINK_OPTIONS)
        if(options)
          list(REMOVE_ITEM options -static-libgcc)
          set_target_properties(${program} PROPERTIES LINK_OPTIONS "${options}")
        endif()
      endif()
    endforeach()
  endfunction()
endif()

# The release's version, said once in the top project() call, carried into
# what shows it: exact/version.h for the programs and the manual pages,
# both generated into the build tree.

# exact/version.h (from exact/version.h.in) for `target`, which is given
# the generated folder as an include directory.
function(handodds_version_header target)
  set(generated ${PROJECT_BINARY_DIR}/generated)
  configure_file(${PROJECT_SOURCE_DIR}/exact/version.h.in
                 ${generated}/exact/version.h @ONLY)
  target_include_directories(${target} PUBLIC ${generated})
endfunction()

# The manual pages of the programs named after `out` with the version in
# their title line; `out` is set to their paths in the build tree.
function(handodds_manual_pages out)
  set(pages)
  foreach(name ${ARGN})
    configure_file(${PROJECT_SOURCE_DIR}/man/${name}.1
                   ${PROJECT_BINARY_DIR}/man/${name}.1 @ONLY)
    list(APPEND pages ${PROJECT_BINARY_DIR}/man/${name}.1)
  endforeach()
  set(${out} ${pages} PARENT_SCOPE)
endfunction()

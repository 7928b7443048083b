# Included into the project by the release's builds (tools/dist.sh passes it
# as CMAKE_PROJECT_INCLUDE).
#
# The same bytes from a build in any folder, at any time: no path of the
# source or build tree in the objects. It says the build is the release's;
# how the release's programs are linked, as every other build's, is
# CMakeLists.txt's to say (HANDODDS_RELEASE there).
set(HANDODDS_RELEASE ON)
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
add_compile_options("-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

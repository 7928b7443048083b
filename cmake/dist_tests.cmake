# The release's tests: tools/dist.sh builds the release, as `make dist` does,
# into the build tree; its files are then unpacked and run where a player
# puts them, held to this build's programs, and a second release built from
# a fresh clone in another folder must have the same checksums. Included
# from the top CMakeLists.txt where add_python_test is defined. The release
# is an x86-64 Linux one, with the Windows programs and the page, so these
# run where the Windows and web tests do.
option(HANDODDS_DIST_TESTS "Build the release and test its files"
       ${HANDODDS_WINDOWS_TESTS_DEFAULT})
if(NOT HANDODDS_DIST_TESTS OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR
   NOT HANDODDS_ARCH STREQUAL "x86_64")
  return()
endif()

set(dist_dir ${CMAKE_BINARY_DIR}/dist)
set(programs
    "HANDODDS_BINARY=$<TARGET_FILE:handodds>;HANDODDS_EXACT_BINARY=$<TARGET_FILE:handodds-exact>")
add_test(NAME dist_build
  COMMAND ${CMAKE_COMMAND} -E env BUILD_ROOT=${CMAKE_BINARY_DIR}/dist-build
          HANDODDS_DIST_UNCOMMITTED=1
          bash ${PROJECT_SOURCE_DIR}/tools/dist.sh ${dist_dir})
set_tests_properties(dist_build PROPERTIES FIXTURES_SETUP dist TIMEOUT 1800)

# The .deb, the tarball and the zip, with lintian and under Wine.
add_python_test(dist_test
  "HANDODDS_DIST_DIR=${dist_dir};HANDODDS_VERSION=${PROJECT_VERSION};${programs}"
  1200)
set_tests_properties(dist_test PROPERTIES FIXTURES_REQUIRED dist)

# The page from disk, and the folder for a static host unpacked under a
# name with spaces and served.
set(web_unpacked "${CMAKE_BINARY_DIR}/dist web")
add_test(NAME dist_web_unpack
  COMMAND Python3::Interpreter -c
          "import shutil, sys, zipfile; shutil.rmtree(sys.argv[2], True); zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"
          ${dist_dir}/handodds-${PROJECT_VERSION}-web.zip ${web_unpacked})
set_tests_properties(dist_web_unpack PROPERTIES
  FIXTURES_REQUIRED dist FIXTURES_SETUP dist_web TIMEOUT 120)
add_test(NAME dist_web_test
  COMMAND node --test --test-reporter=tap tests/dist.test.mjs tests/app.test.mjs
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web)
set_tests_properties(dist_web_test PROPERTIES
  FIXTURES_REQUIRED "dist;dist_web" TIMEOUT 600
  ENVIRONMENT "HANDODDS_DIST_DIR=${dist_dir};HANDODDS_VERSION=${PROJECT_VERSION};HANDODDS_WEB_DIR=${web_unpacked}/handodds-${PROJECT_VERSION}-web;${programs}")

# The same bytes again from a fresh clone of the commit in another folder.
add_python_test(dist_reproducible_test
  "HANDODDS_DIST_DIR=${dist_dir};HANDODDS_CLONE_DIR=${CMAKE_BINARY_DIR}/dist-clone"
  2400)
set_tests_properties(dist_reproducible_test PROPERTIES FIXTURES_REQUIRED dist)

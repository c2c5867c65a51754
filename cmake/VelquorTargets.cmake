# The two functions every unit of the project is made with.
#
#   vq_library(name SOURCES a.cpp b.cpp [LINKS lib ...] [PRIVATE_LINKS lib ...]
#              [SHARED] [OUTPUT_DIR dir] [OUTPUT_NAME n])
#   vq_test(name SOURCES t.cpp [LINKS lib ...] [GUI] [LABELS l ...])
#   (LABELS sanitize-address / sanitize-thread: runs in that sanitizer build.)
#
# Headers are included from the source root ("core/shared/SharedTypes.h"),
# but a target sees only the headers of its own folder and of the targets it
# links: each library publishes an include root of its own under
# build/include/<name>, holding links to the headers of the folder whose
# CMakeLists.txt made it (sub-folders with a CMakeLists.txt of their own are
# other targets and stay out). So an include that climbs to a layer the
# target does not link fails to compile. LINKS are public (the library's
# headers need them), PRIVATE_LINKS are used by its sources only.

# Publishes the headers of `dir` (default: the current source folder) as the
# include root of `target`.
function(vq_publish_headers target)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(dir ${ARGV1})
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${rel})
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(entry ${entries})
    get_filename_component(leaf ${entry} NAME)
    if(IS_DIRECTORY ${entry})
      if(NOT EXISTS ${entry}/CMakeLists.txt)
        file(CREATE_LINK ${entry} ${root}/${rel}/${leaf} SYMBOLIC)
      endif()
    elseif(leaf MATCHES "\\.(h|hpp|inl)$")
      file(CREATE_LINK ${entry} ${root}/${rel}/${leaf} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

function(vq_library name)
  cmake_parse_arguments(ARG "SHARED" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  vq_publish_headers(${name})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
endfunction()

# Test programs are built into build/tests and find the program folder
# (build/bin) by themselves (tests/support/ProgramFolder.cpp); VQ_BIN_DIR in
# the environment overrides it.
function(vq_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/ProgramFolder.cpp)
  vq_publish_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_GUI)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)  # only window tests declare QObject classes
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env ${VQ_SANITIZER_ENV})
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(env)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Small helpers shared by the module build files.
#
# helios_library(<target> DIRS <dir>... [EXCLUDE <file>...] [LIBS <lib>...])
#   A static library of every .cpp in the given folders (not recursive). While a folder
#   holds no source yet the target is an interface library, so dependants still link.
function(helios_library target)
  cmake_parse_arguments(A "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS A_DIRS)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE abs)
    string(REGEX REPLACE "/$" "" abs "${abs}")
    file(GLOB found CONFIGURE_DEPENDS ${abs}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex IN LISTS A_EXCLUDE)
    cmake_path(ABSOLUTE_PATH ex BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE abs_ex)
    list(REMOVE_ITEM srcs ${abs_ex})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_LIBS})
  endif()
endfunction()

# helios_tests(<target> DIR <dir> [LIBS <lib>...])
#   One GoogleTest executable of every .cpp in <dir>; TEST_DATA_DIR points at <dir>/data and
#   TEST_BINARY_DIR at the build folder. Qt runs offscreen. Once db's test support exists, every
#   test program links it (the SQL trace of the doubles then names the running test).
function(helios_tests target)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  if(TARGET db_test_support)
    target_link_libraries(${target} PRIVATE db_test_support)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/data"
    TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# One static library per folder of src/, built from every .cpp under it.
# A folder may carry a `subsystem.cmake` for extra steps (generated code and the like);
# it runs with ZEF_TARGET set to the folder's library.
function(zef_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(target zef_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE zef_options)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
  if(EXISTS ${dir}/subsystem.cmake)
    set(ZEF_TARGET ${target})
    include(${dir}/subsystem.cmake)
  endif()
endfunction()

# Tests of one folder of src/ make one GoogleTest program, tests/<name>/**/*.cpp.
function(zef_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} zef_test_support zef_options
                        GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ZEF_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZEF_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${name}/data")
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "ZEFHOST=$<TARGET_FILE:zefhost>")
endfunction()

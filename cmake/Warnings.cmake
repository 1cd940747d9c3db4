# Our own code builds with -Wall -Wextra; third-party headers come in as SYSTEM. CI makes
# warnings errors (ZEF_WERROR); a user's build with another compiler is not stopped by a new
# warning.
add_library(zef_options INTERFACE)
target_compile_options(zef_options INTERFACE -Wall -Wextra $<$<BOOL:${ZEF_WERROR}>:-Werror>)
# GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (GCC bug
# 105651), which no code of ours can avoid; later versions do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zef_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
target_compile_definitions(zef_options INTERFACE $<$<CONFIG:Debug>:ZEF_DEBUG_STACK_GUARD=1>)
# Every test and fuzz program holds the whole host; in a sanitized debug build the default
# linker spends more time on them than the compiler on many libraries. clang links with lld
# when there is one (scripts/setup.sh --tests installs it), several times faster.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZEF_HAVE_LLD)
  if(ZEF_HAVE_LLD)
    target_link_options(zef_options INTERFACE -fuse-ld=lld)
  endif()
endif()
if(ZEF_SANITIZE)
  target_compile_options(zef_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zef_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(zef_options INTERFACE ZEF_SANITIZED=1)
endif()
if(ZEF_FUZZ)
  # Every library carries libFuzzer's coverage hooks, so the fuzzer sees inside the parsers and
  # not only the target's own file; the targets link the fuzzer itself (fuzz/CMakeLists.txt).
  # clang 14 fails on coroutines with coverage ("Cannot represent a difference across sections").
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    message(FATAL_ERROR "ZEF_FUZZ needs clang 15 or later (CMAKE_CXX_COMPILER=clang++-16)")
  endif()
  target_compile_options(zef_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(zef_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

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
if(ZEF_SANITIZE)
  target_compile_options(zef_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zef_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(zef_options INTERFACE ZEF_SANITIZED=1)
endif()

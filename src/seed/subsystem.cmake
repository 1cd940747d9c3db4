# The generator must round the seeding's multiply and add separately, as LuaJIT does.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/seed/JitRandom.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")

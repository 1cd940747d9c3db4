# The generator must round the seeding's multiply and add separately, as LuaJIT does.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/seed/JitRandom.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")

# Base address of the seed CDN. The default is a reserved name that never resolves, so a
# build nobody configured talks to no stranger; deployments set their own.
set(ZEF_SEED_CDN_URL "https://seed-cdn.invalid/solitaire_seed" CACHE STRING "Base address of the seed CDN")
target_compile_definitions(${ZEF_TARGET} PRIVATE ZEF_SEED_CDN_URL="${ZEF_SEED_CDN_URL}")

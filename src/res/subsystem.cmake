# The package table format is compiled with protoc into the build tree; only .cpp files
# include the generated header, so protobuf stays out of every public header.
set(zef_res_proto_out ${CMAKE_CURRENT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${zef_res_proto_out})
protobuf_generate(
  TARGET ${ZEF_TARGET}
  LANGUAGE cpp
  PROTOS ${PROJECT_SOURCE_DIR}/src/res/PackageTable.proto
  IMPORT_DIRS ${PROJECT_SOURCE_DIR}/src
  PROTOC_OUT_DIR ${zef_res_proto_out}
  OUT_VAR zef_res_proto_sources)
# Public only so that benchmarks can measure plain libprotobuf parsing as a peer.
target_include_directories(${ZEF_TARGET} SYSTEM PUBLIC ${zef_res_proto_out})
# Generated code is not ours to keep warning-free.
set_source_files_properties(${zef_res_proto_sources} PROPERTIES COMPILE_OPTIONS "-w")

# Settings of the encrypted text resources. Content is read only by a build with the same
# values, so the content build (zefhost pack) takes them from this same library.
set(ZEF_RES_KEY "Wq7#rP2!xT9m" CACHE STRING "Resource key of the encrypted text resources (12 ASCII characters)")
set(ZEF_XXTEA_DELTA "0x8F3A6D25" CACHE STRING "Round constant of the text cipher (32-bit word)")
set(ZEF_XXTEA_KEY_MASK "2" CACHE STRING "Key-selector mask of the text cipher (0 to 3)")
set(ZEF_XXTEA_CYCLE_BASE "7" CACHE STRING "Cycle base of the text cipher (small positive integer)")

# The key goes in as a list of byte values: make drops a definition holding '#', and
# characters such as '"' or '!' would need quoting of their own.
string(HEX "${ZEF_RES_KEY}" zef_res_key_hex)
string(REGEX REPLACE "(..)" "0x\\1," zef_res_key_bytes "${zef_res_key_hex}")

target_compile_definitions(${ZEF_TARGET} PRIVATE
  ZEF_RES_KEY_BYTES=${zef_res_key_bytes}
  ZEF_XXTEA_DELTA=${ZEF_XXTEA_DELTA}u
  ZEF_XXTEA_KEY_MASK=${ZEF_XXTEA_KEY_MASK}u
  ZEF_XXTEA_CYCLE_BASE=${ZEF_XXTEA_CYCLE_BASE}u)

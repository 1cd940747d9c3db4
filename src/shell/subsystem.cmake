# Build settings of the shell.
# The public key the scripts may read (1024-bit RSA, exponent 65537, as a CryptoAPI public-key
# blob in base64); the host itself never uses it.
set(ZEF_LUA_PUBLIC_KEY "BgIAAACkAABSU0ExAAQAAAEAAQDZ+NT/ahPd7LdXg7jZvfowWpZLWwnb4L0+tEpKpalC5vQdpIsT32B7gUsELS2/BOSwzziVzIi6de0ddQY0K4irSHBUYO9H5iduaulvzDynftF2+pDYzJyTqOWGrZL5gPHak4DijGDNLVpBiHt4kB7dM5JBo/ZbnLQqXmXmmRIauA==" CACHE STRING "Public key handed to the scripts as LuaManager.PUBLIC_KEY")
target_compile_definitions(${ZEF_TARGET} PRIVATE ZEF_LUA_PUBLIC_KEY="${ZEF_LUA_PUBLIC_KEY}")

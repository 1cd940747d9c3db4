# The screen components run script chunks through the Lua manager of the shell, while the
# shell registers their script faces: the two libraries link each other.
target_link_libraries(${ZEF_TARGET} PUBLIC zef_shell)

# What `cmake --install` puts where, and the Debian package CPack makes of it.
#
#   bin/zefhost                                 the command
#   share/zefhost/demo/                         the demo, packed (a content build `zefhost run` plays)
#   share/zefhost/demo-source/                  the demo's source tree (what `zefhost pack` reads)
#   share/man/man1/zefhost.1.gz                 the manual page (docs/zefhost.1)
#   share/bash-completion/completions/zefhost   completion of sub-commands and options
#   share/doc/zefhost/                          README, docs/, copyright, changelog
# The documentation folder is named after the package, not the CMake project.
set(CMAKE_INSTALL_DOCDIR share/doc/zefhost CACHE PATH "Documentation folder")
include(GNUInstallDirs)

set(ZEF_DEMO_SOURCE ${PROJECT_SOURCE_DIR}/content/demo)
set(ZEF_STAGE ${CMAKE_BINARY_DIR}/install-stage)
# Made now: the compressed files are written into it, maybe before the demo's packing runs.
file(MAKE_DIRECTORY ${ZEF_STAGE})

# The packed demo is made by the host just built, again whenever a file of the tree changes.
file(GLOB_RECURSE demo_files CONFIGURE_DEPENDS ${ZEF_DEMO_SOURCE}/*)
add_custom_command(
  OUTPUT ${ZEF_STAGE}/demo.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZEF_STAGE}/demo
  COMMAND zefhost pack ${ZEF_DEMO_SOURCE} ${ZEF_STAGE}/demo --encrypt > /dev/null
  COMMAND ${CMAKE_COMMAND} -E touch ${ZEF_STAGE}/demo.stamp
  DEPENDS zefhost ${demo_files}
  COMMENT "Packing the demo for installation")

# Debian wants manual pages and changelogs compressed, reproducibly (no name or time inside).
function(zef_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()
zef_gzip(${PROJECT_SOURCE_DIR}/docs/zefhost.1 ${ZEF_STAGE}/zefhost.1.gz)
zef_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${ZEF_STAGE}/changelog.gz)
add_custom_target(zef_install_stage ALL
  DEPENDS ${ZEF_STAGE}/demo.stamp ${ZEF_STAGE}/zefhost.1.gz ${ZEF_STAGE}/changelog.gz)

install(TARGETS zefhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZEF_STAGE}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zefhost/demo)
install(DIRECTORY ${ZEF_DEMO_SOURCE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zefhost/demo-source)
install(FILES ${ZEF_STAGE}/zefhost.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zefhost.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zefhost)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${ZEF_STAGE}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        PATTERN zefhost.1 EXCLUDE)

# `cpack -G DEB` in the build folder makes zefhost_<version>_amd64.deb. Its Depends are what
# dpkg-shlibdeps finds the binary linking, plus the font the drawing uses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zefhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zef Host developers <zefhost@zef.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host of a Lua-scripted solitaire game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zef Host runs the content of a solitaire card game whose rules, screens and\nflow are Lua scripts, headless or in a window, and packs and verifies that\ncontent and its hot updates. The package carries a demo game.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

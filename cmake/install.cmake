# What `cmake --install` puts where (the layout of cmake/layout.cmake): on
# Linux the command, the component module and the runtime that both link,
# the manual page and the bash completion. The run paths are relative
# ($ORIGIN), so that the installed tree works wherever it is put: under
# DESTDIR, in another prefix, or moved whole. The build tree keeps its own
# run paths. Windows is installed by its MSI, not by these rules.
if(WIN32)
  return()
endif()

# From the command's folder to the module's: bin/ to lib/kelvaron/.
file(RELATIVE_PATH kelvaron_runtime_from_command /prefix/${KELVARON_INSTALL_BINDIR}
     /prefix/${KELVARON_INSTALL_MODULEDIR})
set_target_properties(kelvaron PROPERTIES INSTALL_RPATH "$ORIGIN/${kelvaron_runtime_from_command}")
# The module and the runtime lie side by side.
set_target_properties(Kelvaron kelvaron_runtime PROPERTIES INSTALL_RPATH "$ORIGIN")

# Every symbol bound at load, so that the tables of bound symbols can be made
# read-only (with the linker's default RELRO) for the whole run.
foreach(target kelvaron Kelvaron kelvaron_runtime)
  target_link_options(${target} PRIVATE -Wl,-z,now)
endforeach()

install(TARGETS kelvaron RUNTIME DESTINATION ${KELVARON_INSTALL_BINDIR})
# Shared objects that are loaded, not run, are not executable (Debian's
# rule for shared libraries).
install(TARGETS Kelvaron kelvaron_runtime
        LIBRARY DESTINATION ${KELVARON_INSTALL_MODULEDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The release's date is the one that CHANGELOG.md gives the version: a
# version without its entry there is no release to install.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md kelvaron_release_heading
     REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT kelvaron_release_heading MATCHES "\\(([0-9-]+)\\)")
  message(FATAL_ERROR "CHANGELOG.md has no heading '## ${PROJECT_VERSION} (YYYY-MM-DD)'")
endif()
set(KELVARON_MAN_DATE ${CMAKE_MATCH_1})

set(kelvaron_linux_files ${CMAKE_SOURCE_DIR}/packaging/linux)
configure_file(${kelvaron_linux_files}/kelvaron.1.in ${CMAKE_BINARY_DIR}/generated/kelvaron.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/kelvaron.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kelvaron_linux_files}/kelvaron.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME kelvaron)

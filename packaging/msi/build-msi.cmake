# Builds one Windows Installer package of Kelvaron with wixl.
#
#   cmake -DARCH=x64 -DWIN32_BIN=build/win32/bin -DWIN64_BIN=build/win64/bin \
#         -DOUTPUT_DIR=build/msi [-DVERSION=1.1.0] -P packaging/msi/build-msi.cmake
#
# ARCH x64: Kelvaron-VERSION-x64.msi, the x64 and the 32-bit files; ARCH x86:
# Kelvaron-VERSION-x86.msi, the 32-bit files alone (WIN64_BIN is not needed).
# VERSION is the project's own (the top CMakeLists.txt) unless given, as a
# test gives an earlier one. The ProductCode is derived from the
# architecture and the version: each version has its own, and building the
# same version again gives the same one.
cmake_minimum_required(VERSION 3.25)

function(fail)
  message(FATAL_ERROR "build-msi: ${ARGN}")
endfunction()

set(source_dir ${CMAKE_CURRENT_LIST_DIR}/../..)
if(NOT DEFINED VERSION)
  file(READ ${source_dir}/CMakeLists.txt top)
  if(NOT top MATCHES "project\\(kelvaron VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
    fail("no 'project(kelvaron VERSION x.y.z' in ${source_dir}/CMakeLists.txt")
  endif()
  set(VERSION ${CMAKE_MATCH_1})
endif()
# Windows Installer compares the first three fields of ProductVersion only,
# major and minor up to 255 and build up to 65535.
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" OR CMAKE_MATCH_1 GREATER 255
   OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
  fail("VERSION '${VERSION}' is not major.minor.build (at most 255.255.65535)")
endif()

if(ARCH STREQUAL "x64")
  set(folders "x86=${WIN32_BIN}" "x64=${WIN64_BIN}")
elseif(ARCH STREQUAL "x86")
  set(folders "x86=${WIN32_BIN}")
else()
  fail("ARCH must be x64 or x86, not '${ARCH}'")
endif()
if(NOT OUTPUT_DIR)
  fail("OUTPUT_DIR is not given")
endif()

find_program(WIXL wixl)
if(NOT WIXL)
  fail("wixl is not installed (Debian package wixl; scripts/install-deps.sh installs it)")
endif()

# wixl takes the files' paths relative to the folder it runs in: the files
# are staged under the output folder, one sub-folder per architecture.
get_filename_component(output_dir ${OUTPUT_DIR} ABSOLUTE)
set(stage ${output_dir}/stage-${ARCH}-${VERSION})
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE_RECURSE ${stage})
foreach(entry IN LISTS folders)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ ${entry})
  set(arch_folder ${CMAKE_MATCH_1})
  set(bin ${CMAKE_MATCH_2})
  if(NOT bin)
    fail("the ${arch_folder} files' folder is not given (WIN32_BIN or WIN64_BIN)")
  endif()
  foreach(name Kelvaron.DLL kelvaron.exe)
    if(NOT EXISTS ${bin}/${name})
      fail("${bin}/${name} is missing: build it first (make win32 win64)")
    endif()
    file(COPY ${bin}/${name} DESTINATION ${stage}/${arch_folder})
  endforeach()
endforeach()

string(UUID product_code NAMESPACE 5A0C3E4B-8D2F-4B61-9E7A-1C3D5F7B9E20
       NAME "Kelvaron ${ARCH} ${VERSION}" TYPE SHA1 UPPER)
set(package ${output_dir}/Kelvaron-${VERSION}-${ARCH}.msi)
execute_process(
  COMMAND ${WIXL} -a ${ARCH} -D Version=${VERSION} -D ProductCode=${product_code}
          -D Arch=${ARCH} -D Stage=stage-${ARCH}-${VERSION} -o ${package}
          ${CMAKE_CURRENT_LIST_DIR}/Kelvaron.wxs
  WORKING_DIRECTORY ${output_dir}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(REMOVE_RECURSE ${stage})
# The actions named Rollback* run only when the install is rolled back:
# type 50 (a program named by a property), its result ignored (64), a
# rollback action (256) of the script (1024) in the system's context (2048).
# wixl does not write that type itself.
if(result EQUAL 0)
  find_program(MSIBUILD msibuild)
  if(NOT MSIBUILD)
    file(REMOVE ${package})
    fail("msibuild is not installed (Debian package msitools; scripts/install-deps.sh installs it)")
  endif()
  execute_process(
    COMMAND ${MSIBUILD} ${package} -q
            "UPDATE `CustomAction` SET `Type` = 3442 WHERE `Action` = 'RollbackRegister32' OR `Action` = 'RollbackRegister64'"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE marked
    ERROR_VARIABLE marked)
  string(APPEND output "${marked}")
endif()
# wixl reports some faults of its source as warnings and writes a package
# all the same: any message is taken as a failure.
if(NOT result EQUAL 0 OR output MATCHES "CRITICAL|WARNING|[Ee]rror")
  file(REMOVE ${package})
  fail("wixl failed (${result}):\n${output}")
endif()
message(STATUS "${package} (ProductCode {${product_code}})")

# Writes the C++ form of the component's interface description: the ids of
# its interfaces, class and type library, the library's version, and each
# interface as a struct of pure virtual methods in the order of the
# description, over the platform's automation types. The description is the
# one source of all of it; this reads the plain form that resources/ keeps
# (one attribute list, declaration or method a line) and stops the configure
# with the line it cannot read, rather than write a header that differs from
# the type library that widl compiles from the same file.
#
#   kelvaron_write_contract_header(<description.idl> <header.h>)
#
# The header is written only when its text changes, so that a configure
# that finds the description unchanged rebuilds nothing.

set(kelvaron_idl_name "[A-Za-z_][A-Za-z0-9_]*")
set(kelvaron_idl_hex4 "[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]")
set(kelvaron_idl_guid
    "(${kelvaron_idl_hex4}${kelvaron_idl_hex4})-(${kelvaron_idl_hex4})-(${kelvaron_idl_hex4})-(${kelvaron_idl_hex4})-(${kelvaron_idl_hex4}${kelvaron_idl_hex4}${kelvaron_idl_hex4})"
)

# The brace initialiser of the id whose text is given, as the platform's
# GUID takes it.
function(kelvaron_guid_initializer text out)
  if(NOT text MATCHES "^${kelvaron_idl_guid}$")
    message(FATAL_ERROR "not an id: ${text}")
  endif()
  set(tail "${CMAKE_MATCH_4}${CMAKE_MATCH_5}")
  set(bytes "")
  foreach(at RANGE 0 14 2)
    string(SUBSTRING "${tail}" ${at} 2 byte)
    list(APPEND bytes "0x${byte}")
  endforeach()
  list(JOIN bytes ", " bytes)
  set(${out} "{0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3}, {${bytes}}}"
      PARENT_SCOPE)
endfunction()

# The C++ type of one parameter of the description's automation types.
function(kelvaron_parameter_type type pointer line out)
  if(type STREQUAL "long")
    set(cxx "platform::LONG")
  elseif(type STREQUAL "BSTR")
    set(cxx "platform::BSTR")
  elseif(type STREQUAL "double")
    set(cxx "double")
  else()
    message(FATAL_ERROR "${line}: the parameter type '${type}' has no C++ form here")
  endif()
  set(${out} "${cxx}${pointer}" PARENT_SCOPE)
endfunction()

# The C++ parameter list of a method's IDL parameter list.
function(kelvaron_parameter_list text line out)
  set(one "<[^>]*> *(${kelvaron_idl_name}) *(\\**) *(${kelvaron_idl_name})")
  string(REGEX MATCHALL "${one}" parameters "${text}")
  string(REGEX REPLACE "${one}" "" rest "${text}")
  if(NOT rest MATCHES "^[ ,]*$")
    message(FATAL_ERROR "${line}: cannot read the parameters '${text}'")
  endif()
  set(cxx "")
  foreach(parameter IN LISTS parameters)
    string(REGEX MATCH "^${one}$" parameter "${parameter}")
    set(name "${CMAKE_MATCH_3}")
    kelvaron_parameter_type("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${line}" type)
    list(APPEND cxx "${type} ${name}")
  endforeach()
  list(JOIN cxx ", " cxx)
  set(${out} "${cxx}" PARENT_SCOPE)
endfunction()

function(kelvaron_write_contract_header idl header)
  file(READ "${idl}" text)
  # Square brackets and semicolons mean something to CMake's lists: the
  # brackets become angle brackets, which the description does not use, and
  # the semicolons, which only end declarations, go.
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REPLACE ";" "" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(ids "")
  set(declarations "")
  set(declared "IDispatch")
  set(pendingId "")
  set(pendingVersion "")
  set(pendingMember "")
  set(interface "")
  set(number 0)
  set(libraries 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(where "${idl}:${number}")
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "uuid\\(([^)]*)\\)")
      set(pendingId "${CMAKE_MATCH_1}")
    endif()
    if(line MATCHES "version\\(([0-9]+)\\.([0-9]+)\\)")
      set(pendingVersion "${CMAKE_MATCH_1};${CMAKE_MATCH_2}")
    endif()
    if(line MATCHES "^<id\\(([0-9]+)\\)")
      set(pendingMember "${CMAKE_MATCH_1}")
    endif()

    if(line MATCHES "^interface (${kelvaron_idl_name}) *: *(${kelvaron_idl_name})")
      set(interface "${CMAKE_MATCH_1}")
      set(base "${CMAKE_MATCH_2}")
      if(pendingId STREQUAL "")
        message(FATAL_ERROR "${where}: the interface ${interface} has no uuid")
      endif()
      list(FIND declared "${base}" known)
      if(known EQUAL -1)
        message(FATAL_ERROR "${where}: ${interface} derives from ${base}, declared nowhere before it")
      endif()
      if(base STREQUAL "IDispatch")
        set(base "platform::IDispatch")
      endif()
      kelvaron_guid_initializer("${pendingId}" value)
      string(APPEND ids "// {${pendingId}}\ninline constexpr platform::IID IID_${interface} = ${value};\n")
      string(APPEND declarations "struct ${interface} : public ${base} {\n")
      list(APPEND declared "${interface}")
      set(pendingId "")
    elseif(line MATCHES "^library (${kelvaron_idl_name})")
      math(EXPR libraries "${libraries} + 1")
      if(pendingId STREQUAL "" OR pendingVersion STREQUAL "" OR libraries GREATER 1)
        message(FATAL_ERROR "${where}: one library, with a uuid and a version, is expected")
      endif()
      kelvaron_guid_initializer("${pendingId}" value)
      list(GET pendingVersion 0 major)
      list(GET pendingVersion 1 minor)
      string(APPEND ids "// {${pendingId}}\ninline constexpr platform::GUID LIBID_${CMAKE_MATCH_1} = ${value};\n")
      string(APPEND ids "inline constexpr platform::WORD kLibraryMajorVersion = ${major};\n")
      string(APPEND ids "inline constexpr platform::WORD kLibraryMinorVersion = ${minor};\n")
      set(pendingId "")
    elseif(line MATCHES "^coclass (${kelvaron_idl_name})")
      if(pendingId STREQUAL "")
        message(FATAL_ERROR "${where}: the class ${CMAKE_MATCH_1} has no uuid")
      endif()
      kelvaron_guid_initializer("${pendingId}" value)
      string(APPEND ids "// {${pendingId}}\ninline constexpr platform::CLSID CLSID_${CMAKE_MATCH_1} = ${value};\n")
      set(pendingId "")
    elseif(NOT interface STREQUAL "" AND line MATCHES "^}")
      string(APPEND declarations "};\n\n")
      set(interface "")
    elseif(NOT interface STREQUAL "" AND line MATCHES "^HRESULT (${kelvaron_idl_name}) *\\((.*)\\)$")
      set(method "${CMAKE_MATCH_1}")
      if(pendingMember STREQUAL "")
        message(FATAL_ERROR "${where}: the method ${method} has no member id")
      endif()
      kelvaron_parameter_list("${CMAKE_MATCH_2}" "${where}" parameters)
      string(APPEND declarations "  // Member id ${pendingMember}.\n"
             "  virtual platform::HRESULT KELVARON_STDCALL ${method}(${parameters}) = 0;\n")
      set(pendingMember "")
    elseif(NOT interface STREQUAL "" AND NOT line MATCHES "^(<|{$)")
      message(FATAL_ERROR "${where}: cannot read '${line}' in the interface ${interface}")
    endif()
  endforeach()
  if(NOT interface STREQUAL "" OR libraries EQUAL 0)
    message(FATAL_ERROR "${idl}: an interface is left open, or no library is declared")
  endif()

  string(CONCAT out
         "// Made by contract/write_contract_header.cmake from resources/Kelvaron.idl;\n"
         "// change the description, not this file.\n"
         "#pragma once\n\n"
         "#include \"platform/automation/dispatch.h\"\n"
         "#include \"platform/automation/guid.h\"\n\n"
         "namespace kelvaron::contract {\n\n"
         "${ids}\n${declarations}"
         "}  // namespace kelvaron::contract\n")
  if(EXISTS "${header}")
    file(READ "${header}" before)
    if(before STREQUAL out)
      return()
    endif()
  endif()
  file(WRITE "${header}" "${out}")
endfunction()

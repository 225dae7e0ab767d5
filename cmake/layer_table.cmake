# Writes build/<tree>/layer_links.txt: one line for each target of the
# build, "name<TAB>type<TAB>links<TAB>loaded", as scripts/check_layers.py
# reads them to tell which headers a file may include. Its links are the
# targets and libraries that it names in target_link_libraries (its own and
# those it passes on) and the targets whose objects it is made of; loaded,
# the targets that add_dependencies names, which a program may load while it
# runs.
function(kelvaron_layer_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    kelvaron_layer_targets(${subfolder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kelvaron_write_layer_table)
  kelvaron_layer_targets(${CMAKE_SOURCE_DIR} targets)
  set(table "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(links "")
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(named ${target} ${property})
      if(named)
        list(APPEND links ${named})
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    if(sources)
      string(REGEX MATCHALL "TARGET_OBJECTS:[A-Za-z0-9_]+" objects "${sources}")
      string(REPLACE "TARGET_OBJECTS:" "" objects "${objects}")
      list(APPEND links ${objects})
    endif()
    get_target_property(loaded ${target} MANUALLY_ADDED_DEPENDENCIES)
    if(NOT loaded)
      set(loaded "")
    endif()
    string(APPEND table "${target}\t${type}\t${links}\t${loaded}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layer_links.txt "${table}")
endfunction()

# The installed layout, relative to the installation prefix, and the facts
# that the command is built with (the product's version, the way from the
# installed command to the installed module). Included before the targets;
# cmake/install.cmake writes the rules that follow this layout.
#
# On Linux the command lies in bin/, the component module and the runtime
# that both link in a private folder of their own (lib/kelvaron/): they are
# no library for other programs to link, and the module's path is what a
# registration names.
include(GNUInstallDirs)
set(KELVARON_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
if(WIN32)
  set(KELVARON_INSTALL_MODULEDIR ${CMAKE_INSTALL_BINDIR})
  set(KELVARON_MODULE_FILE Kelvaron.DLL)
else()
  set(KELVARON_INSTALL_MODULEDIR lib/kelvaron)
  set(KELVARON_MODULE_FILE Kelvaron.so)
endif()

if(KELVARON_INSTALL_MODULEDIR STREQUAL KELVARON_INSTALL_BINDIR)
  set(KELVARON_MODULE_FROM_COMMAND "")
else()
  # Both folders are under one prefix, so the relative way between them holds
  # wherever the tree is put.
  file(RELATIVE_PATH KELVARON_MODULE_FROM_COMMAND /prefix/${KELVARON_INSTALL_BINDIR}
       /prefix/${KELVARON_INSTALL_MODULEDIR}/${KELVARON_MODULE_FILE})
endif()

set(kelvaron_product_folder ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.h.in ${kelvaron_product_folder}/kelvaron/product.h
               @ONLY)
# The generated header, for the targets that include "kelvaron/product.h".
add_library(kelvaron_product INTERFACE)
target_include_directories(kelvaron_product INTERFACE ${kelvaron_product_folder})

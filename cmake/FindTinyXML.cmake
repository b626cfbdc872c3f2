# Finds TinyXML 2.6, built with TIXML_USE_STL, and defines TinyXML::TinyXML
# (include folder, library and the definition as usage requirements). Takes
# the package config where one is installed (vcpkg), else the header and the
# library on the search path (the cross-built dependency cache).
if(TARGET TinyXML::TinyXML)
  set(TinyXML_FOUND TRUE)
  return()
endif()

find_package(unofficial-tinyxml CONFIG QUIET)
if(TARGET unofficial-tinyxml::unofficial-tinyxml)
  add_library(TinyXML::TinyXML INTERFACE IMPORTED GLOBAL)
  target_link_libraries(TinyXML::TinyXML INTERFACE unofficial-tinyxml::unofficial-tinyxml)
  set(TinyXML_FOUND TRUE)
  return()
endif()

find_path(TinyXML_INCLUDE_DIR tinyxml.h)
find_library(TinyXML_LIBRARY NAMES tinyxml libtinyxml HINTS ${VIRU_SYSROOT}/lib)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(TinyXML REQUIRED_VARS TinyXML_LIBRARY TinyXML_INCLUDE_DIR)
if(TinyXML_FOUND)
  # GLOBAL: a project that takes the framework as a subdirectory links it from
  # folders of its own.
  add_library(TinyXML::TinyXML UNKNOWN IMPORTED GLOBAL)
  set_target_properties(TinyXML::TinyXML PROPERTIES
    IMPORTED_LOCATION "${TinyXML_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${TinyXML_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)
endif()

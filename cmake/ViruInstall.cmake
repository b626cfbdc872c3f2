# `cmake --install`: the framework's public headers (include/bkwin, laid out
# as in the source tree), its static libraries and the CMake package BkWin:
#
#   find_package(BkWin CONFIG REQUIRED)                     # BkWin::BkWin
#   find_package(BkWin CONFIG REQUIRED COMPONENTS Services) # also BkWin::Services
#
# The package finds TinyXML (and, for the services, libcurl and libcrypto)
# itself; the dependencies stay where they are installed.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(VIRU_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BkWin)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/ui
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bkwin COMPONENT BkWin FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/services
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bkwin COMPONENT Services FILES_MATCHING PATTERN "*.h")

install(TARGETS viru_base viru_ui EXPORT BkWinTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT BkWin)
install(EXPORT BkWinTargets NAMESPACE BkWin:: DESTINATION ${VIRU_PACKAGE_DIR} COMPONENT BkWin)
install(TARGETS viru_services EXPORT BkWinServicesTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Services)
install(EXPORT BkWinServicesTargets NAMESPACE BkWin:: DESTINATION ${VIRU_PACKAGE_DIR} COMPONENT Services)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/BkWinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/BkWinConfig.cmake INSTALL_DESTINATION ${VIRU_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BkWinConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BkWinConfig.cmake ${PROJECT_BINARY_DIR}/BkWinConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/FindTinyXML.cmake ${CMAKE_CURRENT_LIST_DIR}/ViruReportDeps.cmake
  DESTINATION ${VIRU_PACKAGE_DIR} COMPONENT BkWin)

# Locates the third-party libraries: TinyXML as TinyXML::TinyXML (the module
# the installed package uses too), the reporting services' libcurl and
# libcrypto as viru::curl and viru::crypto, and GoogleTest for the tests.
include_guard(GLOBAL)

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
find_package(TinyXML REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/ViruReportDeps.cmake)

# GoogleTest: the installed package on Windows, Debian's sources when cross-compiling.
if(VIRU_BUILD_TESTS)
  find_package(GTest CONFIG QUIET)
  if(NOT TARGET GTest::gtest)
    set(VIRU_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VIRU_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
endif()

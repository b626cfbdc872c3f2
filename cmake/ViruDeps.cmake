# Locates the third-party libraries and exposes them as viru::tinyxml,
# viru::curl and viru::crypto. Prefers package configs (vcpkg on Windows) and
# falls back to plain library lookups (the cross-built cache on Linux).
include_guard(GLOBAL)

function(viru_import name)
  cmake_parse_arguments(ARG "" "HEADER" "LIBS;SYSTEM_LIBS;DEFINES" ${ARGN})
  add_library(viru::${name} INTERFACE IMPORTED GLOBAL)
  find_path(${name}_INCLUDE_DIR ${ARG_HEADER} REQUIRED)
  set(found)
  foreach(lib IN LISTS ARG_LIBS)
    find_library(${name}_${lib}_LIBRARY NAMES ${lib} lib${lib}
      HINTS ${VIRU_SYSROOT}/lib ${VIRU_SYSROOT}/lib64 REQUIRED)
    list(APPEND found ${${name}_${lib}_LIBRARY})
  endforeach()
  target_include_directories(viru::${name} INTERFACE ${${name}_INCLUDE_DIR})
  target_link_libraries(viru::${name} INTERFACE ${found} ${ARG_SYSTEM_LIBS})
  target_compile_definitions(viru::${name} INTERFACE ${ARG_DEFINES})
endfunction()

find_package(unofficial-tinyxml CONFIG QUIET)
if(TARGET unofficial-tinyxml::unofficial-tinyxml)
  add_library(viru::tinyxml ALIAS unofficial-tinyxml::unofficial-tinyxml)
else()
  viru_import(tinyxml HEADER tinyxml.h LIBS tinyxml DEFINES TIXML_USE_STL)
endif()

find_package(CURL CONFIG QUIET)
if(TARGET CURL::libcurl)
  add_library(viru::curl ALIAS CURL::libcurl)
else()
  viru_import(curl HEADER curl/curl.h LIBS curl
    SYSTEM_LIBS ws2_32 crypt32 bcrypt secur32 advapi32 DEFINES CURL_STATICLIB)
endif()

find_package(OpenSSL QUIET COMPONENTS Crypto)
if(TARGET OpenSSL::Crypto AND NOT CMAKE_CROSSCOMPILING)
  add_library(viru::crypto ALIAS OpenSSL::Crypto)
else()
  viru_import(crypto HEADER openssl/hmac.h LIBS crypto SYSTEM_LIBS ws2_32 crypt32 bcrypt advapi32 user32)
endif()

# GoogleTest: the installed package on Windows, Debian's sources when cross-compiling.
if(VIRU_BUILD_TESTS)
  find_package(GTest CONFIG QUIET)
  if(NOT TARGET GTest::gtest)
    set(VIRU_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VIRU_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
endif()

# The libraries of the reporting services, as viru::curl and viru::crypto:
# package configs where they are installed (vcpkg on Windows), else plain
# header and library lookups (the cross-built dependency cache on Linux).
# Included by the build and by the installed package's Services component.
include_guard(GLOBAL)

function(viru_import name)
  cmake_parse_arguments(ARG "" "HEADER" "LIBS;SYSTEM_LIBS;DEFINES" ${ARGN})
  if(TARGET viru::${name})
    return()
  endif()
  find_path(${name}_INCLUDE_DIR ${ARG_HEADER} REQUIRED)
  set(found)
  foreach(lib IN LISTS ARG_LIBS)
    find_library(${name}_${lib}_LIBRARY NAMES ${lib} lib${lib}
      HINTS ${VIRU_SYSROOT}/lib ${VIRU_SYSROOT}/lib64 REQUIRED)
    list(APPEND found ${${name}_${lib}_LIBRARY})
  endforeach()
  add_library(viru::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(viru::${name} INTERFACE ${${name}_INCLUDE_DIR})
  target_link_libraries(viru::${name} INTERFACE ${found} ${ARG_SYSTEM_LIBS})
  target_compile_definitions(viru::${name} INTERFACE ${ARG_DEFINES})
endfunction()

# viru_alias(<name> <target>): viru::<name> stands for a package's own target.
function(viru_alias name target)
  if(NOT TARGET viru::${name})
    add_library(viru::${name} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(viru::${name} INTERFACE ${target})
  endif()
endfunction()

find_package(CURL CONFIG QUIET)
if(TARGET CURL::libcurl)
  viru_alias(curl CURL::libcurl)
else()
  viru_import(curl HEADER curl/curl.h LIBS curl
    SYSTEM_LIBS ws2_32 crypt32 bcrypt secur32 advapi32 DEFINES CURL_STATICLIB)
endif()

find_package(OpenSSL QUIET COMPONENTS Crypto)
if(TARGET OpenSSL::Crypto AND NOT CMAKE_CROSSCOMPILING)
  viru_alias(crypto OpenSSL::Crypto)
else()
  viru_import(crypto HEADER openssl/hmac.h LIBS crypto SYSTEM_LIBS ws2_32 crypt32 bcrypt advapi32 user32)
endif()

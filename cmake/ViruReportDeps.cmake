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

# viru_delay_import(<out var> <dll stem>...): for each system library a
# delay-import library (MinGW), loaded by the first call into it; elsewhere the
# library itself. Only the report worker calls into the network, TLS and
# crypto DLLs, so a program does not load them (nor what Wine loads behind
# them) before its first report goes out.
function(viru_delay_import out)
  set(libs)
  # 32-bit: binutils' delay-import libraries leave the import slots empty
  # (the first call jumps to address 0), so the libraries load at start there.
  if(NOT MINGW OR NOT CMAKE_DLLTOOL OR NOT CMAKE_NM OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/delayimp)
  file(MAKE_DIRECTORY ${dir})
  foreach(stem IN LISTS ARGN)
    set(delay ${dir}/lib${stem}_delay.a)
    if(NOT EXISTS ${delay})
      find_library(viru_${stem}_IMPORT NAMES ${stem} REQUIRED)
      execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${viru_${stem}_IMPORT}
        OUTPUT_VARIABLE symbols RESULTS_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "cannot read the exports of ${viru_${stem}_IMPORT}")
      endif()
      # The import library names each export as __imp_<name>.
      string(REGEX MATCHALL "__imp_[A-Za-z0-9_@?$]+" symbols "${symbols}")
      list(REMOVE_DUPLICATES symbols)
      set(def "LIBRARY ${stem}.dll\nEXPORTS\n")
      foreach(symbol IN LISTS symbols)
        string(REGEX REPLACE "^__imp_(.*)$" "\\1" name "${symbol}")
        string(APPEND def "${name}\n")
      endforeach()
      file(WRITE ${dir}/${stem}.def "${def}")
      execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${dir}/${stem}.def
        --dllname ${stem}.dll --output-delaylib ${delay} RESULTS_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "cannot make the delay-import library of ${stem}.dll")
      endif()
    endif()
    list(APPEND libs ${delay})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

viru_delay_import(VIRU_REPORT_SYSTEM_LIBS ws2_32 crypt32 bcrypt secur32)

find_package(CURL CONFIG QUIET)
if(TARGET CURL::libcurl)
  viru_alias(curl CURL::libcurl)
else()
  viru_import(curl HEADER curl/curl.h LIBS curl
    SYSTEM_LIBS ${VIRU_REPORT_SYSTEM_LIBS} advapi32 DEFINES CURL_STATICLIB)
endif()

find_package(OpenSSL QUIET COMPONENTS Crypto)
if(TARGET OpenSSL::Crypto AND NOT CMAKE_CROSSCOMPILING)
  viru_alias(crypto OpenSSL::Crypto)
else()
  viru_import(crypto HEADER openssl/hmac.h LIBS crypto SYSTEM_LIBS ${VIRU_REPORT_SYSTEM_LIBS} advapi32 user32)
endif()

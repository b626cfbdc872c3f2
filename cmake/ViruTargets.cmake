# Helpers for the program, tool and test targets.

# viru_unicode_entry(<target>): the program starts at wmain or wWinMain.
# MinGW's start-up code calls these only when linked with -municode; MSVC
# picks the entry point by the function's name and needs nothing.
function(viru_unicode_entry target)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

# viru_page_aligned_image(<target>): sections aligned to pages in the file.
# Wine maps such an image straight from the file; one aligned to 512 bytes it
# copies into the process's private memory.
function(viru_page_aligned_image target)
  if(MINGW)
    target_link_options(${target} PRIVATE -Wl,--file-alignment,4096)
  elseif(MSVC)
    target_link_options(${target} PRIVATE /FILEALIGN:4096)
  endif()
endfunction()

# viru_shipped_copy(<target>): what a program weighs when shipped. The build
# keeps debug information and symbols; <target>-stripped.exe beside it has
# neither, and the linker's map (<target>.map) tells what each library adds.
function(viru_shipped_copy target)
  if(MINGW)
    target_link_options(${target} PRIVATE -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  endif()
  if(CMAKE_STRIP)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_STRIP} --strip-all -o $<TARGET_FILE_DIR:${target}>/${target}-stripped.exe $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

# viru_version_resource(<target> <description>): the file version resource of
# a program, carrying the project version.
function(viru_version_resource target description)
  set(VIRU_RC_NAME ${target})
  set(VIRU_RC_FILE ${target}.exe)
  set(VIRU_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

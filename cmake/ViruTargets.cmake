# Helpers for the program, tool and test targets.

# viru_unicode_entry(<target>): the program starts at wmain or wWinMain.
# MinGW's start-up code calls these only when linked with -municode; MSVC
# picks the entry point by the function's name and needs nothing.
function(viru_unicode_entry target)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

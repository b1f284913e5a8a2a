# The libraries of the browser build, under the names the desktop build's find modules give them, so
# the targets link the same names on both. BRUMBLET_WEB_PREFIXES lists the install prefixes that
# tools/web/libs printed.
if(NOT BRUMBLET_WEB_PREFIXES)
  message(FATAL_ERROR "the browser build needs BRUMBLET_WEB_PREFIXES (run tools/web/build)")
endif()

# brumblet_web_library(TARGET LIBRARY [INCLUDE-SUBDIR...] [DEPENDS target...])
function(brumblet_web_library target library)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPENDS" ${ARGN})
  foreach(prefix IN LISTS BRUMBLET_WEB_PREFIXES)
    if(EXISTS "${prefix}/lib/lib${library}.a")
      set(found "${prefix}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "lib${library}.a is in none of BRUMBLET_WEB_PREFIXES")
  endif()
  set(includes "${found}/include")
  foreach(sub IN LISTS ARG_INCLUDES)
    list(APPEND includes "${found}/include/${sub}")
  endforeach()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${found}/lib/lib${library}.a"
                        INTERFACE_INCLUDE_DIRECTORIES "${includes}" INTERFACE_LINK_LIBRARIES "${ARG_DEPENDS}")
endfunction()

brumblet_web_library(brumblet_web_sdl2 SDL2 INCLUDES SDL2)
brumblet_web_library(brumblet_web_freetype freetype INCLUDES freetype2)
brumblet_web_library(brumblet_web_sdl2_image SDL2_image INCLUDES SDL2 DEPENDS brumblet_web_sdl2)
brumblet_web_library(brumblet_web_sdl2_mixer SDL2_mixer INCLUDES SDL2 DEPENDS brumblet_web_sdl2)
brumblet_web_library(brumblet_web_sdl2_ttf SDL2_ttf INCLUDES SDL2 DEPENDS "brumblet_web_sdl2;brumblet_web_freetype")
brumblet_web_library(pugixml::pugixml pugixml)
brumblet_web_library(SQLite::SQLite3 sqlite3)
brumblet_web_library(PkgConfig::JSONCPP jsoncpp)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES brumblet_web_sdl2)
add_library(PkgConfig::SDL2_EXTRA INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2_EXTRA PROPERTIES INTERFACE_LINK_LIBRARIES
                      "brumblet_web_sdl2_image;brumblet_web_sdl2_mixer;brumblet_web_sdl2_ttf")
# No fontconfig in a browser: the fonts are bundled and looked up by the web backend.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

# The bridge's JNI code compiles against the JDK's headers; no Java VM is ever attached in a page.
if(NOT JAVA_HOME)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
set(JNI_INCLUDE_DIRS "${JAVA_HOME}/include;${JAVA_HOME}/include/linux")
set(JNI_LIBRARIES "")

# jsoncpp's exceptions are caught by the bridge, so the browser build unwinds C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/FloatCharconv.h")

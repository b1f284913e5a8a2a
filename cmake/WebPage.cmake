# How the browser build links the game into a page: index.html, index.js, index.wasm and index.data
# (the assets and the two bundled fonts) in BRUMBLET_WEB_OUTPUT.
set(web_dir ${CMAKE_SOURCE_DIR}/tools/web)
if(NOT BRUMBLET_WEB_OUTPUT)
  set(BRUMBLET_WEB_OUTPUT ${CMAKE_BINARY_DIR}/page)
endif()
set(latin_font /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
set(chinese_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
foreach(font ${latin_font} ${chinese_font})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing (fonts-liberation2, fonts-wqy-microhei)")
  endif()
endforeach()

set_target_properties(brumblet PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${BRUMBLET_WEB_OUTPUT})
target_link_options(brumblet PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -lidbfs.js
  # SDL's audio calls these from its inline JavaScript; autoResumeAudioContext starts the sound on the
  # player's first touch, click or key, since browsers keep audio silent until then.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/js-library-funcs.json
  "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${latin_font}@${latin_font}" "SHELL:--preload-file ${chinese_font}@${chinese_font}")
set_property(TARGET brumblet APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html ${web_dir}/page.js)

# The browser build (emscripten). The same sources as the native build, with the browser's
# variants of the platform's seams (folders named web/) in place of the native ones listed
# below. The libraries come from PARVEL_WEB_DEPS (built by scripts/web.sh from Debian's source
# packages); the header-only ones are the system's own headers.
set(PARVEL_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT PARVEL_WEB_DEPS OR NOT EXISTS "${PARVEL_WEB_DEPS}/lib/libpng16.a")
  message(FATAL_ERROR "PARVEL_WEB_DEPS must name the libraries built for the browser (bash scripts/web.sh)")
endif()

# Only the headers of these: a folder that holds nothing else of /usr/include, so that the
# system's C and C++ headers stay out of the browser build.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(h glm nlohmann fmt tiny_gltf.h stb/stb_image.h stb/stb_image_write.h eigen3/Eigen)
  get_filename_component(leaf "${h}" NAME)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing (scripts/setup.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${h}" "${host_headers}/${leaf}" SYMBOLIC)
endforeach()

# Lean on purpose: -O1 without debug information builds fast and runs well enough.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG")

file(GLOB_RECURSE PARVEL_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER PARVEL_SOURCES EXCLUDE REGEX "/src/main/")
# The native seams: libcurl, EGL, the desktop's opener for URLs, and the WebP writer of the command
# line. (The desktop's share sheet stays: the page passes its own, so it is never made here.)
foreach(native
    platform/net/http_client.cpp
    platform/net/smtp_client.cpp
    platform/net/open_url.cpp
    platform/render/gles/egl_context.cpp
    platform/photo/photo_file.cpp
    platform/photo/photo_exif.cpp
    platform/photo/photo_writer.cpp
    platform/render/webp_animation.cpp)
  list(REMOVE_ITEM PARVEL_SOURCES "${CMAKE_SOURCE_DIR}/src/${native}")
endforeach()

add_executable(parvel_web ${PARVEL_SOURCES} web/third_party.cpp)
set_target_properties(parvel_web PROPERTIES OUTPUT_NAME parvel SUFFIX ".js")
target_include_directories(parvel_web PRIVATE src "${PARVEL_WEB_DEPS}/include"
  "${PARVEL_WEB_DEPS}/include/freetype2")
target_include_directories(parvel_web SYSTEM PRIVATE "${host_headers}")
target_compile_definitions(parvel_web PRIVATE
  PARVEL_SOURCE_DIR="/"
  PARVEL_CONTENT_DIR="/content"
  FMT_HEADER_ONLY
  PCRE2_CODE_UNIT_WIDTH=8
  PCRE2_STATIC)
# clang 14 warns of the experimental coroutine types that this standard library has alone.
target_compile_options(parvel_web PRIVATE -O1 -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_libraries(parvel_web PRIVATE
  "${PARVEL_WEB_DEPS}/lib/libpugixml.a"
  "${PARVEL_WEB_DEPS}/lib/libpcre2-8.a"
  "${PARVEL_WEB_DEPS}/lib/libutf8proc.a"
  "${PARVEL_WEB_DEPS}/lib/libpng16.a"
  "${PARVEL_WEB_DEPS}/lib/libfreetype.a"
  "${PARVEL_WEB_DEPS}/lib/libz.a")
set(web_link
  -O1 -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The test scenarios, the sample photo and the notes are no part of the page: a check serves its
  # scenario beside it.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/scenarios"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/photos"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
target_link_options(parvel_web PRIVATE ${web_link})
# The packaged content is made at the link: a changed file links again.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET parvel_web APPEND PROPERTY LINK_DEPENDS ${content_files})

# The page and the program in a folder of their own (site/), the one that is served: nothing of
# the build (its cache, its command lines) is ever reachable from the page's address. It holds
# the program, its data, the page, its poster, and a compressed copy of each (.br and .gz,
# served with their Content-Encoding).
set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(parvel_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}")
set(page_files)
foreach(page index.html page.js photo_exif.js page.css xr.js poster.jpg)
  add_custom_command(OUTPUT "${site}/${page}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${page}" "${site}/${page}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${page}")
  list(APPEND page_files "${site}/${page}")
endforeach()
find_program(PARVEL_NODE node REQUIRED)
add_custom_command(OUTPUT "${site}/.compressed"
  COMMAND "${PARVEL_NODE}" "${CMAKE_SOURCE_DIR}/web/compress.js" "${site}"
  COMMAND ${CMAKE_COMMAND} -E touch "${site}/.compressed"
  DEPENDS parvel_web ${page_files} "${CMAKE_SOURCE_DIR}/web/compress.js")
add_custom_target(parvel_page ALL DEPENDS ${page_files} "${site}/.compressed")

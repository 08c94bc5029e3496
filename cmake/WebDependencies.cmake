# The browser build's third-party libraries: the same ones as the desktop's, compiled to
# WebAssembly from Debian's sources by scripts/web-deps into HEELCRAFT_WEB_DEPS, under the
# target names the modules link on the desktop. Header-only libraries come from the host's
# Debian packages, each folder linked on its own so no host system header is ever seen.
if(NOT HEELCRAFT_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs -DHEELCRAFT_WEB_DEPS=<prefix> (scripts/web)")
endif()

set(web_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_host_headers})
foreach(entry glm fmt nlohmann fast_float stb tiny_gltf.h)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "the browser build needs /usr/include/${entry} (scripts/setup)")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${web_host_headers}/${entry} SYMBOLIC)
endforeach()

# heelcraft_web_library(<target> <include dirs relative to the prefix> LIBS <names>...)
function(heelcraft_web_library target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes)
  foreach(dir ${W_INCLUDES})
    list(APPEND includes ${HEELCRAFT_WEB_DEPS}/${dir})
  endforeach()
  set(libraries)
  foreach(name ${W_LIBS})
    set(file ${HEELCRAFT_WEB_DEPS}/lib/lib${name}.a)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps")
    endif()
    list(APPEND libraries ${file})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libraries};${W_DEPS}")
endfunction()

add_library(web_host_headers INTERFACE)
target_include_directories(web_host_headers SYSTEM INTERFACE ${web_host_headers}
  ${web_host_headers}/stb)

heelcraft_web_library(ZLIB::ZLIB INCLUDES include LIBS z)
heelcraft_web_library(SQLite::SQLite3 INCLUDES include LIBS sqlite3)
heelcraft_web_library(pugixml::pugixml INCLUDES include LIBS pugixml)
heelcraft_web_library(SDL2::SDL2 INCLUDES include/SDL2 include LIBS SDL2)
heelcraft_web_library(PkgConfig::SPNG INCLUDES include LIBS spng DEPS ZLIB::ZLIB)
heelcraft_web_library(PkgConfig::TURBOJPEG INCLUDES include LIBS turbojpeg)
heelcraft_web_library(PkgConfig::FRIBIDI INCLUDES include/fribidi include LIBS fribidi)
heelcraft_web_library(ICU::uc INCLUDES include LIBS icuuc icudata)
heelcraft_web_library(ICU::i18n INCLUDES include LIBS icui18n DEPS ICU::uc)
heelcraft_web_library(Freetype::Freetype INCLUDES include/freetype2 include LIBS freetype)
heelcraft_web_library(PkgConfig::HARFBUZZ INCLUDES include/harfbuzz include LIBS harfbuzz
  DEPS Freetype::Freetype)

# fmt as headers only: its formatting compiled into each user, no library to build.
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_LINK_LIBRARIES web_host_headers
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
foreach(target glm::glm nlohmann_json::nlohmann_json stb tinygltf_headers)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES web_host_headers)
endforeach()

# GLES 3.0 is WebGL2 and EGL is not used: the headers come with emscripten, the calls
# with its library.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
# No threads in the browser build (Workers run their jobs inline), no shared libraries.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The libraries of the web build, compiled from the Debian source packages that
# scripts/web-deps unpacks into DM_WEB_SOURCES, under the same target names the native
# build gets from pkg-config, so the modules' own CMake files stay as they are. Only what the
# game uses is built: Bullet's collision, dynamics and linear maths; SDL's video and events.
set(DM_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build-web/src" CACHE PATH "Unpacked library sources")
set(src "${DM_WEB_SOURCES}")
enable_language(C)
if(NOT EXISTS "${src}/sqlite/sqlite3.c")
  message(FATAL_ERROR "No library sources in ${src}: run scripts/web-deps")
endif()

# The header-only libraries come from their Debian packages, seen through one folder so the
# rest of /usr/include stays out of the toolchain's sight.
set(shim "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${shim}")
file(MAKE_DIRECTORY "${shim}/GL")
foreach(dir glm nlohmann stb GL/glcorearb.h)  # glcorearb.h: the GL types the renderer names
  if(NOT EXISTS "${shim}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${shim}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(dm_web_headers INTERFACE)
target_include_directories(dm_web_headers SYSTEM INTERFACE "${shim}" "${shim}/stb")
add_library(glm::glm ALIAS dm_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS dm_web_headers)
# Debian's libstb holds the implementations; here one small file does.
file(WRITE "${CMAKE_BINARY_DIR}/stb_impl.c"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(dm_web_stb STATIC "${CMAKE_BINARY_DIR}/stb_impl.c")
target_link_libraries(dm_web_stb PUBLIC dm_web_headers)
add_library(PkgConfig::STB ALIAS dm_web_stb)

# SDL2 from its sources with the configuration it ships for emscripten: its own CMake would
# spend minutes probing a toolchain whose answers that header already holds. Drivers the
# configuration leaves out compile to nothing.
set(sdl "${src}/sdl2/src")
file(GLOB sdl_sources
  "${sdl}/*.c" "${sdl}/atomic/*.c" "${sdl}/audio/*.c" "${sdl}/audio/disk/*.c"
  "${sdl}/audio/dummy/*.c" "${sdl}/audio/emscripten/*.c" "${sdl}/cpuinfo/*.c" "${sdl}/dynapi/*.c"
  "${sdl}/events/*.c" "${sdl}/file/*.c" "${sdl}/filesystem/emscripten/*.c" "${sdl}/haptic/*.c"
  "${sdl}/haptic/dummy/*.c" "${sdl}/joystick/*.c" "${sdl}/joystick/emscripten/*.c"
  "${sdl}/libm/*.c" "${sdl}/loadso/dlopen/*.c" "${sdl}/locale/*.c" "${sdl}/locale/emscripten/*.c"
  "${sdl}/misc/*.c" "${sdl}/misc/emscripten/*.c" "${sdl}/power/*.c" "${sdl}/power/emscripten/*.c"
  "${sdl}/render/*.c" "${sdl}/render/opengles2/*.c" "${sdl}/render/software/*.c"
  "${sdl}/sensor/*.c" "${sdl}/sensor/dummy/*.c" "${sdl}/stdlib/*.c" "${sdl}/thread/*.c"
  "${sdl}/thread/pthread/*.c" "${sdl}/timer/*.c" "${sdl}/timer/unix/*.c" "${sdl}/video/*.c"
  "${sdl}/video/emscripten/*.c" "${sdl}/video/yuv2rgb/*.c")
add_library(dm_web_sdl2 STATIC ${sdl_sources})
target_include_directories(dm_web_sdl2 SYSTEM PUBLIC "${src}/sdl2/include")
target_compile_options(dm_web_sdl2 PRIVATE -w)
add_library(PkgConfig::SDL2 ALIAS dm_web_sdl2)

# Bullet through its own one-file-per-library sources.
add_library(dm_web_bullet STATIC
  "${src}/bullet/src/btLinearMathAll.cpp"
  "${src}/bullet/src/btBulletCollisionAll.cpp"
  "${src}/bullet/src/btBulletDynamicsAll.cpp")
target_include_directories(dm_web_bullet SYSTEM PUBLIC "${src}/bullet/src")
target_compile_options(dm_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS dm_web_bullet)

file(GLOB_RECURSE box2d_sources CONFIGURE_DEPENDS "${src}/box2d/src/*.cpp")
add_library(dm_web_box2d STATIC ${box2d_sources})
target_include_directories(dm_web_box2d SYSTEM PUBLIC "${src}/box2d/include" "${src}/box2d/include/box2d"
                           PRIVATE "${src}/box2d/src")
target_compile_options(dm_web_box2d PRIVATE -w)
add_library(PkgConfig::BOX2D ALIAS dm_web_box2d)

file(GLOB recast_sources "${src}/recast/Recast/Source/*.cpp" "${src}/recast/Detour/Source/*.cpp")
add_library(dm_web_recast STATIC ${recast_sources})
target_include_directories(dm_web_recast SYSTEM PUBLIC "${src}/recast/Recast/Include" "${src}/recast/Detour/Include")
target_compile_options(dm_web_recast PRIVATE -w)
set(RECAST_INCLUDE_DIR "${src}/recast/Recast/Include" CACHE PATH "" FORCE)
set(RECAST_LIBRARY dm_web_recast CACHE STRING "" FORCE)
set(DETOUR_LIBRARY dm_web_recast CACHE STRING "" FORCE)

# SQLite's one-file form, made from its source tree by scripts/web-deps. No write-ahead log
# in the browser: its shared-memory index has nothing to map onto there, and the store then
# keeps an ordinary rollback journal, with no checkpoint thread.
add_library(dm_web_sqlite STATIC "${src}/sqlite/sqlite3.c")
target_include_directories(dm_web_sqlite SYSTEM PUBLIC "${src}/sqlite")
target_compile_definitions(dm_web_sqlite PRIVATE SQLITE_OMIT_WAL SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_THREADSAFE=1 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(dm_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS dm_web_sqlite)

# Dear ImGui and its OpenGL backend on OpenGL ES 3.0 (WebGL2).
add_library(dm_web_imgui STATIC
  "${src}/imgui/imgui.cpp" "${src}/imgui/imgui_draw.cpp" "${src}/imgui/imgui_tables.cpp"
  "${src}/imgui/imgui_widgets.cpp" "${src}/imgui/backends/imgui_impl_opengl3.cpp")
target_include_directories(dm_web_imgui SYSTEM PUBLIC "${src}/imgui")
target_compile_definitions(dm_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(dm_web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS dm_web_imgui)

# OpenAL and WebGL are the toolchain's own.
add_library(dm_web_openal INTERFACE)
target_link_options(dm_web_openal INTERFACE -lopenal)
add_library(PkgConfig::OPENAL ALIAS dm_web_openal)
add_library(dm_web_gl INTERFACE)
target_link_options(dm_web_gl INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1)
add_library(PkgConfig::GL ALIAS dm_web_gl)

# The modules ask pkg-config for these by name; here they are targets already.
function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "The web build has no library for ${prefix}")
  endif()
endfunction()

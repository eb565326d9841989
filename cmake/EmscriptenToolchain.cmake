# The web build's toolchain: Debian's emscripten, with what every object of the game and its
# libraries must agree on. Threads need shared memory in every object; the timed routines'
# symmetric transfer needs real tail calls (asyncify could not unwind through them, which is
# why the frame loop is a browser callback instead); the store's errors are C++ exceptions.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(DM_WEB_FLAGS "-pthread -mtail-call -fexceptions")
# Its coroutines live under std::experimental (platform/Compat.h says so once).
set(DM_WEB_CXX_FLAGS "-Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "${DM_WEB_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${DM_WEB_FLAGS} ${DM_WEB_CXX_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${DM_WEB_FLAGS}")
# Fast enough to play and quick to build: the whole game compiles in one go on two cores.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

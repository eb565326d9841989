# One warning set for every target of the project.
add_library(dm_warnings INTERFACE)
target_compile_options(dm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wimplicit-fallthrough)
if(DM_WERROR)
  target_compile_options(dm_warnings INTERFACE -Werror)
endif()

# dm_module(NAME SOURCES... DEPS...): one engine or game library.
function(dm_module name)
  cmake_parse_arguments(M "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  # Engine headers read as "core/World.h", game and content ones as "game/state/Save.h".
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/engine ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_PUBLIC} PRIVATE dm_warnings ${M_PRIVATE})
endfunction()

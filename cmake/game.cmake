# The game code: components of every game subsystem, on top of the engine layer.
set(BW_GAME_DIRS game progress menus gameplay vehicles machines tasks combat)
set(game_sources "")
foreach(dir ${BW_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND game_sources ${dir_sources})
endforeach()
add_library(bw_game STATIC ${game_sources})
target_link_libraries(bw_game PUBLIC bw_platform)

target_sources(engine_tests PRIVATE
  gfx/AnimatorTest.cpp
  gfx/AudioTest.cpp
  gfx/Collider2DTest.cpp
  gfx/InputTest.cpp
  gfx/LoopTest.cpp
  gfx/ParticlesTest.cpp
  gfx/RenderTest.cpp
  gfx/UiTest.cpp
)
# The render tests read screenshots back with SDL_image.
target_link_libraries(engine_tests PRIVATE PkgConfig::SDL2)

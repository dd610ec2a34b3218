target_sources(game_tests PRIVATE
  foundation/SceneNameTest.cpp
)

target_sources(game PRIVATE
  foundation/SceneName.cpp
)

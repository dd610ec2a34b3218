target_sources(engine PRIVATE
  core/Component.cpp
  core/Log.cpp
  core/Object.cpp
  core/Routine.cpp
  core/World.cpp
)

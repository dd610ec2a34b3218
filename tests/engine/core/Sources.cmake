target_sources(engine_tests PRIVATE
  core/RoutineTest.cpp
  core/WorldTest.cpp
)

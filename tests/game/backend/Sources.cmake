target_sources(game_tests PRIVATE
  backend/BackendSandbox.cpp
  backend/DataBankTest.cpp
  backend/GS2ClientTest.cpp
  backend/LifeTest.cpp
  backend/MainStageTest.cpp
  backend/LoginSceneTest.cpp
  backend/TakeOverTest.cpp
)

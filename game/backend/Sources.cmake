target_sources(game PRIVATE
  backend/GS2Client.cpp
  backend/GS2ClientResources.cpp
  backend/GS2ClientSession.cpp
  backend/GS2DataBank.cpp
  backend/GS2Data_Coin.cpp
  backend/GS2Data_Life.cpp
  backend/GS2Data_MainStage.cpp
  backend/GS2Data_PuzzleItems.cpp
  backend/LoginScene.cpp
  backend/SettingTakeOver.cpp
)

target_sources(game PRIVATE
  backend/GS2Client.cpp
  backend/GS2Data_MainStage.cpp
)

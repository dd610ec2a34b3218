target_sources(engine PRIVATE
  platform/Clock.cpp
  platform/Crypto.cpp
  platform/Csv.cpp
  platform/DesktopDevice.cpp
  platform/Device.cpp
  platform/FakeDevice.cpp
  platform/Files.cpp
  platform/Http.cpp
  platform/Json.cpp
  platform/Preferences.cpp
  platform/Random.cpp
  platform/Resources.cpp
  platform/Settings.cpp
)

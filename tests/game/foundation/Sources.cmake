target_sources(game_tests PRIVATE
  foundation/LoggeerTest.cpp
  foundation/ModalBaseTest.cpp
  foundation/ConfirmModalTest.cpp
  foundation/ObjectPoolTest.cpp
  foundation/DebugLogViewTest.cpp
  foundation/TablesTest.cpp
  foundation/SceneNameTest.cpp
  foundation/StaticAspectTest.cpp
  foundation/NowLoadingTest.cpp
  foundation/SingletonTest.cpp
  foundation/TitleSceneTest.cpp
  foundation/SceneManagerTest.cpp
  foundation/GameAppTest.cpp
  foundation/SceneBaseTest.cpp
  foundation/CryptTest.cpp
  foundation/SaveDataTest.cpp
  foundation/UserDataTest.cpp
  foundation/SoundManagerTest.cpp
  foundation/LocalizeTest.cpp
  foundation/UtilsTest.cpp
  foundation/PopupTextTest.cpp
  foundation/HttpServiceTest.cpp
)
# The ranking service's loopback stand-in (cpp-httplib, a compiled library on Debian, with threads
# of its own): the tests link it, the game never does.
pkg_check_modules(GAME_TESTS_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(game_tests PRIVATE PkgConfig::GAME_TESTS_HTTPLIB Threads::Threads)

target_sources(engine_tests PRIVATE
  platform/ClockTest.cpp
  platform/CryptoTest.cpp
  platform/CsvTest.cpp
  platform/DeviceTest.cpp
  platform/FilesTest.cpp
  platform/HttpTest.cpp
  platform/JsonTest.cpp
  platform/RandomTest.cpp
  platform/ResourcesTest.cpp
  platform/SettingsTest.cpp
)
# The loopback test server: Debian's cpp-httplib is a compiled library (its flags pick the ABI), and
# it runs on threads of its own. Only the tests link it, never the engine.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(engine_tests PRIVATE PkgConfig::CPP_HTTPLIB Threads::Threads)

# Helpers shared by every subsystem, test and benchmark.

# tessro_library(NAME <target> DEPENDS <targets...>)
# One library per subsystem folder: every .cpp/.h in the calling folder.
function(tessro_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPENDS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${ARG_NAME} STATIC ${_sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS})
endfunction()

# tessro_tests(DEPENDS <targets...> [SUBDIR name])
# One test executable per Test*.cpp in the calling folder, registered with
# CTest under "<folder>/<TestName>" and run offscreen.
function(tessro_tests)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(_group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Test*.cpp)
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE tessro_testsupport ${ARG_DEPENDS} Qt5::Test)
    add_test(NAME ${_group}/${_name} COMMAND ${_name})
    set_tests_properties(${_group}/${_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSRO_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSRO_BINARY_DIR=${PROJECT_BINARY_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()

# Helpers shared by every subsystem, test and benchmark.

# tessro_library(NAME <target> DEPENDS <targets...> [EXCLUDE <files...>])
# One library per subsystem folder: every .cpp/.h/.qrc in the calling folder
# but the files named after EXCLUDE.
# Includes are rooted at src/ ("db/DalvoDB.h"). Libraries are defined in link
# order (src/CMakeLists.txt); linking one of ours that is not defined yet
# means linking upward, and stops the configuration. A folder without
# sources yet is an interface library that passes its dependencies on.
function(tessro_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPENDS;EXCLUDE" ${ARGN})
  get_property(_defined GLOBAL PROPERTY TESSRO_LIBRARIES)
  foreach(_dep ${ARG_DEPENDS})
    if(_dep MATCHES "^tessro_" AND NOT _dep IN_LIST _defined)
      message(FATAL_ERROR "${ARG_NAME} links ${_dep}, which comes later in the link order "
                          "(src/CMakeLists.txt): a lower library declares an interface instead")
    endif()
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_file ${ARG_EXCLUDE})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  if(_sources)
    add_library(${ARG_NAME} STATIC ${_sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSRO_LIBRARIES ${ARG_NAME})
endfunction()

# tessro_tests(DEPENDS <targets...> [SUBDIR name])
# One test executable per Test*.cpp in the calling folder, registered with
# CTest under "<folder>/<TestName>" and run offscreen.
function(tessro_tests)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(_group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Test*.cpp)
  # The large imports and exports through the window take one to two
  # minutes on an idle machine and several times that on a busy one;
  # instrumented code runs several times slower again.
  set(_timeout 900)
  if(TESSRO_SANITIZE)
    set(_timeout 2700)
  endif()
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE tessro_testsupport ${ARG_DEPENDS} Qt5::Test)
    add_test(NAME ${_group}/${_name} COMMAND ${_name})
    set_tests_properties(${_group}/${_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSRO_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSRO_BINARY_DIR=${PROJECT_BINARY_DIR};QTEST_FUNCTION_TIMEOUT=${_timeout}000"
      TIMEOUT ${_timeout})
  endforeach()
endfunction()

# tessro_build_tool(<target>)
# A program the build runs (a code generator, the rulebook writer) is built
# without the instrumentation of a sanitizer or fuzz build: it only has to
# produce its file, and a sanitizer's report about the libraries it uses
# (Qt's platform plugins) would fail the build step.
function(tessro_build_tool target)
  foreach(_kind COMPILE LINK)
    get_target_property(_options ${target} ${_kind}_OPTIONS)
    if(_options)
      list(REMOVE_ITEM _options ${TESSRO_INSTRUMENT_${_kind}_OPTIONS})
      set_property(TARGET ${target} PROPERTY ${_kind}_OPTIONS ${_options})
    endif()
  endforeach()
endfunction()

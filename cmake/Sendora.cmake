# Helpers shared by the library, test and benchmark folders. Each folder globs its own sources so that
# adding a file never means editing a list elsewhere.

# sendora_library(NAME DIR [LIBS ...]): a static library from every .cpp/.h/.ui/.qrc below DIR
function(sendora_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  # A feature folder whose windows have not arrived yet is an interface target, so that the dependency
  # graph already has its final shape.
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sendora_tests(LIBS ...): one QtTest executable per tst_*.cpp in the current folder, registered with CTest.
# Extra sources shared by the folder's tests can sit beside them as *.cpp not starting with tst_.
function(sendora_tests)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE Qt6::Test sendora_testsupport ${ARG_LIBS})
    target_compile_definitions(${target} PRIVATE
      SENDORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      SENDORA_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared"
      SENDORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${folder}/${base} COMMAND ${target})
    set_tests_properties(${folder}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8"
      TIMEOUT 600)
  endforeach()
endfunction()

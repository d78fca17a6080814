# One static library per module: every .cpp of its folders (the folder of the CMakeLists.txt, or
# the FOLDERS named below it) belongs to it. Modules register their classes through one explicit
# queue function each, which references every class object of the module, so nothing the engine
# needs can be dropped by the linker. Every include names its path from the repository root, the
# one project folder on the include path.
function(qim_module name)
  cmake_parse_arguments(M "" "" "FOLDERS;DEPENDS" ${ARGN})
  if(NOT M_FOLDERS)
    set(M_FOLDERS .)
  endif()
  set(sources)
  foreach(folder ${M_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${M_DEPENDS})
endfunction()

# One test program per source folder, each test a CTest case.
function(qim_test_folder name)
  cmake_parse_arguments(T "" "LABEL" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${T_DEPENDS} GTest::gtest_main GTest::gmock)
  # A test that keeps no folders of its own saves into the build tree, never the user's. A
  # folder's LABEL lets ctest -L pick its tests.
  set(labels)
  if(T_LABEL)
    set(labels LABELS ${T_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test_data/${name}" ${labels})
endfunction()

# One benchmark program per source file in bench/.
function(qim_bench file)
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark)
endfunction()

# The game folder the content build fills, beside the program.
set(QIM_GAME_DATA_DIR ${CMAKE_BINARY_DIR}/gamedata)

# A text resource bundle made by fontc from a font source at build time, with the font's
# licence beside it (OUT without its extension, then "-licence.txt").
set(QIM_FONT_FOLDER /usr/share/fonts/truetype/dejavu CACHE PATH "The folder of the fonts that font sources name")
set(QIM_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The licence of those fonts")
function(qim_font source output)
  get_filename_component(dir ${output} DIRECTORY)
  get_filename_component(stem ${output} NAME_WE)
  add_custom_command(OUTPUT ${output} ${dir}/${stem}-licence.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND fontc ${source} ${QIM_FONT_FOLDER} ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${QIM_FONT_LICENCE} ${dir}/${stem}-licence.txt
    DEPENDS fontc ${source}
    VERBATIM)
endfunction()

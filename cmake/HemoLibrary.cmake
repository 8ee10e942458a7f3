# hemo_library(NAME <name> [ROOMS <subfolders...>] DEPS <targets...>)
# A static library made of every .cpp and .h in the calling folder and in the subfolders named
# as ROOMS. Each module folder holds one library, so adding a file needs no edit here.
function(hemo_library)
  cmake_parse_arguments(ARG "" "NAME" "ROOMS;DEPS" ${ARGN})
  set(sources)
  foreach(folder . ${ARG_ROOMS})
    file(GLOB folder_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HEMO_LIBRARIES ${ARG_NAME})
endfunction()

# hemo_embed_data(<target> <table>...)
# Compiles data/<table>.txt into <target> as the constant byte array hemo::embedded::<table>_bytes
# (and <table>_size), so the program reads no file to use the table. An edited table is embedded
# anew on the next build.
function(hemo_embed_data target)
  foreach(table ${ARGN})
    set(table_source ${CMAKE_CURRENT_BINARY_DIR}/${table}_data.cpp)
    add_custom_command(
      OUTPUT ${table_source}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/data/${table}.txt
              -DOUTPUT=${table_source} -DNAME=${table}
              -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
      DEPENDS ${CMAKE_SOURCE_DIR}/data/${table}.txt ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
      COMMENT "Embedding data/${table}.txt"
      VERBATIM)
    target_sources(${target} PRIVATE ${table_source})
  endforeach()
endfunction()

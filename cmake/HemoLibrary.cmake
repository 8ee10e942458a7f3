# hemo_library(NAME <name> DEPS <targets...>)
# A static library made of every .cpp and .h in the calling folder. Each module folder holds
# one library, so adding a file needs no edit here.
function(hemo_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HEMO_LIBRARIES ${ARG_NAME})
endfunction()

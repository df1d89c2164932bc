# lrx_embed_resources(<cpp-out> <entries>...): entries are TYPE:ID:FILE; the
# generated source registers each file as a resource of that type and id in
# kEmbeddedResources. lrx_embed_resources_as(<cpp-out> <table> <entries>...)
# writes the table of the given name instead.
function(lrx_embed_resources out_cpp)
  lrx_embed_resources_as(${out_cpp} kEmbeddedResources ${ARGN})
endfunction()

function(lrx_embed_resources_as out_cpp table)
  set(entries ${ARGN})
  set(deps)
  foreach(e ${entries})
    string(REPLACE ":" ";" parts "${e}")
    list(GET parts 2 f)
    list(APPEND deps ${f})
  endforeach()
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out_cpp} -DTABLE=${table} "-DENTRIES=${entries}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${deps} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    VERBATIM)
endfunction()

# lrx_demo_courseware(<target> GENERATOR <exe> SCRIPT <sh> OUTPUTS <files>... SOURCES <cpp>...):
# a courseware of the demo library made at build time. The generator program
# (built from the sources over the byte builders of fixtures/) and its shell script
# write the outputs into <build>/demo-library; the target builds them and
# joins the demo-library target (standing for it when none is defined yet).
# Skipped with a message when espeak-ng, lame, sox or convert is missing.
function(lrx_demo_courseware target)
  cmake_parse_arguments(D "" "GENERATOR;SCRIPT" "OUTPUTS;SOURCES" ${ARGN})
  find_program(ESPEAK_NG espeak-ng)
  find_program(LAME lame)
  find_program(SOX sox)
  find_program(CONVERT convert)
  if(NOT ESPEAK_NG OR NOT LAME OR NOT SOX OR NOT CONVERT)
    message(STATUS "${target} skipped: espeak-ng, lame, sox or convert missing")
    return()
  endif()
  add_executable(${D_GENERATOR} ${D_SOURCES})
  target_link_libraries(${D_GENERATOR} PRIVATE lrx_fixtures)
  set(dir ${PROJECT_BINARY_DIR}/demo-library)
  list(TRANSFORM D_OUTPUTS PREPEND ${dir}/)
  add_custom_command(
    OUTPUT ${D_OUTPUTS}
    COMMAND sh ${D_SCRIPT} $<TARGET_FILE:${D_GENERATOR}> ${dir} ${CMAKE_CURRENT_BINARY_DIR}/work
    DEPENDS ${D_GENERATOR} ${D_SCRIPT}
    COMMENT "Writing ${target}")
  add_custom_target(${target} ALL DEPENDS ${D_OUTPUTS})
  if(TARGET demo-library)
    add_dependencies(demo-library ${target})
  else()
    add_custom_target(demo-library ALL DEPENDS ${target})
  endif()
endfunction()

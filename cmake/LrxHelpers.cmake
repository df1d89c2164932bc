# lrx_glob_sources(<var> <dir>...): the .cpp files directly in each folder
# (subfolders are separate targets: platform/qt, platform/fake).
function(lrx_glob_sources var)
  set(out)
  foreach(dir ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND out ${files})
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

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

# The layering checks of every library lanjing_layered() names, and the build
# graph they read (BUILD/layering/graph.json): each library's place, the
# libraries it links, the C libraries it wraps and its objects.

# The libraries of the graph that `target` links directly.
function(lanjing_graph_links out target)
  get_property(layered GLOBAL PROPERTY LANJING_LAYERED)
  get_target_property(linked ${target} LINK_LIBRARIES)
  set(links)
  foreach(item IN LISTS linked)
    if(item IN_LIST layered)
      list(APPEND links ${item})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# `target` and every library of the graph it links, directly or not.
function(lanjing_graph_closure out target)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT current IN_LIST seen)
      list(APPEND seen ${current})
      lanjing_graph_links(links ${current})
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lanjing_json_list out)
  set(quoted)
  foreach(item ${ARGN})
    list(APPEND quoted "\"${item}\"")
  endforeach()
  list(JOIN quoted ", " text)
  set(${out} "[${text}]" PARENT_SCOPE)
endfunction()

# Each library's include check (the target <library>_includes) runs before
# any of its files compiles; its symbol check once it is made, again whenever
# it or a library it links changes. The target `layering` runs every symbol
# check.
function(lanjing_layering_checks)
  get_property(layered GLOBAL PROPERTY LANJING_LAYERED)
  file(GLOB offers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Source/*/offers.txt)
  set(check_includes ${CMAKE_SOURCE_DIR}/scripts/check-includes)
  set(check_symbols ${CMAKE_SOURCE_DIR}/scripts/check-symbols)
  set(entries)
  set(symbol_stamps)
  foreach(target ${layered})
    get_target_property(place ${target} LANJING_PLACE)
    get_target_property(files ${target} LANJING_FILES)
    set(stamp ${LANJING_LAYERING_DIR}/${target}.includes-checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${Python3_EXECUTABLE} ${check_includes} ${LANJING_GRAPH} --library ${target}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files} ${offers} ${LANJING_GRAPH} ${check_includes}
      COMMENT "Checking the includes of ${target}" VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)

    set(objects "[\"$<JOIN:$<TARGET_OBJECTS:${target}>,\"$<COMMA> \">\"]")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      # A program's own objects are checked before it links; it is not linked
      # while they call what it may not use.
      add_custom_command(TARGET ${target} PRE_LINK
        COMMAND ${Python3_EXECUTABLE} ${check_symbols} ${LANJING_GRAPH} --library ${target}
        COMMENT "Checking the symbols ${target} calls" VERBATIM)
    else()
      lanjing_graph_closure(closure ${target})
      set(stamp ${LANJING_LAYERING_DIR}/${target}.symbols-checked)
      add_custom_command(OUTPUT ${stamp}
        COMMAND ${Python3_EXECUTABLE} ${check_symbols} ${LANJING_GRAPH} --library ${target}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${closure} ${LANJING_GRAPH} ${check_symbols}
        COMMENT "Checking the symbols ${target} calls" VERBATIM)
      list(APPEND symbol_stamps ${stamp})
    endif()

    lanjing_graph_links(links ${target})
    lanjing_json_list(links ${links})
    get_target_property(sees ${target} LANJING_SEES)
    if(NOT sees)
      set(sees)
    endif()
    lanjing_json_list(sees ${sees})
    get_target_property(c_libraries ${target} LANJING_C_LIBRARIES)
    if(NOT c_libraries)
      set(c_libraries)
    endif()
    lanjing_json_list(c_libraries ${c_libraries})
    list(APPEND entries "    \"${target}\": {\"place\": \"${place}\", \"links\": ${links}, \"sees\": ${sees},
      \"c_libraries\": ${c_libraries},
      \"objects\": ${objects}}")
  endforeach()
  add_custom_target(layering DEPENDS ${symbol_stamps})

  list(JOIN entries ",\n" entries)
  if(LANJING_SANITIZE)
    set(sanitize true)
  else()
    set(sanitize false)
  endif()
  file(GENERATE OUTPUT ${LANJING_GRAPH} CONTENT "{
  \"root\": \"${CMAKE_SOURCE_DIR}\",
  \"include_roots\": [\"Source\", \"Platform\"],
  \"compiler\": \"${CMAKE_CXX_COMPILER}\",
  \"sanitize\": ${sanitize},
  \"module_loader\": \"${LANJING_MODULE_LOADER}\",
  \"libraries\": {
${entries}
  }
}
")
endfunction()

# tavo_forbid_links(FORBIDDEN lib... TARGETS target...)
#
# Stops the configuration when one of the targets links one of the forbidden
# libraries, directly or through any library beneath it, and names the chain
# of links that reaches it. Call it once every target is defined.
#
# The walk follows what each target links (LINK_LIBRARIES) and what it hands
# on (INTERFACE_LINK_LIBRARIES), through aliases and imported targets, so a
# private link of a shared library counts as well. Generator expressions are
# not evaluated: every target named inside one counts, whatever the
# configuration. Imported targets that are not visible here (found in a
# subdirectory) are passed over.

# The target an item of a link list names, or nothing.
function(_tavo_link_targets item out)
  set(found "")
  if(item MATCHES "^::@")
    # CMake's marker of the directory a link was made from.
  elseif(item MATCHES "[$<>]")
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${item}")
    foreach(name IN LISTS names)
      if(TARGET "${name}")
        list(APPEND found "${name}")
      endif()
    endforeach()
  else()
    string(REGEX REPLACE "::@.*$" "" name "${item}")
    if(TARGET "${name}")
      list(APPEND found "${name}")
    endif()
  endif()
  set(resolved "")
  foreach(name IN LISTS found)
    get_target_property(aliased "${name}" ALIASED_TARGET)
    if(aliased)
      set(name "${aliased}")
    endif()
    list(APPEND resolved "${name}")
  endforeach()
  set(${out} "${resolved}" PARENT_SCOPE)
endfunction()

function(tavo_forbid_links)
  cmake_parse_arguments(ARG "" "" "FORBIDDEN;TARGETS" ${ARGN})
  set(forbidden "")
  foreach(item IN LISTS ARG_FORBIDDEN)
    _tavo_link_targets("${item}" name)
    list(APPEND forbidden ${name} "${item}")
  endforeach()

  foreach(root IN LISTS ARG_TARGETS)
    if(NOT TARGET "${root}")
      message(FATAL_ERROR "tavo_forbid_links: there is no target ${root}")
    endif()
    # Breadth first, so the chain named is a shortest one.
    set(queue "${root}")
    set(seen "${root}")
    string(MAKE_C_IDENTIFIER "${root}" key)
    set(chain_${key} "${root}")
    while(queue)
      list(POP_FRONT queue current)
      string(MAKE_C_IDENTIFIER "${current}" currentKey)
      set(items "")
      get_target_property(imported "${current}" IMPORTED)
      if(NOT imported)
        get_target_property(linked "${current}" LINK_LIBRARIES)
        if(linked)
          list(APPEND items ${linked})
        endif()
      endif()
      get_target_property(handedOn "${current}" INTERFACE_LINK_LIBRARIES)
      if(handedOn)
        list(APPEND items ${handedOn})
      endif()
      foreach(item IN LISTS items)
        _tavo_link_targets("${item}" names)
        foreach(name IN LISTS names)
          if(name IN_LIST seen)
            continue()
          endif()
          list(APPEND seen "${name}")
          string(MAKE_C_IDENTIFIER "${name}" key)
          set(chain_${key} "${chain_${currentKey}} -> ${name}")
          if(name IN_LIST forbidden)
            message(FATAL_ERROR
              "${root} must not link ${name}, but does: ${chain_${key}}")
          endif()
          list(APPEND queue "${name}")
        endforeach()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# vq_plugin(name SOURCES a.cpp [LINKS lib ...] OUTPUT_DIR dir [OUTPUT_NAME n]
#           [DEFINITIONS d ...] [OBJECTS target] [HIDE export ...])
#
# A plug-in library: hidden visibility, exactly the interface's exports (a
# version script keeps everything else local, static libraries included),
# no unique globals and symbols bound inside the library, so that every
# fresh load starts with fresh globals. HIDE leaves named exports out
# (test variants of a missing export).
include_guard(GLOBAL)

set(VQ_PLUGIN_EXPORTS
  GetTag GetValidate GetName GetType GetOpenType GetRefreshType GetDescription GetCopyright GetVersion
  GetItemsYAxis GetItemsYScale GetMaxYScale GetMinYScale GetOffsetYScale GetMemoryAllocation
  OpenLocalForm CloseLocalForm MinimizeLocalForm RestoreLocalForm
  MainToPlugParam SetWindowInfoMode
  GetSharedMemoryScheme ShareMainToPlugin SharePluginToMain ActionNow TestActionNow CommandToPlug
  GetPlugViewValue GetOctaveValues)

# The exports shared by the program's "Time" plug-ins (plugins/common/PluginFrame.h),
# compiled into each of them; the window requests alone serve other plug-ins too.
set(VQ_PLUGIN_WINDOW_EXPORTS ${CMAKE_SOURCE_DIR}/plugins/common/frame/PluginWindowExports.cpp)
set(VQ_TIME_PLUGIN_FRAME ${CMAKE_SOURCE_DIR}/plugins/common/frame/TimePluginFrame.cpp ${VQ_PLUGIN_WINDOW_EXPORTS})

# A static library linked into a plug-in needs the plug-in's flags (see below).
function(vq_plugin_objects_flags target)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden -fno-gnu-unique)
endfunction()

function(vq_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;OUTPUT_NAME;OBJECTS" "SOURCES;LINKS;DEFINITIONS;HIDE" ${ARGN})
  set(exports ${VQ_PLUGIN_EXPORTS})
  if(ARG_HIDE)
    list(REMOVE_ITEM exports ${ARG_HIDE})
  endif()
  list(JOIN exports "; " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
  file(WRITE ${script} "{\n  global: ${globals};\n  local: *;\n};\n")

  if(ARG_OBJECTS)
    add_library(${name} MODULE $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  else()
    add_library(${name} MODULE ${ARG_SOURCES})
    vq_publish_headers(${name})
    target_compile_options(${name} PRIVATE -fvisibility=hidden $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden> -fno-gnu-unique)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--version-script=${script} -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" LINK_DEPENDS ${script}
                        LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
endfunction()

# plugins_common is linked into every plug-in: it needs the plug-in flags too
# (an inline static of a unique kind would pin a plug-in in memory after its
# last unload). Applied once the whole tree is configured.
function(_vq_plugin_common_flags)
  if(TARGET plugins_common)
    target_link_libraries(plugins_common PUBLIC Qt6::Widgets)  # TCopClip
    target_compile_options(plugins_common PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden -fno-gnu-unique)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vq_plugin_common_flags)

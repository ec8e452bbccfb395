# The shipping builds (every build type but Debug): each function and datum in a section of its
# own, so that the linker can drop what nothing reaches, and the product stripped of symbols.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

function(scholing_shipping_link target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_link_options(${target} PRIVATE -Wl,--gc-sections -s)
  endif()
endfunction()

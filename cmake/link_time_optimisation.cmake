# Link-time optimisation for the libraries a frame calls into many times across files (the vessel
# modules, the sound add-on and its binder), where the compiler offers it. Not in the sanitizer
# build: its instrumentation gains nothing from it and its link would only get slower.
include_guard(GLOBAL)
include(CheckIPOSupported)
check_ipo_supported(RESULT _tavrin_lto_supported LANGUAGES CXX)
if(_tavrin_lto_supported AND NOT TAVRIN_SANITIZE)
  set(TAVRIN_LTO ON CACHE INTERNAL "link-time optimisation of the modules and the sound add-on")
else()
  set(TAVRIN_LTO OFF CACHE INTERNAL "link-time optimisation of the modules and the sound add-on")
endif()

# Optimises TARGET across its files when the compiler offers it.
function(tavrin_optimise_across_files TARGET)
  if(TAVRIN_LTO)
    set_target_properties(${TARGET} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()

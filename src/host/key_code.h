// The type of the key code clbkConsumeBufferedKey receives. The simulator declares it DWORD, its
// Linux port int; an override must name the very type, so it is read off the declaration of
// whichever interface the module is compiled against.
#pragma once

#include "host/orbiter_api.h"

namespace host_detail {
template <typename Callback>
struct FirstParameter;
template <typename Class, typename Result, typename First, typename... Rest>
struct FirstParameter<Result (Class::*)(First, Rest...)> {
  typedef First type;
};
}  // namespace host_detail

typedef host_detail::FirstParameter<decltype(&VESSEL2::clbkConsumeBufferedKey)>::type KeyCode;

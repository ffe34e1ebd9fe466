# Writes the simulator's copy of one of our scenarios: cmake -DIN=<.scn> -DOUT=<.scn> -P strip_scenario.cmake
# The flight plan is a block of our own host's, which the simulator does not read, so the copy
# leaves it out; the comments go too (';' or '#' to the end of the line, as our reader takes
# them), since we cannot rely on the simulator reading them the same way. The description says
# that the copy is flown by hand.
cmake_minimum_required(VERSION 3.20)
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REGEX REPLACE "[;#][^\n]*" "" text "${text}")
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
string(FIND "${text}" "BEGIN_FLIGHTPLAN" begin)
if(NOT begin EQUAL -1)
  string(FIND "${text}" "END_FLIGHTPLAN" end)
  if(end LESS begin)
    message(FATAL_ERROR "${IN}: BEGIN_FLIGHTPLAN has no END_FLIGHTPLAN after it")
  endif()
  string(LENGTH "END_FLIGHTPLAN" closing)
  math(EXPR after "${end} + ${closing}")
  string(SUBSTRING "${text}" 0 ${begin} head)
  string(SUBSTRING "${text}" ${after} -1 tail)
  set(text "${head}${tail}")
endif()
string(REPLACE "\nEND_DESC" "\nThis copy has no flight plan: fly it yourself (G starts the engine).\nEND_DESC" text "${text}")
string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
string(REGEX REPLACE "\n+$" "\n" text "${text}")
file(WRITE ${OUT} "${text}")

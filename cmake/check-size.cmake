# Fails when FILE is larger than LIMIT bytes: run after the stub is linked and again as a test, so
# the stub that every installer carries cannot grow past its budget unnoticed.
#   cmake -DFILE=path -DLIMIT=bytes -P check-size.cmake
file(SIZE "${FILE}" size)
get_filename_component(name "${FILE}" NAME)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${name} is ${size} bytes, over its budget of ${LIMIT} bytes")
endif()
message(STATUS "${name}: ${size} bytes (budget ${LIMIT})")

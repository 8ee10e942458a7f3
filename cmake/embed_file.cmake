# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<identifier> -P embed_file.cmake
#
# Writes a C++ source that holds the bytes of INPUT as the array hemo::embedded::<NAME>_bytes
# and its length as hemo::embedded::<NAME>_size, so data ships inside the program and no file
# is read at run time. A byte array rather than a string literal: the bytes are GBK, which no
# compiler's source charset should be trusted with, and literals have length limits.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 24 bytes a line keeps the file readable in an editor and in compiler diagnostics.
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${input_name} by embed_file.cmake. Do not edit.
#include <cstddef>

namespace hemo::embedded {
extern const unsigned char ${NAME}_bytes[];
extern const std::size_t ${NAME}_size;
const unsigned char ${NAME}_bytes[] = {
${bytes}
};
const std::size_t ${NAME}_size = ${size};
}  // namespace hemo::embedded
")
# Only a changed file is replaced, so an unchanged table does not recompile the library.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

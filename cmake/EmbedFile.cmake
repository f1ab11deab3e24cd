# Writes a C++ source holding a file's bytes, for a resource the program serves
# from memory. Run in script mode:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<function> -P EmbedFile.cmake
# The source defines `std::string_view dravik::NAME()` over the bytes.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} by cmake/EmbedFile.cmake; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace dravik {\n\n"
  "namespace {\n"
  "const unsigned char kBytes[${size} + 1] = {\n  ${bytes}0x00};\n"
  "}  // namespace\n\n"
  "std::string_view ${NAME}() { return {reinterpret_cast<const char*>(kBytes), ${size}}; }\n\n"
  "}  // namespace dravik\n")
# Only a changed text touches the source, so an unchanged page rebuilds nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

# Compresses one file the way Debian wants documentation and manual pages: gzip -9n,
# best compression and no name or time stamp in the header, so the same input always
# gives the same bytes.
#
#   cmake -DGZIP=<gzip> -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip_file.cmake

foreach(var GZIP INPUT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "gzip_file.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(
  COMMAND "${GZIP}" -9n --stdout "${INPUT}"
  OUTPUT_FILE "${OUTPUT}.part"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "gzip failed on ${INPUT} (${status})")
endif()
# A build stopped half-way leaves no truncated file that looks up to date.
file(RENAME "${OUTPUT}.part" "${OUTPUT}")

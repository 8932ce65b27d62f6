# What the reply fuzzer is made of: its target, the coercions and the models
# whose fills it exercises. A model joins by adding its source here.
set(LANJING_FUZZ_SOURCES
  ${LANJING_ROOT}/fuzz/ReplyFuzzTarget.cpp
  ${LANJING_ROOT}/Platform/Foundation/Value.cpp
  ${LANJING_ROOT}/Platform/Foundation/FieldTable.cpp
  ${LANJING_ROOT}/Platform/Foundation/SecretEntries.cpp
  ${LANJING_ROOT}/Source/Core/personLog.cpp
  ${LANJING_ROOT}/Source/Core/personDetail.cpp
  ${LANJING_ROOT}/Source/Core/filterMd.cpp)

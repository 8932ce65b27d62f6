# What the page fuzzer is made of: its target and rules, the allocation
# counting its memory rule reads, and the page reading it exercises.
set(LANJING_PAGE_FUZZ_SOURCES
  ${LANJING_ROOT}/fuzz/PageFuzzTarget.cpp
  ${LANJING_ROOT}/fuzz/PageFuzzRules.cpp
  ${LANJING_ROOT}/fuzz/CountedAllocation.cpp
  ${LANJING_ROOT}/tests/support/PageReadingChecks.cpp
  ${LANJING_ROOT}/Platform/UI/HtmlText.cpp
  ${LANJING_ROOT}/Platform/UI/HtmlTokenizer.cpp
  ${LANJING_ROOT}/Platform/UI/HtmlTagKinds.cpp
  ${LANJING_ROOT}/Platform/UI/HtmlCharacterReferences.cpp
  ${LANJING_ROOT}/Platform/UI/WebPage.cpp
  ${LANJING_ROOT}/Platform/Foundation/Utf8Repair.cpp)
set(LANJING_PAGE_FUZZ_INCLUDES ${LANJING_ROOT}/Platform ${LANJING_ROOT}/tests ${LANJING_ROOT}/fuzz)

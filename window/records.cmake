# The instrument exchange records, their codes and tables. Plain C++, no Qt:
# the configurator, the earlier edition and the instrument simulator share it.
add_library(qm4870records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentCodes.h
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentCodes.cpp
)
target_include_directories(qm4870records PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qm4870records PUBLIC mblink)
target_compile_features(qm4870records PUBLIC cxx_std_20)

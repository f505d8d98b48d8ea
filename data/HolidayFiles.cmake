# The holiday files the appointment server ships, one per year from 2000 to
# 2035, written by the holiday calendar's tool into build/bin/data/HolidayFiles.
set(_holiday_first 2000)
set(_holiday_last 2035)
set(_holiday_dir ${SUITE_BIN_DIR}/data/HolidayFiles)
set(_holiday_outs)
foreach(_year RANGE ${_holiday_first} ${_holiday_last})
  list(APPEND _holiday_outs ${_holiday_dir}/Holiday_${_year}.txt)
endforeach()
add_custom_command(OUTPUT ${_holiday_outs}
  COMMAND make_holiday_files ${_holiday_dir} ${_holiday_first} ${_holiday_last}
  DEPENDS make_holiday_files
  COMMENT "Writing the holiday files ${_holiday_first}-${_holiday_last}"
  VERBATIM)
add_custom_target(plan_holiday_files ALL DEPENDS ${_holiday_outs})

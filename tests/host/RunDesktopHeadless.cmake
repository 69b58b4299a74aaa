# Runs the desktop program headless on a fresh save folder and checks that the start-up's
# analytics reached the save folder in order: the session start, then level "01" started and
# finished.
string(RANDOM LENGTH 12 suffix)
set(save "${WORK_DIR}/desktop-headless-${suffix}/")
file(REMOVE_RECURSE ${save})
execute_process(COMMAND ${PROGRAM} --headless --frames 30 --save-dir ${save} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "bubble --headless failed (${ran})")
endif()
file(READ "${save}analytics.jsonl" analytics)
string(FIND "${analytics}" "\"call\":\"start\"" start)
string(FIND "${analytics}" "\"call\":\"startLevel\",\"args\":[\"01\"]" started)
string(FIND "${analytics}" "\"call\":\"finishLevel\",\"args\":[\"01\"]" finished)
if(start EQUAL -1 OR started EQUAL -1 OR finished EQUAL -1 OR NOT start LESS started OR NOT started LESS finished)
  message(FATAL_ERROR "the start-up's analytics are missing or out of order:\n${analytics}")
endif()
file(REMOVE_RECURSE ${save})

# Timers, the call queue, the message window and the drop shadow.
viru_add_gtest(bktimer_test SOURCES bktimer_test.cpp LIBS viru_ui viru_test_support)
viru_add_gtest(bkmsgfunction_test SOURCES bkmsgfunction_test.cpp LIBS viru_ui viru_test_support)
viru_add_gtest(bkmsgwnd_test SOURCES bkmsgwnd_test.cpp LIBS viru_ui viru_test_support)
# Activation and real clicks are desktop-wide: these run with no other test beside them.
viru_add_gtest(bkshadowwnd_test SOURCES bkshadowwnd_test.cpp LIBS viru_ui viru_test_support PROPERTIES RUN_SERIAL TRUE)
viru_add_gtest(bkshadowdrawable_test SOURCES bkshadowdrawable_test.cpp LIBS viru_ui APP_RESOURCES)

# The shadow on screen: screenshots of the whole display, so nothing else may run.
add_executable(bkshadow_shot bkshadow_shot.cpp ${VIRU_APP_RC})
target_link_libraries(bkshadow_shot PRIVATE viru_ui viru_test_support)
viru_unicode_entry(bkshadow_shot)
viru_add_script_test(bkshadow_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/bkshadow_shot.sh)
set_tests_properties(bkshadow_screenshot PROPERTIES RUN_SERIAL TRUE)

# The shadow of real host windows.
viru_add_gtest(bkshadowhost_test SOURCES bkshadowhost_test.cpp LIBS viru_ui viru_test_support APP_RESOURCES PROPERTIES RUN_SERIAL TRUE)
viru_add_gtest(bkhostcontext_test SOURCES bkhostcontext_test.cpp LIBS viru_ui viru_test_support)

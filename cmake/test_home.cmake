# Gives every test of the calling directory its own state and data folders in the build folder.
# The game writes its session logs under $XDG_STATE_HOME and its saves under $XDG_DATA_HOME: with
# these set no test writes into the tester's home. Test properties can be set only in the directory
# that made the test, so each tests directory calls dino_isolate_tests() after its add_test calls.
function(dino_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set(home ${PROJECT_BINARY_DIR}/test-home/${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                 "XDG_STATE_HOME=${home}/state" "XDG_DATA_HOME=${home}/data")
  endforeach()
endfunction()

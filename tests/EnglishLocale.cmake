# Read by ctest before it runs the tests, which inherit its environment: they read the window
# in English, so a Russian desktop's locale must not reach them. A test that wants Russian sets
# it itself.
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})

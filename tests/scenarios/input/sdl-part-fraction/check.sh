# The message names the place and what belongs there (the file's path before it is the
# checkout's own), on one line, and nothing was shown.
grep -q ': at /sdl/virtualJoysticks/0/buttons: expected a whole number from 0 to 255$' .stderr &&
    [ "$(wc -l < .stderr)" -eq 1 ] && [ ! -s .trace ]

[ "$(cat victim.txt)" = "the file that a planted link points at" ] &&
    [ -L device.cfg.writing ] && [ "$(readlink device.cfg.writing)" = victim.txt ] &&
    [ -d input.cfg.writing ] && [ -f input.cfg ] && [ ! -L input.cfg ] &&
    [ "$(stat -c %s input.cfg)" = 25 ] && [ -f device.cfg ] && [ ! -L device.cfg ] &&
    files=(*) && [ ${#files[@]} = 8 ]

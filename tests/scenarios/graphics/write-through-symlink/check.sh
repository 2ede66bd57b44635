[ -L device.cfg ] && [ "$(readlink device.cfg)" = saves/quillmoor-device.cfg ] &&
    [ "$(stat -c %s saves/quillmoor-device.cfg)" = 33 ] && [ ! -e saves/quillmoor-device.cfg.writing ]

[ "$(readlink device.cfg)" = /dev/full ]

[ -L input.cfg ] && [ "$(readlink input.cfg)" = /dev/full ]

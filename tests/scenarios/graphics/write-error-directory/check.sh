[ -d device.cfg ] && [ -f device.cfg/keep ] && [ ! -e device.cfg.writing ]

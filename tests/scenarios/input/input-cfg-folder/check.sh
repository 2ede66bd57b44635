[ -d input.cfg ] && [ ! -e input.cfg.writing ]

mkdir input.cfg.writing

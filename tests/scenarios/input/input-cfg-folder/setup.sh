mkdir input.cfg

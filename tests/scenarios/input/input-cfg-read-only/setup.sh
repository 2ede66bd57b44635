chmod 444 input.cfg

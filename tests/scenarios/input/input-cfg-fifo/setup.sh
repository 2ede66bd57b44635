mkfifo input.cfg

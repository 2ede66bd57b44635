ln -s /dev/full input.cfg

chmod 444 device.cfg

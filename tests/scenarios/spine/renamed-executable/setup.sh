mkdir device.cfg

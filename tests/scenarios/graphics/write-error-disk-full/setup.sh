# A full disk: every write to device.cfg fails with "no space left on device".
ln -s /dev/full device.cfg

# A device.cfg that cannot be opened for writing, even by root: a directory of that name.
mkdir device.cfg
touch device.cfg/keep

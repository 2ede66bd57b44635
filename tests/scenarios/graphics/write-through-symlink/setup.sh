# The player keeps device.cfg elsewhere and links to it.
ln -s saves/quillmoor-device.cfg device.cfg

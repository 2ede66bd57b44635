rm Config.lan
ln -s /dev/zero Config.lan
